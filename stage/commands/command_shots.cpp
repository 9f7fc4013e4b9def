// The commands that fire shots and swing swords: a shot command fires its
// volley once every tenth of a second while it lasts; a sword command makes
// one swing.
#include "base/logs.h"
#include "base/trunc_int.h"
#include "base/window_requests.h"
#include "database/database.h"
#include "files/stage_data.h"
#include "flow/flow_cmd.h"
#include "stage/combat/shot_volley.h"
#include "stage/commands/command_bodies.h"
#include "stage/objects/command_context.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_obj.h"

namespace {

// The command's sound, where its on-screen setting lets it sound.
void PlayCmdSound(const CMDCONTEXT& ctx) {
  if (ctx.m_Cmd.m_cSoundOnScreen && !ctx.m_Chara.m_nOnScreen) return;
  PlayDatabaseSE(ctx.m_Cmd.m_sSound);
}

}  // namespace

int CmdShot(const CMDCONTEXT& ctx) {
  cCmdState* pInst = ctx.m_pInst;
  if (!pInst || pInst->m_nCount == 0) {
    PlayCmdSound(ctx);
    if (ctx.m_Cmd.m_pShot) FireShotPattern(ctx.m_Play, ctx.m_Chara, ctx.m_pRun, *ctx.m_Cmd.m_pShot);
  }
  if (pInst && ++pInst->m_nCount >= 6 * ctx.m_Play.Stage().m_nSteps) pInst->m_nCount = 0;
  return 0;
}

int CmdSword(const CMDCONTEXT& ctx) {
  cCmdState* pInst = ctx.m_pInst;
  if (!pInst || pInst->m_nCount == 0) {
    PlayCmdSound(ctx);
    if (ctx.m_Cmd.m_pShot) {
      const cEdShot& def = *ctx.m_Cmd.m_pShot;
      // A sword type outside the list (its number is fitted to the list as
      // the command is read), or one without frames (a damaged file), has
      // nothing to swing: the report log says so.
      const size_t nType = static_cast<uint8_t>(def.m_cMoveType);
      if (nType >= Database.m_vecSwordType.size() ||
          Database.m_vecSwordType[nType].m_vecFrame.empty()) {
        ReportRepeatF(
            "ソード: sword type %zu is not in the database's list of %zu or has no frame; "
            "nothing is swung",
            nType, Database.m_vecSwordType.size());
      } else {
        SHOTLAUNCH launch;
        launch.nX = TruncI32(ctx.m_Chara.m_dX);
        launch.nY = TruncI32(ctx.m_Chara.m_dY);
        FireOne(ctx.m_Play, ctx.m_Chara, SHOTKIND_SWORD, def, launch);
      }
    }
  }
  if (pInst) ++pInst->m_nCount;
  return 0;
}
