// What the flow engine works with across the stage: the stage variables
// ("S" of the expression language), the group signals of an update step,
// the bounds on loops, flow starts and items' gifts, the game thread's random
// numbers with their seed, whether an item's message has just shown, the
// code lines compiled so far, the flows and item lists built so far, the
// instances of commands that runs have let go, and the watch over the work
// the lists do in each frame.
#pragma once

#include <cstdint>

#include "base/safe_vector.h"
#include "stage/objects/code_line_cache.h"
#include "stage/objects/flow_bounds.h"
#include "stage/objects/flow_library.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/frame_work_watch.h"
#include "stage/objects/gift_bounds.h"
#include "stage/objects/rand_gen.h"
#include "stage/objects/start_bounds.h"

constexpr int kStageVars = 1000;
constexpr int kGroupFlags = 60;

class cFlowWork {
 public:
  cFlowWork() {
    m_StageVar.assign(kStageVars, 0);
    m_GroupFlags.assign(kGroupFlags, 0);
  }

  cSafeVector<int32_t> m_StageVar;    // "S" of the expression language
  cSafeVector<uint8_t> m_GroupFlags;  // group signals of this update step
  // The loops unrolled in a frame or the set-up.
  cFlowBounds m_FlowBounds;
  // The flows that the flow operation started in a frame or the set-up.
  cStartBounds m_Starts;
  // The items given inside items' commands.
  cGiftBounds m_Gifts;
  // The game thread's random numbers; seeded at every stage set-up.
  cRandGen m_Rand;
  int32_t m_nSeed = 0;
  // The seed of the scene's first set-up is the clock's, kept for the rest.
  int32_t m_bSeeded = 0;
  int32_t m_bItemMessage = 0;
  cCodeLineCache m_CodeLines;
  cFlowLibrary m_FlowLibrary;
  // Instances of flows' commands between one command and the next.
  cCmdStatePool m_CmdStates;
  // The commands the lists ran in the frame under way, against its time.
  cFrameWorkWatch m_WorkWatch;
};
