// Which cell a character shows: its basic animation, or one of the
// animation instances that flows and commands started on top of it.
#include <climits>

#include "database/database.h"
#include "stage/objects/game_obj.h"

int32_t cGameObj::StepAnims(int bStill) {
  if (!bStill) {
    m_Anim.Tick();
    for (auto it = m_AnimList.begin(); it != m_AnimList.end();) {
      if (it->m_nPaused) {
        ++it;
        continue;
      }
      if (it->m_Player.Tick() == ANIMESTEP_END) {
        it = m_AnimList.Erase(it);
        continue;
      }
      --it->m_nRemain;
      ++it;
    }
    m_AnimList.DropHidden();
  }
  // A cued instance with the fewest frames left wins; once one has run out,
  // only run-out instances nearer their end follow. An instance of the
  // animation command shows only while no cue is chosen.
  cAnimPlay* pChosen = nullptr;
  int32_t nBest = INT_MAX;
  bool bExpired = false;
  for (cAnimPlay& a : m_AnimList) {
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
  return pChosen ? pChosen->m_Player.GetCell() : m_Anim.GetCell();
}
