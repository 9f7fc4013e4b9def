// One animation instance of a character: an animation that a flow or a
// command started on top of the character's basic animation.
#pragma once

#include <climits>
#include <cstdint>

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
  int32_t m_nAnime = -1;     // the database animation it plays; -1 unknown
  // Kept by the list that holds it: its place among its run's instances,
  // and when it was added (of two, the newer has the higher count).
  int32_t m_nRunSlot = -1;
  int64_t m_nAdded = 0;
};

// One advancing frame of instances held in the order a character chooses
// from: each unpaused one ticks; one whose animation ends goes (erase takes
// its place and gives the next), the others have a frame less left.
template <typename LIST, typename ERASE>
void TickAnims(LIST& anims, ERASE erase) {
  for (auto it = anims.begin(); it != anims.end();) {
    if (it->m_nPaused) {
      ++it;
      continue;
    }
    if (it->m_Player.Tick() == ANIMESTEP_END) {
      it = erase(it);
      continue;
    }
    --it->m_nRemain;
    ++it;
  }
}

// The instance a character shows, or null for its basic animation. A cued
// instance with the fewest frames left wins; once one has run out, only
// run-out instances nearer their end follow. An instance of the animation
// command shows only while no cue is chosen.
template <typename LIST>
cAnimPlay* ShownAnim(LIST& anims) {
  cAnimPlay* pChosen = nullptr;
  int32_t nBest = INT_MAX;
  bool bExpired = false;
  for (cAnimPlay& a : anims) {
    if (a.m_nPaused) continue;
    if (bExpired) {
      if (a.m_nRemain <= 0 && nBest <= 0 && nBest < a.m_nRemain) {
        pChosen = &a;
        nBest = a.m_nRemain;
      }
    } else if (a.m_nCue == 1) {
      if (a.m_nRemain <= 0 && nBest <= 0) {
        pChosen = &a;
        nBest = a.m_nRemain;
        bExpired = true;
      } else if (a.m_nRemain < nBest) {
        pChosen = &a;
        nBest = a.m_nRemain;
      }
    } else if (!pChosen) {
      pChosen = &a;
      nBest = INT_MAX;
    }
  }
  return pChosen;
}
