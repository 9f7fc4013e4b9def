// How much work the loops of a play's flows may ask for, whatever the
// stage's data holds: the loops unrolled as characters and items take their
// flows and command lists. A list's loops unroll whole or not at all: one
// that does not fit ends the play, which is never played with a list cut
// short. A stage an author makes stays far inside these bounds. (The flows
// that the flow operation starts have bounds of their own, start_bounds.h.)
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "stage/objects/unroll_charge.h"

class cFlowBounds {
 public:
  // Loops: steps per round (each command put back by a loop, each loop
  // taken away), which bounds the work and the scratch memory of lists
  // whose loops make loops without end; and the commands that unrolling
  // added to the lists the play holds at once, every character's and
  // item's together. An added command is held with its run's instance
  // until its holder goes, some 340 bytes: the bound keeps them under 200
  // MB, and forty enemies that each repeat five commands 999 times hold
  // 200,000.
  static constexpr int64_t kUnrollSteps = int64_t{1} << 22;
  static constexpr int64_t kHeldUnrolledCmds = int64_t{1} << 19;

  // A stage is set up anew: the room of a round is full again from its
  // first use.
  void NewStage() { m_nFrame = kNoRound; }
  // The unrolling steps left in round nFrame (the play's frame count: 0
  // while the stage is set up).
  int64_t& UnrollSteps(int32_t nFrame) {
    EnterRound(nFrame);
    return m_nUnrollSteps;
  }
  // The commands a list's loops may add to those the play holds.
  int64_t UnrollRoom() const { return std::max<int64_t>(kHeldUnrolledCmds - *m_pHeldUnrolled, 0); }
  int64_t HeldUnrolledCmds() const { return *m_pHeldUnrolled; }
  // Counts the nCmds that a list's loops added for as long as the charge
  // (kept by the list's holder) lives.
  cUnrollCharge ChargeUnrolled(int64_t nCmds) const {
    return cUnrollCharge(m_pHeldUnrolled, nCmds);
  }
  // A list's loops did not fit: the play ends, and nothing more is
  // unrolled on its way out.
  bool m_bUnrollFailed = false;

 private:
  static constexpr int64_t kNoRound = -1;
  void EnterRound(int32_t nFrame) {
    if (nFrame == m_nFrame) return;
    m_nFrame = nFrame;
    m_nUnrollSteps = kUnrollSteps;
  }
  int64_t m_nFrame = kNoRound;
  int64_t m_nUnrollSteps = 0;
  // Shared with the charges, which may outlive the play's state.
  std::shared_ptr<int64_t> m_pHeldUnrolled = std::make_shared<int64_t>(0);
};
