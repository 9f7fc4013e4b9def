// The record of a wait that stops the play for a while without leaving the
// play phase (a game wait, a message, an effect, a picture, an extra-life
// notice): what the nested frame loop watches until it ends.
#pragma once

#include <atomic>
#include <cstdint>

enum : int32_t {
  WAIT_GAME = 0,
  WAIT_MESSAGE = 1,
  WAIT_EFFECT = 2,
  WAIT_PICTURE = 3,
  WAIT_LIFE = 4
};

struct WAITDATA {
  int32_t nKind = 0;
  int32_t nDelay = 0;   // frames that only draw, counted down first
  int32_t bButton = 0;  // a press of button 1 ends it
  int32_t nFrames = 0;  // frames left of a timed wait
  int32_t nReserved = 0;
};

// A message waiting for a button accepts no press in its first 10 frames,
// unless its flow has just shown one.
inline void SetWaitData(WAITDATA& wait, int32_t nKind, int32_t bButton, int32_t nFrames,
                        int32_t bNoDelay) {
  wait.nKind = nKind;
  wait.bButton = bButton;
  wait.nFrames = nFrames;
  wait.nReserved = 0;
  wait.nDelay = bButton != 0 && nKind == WAIT_MESSAGE && bNoDelay == 0 ? 10 : 0;
}

// A play's close request: none, asked for by the window during a wait, or
// passed on to the window again by the play.
enum : int32_t { CLOSE_NONE = 0, CLOSE_ASKED = 1, CLOSE_PASSED_ON = 2 };

// The play's waits: the record of the one under way, the window's close
// request that stops them, and the buttons held over from one.
class cPlayWait {
 public:
  WAITDATA m_Wait;
  // CLOSE_ASKED by the window thread when the window closes during a wait;
  // CLOSE_PASSED_ON once the play has closed the window again. Any close
  // stops the play.
  std::atomic<int32_t> m_bCloseRequest{CLOSE_NONE};
  int32_t m_bHoldButton = 0;  // buttons are ignored until every one is up
};
