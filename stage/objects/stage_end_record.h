// What the end of a stage leaves for the next: the stage that follows, and
// the rankings the stage's results reached, the name they are entered under
// and whether they were.
#pragma once

#include <cstdint>
#include <string>

#include "base/safe_vector.h"

constexpr int kRankTables = 5;

class cStageEndRecord {
 public:
  cStageEndRecord() {
    m_RankPos.assign(kRankTables, -1);
    m_RankValue.assign(kRankTables, 0);
  }

  int32_t m_nNextStage = 0;
  std::string m_strNextStage;
  int32_t m_bRankReached = 0;
  cSafeVector<int32_t> m_RankPos;
  cSafeVector<int32_t> m_RankValue;
  std::string m_strRankName;  // the name the stage's results enter the rankings under
  int32_t m_bRankEntered = 0;
};
