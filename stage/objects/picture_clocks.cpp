/*
 * A timed record notes its layer's counter on Start and sits, until Stop, in a set sorted by the
 * frame it runs out; Count moves the counters and reads each set from the front. Stop folds the
 * counted frames back into m_nFrames and drops a clock that times nothing.
 */
#include "stage/objects/picture_clocks.h"

#include <algorithm>

bool cPictureClocks::BYRUNOUT::operator()(const RECORD& a, const RECORD& b) const {
  if (a->m_nRunOut != b->m_nRunOut) return a->m_nRunOut < b->m_nRunOut;
  return a->Order() < b->Order();
}

void cPictureClocks::Start(RECORD it) {
  cPictureObj& record = *it;
  if (record.m_nDispMode != PICTURE_TIMED) return;
  CLOCK& clock = m_Clocks[record.m_nLayer];
  const size_t w = Which(record);
  // With the counter at 10 and 3 frames, the run-out is 14, and Count's fourth move, to 14,
  // reports it.
  record.m_nCountBase = clock.anNow[w];
  // Counted down a frame at a time from its frames, it runs out in the
  // frame after the count reaches 0; a count already at 0 or below, in the
  // first frame counted.
  record.m_nRunOut = record.m_nCountBase + static_cast<uint64_t>(std::max(record.m_nFrames, 0)) + 1;
  clock.runOuts[w].insert(it);
  record.m_bCounted = true;
}

void cPictureClocks::Stop(RECORD it) {
  cPictureObj& record = *it;
  if (!record.m_bCounted) return;
  // This is read before the erase below, while the clock still exists; a later Start counts on
  // from here.
  record.m_nFrames = FramesLeft(record);
  const auto itClock = m_Clocks.find(record.m_nLayer);
  CLOCK& clock = itClock->second;
  clock.runOuts[Which(record)].erase(it);
  record.m_bCounted = false;
  if (clock.runOuts[0].empty() && clock.runOuts[1].empty()) m_Clocks.erase(itClock);
}

int32_t cPictureClocks::FramesLeft(const cPictureObj& record) const {
  if (!record.m_bCounted) return record.m_nFrames;
  const CLOCK& clock = m_Clocks.at(record.m_nLayer);
  const uint64_t nCounted = clock.anNow[Which(record)] - record.m_nCountBase;
  return static_cast<int32_t>(record.m_nFrames - static_cast<int64_t>(nCounted));
}

void cPictureClocks::Count(int32_t nLayer, int bStill, std::vector<RECORD>& vOut) {
  vOut.clear();
  const auto itClock = m_Clocks.find(nLayer);
  if (itClock == m_Clocks.end()) return;
  CLOCK& clock = itClock->second;
  for (size_t w : {size_t{0}, size_t{1}}) {
    if (w == 0 && bStill) continue;
    const uint64_t nNow = ++clock.anNow[w];
    for (const RECORD& it : clock.runOuts[w]) {
      // The set is sorted by run-out, so the first record not yet due ends the walk.
      if (it->m_nRunOut > nNow) break;
      vOut.push_back(it);
    }
  }
}
