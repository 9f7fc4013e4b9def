#include "stage/objects/shot_obj.h"

#include <algorithm>

#include "base/trunc_int.h"
#include "stage/objects/shot_links.h"

cShotObj::cShotObj() = default;

// A copy takes the links but not the back-references: only the copy in the
// scene's list is entered in its target's and shooter's lists.
cShotObj::cShotObj(const cShotObj& src) = default;
cShotObj& cShotObj::operator=(const cShotObj& src) = default;

cShotObj::~cShotObj() { ReleaseRefs(); }

namespace {

// Where a shot's entry of a kind stands in the list of the character it
// points at.
int32_t& RefIndex(cShotObj& shot, int32_t nKind) {
  return nKind == 0 ? shot.m_nTargetRef : shot.m_nShooterRef;
}

// The character forgets the shot's entry of a kind: the last entry takes
// its place (the list's order tells nothing).
void ForgetShot(cGameObj* pChara, cShotObj* pShot, int32_t nKind) {
  if (!pChara) return;
  std::vector<SHOTREF>& v = pChara->m_vecRefBy2;
  const int32_t nIndex = RefIndex(*pShot, nKind);
  RefIndex(*pShot, nKind) = -1;
  size_t i = static_cast<size_t>(nIndex);
  const bool bKnown = nIndex >= 0 && i < v.size() && v[i].pShot == pShot && v[i].nKind == nKind;
  if (!bKnown) {
    // Not entered by this shot itself (a copy of it, or an entry made by
    // hand): found by a search, when it is there at all.
    for (i = 0; i < v.size() && !(v[i].pShot == pShot && v[i].nKind == nKind); ++i) {
    }
    if (i == v.size()) return;
  }
  if (i + 1 != v.size()) {
    v[i] = v.back();
    if (v[i].pShot) RefIndex(*v[i].pShot, v[i].nKind) = static_cast<int32_t>(i);
  }
  v.pop_back();
}

}  // namespace

void cShotObj::EnterRefOf(cGameObj& chara, int32_t nKind) {
  RefIndex(*this, nKind) = static_cast<int32_t>(chara.m_vecRefBy2.size());
  chara.m_vecRefBy2.push_back(SHOTREF{this, nKind});
}

void cShotObj::ReleaseRefs() {
  ForgetShot(m_pTarget, this, 0);
  ForgetShot(m_pShooter, this, REF_PARENT);
  m_pTarget = nullptr;
  m_pShooter = nullptr;
}

void ClearShotLink(cShotObj* pShot, int32_t nKind) {
  if (!pShot) return;
  if (nKind == 0) {
    pShot->m_pTarget = nullptr;
    pShot->m_nTargetRef = -1;
  } else if (nKind == REF_PARENT) {
    pShot->m_pShooter = nullptr;
    pShot->m_nShooterRef = -1;
  }
}

void cShotObj::ScaleHitBoxes(int32_t nScale) { m_HitBox.Scale(nScale); }

void cShotObj::OnSizeChange(cPlayState& play, int32_t nNew, int32_t nOld) {
  // The centre stays where it was.
  m_dY -= static_cast<double>((nNew - nOld) * (m_nBaseHeight / 2));
  ClampY(play, 2);
}

void cShotObj::UpdateHitRectX() { m_HitBox.PlaceX(TruncI32(m_dX)); }
void cShotObj::UpdateHitRectY() { m_HitBox.PlaceY(TruncI32(m_dY)); }

double cShotObj::CentreX() const { return m_nScrLeft + m_nDrawW / 2; }
double cShotObj::CentreY() const { return m_nScrTop + m_nDrawH / 2; }
