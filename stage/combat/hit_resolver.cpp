#include "stage/combat/hit_resolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/window_requests.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/trigger_kinds.h"
#include "palette/palette_lists.h"
#include "sound/system_sounds.h"
#include "stage/combat/damage_rules.h"
#include "stage/combat/defeat.h"
#include "stage/combat/item_pickup.h"
#include "stage/objects/hit_work.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_lists.h"

namespace {

PAIRBOX BoxOf(const HITBOX& box) { return PAIRBOX{box.dLeft, box.dTop, box.dRight, box.dBottom}; }

bool HasBodyAttack(const cGameObj& c) {
  return c.m_Def.m_nBodyPower != 0 || c.m_Def.m_cBodyImpact != 0;
}

// A character left out of the character-against-character pass.
bool SitsOutBodyHits(const cGameObj& c, bool bOnScreenOnly) {
  return (bOnScreenOnly && !c.m_nOnScreen) || c.IsBlockChara() || !c.m_nActive || c.m_nDying;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

bool IsEnding(int r) { return r == STEP_STAGE_OVER || r == STEP_PLAYER_DEFEATED; }

enum : int { VISIT_ON = 0, VISIT_CHANGED = 1, VISIT_STOP = 2 };

template <class T>
using VIEW = cHitWork::VIEW<T>;

const cDamageRules kDamage{};

int ShotsAgainstCharas(cPlayState& play, cHitWork& h);
int CharasAgainstCharas(cPlayState& play, cHitWork& h);
void ShotsAgainstShots(cPlayState& play, cHitWork& h);
// One shot (where shotWalk stands) against one character; nResult takes
// an outcome that ends the pass.
int VisitShotChara(cPlayState& play, const cListWalk<cShotObj*>& shotWalk, cGameObj& chara,
                   bool& bRemoveShot, int& nResult);
int VisitCharas(cPlayState& play, cGameObj& w, cGameObj& y, int& nResult);
// A short list is walked whole when the outer entry may touch it: its bins
// would cost more than they save.
constexpr size_t kShortList = 4;

// The view of a list as it is now: its entries, their boxes and their
// bound, and with bBin the boxes binned.
template <class T, class INNERBOX>
void BuildView(cHitWork& h, typename cWalkList<T*>::type& list, VIEW<T>& view, INNERBOX fnInnerBox,
               bool bBin) {
  view.vecIt.clear();
  view.vecBox.clear();
  double l = kInf, t = kInf, r = -kInf, b = -kInf;
  bool bNaN = false;
  for (auto it = list.begin(); it != list.end(); ++it) {
    view.vecIt.push_back(it);
    const PAIRBOX box = fnInnerBox(**it);
    view.vecBox.push_back(box);
    // Both edges of each axis: a box with its edges the wrong way round
    // still lies within.
    l = std::min({l, box.dLeft, box.dRight});
    r = std::max({r, box.dLeft, box.dRight});
    t = std::min({t, box.dTop, box.dBottom});
    b = std::max({b, box.dTop, box.dBottom});
    bNaN = bNaN || std::isnan(box.dLeft) || std::isnan(box.dRight) || std::isnan(box.dTop) ||
           std::isnan(box.dBottom);
  }
  view.bEmpty = view.vecIt.empty();
  view.bound = bNaN ? PAIRBOX{-kInf, -kInf, kInf, kInf} : PAIRBOX{l, t, r, b};
  view.bBinned = bBin;
  if (bBin) view.grid.Build(view.vecBox);
  view.nBuilt = h.m_nGeneration;
}

// The view, built again when something may have changed since; binned
// unless the list is short.
template <class T, class INNERBOX>
void KeepViewCurrent(cHitWork& h, typename cWalkList<T*>::type& list, VIEW<T>& view,
                     INNERBOX fnInnerBox) {
  const bool bBin = list.size() >= kShortList;
  if (view.nBuilt != h.m_nGeneration || view.bBinned != bBin)
    BuildView<T>(h, list, view, fnInnerBox, bBin);
}

// Walks the inner list for one outer entry, in list order.
template <class T, class OUTERBOX, class INNERBOX, class VISIT>
void WalkInner(cHitWork& h, cWalkRegistry<T*>& registry, typename cWalkList<T*>::type& list,
               VIEW<T>& view, OUTERBOX fnOuterBox, INNERBOX fnInnerBox, VISIT fnVisit) {
  auto WalkWhole = [&] {
    for (cListWalk<T*> walk(registry, list); !walk.AtEnd(); walk.Next()) {
      const int v = fnVisit(*walk.Get());
      if (v == VISIT_STOP) return;
      if (v == VISIT_CHANGED) ++h.m_nGeneration;
    }
  };
  if (!h.m_bBroadPhase) {
    WalkWhole();
    return;
  }
  KeepViewCurrent<T>(h, list, view, fnInnerBox);
  // Far from every entry: nothing to visit. Most outer entries end here,
  // having read their own box alone.
  if (view.bEmpty || !BoxesOverlap(fnOuterBox(), view.bound)) return;
  if (!view.bBinned) {
    WalkWhole();
    return;
  }
  std::vector<int>& vecCand = h.m_vecCand;
  view.grid.Query(fnOuterBox(), -1, vecCand);
  for (size_t k = 0; k < vecCand.size(); ++k) {
    const int j = vecCand[k];
    const auto it = view.vecIt[static_cast<size_t>(j)];
    if (!BoxesOverlap(fnOuterBox(), fnInnerBox(**it))) continue;
    // Stands on the entry while it is visited: a removal moves it on.
    cListWalk<T*> walk(registry, list, it);
    const int v = fnVisit(**it);
    if (v == VISIT_STOP) return;
    if (v != VISIT_CHANGED) continue;
    // Anything may have moved, come or gone: the rest of the list as it is
    // now, from the entry after the one just visited.
    ++h.m_nGeneration;
    BuildView<T>(h, list, view, fnInnerBox, true);
    if (walk.AtEnd()) return;
    const auto next = walk.It();
    const auto pos = std::find(view.vecIt.begin(), view.vecIt.end(), next);
    int nAfter = static_cast<int>(pos - view.vecIt.begin());
    if (!walk.Left()) ++nAfter;  // still on the visited entry
    view.grid.Query(fnOuterBox(), nAfter - 1, vecCand);
    k = static_cast<size_t>(-1);
  }
}

}  // namespace

int CheckAttackHits(cPlayState& play) {
  cHitWork& h = play.Hits();
  play.Clock().m_bInAttackCheck = 1;
  ++h.m_nGeneration;
  h.m_ShotBoxViews.resize(kHitGroups);
  h.m_BodyBoxViews.resize(kHitGroups);
  h.m_ShotViews.resize(kHitGroups);
  int r = 0;
  const int32_t nStep = play.Clock().m_nStepNo - 1;
  const bool bFlagged = nStep < 0 ||
                        nStep >= static_cast<int32_t>(play.Clock().m_HitStepMask.size()) ||
                        play.Clock().m_HitStepMask[static_cast<size_t>(nStep)] != 0;
  if (bFlagged) r = ShotsAgainstCharas(play, h);
  // The dead shots (spent ones among them) are out of every group list
  // already, so the characters' and the shots' passes never meet them; they
  // leave the shot list once, when the passes are done.
  if (r == 0) r = CharasAgainstCharas(play, h);
  if (r == 0) ShotsAgainstShots(play, h);
  if (!h.m_vecDeadShots.empty()) EraseShotsOutOfPlay(play);
  // The step's boxes serve its passes alone.
  h.m_nBoxesStep = -1;
  play.Clock().m_bInAttackCheck = 0;
  return r;
}

namespace {

int VisitShotChara(cPlayState& play, const cListWalk<cShotObj*>& shotWalk, cGameObj& chara,
                   bool& bRemoveShot, int& nResult) {
  cShotObj& shot = *shotWalk.Get();
  if (play.Stage().m_bOnScreenHits && !chara.m_nOnScreen) return VISIT_ON;
  if (!chara.m_nActive || chara.m_nDying || chara.m_Def.m_cInvincible == 2) return VISIT_ON;
  if (!BoxesOverlap(BoxOf(chara.m_ShotBox), BoxOf(shot.m_HitBox))) return VISIT_ON;
  const int32_t nId = chara.m_nId;
  if (std::find(shot.m_lstHit.begin(), shot.m_lstHit.end(), nId) != shot.m_lstHit.end())
    return VISIT_ON;
  // What the rest needs of the shot, which a defeat's flows may take away.
  const cEdShot& def = shot.m_Def;
  const bool bDamaging = def.m_nPower != 0 || def.m_cImpact != 0 || def.m_cItemPalette != 0;
  const bool bVanishes = shot.m_nIsShot != 0;
  const bool bPassBlockCharas = def.m_cPierceBlockChara == 1;
  const bool bPassCharas = def.m_cPierceChara == 1;
  const int8_t cItemPalette = def.m_cItemPalette;
  const int16_t sItemIndex = def.m_sItemIndex;
  if (bDamaging && cDamageRules::IsDamaged(chara)) return VISIT_ON;
  chara.FireFlows(play, TRIGGER_SHOT_HIT, shot.m_pShooter, 0);
  if (shot.m_pShooter && shot.m_nCredit)
    shot.m_pShooter->FireFlows(play, TRIGGER_ATTACK_LANDED, &chara, shot.m_cKey);
  // A harmless shot only touches under the old rule.
  if (!bDamaging && g_SystemData.m_bCompat763b) return VISIT_ON;

  int v = VISIT_ON;
  const bool bBlock = chara.IsBlockChara();
  const int bDied = kDamage.TakeShotHit(play, chara, shot);
  kDamage.FireShotDamageTriggers(play, chara, shot);
  if (bDied) {
    if (chara.m_nControl != 0) PlaySE(SE_CHARA_DEFEATED);
    const int r = HandleDefeat(play, chara);
    // Its death flows ran: the character may be gone.
    v = VISIT_CHANGED;
    if (IsEnding(r)) {
      nResult = r;
      return VISIT_STOP;
    }
  } else {
    PlaySE(SE_ATTACK_HIT);
    if (bDamaging) kDamage.SetInvincible(play, chara);
  }
  if (!bVanishes || (bBlock && bPassBlockCharas) || (!bBlock && bPassCharas)) {
    if (!shotWalk.Left()) shot.m_lstHit.push_back(nId);
  } else {
    bRemoveShot = true;
  }
  if (cItemPalette != 0) {
    if (const cEdItem* pDef = GetPaletteItem(static_cast<uint8_t>(cItemPalette), sItemIndex)) {
      cItemObj item;
      item.SetUp(play, 0, *pDef, 0);
      item.m_nActive = 1;
      const int r = GiveItem(play, &item, play.Objects().Player(), nullptr);
      v = VISIT_CHANGED;
      if (r != 0) {
        nResult = r;
        return VISIT_STOP;
      }
    }
  }
  return v;
}

// The step's boxes of the shots still tell where every shot is.
bool StepBoxesHold(cPlayState& play, const cHitWork& h) {
  return h.m_bBroadPhase && h.m_nBoxesStep == play.Clock().m_nStepCount &&
         h.m_nBoxesJoined == play.Objects().m_nShotsJoined &&
         h.m_nBoxesRemoved == play.Objects().m_nShotsRemoved;
}

int ShotsAgainstCharas(cPlayState& play, cHitWork& h) {
  const bool bOnScreenOnly = play.Stage().m_bOnScreenHits != 0;
  int nResult = 0;
  for (int sg = 0; sg < kHitGroups; ++sg) {
    SHOTGROUP& shots = play.Objects().m_ShotGroups.At(sg);
    for (int cg = 0; cg < kHitGroups; ++cg) {
      std::list<cGameObj*>& charas = play.Objects().m_CharaGroups.At(cg);
      if (cg == sg || shots.empty() || charas.empty()) continue;
      VIEW<cGameObj>& view = h.m_ShotBoxViews[static_cast<size_t>(cg)];
      auto ShotBoxOfChara = [](const cGameObj& c) { return BoxOf(c.m_ShotBox); };
      // The shot where outer stands against the group's characters; true
      // when the pass ends.
      auto VisitShot = [&](const cListWalk<cShotObj*>& outer) {
        cShotObj& shot = *outer.Get();
        if (shot.m_nDead || (bOnScreenOnly && !shot.m_nOnScreen)) return false;
        bool bRemove = false;
        WalkInner<cGameObj>(
            h, h.m_CharaWalks, charas, view, [&] { return BoxOf(shot.m_HitBox); }, ShotBoxOfChara,
            [&](cGameObj& chara) {
              if (outer.Left()) return static_cast<int>(VISIT_STOP);
              return VisitShotChara(play, outer, chara, bRemove, nResult);
            });
        if (nResult != 0) return true;
        if (outer.Left() || !bRemove || shot.m_nDead) return false;
        // Spent: out of its group now, out of the shot list with the dead.
        PutShotOutOfPlay(play, shot);
        LeaveShotGroup(play, shot);
        return false;
      };
      // The shots from where outer stands to the end of the group's list.
      auto VisitRest = [&](cListWalk<cShotObj*>& outer) {
        for (; !outer.AtEnd(); outer.Next())
          if (VisitShot(outer)) return true;
        return false;
      };
      if (!StepBoxesHold(play, h)) {
        cListWalk<cShotObj*> outer(h.m_ShotWalks, shots);
        if (VisitRest(outer)) return nResult;
        continue;
      }
      // The same walk, in the same order, over the step's boxes: a shot far
      // from every character of the group is passed over unread.
      const std::vector<cHitWork::SHOTBOX>& boxes = h.m_vecStepBoxes[sg];
      for (const cHitWork::SHOTBOX& entry : boxes) {
        KeepViewCurrent<cGameObj>(h, charas, view, ShotBoxOfChara);
        if (view.bEmpty || !BoxesOverlap(entry.box, view.bound)) continue;
        // Out of play (spent against another group, or by a flow): passed
        // over as the walk does, and perhaps out of its list already.
        if (entry.pShot->m_nDead) continue;
        cListWalk<cShotObj*> outer(h.m_ShotWalks, shots, entry.pShot->m_Places.itGroup);
        if (VisitShot(outer)) return nResult;
        if (StepBoxesHold(play, h)) continue;
        // Shots came or went: the rest of the list as it is now, from the
        // shot after this one.
        outer.Next();
        if (VisitRest(outer)) return nResult;
        break;
      }
    }
  }
  return 0;
}

int VisitCharas(cPlayState& play, cGameObj& w, cGameObj& y, int& nResult) {
  const bool bOnScreenOnly = play.Stage().m_bOnScreenHits != 0;
  if (SitsOutBodyHits(w, bOnScreenOnly) || SitsOutBodyHits(y, bOnScreenOnly)) return VISIT_ON;
  if (!BoxesOverlap(BoxOf(w.m_BodyBox), BoxOf(y.m_BodyBox))) return VISIT_ON;
  const int32_t nIdW = w.m_nId;
  const int32_t nIdY = y.m_nId;
  const bool a = !cDamageRules::IsImmuneTo(w, nIdY);
  const bool b = !cDamageRules::IsImmuneTo(y, nIdW);
  auto Touch = [&play](cGameObj& victim, cGameObj& other) {
    if (other.m_pParent && other.m_nParentCredit) {
      cGameObj& parent = *other.m_pParent;
      victim.FireFlows(play, TRIGGER_CHARA_CONTACT, &parent, 0);
      parent.FireFlows(play, TRIGGER_ATTACK_LANDED, &victim, other.m_cParentKey);
    } else {
      victim.FireFlows(play, TRIGGER_CHARA_CONTACT, &other, 0);
    }
  };
  if (a) Touch(w, y);
  if (b) Touch(y, w);
  const bool bAtOnce = g_SystemData.m_bCompat763a != 0;
  bool bHitW = false, bHitY = false;
  int bDiedW = 0, bDiedY = 0;
  if (a && HasBodyAttack(y)) {
    bHitW = true;
    bDiedW = kDamage.TakeBodyHit(play, w, y);
    if (bAtOnce) kDamage.FireDamageTriggers(play, w, y);
  }
  if (b && HasBodyAttack(w)) {
    bHitY = true;
    bDiedY = kDamage.TakeBodyHit(play, y, w);
    if (bAtOnce) kDamage.FireDamageTriggers(play, y, w);
  }
  if (!bAtOnce) {
    if (bHitW) kDamage.FireDamageTriggers(play, w, y);
    if (bHitY) kDamage.FireDamageTriggers(play, y, w);
  }
  if (!bHitW && !bHitY) return VISIT_ON;
  PlaySE(SE_ATTACK_HIT);
  int v = VISIT_ON;
  // The second of the two is looked at only while it is still in play.
  auto Settle = [&](cGameObj& victim, int bDied, int32_t nOtherId) {
    if (!bDied) {
      kDamage.AddHitImmunity(play, victim, nOtherId);
      return false;
    }
    if (victim.m_nControl != 0) PlaySE(SE_CHARA_DEFEATED);
    const int r = HandleDefeat(play, victim);
    v = VISIT_CHANGED;
    if (IsEnding(r)) {
      nResult = r;
      return true;
    }
    return false;
  };
  if (bHitW && Settle(w, bDiedW, nIdY)) return VISIT_STOP;
  if (bHitY) {
    if (v == VISIT_CHANGED && FindObjEntry(play, nIdY) != &y) return v;
    if (Settle(y, bDiedY, nIdW)) return VISIT_STOP;
  }
  return v;
}

int CharasAgainstCharas(cPlayState& play, cHitWork& h) {
  int nResult = 0;
  for (int i = 0; i < kHitGroups; ++i) {
    std::list<cGameObj*>& listI = play.Objects().m_CharaGroups.At(i);
    if (listI.empty()) continue;
    for (int j = i + 1; j < kHitGroups; ++j) {
      std::list<cGameObj*>& listJ = play.Objects().m_CharaGroups.At(j);
      if (listJ.empty() || listI.empty()) continue;
      for (cListWalk<cGameObj*> outer(h.m_CharaWalks, listI); !outer.AtEnd(); outer.Next()) {
        cGameObj& w = *outer.Get();
        WalkInner<cGameObj>(
            h, h.m_CharaWalks, listJ, h.m_BodyBoxViews[static_cast<size_t>(j)],
            [&] { return BoxOf(w.m_BodyBox); },
            [](const cGameObj& c) { return BoxOf(c.m_BodyBox); },
            [&](cGameObj& y) {
              if (outer.Left()) return static_cast<int>(VISIT_STOP);
              return VisitCharas(play, w, y, nResult);
            });
        if (nResult != 0) return nResult;
      }
    }
  }
  return 0;
}

void ShotsAgainstShots(cPlayState& play, cHitWork& h) {
  // Only breakable shots take part: a pair of lists without any is passed
  // over (the overlap test has no effect of its own).
  bool bBreakable[kHitGroups] = {};
  for (int g = 0; g < kHitGroups; ++g) bBreakable[g] = play.Objects().m_aBreakableShots[g] > 0;
  for (int j = 0; j < kHitGroups; ++j) {
    SHOTGROUP& listJ = play.Objects().m_ShotGroups.At(j);
    if (listJ.empty()) continue;
    for (int k = j + 1; k < kHitGroups; ++k) {
      SHOTGROUP& listK = play.Objects().m_ShotGroups.At(k);
      if (listK.empty() || (!bBreakable[j] && !bBreakable[k])) continue;
      for (cShotObj* pP : listJ) {
        cShotObj& p = *pP;
        // Gone already, as the target of an earlier pair.
        if (p.m_nDead) continue;
        const bool bP = p.m_Def.m_cVsShot != 0;
        if (!bP && !bBreakable[k]) continue;
        bool bDestroyP = false;
        WalkInner<cShotObj>(
            h, h.m_ShotWalks, listK, h.m_ShotViews[static_cast<size_t>(k)],
            [&] { return BoxOf(p.m_HitBox); }, [](const cShotObj& s) { return BoxOf(s.m_HitBox); },
            [&](cShotObj& y) {
              if (y.m_nDead) return static_cast<int>(VISIT_ON);
              const bool bY = y.m_Def.m_cVsShot != 0;
              if (!bP && !bY) return static_cast<int>(VISIT_ON);
              if (!BoxesOverlap(BoxOf(p.m_HitBox), BoxOf(y.m_HitBox)))
                return static_cast<int>(VISIT_ON);
              const int8_t sp = p.m_Def.m_cVanishValue;
              const int8_t sy = y.m_Def.m_cVanishValue;
              bool bDestroyY = false;
              if (bP && bY) {
                if (sy >= sp) bDestroyP = true;
                if (!(sy >= sp && sp < sy)) bDestroyY = true;
              } else if (bP) {
                bDestroyP = true;
              } else {
                bDestroyY = true;
              }
              // Gone at once: later shots of this list no longer meet it.
              if (bDestroyY) PutShotOutOfPlay(play, y);
              return static_cast<int>(VISIT_ON);
            });
        if (bDestroyP) PutShotOutOfPlay(play, p);
      }
    }
  }
}

}  // namespace
