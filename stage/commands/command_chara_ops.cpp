// The commands that act on characters and shots at once: the warp that puts
// a character elsewhere in one step (undone where it may not stand), the
// second status operation that switches a character's flags or the
// system's auto scroll, and the vanishing of characters and shots.
#include <algorithm>
#include <cmath>
#include <vector>

#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/ed_move.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/command_param.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/move_direction.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"
#include "stage/objects/shot_lists.h"
#include "stage/objects/shot_view.h"

namespace {

// Direction codes of the movement commands.
enum : int {
  DIR_LEFT = 2,
  DIR_RIGHT = 3,
  DIR_UP = 6,
  DIR_DOWN = 7,
  DIR_UP_LEFT = 8,
  DIR_DOWN_LEFT = 9,
  DIR_UP_RIGHT = 10,
  DIR_DOWN_RIGHT = 11,
};

// The first enum gives the modes of a warp's move record: 0 moves in a resolved direction, 1 to 4
// (taken as a range in WarpMove) start from that target slot, and 5 goes to a point. The second
// enum gives the point's coordinate kind.
enum : int8_t { WARP_BY_DIRECTION = 0, WARP_TO_POINT = 5 };
enum : int8_t { WARP_RELATIVE = 0, WARP_STAGE_CELL = 1, WARP_SCREEN = 2 };

// Target slots are counted from 1. The result is null when the slot is outside 1..kTargetSlots or
// the character's list is shorter: slot 3 with two targets gives null.
cGameObj* TargetOf(const cGameObj& chara, int32_t nSlot) {
  if (nSlot < 1 || nSlot > kTargetSlots) return nullptr;
  const size_t i = static_cast<size_t>(nSlot - 1);
  return i < chara.m_vecTargets.size() ? chara.m_vecTargets[i] : nullptr;
}

// This is the last argument to ResolveMoveDirection: the character's flying value when
// m_bCompat721 is set, and 1 otherwise.
int Diagonals(const cGameObj& chara) { return g_SystemData.m_bCompat721 ? chara.m_nFlying : 1; }

// Each axis change is followed at once by that axis's moved operation, and MoveInDirection relies
// on this to finish x before it touches y.
void MoveByX(cPlayState& play, cGameObj& chara, double dx) {
  chara.m_dX += dx;
  chara.OnMovedX(play);
}
void MoveByY(cPlayState& play, cGameObj& chara, double dy) {
  chara.m_dY += dy;
  chara.OnMovedY(play);
}

// A move of g pixels in the direction of a code: x first, then y.
void MoveInDirection(cPlayState& play, cGameObj& chara, int nCode, double g) {
  // Diagonal codes split g over both axes by 1/√2, so g = 32 moves about 22.6 pixels on each axis.
  const double k = g * M_SQRT1_2;
  switch (nCode) {
    case DIR_LEFT:
      MoveByX(play, chara, -g);
      break;
    case DIR_RIGHT:
      MoveByX(play, chara, g);
      break;
    case DIR_UP:
      MoveByY(play, chara, -g);
      break;
    case DIR_DOWN:
      MoveByY(play, chara, g);
      break;
    case DIR_UP_LEFT:
      MoveByX(play, chara, -k);
      MoveByY(play, chara, -k);
      break;
    case DIR_DOWN_LEFT:
      MoveByX(play, chara, -k);
      MoveByY(play, chara, k);
      break;
    case DIR_UP_RIGHT:
      MoveByX(play, chara, k);
      MoveByY(play, chara, -k);
      break;
    case DIR_DOWN_RIGHT:
      MoveByX(play, chara, k);
      MoveByY(play, chara, k);
      break;
    default:
      break;
  }
}

// The centre of a character's drawing rectangle.
double DrawCentreX(const cGameObj& c) { return c.m_dX - c.m_nDrawDX + (c.m_nDrawW >> 1); }
double DrawCentreY(const cGameObj& c) { return c.m_dY - c.m_nDrawDY + (c.m_nDrawH >> 1); }

// The first player is updated through cPlayerObj's own screen-rectangle update; every other
// character uses the base one.
void RefreshScreenRect(cPlayState& play, cGameObj& chara) {
  if (!play.Objects().m_Players.empty() && &chara == &play.Objects().m_Players[0])
    static_cast<cPlayerObj&>(chara).UpdateScreenRect(play);
  else
    chara.UpdateScreenRect(play);
}

// 1 when the move happened (0 when the command ends without one).
int WarpMove(const CMDCONTEXT& ctx, const cEdMove& move) {
  cGameObj& chara = ctx.m_Chara;
  // The distance is counted in blocks of 16 pixels: the base distance plus a per-setup step times
  // the character's setup word. Distance 2, step 1 and word 3 give (2+3)*16 = 80.
  const double g = (static_cast<double>(move.m_sDistance) +
                    static_cast<double>(move.m_sDistanceInc) * chara.m_sSetupWord) *
                   16.0;
  const int8_t cMode = move.m_cMode;
  if (cMode == WARP_BY_DIRECTION) {
    const int nCode = ResolveMoveDirection(ctx.m_Play, chara, ctx.m_pRun, move.m_cDirection, 1, 0,
                                           Diagonals(chara));
    MoveInDirection(ctx.m_Play, chara, nCode, g);
    return 1;
  }
  // The direction is resolved from the target, with no run context. The character is first brought
  // centre to centre onto the target by their drawing rectangles, then moved g from there.
  if (cMode >= 1 && cMode <= 4) {
    cGameObj* pTarget = TargetOf(chara, cMode);
    if (!pTarget) return 0;
    const int nCode = ResolveMoveDirection(ctx.m_Play, *pTarget, nullptr, move.m_cDirection, 1, 0,
                                           Diagonals(*pTarget));
    MoveByX(ctx.m_Play, chara, DrawCentreX(*pTarget) - DrawCentreX(chara));
    MoveByY(ctx.m_Play, chara, DrawCentreY(*pTarget) - DrawCentreY(chara));
    MoveInDirection(ctx.m_Play, chara, nCode, g);
    return 1;
  }
  if (cMode == WARP_TO_POINT) {
    // Point offsets are blocks of 32 pixels plus dots, so 2 blocks and 5 dots give 69. Both are
    // mirrored only when the character's facing is 1.
    int32_t dx = move.m_sTargetXDot + move.m_sTargetXBl * 32;
    int32_t dy = move.m_sTargetYDot + move.m_sTargetYBl * 32;
    if (chara.m_nFacing == 1) {
      if (move.m_cMirrorX) dx = -dx;
      if (move.m_cMirrorY) dy = -dy;
    }
    cPlayState& play = ctx.m_Play;
    switch (move.m_cCoordKind) {
      case WARP_RELATIVE:
        MoveByX(play, chara, dx);
        MoveByY(play, chara, dy);
        break;
      case WARP_STAGE_CELL:
        // Each placement runs its axis's moved operation itself.
        chara.SetCellX(play, move.m_sTargetXBl);
        chara.SetCellY(play, move.m_sTargetYBl);
        MoveByX(play, chara, move.m_sTargetXDot);
        MoveByY(play, chara, move.m_sTargetYDot);
        break;
      case WARP_SCREEN:
        // The target is taken relative to the scroll position and shifted back by the drawing
        // offset, and each axis runs its moved operation.
        chara.m_dX = play.Screen().m_ScrollX.m_dPos + dx + chara.m_nDrawDX;
        chara.OnMovedX(play);
        chara.m_dY = play.Screen().m_ScrollY.m_dPos + dy + chara.m_nDrawDY;
        chara.OnMovedY(play);
        break;
      default:
        break;
    }
    return 1;
  }
  return 0;
}

// A character removed as "消滅" removes it: the computer's characters
// vanish, a player's loses its HP; the defeat pass takes them.
void VanishChara(cPlayState& play, cGameObj& c, const cGameObj& executing) {
  // A character with control 1 is flagged to vanish, and one with control 0 has its HP set to 0.
  // Any other control value is left as it is.
  if (c.m_nControl == 1)
    c.m_nVanish = 1;
  else if (c.m_nControl == 0)
    c.m_nHP = 0;
  // Only characters other than the executing one raise the defeat check here.
  if (&c != &executing) play.Clock().m_bCheckDefeats = 1;
}

// A shot out of play: flagged while the shots are being walked (their
// walks erase it), erased at once otherwise.
void RemoveShotObj(cPlayState& play, cShotObj* pShot) {
  // A shot that is not found in the shot list is left alone.
  const SHOTLIST::iterator it = ShotListNode(play, *pShot);
  if (it == play.Objects().m_ShotList.end()) return;
  if (play.Clock().m_bInAttackCheck)
    PutShotOutOfPlay(play, *it);
  else
    RemoveShot(play, it);
}

void RemoveChildShots(cPlayState& play, cGameObj& x) {
  // Shots are gathered first and erased after the loop, because erasing one changes x.m_vecRefBy2
  // while it is still being walked.
  std::vector<cShotObj*> shots;
  for (const SHOTREF& ref : x.m_vecRefBy2) {
    if (ref.pShot) UpdateShotView(play, *ref.pShot);
    if (ref.nKind != REF_PARENT || !ref.pShot || !ref.pShot->m_nActive) continue;
    // While the hit passes run, it is put out of play; else it goes (and
    // leaves x's list as it goes).
    if (play.Clock().m_bInAttackCheck)
      PutShotOutOfPlay(play, *ref.pShot);
    else
      shots.push_back(ref.pShot);
  }
  for (cShotObj* pShot : shots) RemoveShotObj(play, pShot);
}

// Summons nest at most this deep: a ring of parent links ends here.
constexpr int kMaxChildDepth = 1000;

void RemoveChildren(cPlayState& play, cGameObj& x, const cGameObj& executing, bool bShots,
                    int nDepth) {
  // Depth starts at 0 at the executing character, so at most 1001 levels are visited.
  if (nDepth > kMaxChildDepth) return;
  std::vector<cGameObj*> children;
  for (const OBJREF& ref : x.m_vecRefBy)
    if (ref.nSlot == REF_PARENT && ref.pChara && ref.pChara->m_nActive)
      children.push_back(ref.pChara);
  // Each child loses its shots first, then its own descendants, depth first, and vanishes last, so
  // a grandchild goes before its parent.
  for (cGameObj* pChild : children) {
    if (bShots) RemoveChildShots(play, *pChild);
    RemoveChildren(play, *pChild, executing, bShots, nDepth + 1);
    VanishChara(play, *pChild, executing);
  }
}

}  // namespace

// Unpins the character, moves it, and undoes the move when the new place is outside the stage or
// blocked. It returns 0 whether or not the character moved.
int CmdWarp(const CMDCONTEXT& ctx) {
  const cEdMove* pMove = ctx.m_Cmd.m_pMove.get();
  if (!pMove) return 0;
  cGameObj& chara = ctx.m_Chara;
  chara.m_nPinX = 0;
  chara.m_nPinY = 0;
  const RECTD before{chara.m_dX, chara.m_dY, chara.m_dRight, chara.m_dBottom};
  if (!WarpMove(ctx, *pMove)) return 0;
  // The screen rectangle and the edge columns and rows are refreshed after the move, and again
  // after an undo.
  RefreshScreenRect(ctx.m_Play, chara);
  chara.UpdateEdgeCols();
  chara.UpdateEdgeRows();
  if (!chara.IsInsideStage(ctx.m_Play, 0) || IsPlaceBlocked(ctx.m_Play, chara)) {
    chara.m_dX = before.dX;
    chara.m_dY = before.dY;
    chara.m_dRight = before.dRight;
    chara.m_dBottom = before.dBottom;
    chara.OnMovedY(ctx.m_Play);
    chara.OnMovedX(ctx.m_Play);
    RefreshScreenRect(ctx.m_Play, chara);
    chara.UpdateEdgeCols();
    chara.UpdateEdgeRows();
  } else if (!chara.m_nFlying) {
    chara.m_dVY = 0;
  }
  // A screen-point warp pins both axes at the screen position the character ends with, whether the
  // move stood or was undone.
  if (pMove->m_cMode == WARP_TO_POINT && pMove->m_cCoordKind == WARP_SCREEN) {
    chara.m_nPinX = 1;
    chara.m_nPinY = 1;
    chara.m_nPinLeft = chara.m_nScrLeft;
    chara.m_nPinTop = chara.m_nScrTop;
  }
  return 0;
}

// Param 0 picks the subject: 5 is the system's scroll, 0 the executing character, and any other
// value a target slot. Param 1 picks the flag and param 2 its value.
int CmdStatus2(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  cPlayState& play = ctx.m_Play;
  const int32_t nSubject = CmdParam(cmd, 0), nFlag = CmdParam(cmd, 1), v = CmdParam(cmd, 2);
  // For the system, flag 0 sets the x auto scroll and flag 1 the y one, each with the stage's
  // speed and steps; other flags do nothing.
  if (nSubject == 5) {
    if (nFlag == 0)
      play.Screen().m_ScrollX.SetAutoScroll(v, ctx.m_Play.Stage().m_nAutoSpeedX,
                                            ctx.m_Play.Stage().m_dSteps);
    else if (nFlag == 1)
      play.Screen().m_ScrollY.SetAutoScroll(v, ctx.m_Play.Stage().m_nAutoSpeedY,
                                            ctx.m_Play.Stage().m_dSteps);
    return 0;
  }
  // A subject that TargetOf cannot resolve ends the command without any change.
  cGameObj* pChara = nSubject == 0 ? &ctx.m_Chara : TargetOf(ctx.m_Chara, nSubject);
  if (!pChara) return 0;
  cGameObj& c = *pChara;
  const bool bPlayer =
      !ctx.m_Play.Objects().m_Players.empty() && &c == &ctx.m_Play.Objects().m_Players[0];
  // Flags stored as bytes keep only the value's low 8 bits, so 257 becomes 1.
  const uint8_t cValue = static_cast<uint8_t>(v);
  switch (nFlag) {
    case 0:
      VanishChara(play, c, ctx.m_Chara);
      break;
    case 1:
      c.m_Def.m_cTransparent = cValue;
      break;
    case 2:
      c.m_Def.m_cFixedDir = cValue;
      break;
    case 3:
      // Only the first player recalculates its size here, with v in the place where case 5 passes
      // the flying value.
      if (bPlayer) static_cast<cPlayerObj&>(c).RecalcSize(play, static_cast<int8_t>(v), 1);
      break;
    case 4:
      c.m_Def.m_cInvincible = cValue;
      break;
    case 5: {
      // A size outside the flag's own range (1 to 10) would leave the
      // character without a body, or one past any stage.
      const int32_t nScale = std::clamp(v, 1, 10);
      // The old scale is read before the new one is set, and both are passed to SetScale.
      const int32_t nOld = c.GetScale();
      c.SetScale(play, nScale, nOld);
      c.m_Def.m_cGiant = static_cast<uint8_t>(nScale);
      if (bPlayer)
        static_cast<cPlayerObj&>(c).RecalcSize(play, static_cast<int8_t>(c.m_Def.m_cFlying), 1);
      break;
    }
    case 6:
      c.m_Def.m_cScrollSync = cValue;
      // Scroll sync is kept in two places: as a byte in the definition and as the full value on
      // the character.
      c.m_nScrollSync = v;
      break;
    default:
      break;
  }
  return 0;
}

// Param 0 picks what vanishes, param 1 the hit group for characters (0) or shots (1), and param 2
// whether off-screen objects count. Values 2 to 5 act on the executing character's summons and
// shots.
int CmdVanish(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  cPlayState& play = ctx.m_Play;
  cGameObj& chara = ctx.m_Chara;
  const int32_t nWhat = CmdParam(cmd, 0), nGroup = CmdParam(cmd, 1);
  const bool bOffScreenToo = CmdParam(cmd, 2) != 0;
  // Only active objects are taken, and off-screen ones only when param 2 is set.
  auto Chosen = [&](const cObjRoot& o) { return o.m_nActive && (bOffScreenToo || o.m_nOnScreen); };
  switch (nWhat) {
    case 0:
      if (nGroup < 0 || nGroup >= kHitGroups) break;
      for (cGameObj* pChara : play.Objects().m_CharaGroups.At(nGroup))
        if (pChara && Chosen(*pChara)) VanishChara(play, *pChara, chara);
      break;
    case 1: {
      if (nGroup < 0 || nGroup >= kHitGroups) break;
      // Shots are collected first, so none is erased while the group is being walked.
      std::vector<cShotObj*> shots;
      for (cShotObj* pShot : play.Objects().m_ShotGroups.At(nGroup)) {
        if (!pShot) continue;
        UpdateShotView(play, *pShot);
        if (Chosen(*pShot)) shots.push_back(pShot);
      }
      for (cShotObj* pShot : shots) RemoveShotObj(play, pShot);
      break;
    }
    case 2:
      RemoveChildren(play, chara, chara, false, 0);
      break;
    case 3:
      RemoveChildShots(play, chara);
      break;
    case 4:
      RemoveChildShots(play, chara);
      // Case 4 removes the executing character's own shots as well as its children and their
      // shots, while case 5 leaves its own shots in place.
      RemoveChildren(play, chara, chara, true, 0);
      break;
    case 5:
      RemoveChildren(play, chara, chara, true, 0);
      break;
    default:
      break;
  }
  return 0;
}
