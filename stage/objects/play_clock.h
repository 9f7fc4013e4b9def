// The play's counters and timers: the time limit, the play time, the frames
// of the phases and of the play, the update steps of a frame and since the
// stage started with the steps that test attack hits, the frame rates, and
// the update step's own words (its outcome, the defeats it is to check, an
// attack check under way).
#pragma once

#include <cstdint>

#include "base/safe_vector.h"

// Outcome of the checks of an update step.
enum : int { STEP_GO_ON = 0, STEP_STAGE_OVER = 1, STEP_PLAYER_DEFEATED = 2 };

class cPlayClock {
 public:
  // A frame of play time, up to 99:59.99.
  void CountPlayTime();
  // The time limit moved by nDelta once a second (never above 999); 1 when
  // it has run out.
  int CountDownTime(int nDelta);

  int32_t m_nTime = 0;  // seconds of the time limit left
  int32_t m_bNoTimeLimit = 0;
  int32_t m_nPlayFrames = 0;
  int32_t m_nPlayTime = 0;  // hundredths of a second
  int32_t m_nPhaseFrames = 0;
  int32_t m_nWordFrames = 0;
  int32_t m_nFrames = 0;     // play frames since the set-up
  int32_t m_nStepNo = 0;     // update step within the frame, from 1
  int32_t m_nStepCount = 0;  // update steps since the stage started
  cSafeVector<int32_t> m_HitStepMask;
  int32_t m_nFps = 0;              // measured frames per second, handed over each frame
  int32_t m_nStageFrameRate = 60;  // above 60 a windowed present does not wait for the blank
  int32_t m_nStepResult = 0;       // 0 go on, 1 stage over, 2 player defeated
  int32_t m_bCheckDefeats = 0;
  int32_t m_bInAttackCheck = 0;
};
