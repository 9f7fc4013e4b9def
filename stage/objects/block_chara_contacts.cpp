/*
 * Settles a moved character against block characters, which are characters that act as terrain.
 * BlockCharas keeps the list's block characters and their sorted ids until the list changes. Near
 * bins their rectangles in a grid until one of them moves, and hands each query a superset of the
 * blocks that may touch. ResolveFlying and ResolveWalking gather one CAND per side of the
 * character, then move it through SetX and SetY. CarryRider adds the ridden block's motion before
 * the character moves, using the snapshot that ResolveWalking last recorded. Near's result vector
 * is reused, so each walk over it must end before the next query.
 */
#include "stage/objects/block_chara_contacts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "base/logs.h"
#include "files/stage_data.h"
#include "flow/trigger_kinds.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/play_state.h"

namespace {

// A rectangle with inclusive edges.
struct BOX {
  // The right and bottom are the last pixel covered: a character 16 high at y 0 has b 15, as
  // TrialBlocked computes.
  double l, t, r, b;
};

BOX BoxOf(const cGameObj& o) { return BOX{o.m_dX, o.m_dY, o.m_dRight, o.m_dBottom}; }
BOX BoxOf(const RECTD& r) { return BOX{r.dX, r.dY, r.dRight, r.dBottom}; }
PAIRBOX Region(const BOX& b) { return PAIRBOX{b.l, b.t, b.r, b.b}; }

bool Overlaps(const BOX& a, const BOX& b) {
  // Touching edges count: boxes ending at 15 and starting at 15 overlap, one starting at 16 does
  // not.
  return a.l <= b.r && a.r >= b.l && a.t <= b.b && a.b >= b.t;
}
bool Contains(const BOX& a, double x, double y) {
  return a.l <= x && x <= a.r && a.t <= y && y <= a.b;
}
// The box meets the horizontal line y between x1 and x2 (or the vertical
// line x between y1 and y2).
bool CoversH(const BOX& a, double y, double x1, double x2) {
  // A box of zero height, so a block counts only where it crosses that line.
  return Overlaps(a, BOX{x1, y, x2, y});
}
bool CoversV(const BOX& a, double x, double y1, double y2) {
  return Overlaps(a, BOX{x, y1, x, y2});
}
// The overlap of two spans, counting both inner edges.
double Span(double a1, double a2, double b1, double b2) {
  // Example: [0,15] and [10,30] give 15 - 10 + 1 = 6; a negative result means a gap.
  return std::min(a2, b2) - std::max(a1, b1) + 1;
}

bool Qualifies(const cCharaObj& b, const cGameObj& k) {
  // The character's own entry is excluded by id, not by address.
  return b.IsBlockChara() && !b.m_nDying && b.m_nActive && b.m_nId != k.m_nId;
}

// A candidate position and the block character it came from.
struct CAND {
  // bSet tells an unset candidate from a real value; pB is the block that gave v, read later for
  // its velocity and id.
  bool bSet = false;
  double v = -1.0;
  cCharaObj* pB = nullptr;
  void Greatest(double x, cCharaObj& b) {
    // On a tie the first block seen keeps the candidate, so list order breaks ties.
    if (bSet && x <= v) return;
    bSet = true;
    v = x;
    pB = &b;
  }
  void Least(double x, cCharaObj& b) {
    if (bSet && x >= v) return;
    bSet = true;
    v = x;
    pB = &b;
  }
};

// Block box bb meets k's left or right side: the side is marked touched and
// the place k would stand beside the block is a candidate.
void TouchSides(cGameObj& k, const BOX& kb, const BOX& bb, cCharaObj& b, double w, CAND& candL,
                CAND& candR) {
  // The side line skips the top and bottom rows, so a block only under the feet or over the head
  // is not a side touch.
  if (CoversV(bb, kb.l, kb.t + 1, kb.b - 1)) {
    k.m_nTouchL = 1;
    // x such that the left edge sits one pixel right of the block; of several blocks, the one
    // reaching furthest right wins.
    candL.Greatest(bb.r + 1, b);
  }
  if (CoversV(bb, kb.r, kb.t + 1, kb.b - 1)) {
    k.m_nTouchR = 1;
    // x such that the right edge m_dX + w - 1 is bl - 1.
    candR.Least(bb.l - w, b);
  }
}

// The same for k's top and bottom.
void TouchTopBottom(cGameObj& k, const BOX& kb, const BOX& bb, cCharaObj& b, double h, CAND& candT,
                    CAND& candB) {
  if (CoversH(bb, kb.t, kb.l + 1, kb.r - 1)) {
    k.m_nTouchT = 1;
    // y just below the block's bottom; the lowest bottom wins.
    candT.Greatest(bb.b + 1, b);
  }
  if (CoversH(bb, kb.b, kb.l + 1, kb.r - 1)) {
    k.m_nTouchB = 1;
    // y such that the character's bottom is one row above the block's top.
    candB.Least(bb.t - h, b);
  }
}

RECTD RectOf(const cGameObj& o) { return RECTD{o.m_dX, o.m_dY, o.m_dRight, o.m_dBottom}; }

void SetX(cPlayState& play, cGameObj& k, double x) {
  // Each move goes through OnMovedX or OnMovedY, so the object is told after every change of
  // position.
  k.m_dX = x;
  k.OnMovedX(play);
}
void SetY(cPlayState& play, cGameObj& k, double y) {
  k.m_dY = y;
  k.OnMovedY(play);
}

// The jump words a ceiling sets.
void SetCeilingWords(cGameObj& k) {
  k.m_nJumpCut = 1;
  k.m_nJumping = 1;
  k.m_nJumpBlocked = 1;
}

// Whether the character, moved to y, would stand in a solid grid cell or (with
// nSkipId >= 0) in a block character other than that one. The character
// itself stands in for the trial copy and is put back.
bool TrialBlocked(cPlayState& play, cGameObj& k, double y, bool bCharas, int32_t nSkipId) {
  // The row fields are saved as well, because UpdateEdgeRows rewrites them for the trial y; all
  // four are restored so the test leaves no trace.
  const double dY = k.m_dY, dBottom = k.m_dBottom;
  const int32_t nRowT = k.m_nRowT, nRowB = k.m_nRowB;
  k.m_dY = y;
  k.m_dBottom = y + k.m_nHeight - 1;
  k.UpdateEdgeRows();
  const bool bBlocked = k.IsInBlock(play) || (bCharas && OverlapsBlockChara(play, k, nSkipId));
  k.m_dY = dY;
  k.m_dBottom = dBottom;
  k.m_nRowT = nRowT;
  k.m_nRowB = nRowB;
  return bBlocked;
}

}  // namespace

const std::vector<cCharaObj*>& cBlockCharaContacts::BlockCharas(CHARALIST& list) {
  const void* pFront = list.empty() ? nullptr : &list.front();
  const void* pBack = list.empty() ? nullptr : &list.back();
  // A rebuild happens on a different list, a new size, a removal reported through OnListChanged,
  // or a different first or last element.
  if (m_pList != &list || m_nListSize != list.size() || m_nBuiltAt != m_nChanges ||
      m_pFront != pFront || m_pBack != pBack) {
    m_vecBlocks.clear();
    m_vecIds.clear();
    for (cCharaObj& c : list) {
      if (!c.IsBlockChara()) continue;
      m_vecIds.emplace_back(c.m_nId, static_cast<int32_t>(m_vecBlocks.size()));
      m_vecBlocks.push_back(&c);
      // Its moves from now on tell the bins to follow.
      c.m_BoxWatch.Watch(&m_nBoxMoves);
    }
    // The pairs sort by id, then by list index, so equal ids keep list order for FindById.
    std::sort(m_vecIds.begin(), m_vecIds.end());
    m_pList = &list;
    m_nListSize = list.size();
    m_nBuiltAt = m_nChanges;
    m_pFront = pFront;
    m_pBack = pBack;
    // The bins are forced stale because indices into m_vecBlocks may have changed.
    m_nBinnedAt = -1;
  }
  return m_vecBlocks;
}

const std::vector<cCharaObj*>& cBlockCharaContacts::Near(CHARALIST& list, const PAIRBOX& region) {
  const std::vector<cCharaObj*>& blocks = BlockCharas(list);
  // A few are looked at whole: their bins would cost more than they save.
  constexpr size_t kFew = 4;
  // The full list is enough here, since every caller still tests Overlaps itself.
  if (!m_bBroadPhase || blocks.size() < kFew) return blocks;
  if (m_nBinnedAt != m_nBoxMoves) {
    m_vecBoxes.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
      const cCharaObj& b = *blocks[i];
      m_vecBoxes[i] = PAIRBOX{b.m_dX, b.m_dY, b.m_dRight, b.m_dBottom};
    }
    m_Grid.Build(m_vecBoxes);
    // m_nBinnedAt starts at -1 and m_nBoxMoves at 0, so the first query always bins.
    m_nBinnedAt = m_nBoxMoves;
  }
  m_Grid.Query(region, -1, m_vecCand);
  m_vecNear.clear();
  // The grid returns indices into blocks and m_vecBoxes, which share one order.
  for (int i : m_vecCand) m_vecNear.push_back(blocks[static_cast<size_t>(i)]);
  return m_vecNear;
}

cCharaObj* cBlockCharaContacts::FindById(CHARALIST& list, int32_t nId) {
  const std::vector<cCharaObj*>& blocks = BlockCharas(list);
  // Searching with INT32_MIN as the index finds the lowest index with that id. Example: with (5,2)
  // and (5,7) present, blocks[2] is returned.
  const auto it = std::lower_bound(m_vecIds.begin(), m_vecIds.end(),
                                   std::pair<int32_t, int32_t>{nId, INT32_MIN});
  if (it == m_vecIds.end() || it->first != nId) return nullptr;
  return blocks[static_cast<size_t>(it->second)];
}

int cBlockCharaContacts::ResolveBlockCharas(cPlayState& play, cGameObj& chara, CHARALIST& list) {
  if (chara.m_nFlying) {
    // With block mode 0, a flying character ignores block characters altogether.
    if (chara.m_cBlockMode == 0) return 0;
    return ResolveFlying(play, chara, list);
  }
  return ResolveWalking(play, chara, list);
}

int cBlockCharaContacts::ResolveFlying(cPlayState& play, cGameObj& k, CHARALIST& list) {
  const BOX kb = BoxOf(k);
  const double w = k.m_nWidth, h = k.m_nHeight;
  CAND candL, candR, candT, candB;
  bool bContact = false;
  for (cCharaObj* pB : Near(list, Region(kb))) {
    cCharaObj& b = *pB;
    if (!Qualifies(b, k)) continue;
    const BOX bb = BoxOf(b);
    if (!Overlaps(kb, bb)) continue;
    bContact = true;
    const double ox = Span(kb.l, kb.r, bb.l, bb.r);
    const double oy = Span(kb.t, kb.b, bb.t, bb.b);
    // The axis with the smaller overlap decides. Example: a width overlap of 6 against a height
    // overlap of 16 is treated as a side contact.
    if (ox > oy)
      TouchTopBottom(k, kb, bb, b, h, candT, candB);
    else
      TouchSides(k, kb, bb, b, w, candL, candR);
  }
  if (bContact) k.FireTrigger(play, TRIGGER_BLOCK_CHARA_CONTACT);
  // Mode 2 only reports a touch and never moves the character.
  if (k.m_cBlockMode == 2) return candL.bSet || candR.bSet || candT.bSet || candB.bSet ? 2 : 0;
  if (candL.bSet) {
    k.m_dPushVX = 0;
    // The character snaps beside the block, unless the block moves left into it while it does not
    // move left. Then the side touch is dropped and it is pushed out on the y axis instead.
    if (candL.pB->m_dVX >= 0 || k.m_dVX < 0) {
      SetX(play, k, candL.v);
      k.m_nPushedAside = 1;
    } else {
      k.m_nTouchL = 0;
      PushOutOfBlockCharas(play, k, list, AXIS_VERTICAL);
    }
  }
  if (candR.bSet) {
    k.m_dPushVX = 0;
    // This mirrors the left case, except that a block standing still (VX 0) still snaps the
    // character beside it.
    if (candR.pB->m_dVX > 0 && !(k.m_dVX > 0)) {
      k.m_nTouchR = 0;
      PushOutOfBlockCharas(play, k, list, AXIS_VERTICAL);
    } else {
      SetX(play, k, candR.v);
      k.m_nPushedAside = 1;
    }
  }
  if (candT.bSet) {
    k.m_dPushVY = 0;
    if (candT.pB->m_dVY >= 0 || k.m_dVY < 0) {
      SetY(play, k, candT.v);
    } else {
      k.m_nTouchT = 0;
      PushOutOfBlockCharas(play, k, list, AXIS_HORIZONTAL);
    }
  }
  if (candB.bSet) {
    k.m_dPushVY = 0;
    if (candB.pB->m_dVY > 0 && !(k.m_dVY > 0)) {
      k.m_nTouchB = 0;
      PushOutOfBlockCharas(play, k, list, AXIS_HORIZONTAL);
      // Once pushed out sideways by a block moving down onto it, no further step runs.
      return 0;
    }
    SetY(play, k, candB.v);
  }
  return 0;
}

void cBlockCharaContacts::PutUnderUpperBlock(cPlayState& play, cGameObj& k, CHARALIST& list) {
  // Only the upper half counts, from the top down by half the height.
  const BOX upper{k.m_dX, k.m_dY, k.m_dRight, k.m_dY + (k.m_nHeight >> 1)};
  for (cCharaObj* pB : Near(list, Region(upper))) {
    cCharaObj& b = *pB;
    if (!Qualifies(b, k) || !Overlaps(upper, BoxOf(b))) continue;
    if (b.m_dVY > 0) k.m_nTouchT = 1;
    k.m_dPushVY = 0;
    SetCeilingWords(k);
    // The character takes on the block's vertical speed and sits one row under it.
    k.m_dVY = b.m_dVY;
    SetY(play, k, b.m_dBottom + 1);
    return;
  }
}

int cBlockCharaContacts::ResolveWalking(cPlayState& play, cGameObj& k, CHARALIST& list) {
  // The speed thresholds below are divided by the step count. With 1 step, falling faster than 2
  // counts as landing from above.
  const double n = play.Stage().m_dSteps;
  const double w = k.m_nWidth, h = k.m_nHeight;
  const int32_t nHalf = k.m_nHeight >> 1;
  const BOX kb = BoxOf(k);
  const BOX upper{kb.l, kb.t, kb.r, kb.t + nHalf};
  const BOX start = BoxOf(k.m_SavedPos);
  // This is the saved horizontal span at the current vertical span, used to ask whether a block
  // started within the character's columns.
  const BOX band{start.l, kb.t, start.r, kb.b};
  CAND candL, candR, candT, candB;
  cCharaObj* pRide = nullptr;
  bool bContact = false;

  auto Land = [&](cCharaObj& b) {
    if (b.m_dVY < 0) k.m_nTouchB = 1;
    // Of several blocks, the highest top becomes the platform; a lower one changes nothing but the
    // rising-block touch flag.
    if (candB.bSet && b.m_dY - h >= candB.v) return;
    candB.Least(b.m_dY - h, b);
    k.m_nRideId = b.m_nId;
    k.m_RideSnap = RectOf(b);
    pRide = &b;
  };
  // The sides, over the edge from y1 to y2, the one K moves toward first.
  auto Side = [&](cCharaObj& b, const BOX& bb, double y1, double y2) {
    auto Right = [&] {
      if (!CoversV(bb, kb.r, y1, y2)) return false;
      k.m_nTouchR = 1;
      // This leaves half a pixel more room than TouchSides, on both sides.
      candR.Least(bb.l - w - 0.5, b);
      return true;
    };
    auto Left = [&] {
      if (!CoversV(bb, kb.l, y1, y2)) return false;
      k.m_nTouchL = 1;
      candL.Greatest(bb.r + 1.5, b);
      return true;
    };
    // Each block gives at most one side: the side the character moves toward is tried first.
    if (k.m_dVX >= 0) {
      if (!Right()) Left();
    } else {
      if (!Left()) Right();
    }
  };

  for (cCharaObj* pB : Near(list, Region(kb))) {
    cCharaObj& b = *pB;
    if (!Qualifies(b, k)) continue;
    const BOX bb = BoxOf(b);
    if (!Overlaps(kb, bb)) continue;
    bContact = true;
    const BOX bStart = BoxOf(b.m_SavedPos);
    if (Overlaps(upper, bb)) {
      const double ox = Span(upper.l, upper.r, bb.l, bb.r);
      const double oy = Span(upper.t, upper.b, bb.t, bb.b);
      // A fast fall onto a block that started below the character, within its columns, is a
      // landing, even though it overlaps the upper half.
      if (k.m_dVY > 2 / n && Overlaps(bStart, band) && start.t < bStart.t) {
        DebugLogF("D Hit");
        Land(b);
      } else if ((ox - oy > 0.4 / n && kb.b > bb.b) ||
                 (Overlaps(bStart, band) && start.t > bStart.t && !Overlaps(start, bb))) {
        if (b.m_dVY > 0) k.m_nTouchT = 1;
        candT.Greatest(bb.b + 1, b);
        if (k.m_nRiding && k.m_dVY < 0) k.m_nTouchB = 1;
      } else {
        Side(b, bb, kb.t, kb.t + nHalf);
      }
    } else {
      const double ox = Span(kb.l, kb.r, bb.l, bb.r);
      const double oy = Span(kb.t, kb.b, bb.t, bb.b);
      if (oy > ox)
        Side(b, bb, kb.t, kb.b);
      else if (Overlaps(bb, BOX{kb.l + 1, kb.b - (k.m_nHeight / 3), kb.r - 1, kb.b}))
        Land(b);
    }
  }

  bool bLanded = false;
  const bool bBothSides = candL.bSet && candR.bSet;
  if (candT.bSet && !candB.bSet) {
    cCharaObj& top = *candT.pB;
    // Only one that rises, with room below it, puts the walker under
    // itself: a jump goes on into one that stands or comes down, and one
    // coming down onto a walker on the ground neither pushes it into the
    // ground nor crushes it.
    if (top.m_dVY < 0 && !TrialBlocked(play, k, candT.v, true, top.m_nId)) {
      k.m_dVY = top.m_dVY;
      k.m_dY = candT.v;
      k.m_dPushVY = 0;
      SetCeilingWords(k);
      k.OnMovedY(play);
      TestFloorAndCeiling(play, k);
    }
  } else if (bBothSides && !candB.bSet) {
    // When squeezed from both sides with no floor, the character goes under a block on its upper
    // half.
    PutUnderUpperBlock(play, k, list);
    k.m_nTouchL = k.m_nTouchR = 0;
  } else if (candB.bSet && !bBothSides) {
    // pRide is set whenever candB is, since Land is the only place that sets candB.
    cCharaObj& ride = *pRide;
    // A platform moving down into terrain drops the rider instead of carrying it in.
    if (ride.m_dVY > 0 && TrialBlocked(play, k, candB.v, false, -1)) {
      k.m_nRiding = 0;
    } else {
      k.m_dPushVY = 0;
      bLanded = true;
      if (!k.m_nRiding) {
        k.m_nRiding = 1;
        // The triggers fire only on the first landing, not on every tick spent riding.
        if (k.m_nControl == 0) ride.FireFlows(play, TRIGGER_RIDDEN_BY_PLAYER, &k, 0);
        ride.FireFlows(play, TRIGGER_RIDDEN, &k, 0);
      }
      SetY(play, k, candB.v);
      k.m_dVY = 0;
      k.m_nNoFloorSteps = 0;
      k.m_nFalling = k.m_nJumping = k.m_nJumpCut = 0;
      if (k.m_nControl == 1) k.m_nJumpBlocked = 0;
      if (cPlayerObj* pPlayer = dynamic_cast<cPlayerObj*>(&k); pPlayer && k.m_nControl == 0)
        pPlayer->m_nNoJump = 0;
    }
  }
  if (!(bBothSides && !candB.bSet)) {
    // The left candidate is applied first, so the right one wins when both are set.
    for (CAND* pCand : {&candL, &candR}) {
      if (!pCand->bSet) continue;
      k.m_dPushVX = 0;
      // Being moved by the platform being ridden does not count as being pushed aside.
      if (!(k.m_nRiding && pCand->pB->m_nId == k.m_nRideId)) k.m_nPushedAside = 1;
      SetX(play, k, pCand->v);
    }
  }
  if (bBothSides && candB.bSet) {
    // Blocked on both sides while standing on a block, the character returns to its saved x.
    SetX(play, k, k.m_SavedPos.dX);
    PutUnderUpperBlock(play, k, list);
    k.m_nTouchL = k.m_nTouchR = 0;
  }

  if (bContact || k.m_nRiding) {
    k.FireTrigger(play, TRIGGER_BLOCK_CHARA_CONTACT);
    if (k.m_nRiding) k.FireTrigger(play, TRIGGER_RIDING_BLOCK_CHARA);
  }

  // Crushing is reported before any back-out.
  if ((k.m_nTouchL && k.m_nTouchR) || (k.m_nTouchT && k.m_nTouchB) ||
      IsEnclosedByBlockCharas(k, k.m_SavedPos, list))
    return 2;

  // Pushed into the terrain: back out, a tenth of a pixel at a time.
  const int32_t nTouch[4] = {k.m_nTouchL, k.m_nTouchR, k.m_nTouchT, k.m_nTouchB};
  // Each touched side moves the character toward that side, by up to 15 steps of 0.1, which is 1.5
  // pixels, while it stands in a grid block.
  for (int s = 0; s < 4; ++s) {
    if (!nTouch[s]) continue;
    for (int i = 0; i < 15 && k.IsInBlock(play); ++i) {
      if (s == 0) SetX(play, k, k.m_dX - 0.1);
      if (s == 1) SetX(play, k, k.m_dX + 0.1);
      if (s == 2) SetY(play, k, k.m_dY - 0.1);
      if (s == 3) SetY(play, k, k.m_dY + 0.1);
    }
  }

  // A rider that did not land this tick keeps riding, switches platform, or has StopFall called.
  if (k.m_nRiding && !bLanded) {
    bool bTarget = false;
    if (k.m_dKnockY < 0) {
      k.StopFall(1);
    } else if (IsOnRideTarget(k, list)) {
      if (const cCharaObj* pB = FindById(list, k.m_nRideId)) k.m_RideSnap = RectOf(*pB);
      bTarget = true;
    } else if (cCharaObj* pB = FindBlockCharaUnderFeet(k, list)) {
      k.m_nRideId = pB->m_nId;
      k.m_RideSnap = RectOf(*pB);
      bTarget = true;
    } else {
      k.StopFall(1);
    }
    if (bTarget) {
      k.m_nNoFloorSteps = 0;
      k.m_nKnocked = 0;
    }
  }
  return 0;
}

void cBlockCharaContacts::PushOutOfBlockCharas(cPlayState& play, cGameObj& k, CHARALIST& list,
                                               int nAxis) {
  const BOX kb = BoxOf(k);
  const double w = k.m_nWidth, h = k.m_nHeight;
  CAND candA, candB;  // left and right, or top and bottom
  for (cCharaObj* pB : Near(list, Region(kb))) {
    cCharaObj& b = *pB;
    if (!Qualifies(b, k)) continue;
    const BOX bb = BoxOf(b);
    if (!Overlaps(kb, bb)) continue;
    // Horizontal resolves side contacts and moves x; vertical resolves top and bottom and moves y.
    if (nAxis == AXIS_HORIZONTAL)
      TouchSides(k, kb, bb, b, w, candA, candB);
    else
      TouchTopBottom(k, kb, bb, b, h, candA, candB);
  }
  // The second candidate is applied last, so right or bottom wins when both are set.
  for (CAND* pCand : {&candA, &candB}) {
    if (!pCand->bSet) continue;
    if (nAxis == AXIS_HORIZONTAL) {
      if (!(k.m_nRiding && pCand->pB->m_nId == k.m_nRideId)) k.m_nPushedAside = 1;
      SetX(play, k, pCand->v);
    } else {
      SetY(play, k, pCand->v);
    }
  }
}

int cBlockCharaContacts::IsEnclosedByBlockCharas(cGameObj& k, const RECTD& rStart,
                                                 CHARALIST& list) {
  const BOX now = BoxOf(k);
  const BOX then = BoxOf(rStart);
  // The corners are top-left, top-right, bottom-left and bottom-right, each at its current and
  // saved place; the bottom uses b - 1.
  const double xs[4][2] = {{now.l, then.l}, {now.r, then.r}, {now.l, then.l}, {now.r, then.r}};
  const double ys[4][2] = {
      {now.t, then.t}, {now.t, then.t}, {now.b - 1, then.b - 1}, {now.b - 1, then.b - 1}};
  // The block characters near any of the eight points, looked at once. A
  // point that is not a number lies in none.
  auto Bounds = [](std::initializer_list<double> vs, double& lo, double& hi) {
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (double v : vs) {
      if (std::isnan(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  double xl, xr, yt, yb;
  Bounds({xs[0][0], xs[0][1], xs[1][0], xs[1][1]}, xl, xr);
  Bounds({ys[0][0], ys[0][1], ys[2][0], ys[2][1]}, yt, yb);
  const std::vector<cCharaObj*>& near = Near(list, PAIRBOX{xl, yt, xr, yb});
  // Every corner must lie in some qualifying block at either place; the first corner with none
  // returns 0.
  for (int c = 0; c < 4; ++c) {
    const bool bFound = std::any_of(near.begin(), near.end(), [&](const cCharaObj* pB) {
      if (!Qualifies(*pB, k)) return false;
      const BOX bb = BoxOf(*pB);
      return Contains(bb, xs[c][0], ys[c][0]) || Contains(bb, xs[c][1], ys[c][1]);
    });
    if (!bFound) return 0;
  }
  return 1;
}

int cBlockCharaContacts::IsOnRideTarget(cGameObj& k, CHARALIST& list) {
  // The strip runs from the bottom row to 5 below, 6 rows with inclusive edges.
  const BOX strip{k.m_dX, k.m_dBottom, k.m_dRight, k.m_dBottom + 5};
  for (cCharaObj* pB : Near(list, Region(strip)))
    if (pB->m_nId == k.m_nRideId && Qualifies(*pB, k) && Overlaps(strip, BoxOf(*pB))) return 1;
  return 0;
}

cCharaObj* cBlockCharaContacts::FindBlockCharaUnderFeet(cGameObj& k, CHARALIST& list) {
  const BOX strip{k.m_dX, k.m_dBottom, k.m_dRight, k.m_dBottom + 5};
  for (cCharaObj* pB : Near(list, Region(strip)))
    if (Qualifies(*pB, k) && Overlaps(strip, BoxOf(*pB))) return pB;
  return nullptr;
}

int cBlockCharaContacts::CarryRider(cPlayState& play, cGameObj& k, CHARALIST& list) {
  if (k.m_nFlying) return 0;
  cCharaObj* pB = FindById(list, k.m_nRideId);
  if (!pB) return 0;
  cCharaObj& b = *pB;
  // Only the horizontal shift since the snapshot is added to the velocity. The vertical velocity
  // is replaced, and only while the platform flies or falls.
  k.m_dVX += b.m_dX - k.m_RideSnap.dX;
  if (b.m_nFlying || b.m_nFalling) k.m_dVY = b.m_dY - k.m_RideSnap.dY;
  if (k.m_nControl == 0) b.FireFlows(play, TRIGGER_RIDDEN_BY_PLAYER, &k, 0);
  // These triggers fire on every call, unlike the landing ones.
  b.FireFlows(play, TRIGGER_RIDDEN, &k, 0);
  return 0;
}
