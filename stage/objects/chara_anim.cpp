// Which cell a character shows: its basic animation, or one of the
// animation instances that flows and commands started on top of it.
#include "stage/objects/game_obj.h"

int32_t cGameObj::StepAnims(int bStill) {
  if (!bStill) {
    m_Anim.Tick();
    m_AnimList.Tick();
  }
  cAnimPlay* pShown = m_AnimList.Shown();
  return pShown ? pShown->m_Player.GetCell() : m_Anim.GetCell();
}
