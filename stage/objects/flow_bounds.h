// How much work the flows of a play may ask for, whatever the stage's data
// holds: the loops unrolled as the play builds the flows and command lists
// of its definitions, and the run states its objects hold for their flows.
// A list's loops unroll whole or not at all, and an object gets all its
// flows: a list or an object that does not fit ends the play, which is
// never played with a list cut short or a flow left out. A stage an author
// makes stays far inside these bounds. (The flows that the flow operation
// starts have bounds of their own, start_bounds.h.)
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "stage/objects/unroll_charge.h"

class cFlowBounds {
 public:
  // Loops: the commands that unrolling added to the lists the play holds
  // at once. A definition's lists are built once, kept for the stage and
  // shared by every object made from it, so what counts is each distinct
  // list once, however many copies run it: an added command is one place in
  // the list's order, 8 bytes, and the bound keeps them under 64 MB (a kept
  // list that no object runs makes way for a new one that needs its room).
  // 215 different enemies that each repeat twenty commands 999 times add
  // 4,291,185. Loops that nest unroll whole whatever their number of steps;
  // only a loop whose block reaches past the end of the block around it
  // (crossing) can make loops without end, and a list with such loops
  // unrolls one loop at a time, its crossing loops taking steps from a room
  // per round (one for each such loop, one for each loop among the copies
  // it puts back), which bounds its work and scratch memory. The parts of
  // it that nest take none: they count against the commands held.
  static constexpr int64_t kUnrollSteps = int64_t{1} << 22;
  static constexpr int64_t kHeldUnrolledCmds = int64_t{1} << 23;
  // The run states that the play's objects hold at once, one for each flow
  // of each object: about a hundred bytes each while its flow has not
  // begun, so the bound keeps them near 200 MB. 256 copies of a character
  // with 5,000 flows hold 1,280,000.
  static constexpr int64_t kHeldRuns = int64_t{1} << 21;

  // A stage is set up anew: the room of a round is full again from its
  // first use.
  void NewStage() { m_nFrame = kNoRound; }
  // The unrolling steps left in round nFrame (the play's frame count: 0
  // while the stage is set up).
  int64_t& UnrollSteps(int32_t nFrame) {
    EnterRound(nFrame);
    return m_nUnrollSteps;
  }
  // The commands a list's loops may add to those the lists the play holds
  // added.
  int64_t UnrollRoom() const { return std::max<int64_t>(kHeldUnrolledCmds - *m_pHeldUnrolled, 0); }
  int64_t HeldUnrolledCmds() const { return *m_pHeldUnrolled; }
  // Counts the nCmds that a list's loops added for as long as the charge
  // (kept with the built list) lives.
  cUnrollCharge ChargeUnrolled(int64_t nCmds) const {
    return cUnrollCharge(m_pHeldUnrolled, nCmds);
  }
  // The run states that objects may add to those the play holds.
  int64_t RunRoom() const { return std::max<int64_t>(kHeldRuns - *m_pHeldRuns, 0); }
  int64_t HeldRuns() const { return *m_pHeldRuns; }
  // Counts an object's nRuns run states for as long as the charge (kept
  // with the object) lives.
  cUnrollCharge ChargeRuns(int64_t nRuns) const { return cUnrollCharge(m_pHeldRuns, nRuns); }
  // A list's loops, or an object's flows, did not fit: the play ends, and
  // nothing more is unrolled on its way out.
  bool m_bFlowsRefused = false;
  // An object's flows did not fit: no object gets flows any more.
  bool m_bRunsRefused = false;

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
  std::shared_ptr<int64_t> m_pHeldRuns = std::make_shared<int64_t>(0);
};
