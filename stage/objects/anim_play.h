// One animation instance of a character: an animation that a flow or a
// command started on top of the character's basic animation.
#pragma once

#include <cstdint>
#include <list>

#include "stage/objects/anim_player.h"

class cAnimPlay {
 public:
  cAnimPlayer m_Player;  // holds the one animation
  int32_t m_nCue = 0;    // started by a flow's cue
  int32_t m_nRemain = 0;
  int32_t m_nCmdFrames = 0;
  int32_t m_nSerial = 0;  // of the flow run that started it, -1 none
  int32_t m_nPaused = 0;
  int32_t m_nCueIndex = -1;  // a cued one's place in its run's cues
};

// Takes out of a character's instances those that can never be shown
// again, so that a flow that starts a looping animation over and over (an
// animation command at every step, or a walk cued by a flow of every step)
// holds a few instances, not one more each time. Instances of one run (one
// serial) that are paused alike pause, resume and go together from then on
// and tick in step, so of two that play the same animation from the same
// start, the one that has played fewer frames ends last:
// - of the animation command's instances (the newest first in the list),
//   only the first unpaused one can be shown, so an older one of the same
//   run and animation that is no further behind never is again;
// - of one cue's instances (in the order they started), once the newest
//   and the oldest have run out their frames, a cued instance that ran out
//   is chosen only as the nearest its end, which the newest is (of these),
//   or as the first one that ran out, which the oldest is: those between
//   them never are again.
void DropHiddenAnims(std::list<cAnimPlay>& anims);
