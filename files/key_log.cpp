/*
 * Records player input frame by frame and plays it back, with direction and button words each
 * stored as a pair of vectors: distinct values and how many frames each lasted. AddKey feeds both
 * channels through AddToChannel, so a log built this way has the same frame total on each. GetKey
 * walks both channels in step through PlayChannel, using index and count cursors that Rewind sets
 * back to zero. Write stores the seed through the record body and then the four vectors, and Read
 * reads them in that order and refuses channels that fail ChannelIsSound.
 */
#include "files/key_log.h"

#include <limits>

#include "base/global_order.h"
#include "base/logs.h"
#include "files/stage_data.h"

GLOBAL_OBJECT(GLOBAL_KEY_LOGS) cKeyLog g_KeyLog;
GLOBAL_OBJECT(GLOBAL_KEY_LOGS) cKeyLog g_KeyLogPrev;

namespace {

// One channel: the value extends the last run or starts a new one. A run
// that cannot grow any more is followed by another of the same value.
void AddToChannel(cSafeVector<int16_t>& vValues, cSafeVector<int32_t>& vRuns, int16_t sValue) {
  // Example: adding 5, 5, 7 leaves values {5, 7} and runs {2, 1}.
  if (!vValues.empty() && vValues.back() == sValue && !vRuns.empty() &&
      vRuns.back() < std::numeric_limits<int32_t>::max()) {
    ++vRuns.back();
    return;
  }
  vValues.push_back(sValue);
  vRuns.push_back(1);
}

bool ChannelExhausted(const cSafeVector<int16_t>& vValues, int32_t nIndex) {
  return nIndex < 0 || nIndex >= static_cast<int32_t>(vValues.size());
}

int16_t PlayChannel(const cSafeVector<int16_t>& vValues, const cSafeVector<int32_t>& vRuns,
                    int32_t& nIndex, int32_t& nCount) {
  // nIndex must be in range, which GetKey checks first. With runs {2, 1}, the first call raises
  // nCount to 1 and stays on run 0; the second reaches 2, so the cursor moves to run 1 with nCount
  // 0.
  const int16_t sValue = vValues.At(nIndex);
  // At or past the run's length: a run can never repeat one value forever.
  if (++nCount >= vRuns.At(nIndex)) {
    nCount = 0;
    ++nIndex;
  }
  return sValue;
}

bool ChannelIsSound(const cSafeVector<int16_t>& vValues, const cSafeVector<int32_t>& vRuns) {
  // Equal lengths let PlayChannel index the runs by the value index.
  if (vValues.size() != vRuns.size()) return false;
  for (int32_t n : vRuns) {
    if (n < 1) return false;
  }
  return true;
}

}  // namespace

cKeyLog& cKeyLog::operator=(const cKeyLog& src) {
  if (&src == this) return *this;
  m_vDirValues = src.m_vDirValues;
  m_vButtonValues = src.m_vButtonValues;
  m_vDirRuns = src.m_vDirRuns;
  m_vButtonRuns = src.m_vButtonRuns;
  m_nSeed = src.m_nSeed;
  m_nStartPlace = src.m_nStartPlace;
  // Copied even when m_nStartPlace is -1, so it carries whatever placement the source last held.
  m_StartPlace = src.m_StartPlace;
  m_bNoPlayRecord = src.m_bNoPlayRecord;
  return *this;
}

void cKeyLog::RegisterFields(int32_t /*nVersion*/) {
  ClearFields();
  // Only the seed is a registered field; the four channel vectors follow the body in Write and
  // Read.
  AddDword(&m_nSeed);
}

void cKeyLog::Read(cDataReader& r) {
  cRecord::Read(r);
  ReadValueVector(m_vDirValues, r);
  ReadValueVector(m_vButtonValues, r);
  ReadValueVector(m_vDirRuns, r);
  ReadValueVector(m_vButtonRuns, r);
  // A short read has already failed, so the channel check only runs on complete vectors.
  if (r.Failed()) return;
  if (!ChannelIsSound(m_vDirValues, m_vDirRuns) ||
      !ChannelIsSound(m_vButtonValues, m_vButtonRuns)) {
    DebugLogF("key log: %d/%d direction and %d/%d button runs",
              static_cast<int>(m_vDirValues.size()), static_cast<int>(m_vDirRuns.size()),
              static_cast<int>(m_vButtonValues.size()), static_cast<int>(m_vButtonRuns.size()));
    // Failing the reader makes the caller treat the whole log as unreadable.
    r.Fail();
  }
}

void cKeyLog::Write(cDataWriter& w) {
  cRecord::Write(w);
  WriteValueVector(m_vDirValues, w);
  WriteValueVector(m_vButtonValues, w);
  WriteValueVector(m_vDirRuns, w);
  WriteValueVector(m_vButtonRuns, w);
}

void cKeyLog::Reset() {
  m_nSeed = 0;
  m_vDirValues.clear();
  m_vButtonValues.clear();
  m_vDirRuns.clear();
  m_vButtonRuns.clear();
  m_nStartPlace = -1;
  m_StartPlace = cEdChara();
  m_bNoPlayRecord = false;
  Rewind();
}

void cKeyLog::NoteStartPlace(const cStageData& stage) {
  m_nStartPlace = stage.FindPlayer();
  // When FindPlayer finds no player, m_StartPlace keeps its previous value.
  if (m_nStartPlace >= 0) m_StartPlace = stage.m_vecCharas[static_cast<size_t>(m_nStartPlace)];
}

void cKeyLog::Rewind() { m_nDirIndex = m_nButtonIndex = m_nDirCount = m_nButtonCount = 0; }

void cKeyLog::AddKey(int16_t sDir, int16_t sButton) {
  AddToChannel(m_vDirValues, m_vDirRuns, sDir);
  AddToChannel(m_vButtonValues, m_vButtonRuns, sButton);
}

int cKeyLog::GetKey(int16_t* pDir, int16_t* pButton) {
  if (ChannelExhausted(m_vDirValues, m_nDirIndex) ||
      ChannelExhausted(m_vButtonValues, m_nButtonIndex))
    return 1;
  const int16_t sDir = PlayChannel(m_vDirValues, m_vDirRuns, m_nDirIndex, m_nDirCount);
  const int16_t sButton =
      PlayChannel(m_vButtonValues, m_vButtonRuns, m_nButtonIndex, m_nButtonCount);
  // A null pointer skips that output, but the frame is still consumed.
  if (pDir) *pDir = sDir;
  if (pButton) *pButton = sButton;
  return 0;
}
