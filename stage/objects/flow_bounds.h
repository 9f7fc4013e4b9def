// How much work the flows of a play may ask for in one round (a play frame,
// or the stage's set-up), whatever the stage's data holds: the loops
// unrolled as characters and items take their flows and command lists, and
// the flows that the flow operation starts (a flow of the stage's start runs
// its commands inside its start, so such flows can start each other in a
// tree that widens at every level). A stage an author makes stays far inside
// these bounds; damaged data meets them and is cut short there, with a
// report.
#pragma once

#include <cstdint>

// What the unrolling of loops may still spend in a round: steps (each
// command put back by a loop, each loop taken away) and commands added to
// the lists.
struct UNROLLROOM {
  int64_t nSteps = 0;
  int64_t nCmds = 0;
};

class cFlowBounds {
 public:
  // Loops: steps and added commands per round. Every added command is held
  // (with its run's instance) by a character or item until it goes, so the
  // commands are bounded tighter than the steps.
  static constexpr int64_t kUnrollSteps = int64_t{1} << 22;
  static constexpr int64_t kUnrolledCmds = int64_t{1} << 17;
  // Starts by the flow operation per round, each counting 1 and the
  // commands that a flow of the stage's start runs at once; and how deep
  // such starts may nest inside each other.
  static constexpr int64_t kStartWork = int64_t{1} << 16;
  static constexpr int kMaxStartDepth = 8;

  // A stage is set up anew: the rooms are full again from its first use.
  void NewStage() { m_nFrame = kNoRound; }
  // The unrolling room of round nFrame (the play's frame count: 0 while
  // the stage is set up).
  UNROLLROOM& Unroll(int32_t nFrame) {
    EnterRound(nFrame);
    return m_Unroll;
  }
  // Takes the room for a start of nWork in round nFrame; false when the
  // round has no room left for it, and then none for any other start of the
  // round.
  bool TakeStart(int32_t nFrame, int64_t nWork) {
    EnterRound(nFrame);
    if (nWork > m_nStartWork) {
      m_nStartWork = 0;
      return false;
    }
    m_nStartWork -= nWork;
    return true;
  }
  // Whether round nFrame has room for a start at all.
  bool MayStartIn(int32_t nFrame) {
    EnterRound(nFrame);
    return m_nStartWork > 0;
  }
  // Starts under way, one inside the other.
  int m_nStartDepth = 0;

 private:
  static constexpr int64_t kNoRound = -1;
  void EnterRound(int32_t nFrame) {
    if (nFrame == m_nFrame) return;
    m_nFrame = nFrame;
    m_Unroll = UNROLLROOM{kUnrollSteps, kUnrolledCmds};
    m_nStartWork = kStartWork;
  }
  int64_t m_nFrame = kNoRound;
  UNROLLROOM m_Unroll;
  int64_t m_nStartWork = 0;
};
