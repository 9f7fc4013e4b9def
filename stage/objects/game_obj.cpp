/*
 * Copies, places and links one character of the play, and passes its flow work on to the play's
 * flow engine. Copies go through AssignFrom, which rebuilds the run states with AddFlowState so
 * that each copy shares, and holds, the flow sets its runs use. Targets and back references are
 * kept in pairs: each slot or parent that points at a character is listed in that character's
 * m_vecRefBy, so that ReleaseRefs can clear both sides. ResetFlowState puts a character back as
 * its definition starts it, and SetAnimSet builds its animation steps from the database.
 */
#include "stage/objects/game_obj.h"

#include <algorithm>
#include <functional>

#include "database/database.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_links.h"

// Every target slot exists from the start, so SetTarget and SetParent can index slots without
// growing the vector first.
cGameObj::cGameObj() {
  m_vecTargets.assign(kTargetSlots, nullptr);
  m_vecRunGroups.assign(kFlowGroups, 0);
  m_vecStopGroups.assign(kFlowGroups, 0);
  m_vecStartGroups.assign(kFlowGroups, 0);
  m_vecCharaVar.assign(kCharaVars, 0);
}

// AssignFrom leaves out m_nHeld, so a full copy takes it here afterwards.
cGameObj::cGameObj(const cGameObj& src) : cObjRoot(src) {
  AssignFrom(src);
  m_nHeld = src.m_nHeld;
}

cGameObj& cGameObj::operator=(const cGameObj& src) {
  if (this != &src) {
    cObjRoot::operator=(src);
    AssignFrom(src);
    m_nHeld = src.m_nHeld;
  }
  return *this;
}

// A trial copy shares its source's references, so releasing them would cut the real character's
// links.
cGameObj::~cGameObj() {
  if (!m_nIsTrialCopy) ReleaseRefs();
}

void cGameObj::AssignFrom(const cGameObj& src) {
  if (this == &src) return;
  cObjRoot::CopyFrom(src);
  // m_nIsTrialCopy stays this object's own: a trial copy that takes a real
  // character's fields must still leave that character's references alone.
  m_vecTargets = src.m_vecTargets;
  m_pParent = src.m_pParent;
  m_vecRefBy = src.m_vecRefBy;
  m_vecRefBy2 = src.m_vecRefBy2;
  m_nParentCredit = src.m_nParentCredit;
  m_cParentKey = src.m_cParentKey;
  m_Def = src.m_Def;
  m_nFlowSerial = src.m_nFlowSerial;
  // The copied run states share the source's flows, and hold them too.
  m_vecFlowStates.clear();
  m_vecFlowSets.clear();
  m_RunCharge = src.m_RunCharge.Share(0);
  // Reserving first lets each push_back in AddFlowState add a run without moving the runs added
  // before it.
  m_vecFlowStates.reserve(src.m_vecFlowStates.size());
  for (const cFlowState& state : src.m_vecFlowStates) AddFlowState(state, src);
  m_vecRunGroups = src.m_vecRunGroups;
  m_vecStopGroups = src.m_vecStopGroups;
  m_vecStartGroups = src.m_vecStartGroups;
  m_nGroupRelease = src.m_nGroupRelease;
  m_nFlowRemoval = src.m_nFlowRemoval;
  m_dHomeX = src.m_dHomeX;
  m_dHomeY = src.m_dHomeY;
  m_nMovedByCmd = src.m_nMovedByCmd;
  m_dKnockX = src.m_dKnockX;
  m_dKnockY = src.m_dKnockY;
  m_nKnocked = src.m_nKnocked;
  m_dPrevKnockY = src.m_dPrevKnockY;
  // m_nHeld is the only word a copy for contact resolution does not take.
  m_nWallSide = src.m_nWallSide;
  m_nFalling = src.m_nFalling;
  m_nJumpCut = src.m_nJumpCut;
  m_nJumping = src.m_nJumping;
  m_nJumpBlocked = src.m_nJumpBlocked;
  m_nNoFloorSteps = src.m_nNoFloorSteps;
  m_pFootCell = src.m_pFootCell;
  m_pLandCell = src.m_pLandCell;
  m_pPrevLandCell = src.m_pPrevLandCell;
  m_nCrushGrace = src.m_nCrushGrace;
  m_nPinX = src.m_nPinX;
  m_nPinY = src.m_nPinY;
  m_nPinLeft = src.m_nPinLeft;
  m_nPinTop = src.m_nPinTop;
  m_nDying = src.m_nDying;
  m_nDeathFrames = src.m_nDeathFrames;
  m_nTouchL = src.m_nTouchL;
  m_nTouchR = src.m_nTouchR;
  m_nTouchT = src.m_nTouchT;
  m_nTouchB = src.m_nTouchB;
  m_nPushedAside = src.m_nPushedAside;
  m_nRiding = src.m_nRiding;
  m_nRideId = src.m_nRideId;
  m_RideSnap = src.m_RideSnap;
  m_SavedPos = src.m_SavedPos;
  m_nHP = src.m_nHP;
  m_HpGauge = src.m_HpGauge;
  m_nSP = src.m_nSP;
  m_SpGauge = src.m_SpGauge;
  m_vecCharaVar = src.m_vecCharaVar;
  m_nInvincible = src.m_nInvincible;
  m_ImmunityList = src.m_ImmunityList;
  m_AnimList = src.m_AnimList;
  m_CharaEffect = src.m_CharaEffect;
  m_nVanish = src.m_nVanish;
  m_nSightRange = src.m_nSightRange;
  m_BodyBox = src.m_BodyBox;
  m_ShotBox = src.m_ShotBox;
}

// Moves the character vertically as its size goes from nOld to nNew. For example, with nNew 2 and
// nOld 1, d is 1 and the compatible path lowers m_dY by the base height; the other path moves it
// by the base draw offset minus the base draw height.
void cGameObj::OnSizeChange(cPlayState& play, int32_t nNew, int32_t nOld) {
  const int32_t d = nNew - nOld;
  if (g_SystemData.m_bCompat261)
    m_dY -= static_cast<double>(d * m_nBaseHeight);
  else
    m_dY = m_dY - d * m_nBaseDrawH + d * m_nBaseDrawDY;
  OnMovedY(play);
}

void cGameObj::SetCenterX(cPlayState& play, double x) {
  // Shifts m_dX by the gap between x and the current centre, using integer halving: with
  // m_nScrLeft 100 and m_nDrawW 33 the centre is 116, so x 120 adds 4.
  m_dX += x - (m_nScrLeft + m_nDrawW / 2);
  OnMovedX(play);
}

void cGameObj::SetCenterY(cPlayState& play, double y) {
  m_dY += y - (m_nScrTop + m_nDrawH / 2);
  OnMovedY(play);
}

void cGameObj::SetCenter(cPlayState& play, double x, double y) {
  SetCenterX(play, x);
  SetCenterY(play, y);
}

// A movement that warps the character stops moving it.
void cGameObj::WarpCenter(cPlayState& play, double x, double y, cCmdState& state) {
  SetCenter(play, x, y);
  // Zeroing the instance's velocity stops the movement command from carrying the character on past
  // the warp.
  state.m_dVX = state.m_dVY = 0;
}

void cGameObj::WarpCenterX(cPlayState& play, double x, cCmdState& state) {
  SetCenterX(play, x);
  state.m_dVX = state.m_dVY = 0;
}

void cGameObj::WarpCenterY(cPlayState& play, double y, cCmdState& state) {
  SetCenterY(play, y);
  state.m_dVX = state.m_dVY = 0;
}

void cGameObj::SetCellX(cPlayState& play, int32_t nColumn) {
  // Column 0 gives 320 plus the base draw offset plus 0.5. KeepCentreX is then called with the
  // current scale against scale 1.
  m_dX = (static_cast<double>(nColumn) + 10) * 32 + m_nBaseDrawDX + 0.5;
  KeepCentreX(play, GetScale(), 1);
  OnMovedX(play);
}

void cGameObj::SetCellY(cPlayState& play, int32_t nRow) {
  m_dY = (static_cast<double>(nRow) + 10) * 32 + m_nBaseDrawDY;
  // Treats the scale as grown from 1 to the current one, so at scale 1 d is 0 and Y stays where it
  // was set.
  OnSizeChange(play, GetScale(), 1);
  OnMovedY(play);
}

void cGameObj::SetCell(cPlayState& play, int32_t nColumn, int32_t nRow) {
  SetCellX(play, nColumn);
  SetCellY(play, nRow);
}

void cGameObj::SetHitOffsets(int bBottom, int32_t nWidth, int32_t nHeight) {
  // Centres the box in a 32-dot cell, after the draw offsets are taken off. For example, width 20
  // and height 10 with zero offsets give nX 6, and nY 11 when centred or 22 when set on the cell's
  // bottom.
  const int32_t nX = 16 - m_nDrawDX - (nWidth >> 1);
  const int32_t nY = bBottom ? 32 - m_nDrawDY - nHeight : 16 - m_nDrawDY - (nHeight >> 1);
  m_BodyBox.Set(nX, nY, nWidth, nHeight);
}

void cGameObj::SetBodyForHitRange(int nRange, const BODYSIZES& sizes) {
  // Range 0 uses the body size and its bottom flag, 1 and 2 use the shot sizes, 3 uses the whole
  // cell; any other range leaves the box as it was.
  switch (nRange) {
    case 0:
      SetHitOffsets(sizes.bBodyBottom, sizes.nBodyW, sizes.nBodyH);
      break;
    case 1:
      SetHitOffsets(0, sizes.nShotW, sizes.nShotH);
      break;
    case 2:
      SetHitOffsets(0, sizes.nShotHitW, sizes.nShotHitH);
      break;
    case 3:
      SetHitOffsets(0, 32, 32);
      break;
    default:
      break;
  }
}

void cGameObj::AddRefBy(cGameObj* pChara, int32_t nSlot) { m_vecRefBy.Add(OBJREF{pChara, nSlot}); }

void cGameObj::RemoveRefBy(cGameObj* pChara, int32_t nSlot) {
  m_vecRefBy.Remove(OBJREF{pChara, nSlot});
}

void cGameObj::SetParent(cPlayState& play, cGameObj* pParent) {
  // A copy may carry fewer slots, so the vector is grown before slot 0 is written.
  if (m_vecTargets.size() < kTargetSlots) m_vecTargets.resize(kTargetSlots, nullptr);
  // Slot 0 always aims at the first player when there is one, and the player records that
  // reference so it can clear the slot later.
  if (!play.Objects().m_Players.empty()) {
    cGameObj& player = play.Objects().m_Players[0];
    m_vecTargets[0] = &player;
    player.AddRefBy(this, 0);
  }
  m_pParent = pParent;
  if (pParent) pParent->AddRefBy(this, REF_PARENT);
}

int cGameObj::SetTarget(int32_t nSlot, cGameObj* pTarget, int bReplace) {
  // A slot out of range changes nothing and returns 0.
  if (nSlot < 0 || static_cast<size_t>(nSlot) >= m_vecTargets.size()) return 0;
  cGameObj*& slot = m_vecTargets[static_cast<size_t>(nSlot)];
  // A null pTarget with bReplace 0 leaves the slot as it is; otherwise the old target first drops
  // its back reference.
  if (bReplace || pTarget) {
    if (slot) slot->RemoveRefBy(this, nSlot);
    slot = nullptr;
  }
  if (pTarget) {
    slot = pTarget;
    pTarget->AddRefBy(this, nSlot);
  }
  return 1;
}

void cGameObj::ReleaseRefs() {
  // First clears every slot or parent link that other characters hold to this one, then drops this
  // one's own entries from its targets' and parent's lists, and last clears the shot links.
  for (const OBJREF& r : m_vecRefBy) {
    if (!r.pChara) continue;
    if (r.nSlot == REF_PARENT) {
      r.pChara->m_pParent = nullptr;
    } else if (r.nSlot >= 0 && static_cast<size_t>(r.nSlot) < r.pChara->m_vecTargets.size()) {
      r.pChara->m_vecTargets[r.nSlot] = nullptr;
    }
  }
  m_vecRefBy.clear();
  for (size_t j = 0; j < m_vecTargets.size(); ++j) {
    if (!m_vecTargets[j]) continue;
    m_vecTargets[j]->RemoveRefBy(this, static_cast<int32_t>(j));
    m_vecTargets[j] = nullptr;
  }
  if (m_pParent) {
    m_pParent->RemoveRefBy(this, REF_PARENT);
    m_pParent = nullptr;
  }
  for (const SHOTREF& r : m_vecRefBy2) ClearShotLink(r.pShot, r.nKind);
  m_vecRefBy2.clear();
}

void cGameObj::FireFlows(cPlayState& play, int8_t cKind, cGameObj* pPartner, int8_t cKey) {
  play.Flows().FireFlows(play, *this, cKind, pPartner, cKey);
}

void cGameObj::FireTrigger(cPlayState& play, int8_t cKind) {
  play.Flows().FireFlows(play, *this, cKind, nullptr, 0);
}

int cGameObj::RunFlows(cPlayState& play, int bDeathOnly) {
  return play.Flows().RunFlows(play, *this, bDeathOnly);
}

void cGameObj::TakeFlows(cPlayState& play, std::shared_ptr<const cFlowSet> pFlows) {
  // With no set given, the definition's flows are moved into a shared set; clearing the vector
  // afterwards leaves no moved-from flows behind in the definition.
  if (!pFlows)
    pFlows = play.Flows().SharedFlows(play, std::move(m_Def.m_vecFlows), m_nControl == 0 ? 1 : 0,
                                      m_Def.m_strName);
  m_Def.m_vecFlows.clear();
  play.Flows().InsertFlows(play, *this, pFlows, false, 0);
}

namespace {

// Whether flow pFlow is one of those of set pSet.
bool InSet(const cFlowSet& set, const cPlayFlow* pFlow) {
  // std::less gives a total order even for pointers into different arrays, so the half-open range
  // test [first, first + size) is well defined.
  const std::less<const cPlayFlow*> before;
  const cPlayFlow* pFirst = set.m_vecFlows.data();
  return !before(pFlow, pFirst) && before(pFlow, pFirst + set.m_vecFlows.size());
}

}  // namespace

void cGameObj::AddFlowState(const cFlowState& state, const cGameObj& from) {
  m_vecFlowStates.push_back(state);
  const cPlayFlow* pFlow = state.m_pFlow;
  // The last set is checked first, and only then all of them; only a set not yet held is looked
  // for among the source's sets, and only then is it shared.
  auto Holds = [pFlow](const std::shared_ptr<const cFlowSet>& pSet) { return InSet(*pSet, pFlow); };
  // The copies of one character's runs mostly run flows of the set taken
  // last.
  if (pFlow && (m_vecFlowSets.empty() || !Holds(m_vecFlowSets.back())) &&
      std::none_of(m_vecFlowSets.begin(), m_vecFlowSets.end(), Holds)) {
    const auto it = std::find_if(from.m_vecFlowSets.begin(), from.m_vecFlowSets.end(), Holds);
    if (it != from.m_vecFlowSets.end()) m_vecFlowSets.push_back(*it);
  }
  // The charge is recounted with the new number of runs, and the new run is relinked to its place
  // so its instances point at the right commands.
  m_RunCharge.Recount(static_cast<int64_t>(m_vecFlowStates.size()));
  m_vecFlowStates.back().Relink(static_cast<int32_t>(m_vecFlowStates.size() - 1));
}

void cGameObj::RelinkFlowStates() {
  for (size_t i = 0; i < m_vecFlowStates.size(); ++i)
    m_vecFlowStates[i].Relink(static_cast<int32_t>(i));
  // Drops the sets that no run uses any more, so their flows can be freed once nothing else holds
  // them.
  std::erase_if(m_vecFlowSets, [this](const std::shared_ptr<const cFlowSet>& pSet) {
    return std::none_of(m_vecFlowStates.begin(), m_vecFlowStates.end(),
                        [&pSet](const cFlowState& run) { return InSet(*pSet, run.m_pFlow); });
  });
  m_RunCharge.Recount(static_cast<int64_t>(m_vecFlowStates.size()));
}

void cGameObj::ResetFlowState(cPlayState& play, const cEdChara* pDef, double x, double y,
                              int16_t sClone) {
  m_sSetupWord = sClone;
  m_vecRefBy.clear();
  m_vecRefBy2.clear();
  m_vecTargets.assign(kTargetSlots, nullptr);
  m_pParent = nullptr;
  m_nFlowSerial = 0;
  m_vecRunGroups.assign(kFlowGroups, 0);
  m_vecStopGroups.assign(kFlowGroups, 0);
  m_vecStartGroups.assign(kFlowGroups, 0);
  m_nGroupRelease = 0;
  m_nFlowRemoval = 0;
  m_dHomeX = x;
  m_dHomeY = y;
  m_dKnockX = m_dKnockY = 0;
  m_nKnocked = 0;
  m_dPrevKnockY = 0;
  m_nHeld = 0;
  // -1 stands for no wall contact; a character starts as falling.
  m_nWallSide = -1;  // no wall contact yet
  m_nFalling = 1;
  m_nJumpCut = m_nJumping = m_nJumpBlocked = m_nNoFloorSteps = 0;
  m_pFootCell = m_pLandCell = NO_CELL;
  m_nPinX = m_nPinY = m_nPinLeft = m_nPinTop = 0;
  m_nTouchL = m_nTouchR = m_nTouchT = m_nTouchB = 0;
  m_nPushedAside = m_nRiding = m_nRideId = 0;
  m_nHP = m_nSP = 0;
  m_HpGauge = GAUGE{};
  m_SpGauge = GAUGE{};
  m_vecCharaVar.assign(kCharaVars, 0);
  // Without pDef the character keeps its current definition and starts with 0 HP and SP. Copying
  // is skipped when pDef is this character's own definition.
  if (pDef) {
    if (pDef != &m_Def) m_Def = *pDef;
    m_nHP = m_Def.m_nMaxHP;
    m_nSP = m_Def.m_nMaxSP;
  }
  m_nScrollSync = m_Def.m_cScrollSync;
  // The byte is read as signed before it is scaled, so 0xFF gives -16.
  m_nSightRange = 16 * static_cast<int8_t>(m_Def.m_cSightRange);
  // A stop ease of 50 gives 0.5 divided by the stage's squared step count.
  m_dDecay = m_Def.m_sStopEase * 0.01 / play.Stage().m_dStepsSquared;
  m_nVanish = 0;
  m_CharaEffect = cCharaEffectRun{};
  if (m_Def.m_sAppearEffect != 0)
    m_CharaEffect.Start(m_Def.m_sAppearEffect, m_Def.m_cAppearVariant, m_Def.m_cAppearSetting);
  m_nInvincible = 0;
  m_ImmunityList.clear();
  // Forced, so the steps are rebuilt even when the set number has not changed.
  SetAnimSet(m_Def.m_sAnimeSet, 1);
  m_AnimList.clear();
  m_nParentCredit = 0;
  m_cParentKey = 0;
}

void cGameObj::SetAnimSet(int16_t s, int bForced) {
  // An unforced call with the set already in use keeps the current steps and their progress.
  if (!bForced && s == m_Def.m_sAnimeSet) return;
  m_Def.m_sAnimeSet = s;
  const cEdAnimeSet& set = Database.m_vecAnimeSet.At(s);
  m_Anim.m_vecAnims.resize(set.m_vecAnime.size());
  for (size_t i = 0; i < set.m_vecAnime.size(); ++i) {
    ANIMESEQUENCE& seq = m_Anim.m_vecAnims[i];
    seq.clear();
    for (const cEdAnimeFrame& f : set.m_vecAnime[i].m_vecFrame)
      seq.push_back({f.m_nCell, static_cast<int32_t>(static_cast<uint32_t>(f.m_nTime) * 6u), 1});
    seq.push_back({ANIMESTEP_LOOP, 0, 1});
  }
  m_Anim.m_nFrame = 0;
  m_Anim.m_nTick = 0;
}

// Players are searched before characters, and the first object with the id wins; null means no
// object has it.
cGameObj* FindObjEntry(cPlayState& play, int32_t nId) {
  for (cPlayerObj& p : play.Objects().m_Players)
    if (p.m_nId == nId) return &p;
  for (cCharaObj& c : play.Objects().m_CharaList)
    if (c.m_nId == nId) return &c;
  return nullptr;
}
