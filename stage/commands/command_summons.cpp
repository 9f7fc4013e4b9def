// The summon commands: while one lasts it places the block, character or
// item its shot part names, laid out as a volley would be, once every tenth
// of a second. A frame lets only so many characters be summoned, so that
// characters summoning characters without end cannot swamp the stage, and
// none is made while the stage holds as many summoned characters (items)
// beyond those it placed as it may.
#include "base/logs.h"
#include "base/window_requests.h"
#include "files/stage_data.h"
#include "flow/flow_cmd.h"
#include "stage/combat/summon_volley.h"
#include "stage/commands/command_bodies.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/placement.h"
#include "stage/objects/play_state.h"

namespace {

// The command's sound, where its on-screen setting lets it sound.
void PlayCmdSound(const CMDCONTEXT& ctx) {
  if (ctx.m_Cmd.m_cSoundOnScreen && !ctx.m_Chara.m_nOnScreen) return;
  PlayDatabaseSE(ctx.m_Cmd.m_sSound);
}

using FIRESUMMON = void (*)(cPlayState&, cGameObj&, const cFlowState*, const cEdShot&);
using HASROOM = bool (*)(cPlayState&);

// Acts when the instance's counter stands at 0 and the stage has room for
// what it summons, then counts it on, back to 0 after a tenth of a second;
// an item's command acts at once.
int RunSummon(const CMDCONTEXT& ctx, FIRESUMMON pfnFire, HASROOM pfnHasRoom) {
  cCmdState* pInst = ctx.m_pInst;
  if ((!pInst || pInst->m_nCount == 0) && pfnHasRoom(ctx.m_Play)) {
    PlayCmdSound(ctx);
    if (ctx.m_Cmd.m_pShot) pfnFire(ctx.m_Play, ctx.m_Chara, ctx.m_pRun, *ctx.m_Cmd.m_pShot);
  }
  if (pInst && ++pInst->m_nCount >= 6 * ctx.m_Play.Stage().m_nSteps) pInst->m_nCount = 0;
  return 0;
}

// A block takes a cell of the grid, which is there already.
bool AlwaysRoom(cPlayState&) { return true; }
bool HasCharaRoom(cPlayState& play) { return HasRoomForChara(play, play.Objects().m_CharaList); }
bool HasItemRoom(cPlayState& play) { return HasRoomForItem(play, play.Objects().m_ItemList); }

}  // namespace

int CmdSummonBlock(const CMDCONTEXT& ctx) { return RunSummon(ctx, FireBlockSummon, AlwaysRoom); }

int CmdSummonChara(const CMDCONTEXT& ctx) {
  // Characters that summon characters double every tenth of a second, and
  // characters summoned where they cannot stay leave again at once; past
  // this many in one frame the rest are refused (and reported once). As many
  // as the stage may hold summoned: a crowd of copies that all summon in the
  // same frame gets them all.
  constexpr int32_t kMostPerFrame = 4096;
  cPlayState& play = ctx.m_Play;
  cPlayObjects::SUMMONBUDGET& budget = play.Objects().m_SummonBudget;
  if (budget.nFrame != play.Clock().m_nFrames) {
    budget.nFrame = play.Clock().m_nFrames;
    budget.nStartSerial = play.Objects().m_nCharaSerial;
    budget.bReported = 0;
  }
  if (play.Objects().m_nCharaSerial - budget.nStartSerial >= kMostPerFrame) {
    if (!budget.bReported)
      ReportRepeatF("more than %d characters summoned in one frame: the rest are not",
                    kMostPerFrame);
    budget.bReported = 1;
    if (ctx.m_pInst && ++ctx.m_pInst->m_nCount >= 6 * ctx.m_Play.Stage().m_nSteps)
      ctx.m_pInst->m_nCount = 0;
    return 0;
  }
  return RunSummon(ctx, FireCharaSummon, HasCharaRoom);
}

int CmdSummonItem(const CMDCONTEXT& ctx) { return RunSummon(ctx, FireItemSummon, HasItemRoom); }
