// The commands that act on flows and on the stage as a whole: the flow
// operations (start, end, pause, resume, erase, halt), the stage clear with
// what it leaves for the stage end, the game wait, and the item acquisition
// that runs an item's commands on the player.
#include <algorithm>
#include <climits>
#include <string>

#include "base/logs.h"
#include "base/text_helpers.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/world_map.h"
#include "flow/cond_list.h"
#include "flow/trigger_kinds.h"
#include "palette/common_palette.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/conditions.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/command_param.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/message_texts.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

namespace {

enum : int32_t {
  FLOWOP_START = 0,
  FLOWOP_END = 1,
  FLOWOP_PAUSE = 2,
  FLOWOP_RESUME = 3,
  FLOWOP_ERASE = 4,
  FLOWOP_HALT = 5,
};
enum : int32_t { FLOWSCOPE_THIS = 0, FLOWSCOPE_OTHERS = 1, FLOWSCOPE_BY_ID = 2 };

// Whether the play lets the operation start a run now. A flow of the
// stage's start runs its instant commands inside its start, so flows that
// start each other (itself, or a ring) nest, and every level may start
// several: both the depth and the work the executing character's starts
// take in a frame or a set-up are bounded. A start left out leaves the run
// as it was.
bool MayStart(const cFlowState& run, const cGameObj& chara, cPlayState& play) {
  cStartBounds& bounds = play.Work().m_Starts;
  if (bounds.m_nDepth >= cStartBounds::kMaxDepth) {
    ReportRepeatF(
        "フローの操作: flows that start each other were started %d deep; this start is left out",
        bounds.m_nDepth);
    return false;
  }
  // A start resets the run; a flow of the stage's start runs its commands
  // too.
  const bool bInstant = run.m_pFlow && run.m_pFlow->Def().m_cTrigger == TRIGGER_STAGE_START;
  const int64_t nWork = 1 + (bInstant ? static_cast<int64_t>(run.CmdCount()) : 0);
  if (!bounds.TakeStart(play.Clock().m_nFrames, chara.m_nId, nWork)) {
    ReportRepeatF(
        "フローの操作: the flows character %d started in this frame (or set-up) took its room "
        "and the room it shares; this start is left out",
        chara.m_nId);
    return false;
  }
  return true;
}

// One operation on a run of character X, whose flows the caller holds.
// The started flow is the executing character's to run: its group, and
// the commands of a flow of the stage's start, are that character's, and so
// is the room the start takes. false when a start was left out: no other
// start of the operation may be made (its depth is the same, and the
// character's room for the round is gone).
bool OperateOnRun(const CMDCONTEXT& ctx, cGameObj& x, cFlowState& run, int32_t nOp) {
  switch (nOp) {
    case FLOWOP_START: {
      if (!MayStart(run, ctx.m_Chara, ctx.m_Play)) return false;
      Stop(run, x, ctx.m_Play);
      RemoveFlowAnims(x, run.m_nSerial);
      int& nDepth = ctx.m_Play.Work().m_Starts.m_nDepth;
      ++nDepth;
      Start(run, ctx.m_Chara, ctx.m_Play);
      --nDepth;
      run.m_cBreak = 1;
      break;
    }
    case FLOWOP_END:
      Stop(run, x, ctx.m_Play);
      RemoveFlowAnims(x, run.m_nSerial);
      run.m_cBreak = 1;
      break;
    case FLOWOP_PAUSE:
      run.Pause();
      PauseFlowAnims(x, run.m_nSerial);
      run.m_cBreak = 1;
      break;
    case FLOWOP_RESUME:
      run.Resume();
      ResumeFlowAnims(x, run.m_nSerial);
      break;
    case FLOWOP_ERASE:
      if (&x == &ctx.m_Chara) {
        // The executing character's flows are being stepped: the flow goes
        // when they are done.
        x.m_nFlowRemoval = 1;
        run.m_nRemoval = 1;
        run.m_cBreak = 1;
        break;
      }
      // Another's flow: stopped now and gone when the scan is over.
      RemoveFlow(x, run.m_nIndex);
      break;
    case FLOWOP_HALT:
      Halt(run, x, ctx.m_Play);
      RemoveFlowAnims(x, run.m_nSerial);
      run.m_cBreak = 1;
      break;
    default:
      break;
  }
  return true;
}

// Whether run is one of chara's runs (at the place its index says).
bool IsRunOf(const cGameObj& chara, const cFlowState* pRun) {
  return pRun && pRun->m_nIndex >= 0 &&
         static_cast<size_t>(pRun->m_nIndex) < chara.m_vecFlowStates.size() &&
         &chara.m_vecFlowStates[static_cast<size_t>(pRun->m_nIndex)] == pRun;
}

}  // namespace

int CmdFlowOp(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  cGameObj& chara = ctx.m_Chara;
  const cCondList* pConds = cmd.m_pCondList.get();
  if (pConds && pConds->m_cEnabled &&
      !CheckConditionList(ctx.m_Play, pConds->m_vecConds, pConds->m_cRule, &chara))
    return 0;
  const int32_t nOp = CmdParam(cmd, 0), nScope = CmdParam(cmd, 1), nId = CmdParam(cmd, 2);
  const int32_t nObject = CmdParam(cmd, 3);
  cGameObj* pObject = &chara;
  if (nObject >= 1 && nObject <= kTargetSlots) {
    const size_t nSlot = static_cast<size_t>(nObject - 1);
    pObject = nSlot < chara.m_vecTargets.size() ? chara.m_vecTargets[nSlot] : nullptr;
    if (!pObject) return 0;
  }
  if (nScope != FLOWSCOPE_THIS && nScope != FLOWSCOPE_OTHERS && nScope != FLOWSCOPE_BY_ID) return 0;
  // The runs acted on: the current one of the executing character, its
  // others, or the flows of an ID of the object. The scan holds the flows
  // it walks, so that what a started flow does to them (an erase, at any
  // depth) waits for the scan, and every run stays where it is under it.
  cGameObj& x = nScope == FLOWSCOPE_BY_ID ? *pObject : chara;
  const cFlowHold hold(x);
  if (nScope == FLOWSCOPE_THIS) {
    // The current run, when it is the executing character's, without a
    // walk: flows that each act on themselves cost one run each.
    if (IsRunOf(x, ctx.m_pRun) && !ctx.m_pRun->m_nErased) OperateOnRun(ctx, x, *ctx.m_pRun, nOp);
    return 0;
  }
  for (size_t i = 0; i < x.m_vecFlowStates.size(); ++i) {
    cFlowState& run = x.m_vecFlowStates[i];
    if (run.m_nErased) continue;
    bool bActs;
    if (nScope == FLOWSCOPE_OTHERS) {
      bActs = &run != ctx.m_pRun;
    } else {
      const int32_t nFlowId = run.m_pFlow ? run.m_pFlow->Def().m_cId : 0;
      bActs = nFlowId != 0 && nFlowId == nId;
    }
    // Once a start is left out the rest of the walk would only be refused:
    // flows that each start all the others cost their starts, not the
    // square of their number.
    if (bActs && !OperateOnRun(ctx, x, run, nOp)) break;
  }
  return 0;
}

int CmdStageClear(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  cPlayState& play = ctx.m_Play;
  switch (CmdParam(cmd, 0)) {
    case 0:
      play.End().m_nNextStage = g_PlayData.m_nPartNo + 1;
      play.End().m_strNextStage.clear();
      break;
    case 1:
      play.End().m_nNextStage = CmdParam(cmd, 1);
      play.End().m_strNextStage.clear();
      break;
    case 2:
      play.End().m_nNextStage = g_PlayData.m_nPartNo;
      if (cmd.m_strText.empty()) {
        ErrorBoxF("ステージファイル %s が不正です。\nステージファイルとして認識できません。", "");
        play.End().m_strNextStage.clear();
      } else {
        std::string strName = cmd.m_strText;
        RemoveExtensionStr(strName);
        strName += ".";
        // Kept in the command itself (its runner's own copy of it), so
        // that running it again gives the same name, and the player's
        // flows taken into the next stage hold it.
        if (ctx.m_pOwner && strName != cmd.m_strText.str()) ctx.m_pOwner->Own().m_strText = strName;
        play.End().m_strNextStage = strName;
      }
      break;
    case 3:
      play.End().m_nNextStage = 0;
      play.End().m_strNextStage.clear();
      break;
    default:
      break;
  }
  if (CmdParam(cmd, 2)) {
    // A place off the map's near edges would index outside it later: held
    // inside on both sides.
    auto Fit = [](int32_t n, int32_t nSize) { return std::max(0, std::min(n, nSize - 1)); };
    g_PlayData.m_nMapX = Fit(CmdParam(cmd, 3), g_WorldMap.m_nWidth);
    g_PlayData.m_nMapY = Fit(CmdParam(cmd, 4), g_WorldMap.m_nHeight);
    g_PlayData.m_nMapDir = 0;
  }
  if (CmdParam(cmd, 5)) {
    g_PlayData.m_bStartOverride = 1;
    g_PlayData.m_nOverrideX = CmdParam(cmd, 6);
    g_PlayData.m_nOverrideY = CmdParam(cmd, 7);
    const int32_t nFacing = CmdParam(cmd, 8);
    g_PlayData.m_nOverrideDir = nFacing == 2 ? ctx.m_Play.Objects().Player().m_nFacing : nFacing;
  } else {
    g_PlayData.m_bStartOverride = 0;
  }
  play.Clock().m_nStepResult = STEP_STAGE_OVER;
  return STEP_STAGE_OVER;
}

int CmdGameWait(const CMDCONTEXT& ctx) {
  // Tenths of a second from data: a time past the longest wait there is
  // waits that long rather than wrapping round to nothing.
  const int64_t nFrames = static_cast<int64_t>(CmdParam(ctx.m_Cmd, 0)) * 6;
  GameWait(ctx.m_Play, static_cast<int32_t>(std::clamp<int64_t>(nFrames, INT32_MIN, INT32_MAX)));
  return 0;
}

int CmdGetItem(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  ITEM_VECTOR* pPalette = nullptr;
  switch (CmdParam(cmd, 0)) {
    case 0:
      pPalette = &CommonPalette.m_vecItem;
      break;
    case 1:
      pPalette = &ctx.m_Play.Stage().m_vecPalItems;
      break;
    default:
      return 0;  // no palette is named: no item, and the step goes on
  }
  if (ctx.m_Play.Objects().m_Players.empty()) return 0;
  // An item whose commands give the player items (itself among them) runs
  // their lists inside its own.
  cGiftBounds& gifts = ctx.m_Play.Work().m_Gifts;
  if (gifts.m_nDepth >= cGiftBounds::kMaxDepth) {
    ReportRepeatF(
        "アイテムの取得: items that give each other were given %d deep; this one is left out",
        gifts.m_nDepth);
    return 0;
  }
  cEdItem& item = pPalette->At(CmdParam(cmd, 1));
  if (gifts.m_nLists > 0 && !gifts.TakeGift(ctx.m_Play.Clock().m_nFrames,
                                            1 + static_cast<int64_t>(item.m_vecCmds.size()))) {
    ReportRepeatF(
        "アイテムの取得: the items given by items in this frame (or set-up) took all its room; "
        "this one is left out");
    return 0;
  }
  ++gifts.m_nDepth;
  // A palette's item runs its list where it stands (the player's bindings
  // change the palette's commands, for every later gift of it).
  cItemCmds cmds(item.m_vecCmds);
  const cFrameWorkWatch::cItemRun run(ctx.m_Play.Work().m_WorkWatch, item.m_strName);
  const int r =
      ctx.m_Play.Objects().m_Players[0].RunItemCommands(ctx.m_Play, cmds, ctx.m_pCurrentObj);
  --gifts.m_nDepth;
  ctx.m_Play.Clock().m_nStepResult = r;
  return 0;
}
