// Effect 1 of the database with frames of the given lengths (in tenths of
// a second), its frame table built again, for as long as the object lives;
// the game's own effects come back after it, however the test ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "base/safe_vector.h"
#include "database/database.h"
#include "database/post_load_tables.h"

class cEffectOneFrames {
 public:
  explicit cEffectOneFrames(std::initializer_list<int32_t> tenths) : m_Saved(Database.m_vecEffect) {
    Database.m_vecEffect.resize(std::max<size_t>(Database.m_vecEffect.size(), 2));
    auto& frames = Database.m_vecEffect[1].m_vecFrame;
    frames.assign(tenths.size(), cEdEffectFrame());
    size_t i = 0;
    for (int32_t n : tenths) frames[i++].m_nTime = n;
    BuildEffectFrameTable(g_EffectFrameTable);
  }
  ~cEffectOneFrames() {
    Database.m_vecEffect = m_Saved;
    BuildEffectFrameTable(g_EffectFrameTable);
  }
  cEffectOneFrames(const cEffectOneFrames&) = delete;
  cEffectOneFrames& operator=(const cEffectOneFrames&) = delete;

 private:
  const cSafeVector<cEdEffect> m_Saved;
};
