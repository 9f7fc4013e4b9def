// The play's time: the play time counted in hundredths of a second up to its
// cap, and the time limit counted down once a second.
#include "stage/objects/play_clock.h"

#include "base/frame_timing.h"

void cPlayClock::CountPlayTime() {
  if (m_nPlayTime > 599998) return;
  ++m_nPlayFrames;
  m_nPlayTime = static_cast<int32_t>(static_cast<int64_t>(m_nPlayFrames) * 100 / 60);
  if (m_nPlayTime > 599999) m_nPlayTime = 599999;
}

int cPlayClock::CountDownTime(int nDelta) {
  if (m_bNoTimeLimit) return 0;
  if (!FrameSkipCounter(1, 60)) return 0;
  const int64_t nTime = static_cast<int64_t>(m_nTime) + nDelta;
  if (nTime >= 1000) {
    m_nTime = 999;
  } else if (nTime <= 0) {
    m_nTime = 0;
    return 1;
  } else {
    m_nTime = static_cast<int32_t>(nTime);
  }
  return 0;
}
