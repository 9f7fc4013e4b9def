// The code command, which runs its text as a line of code for the character,
// and the arrangement command, which leaves a binding for the next command.
#include "files/system_data.h"
#include "flow/flow_cmd.h"
#include "stage/code_line.h"
#include "stage/command_bodies.h"
#include "stage/flow_state.h"
#include "stage/play_state.h"
#include "stage/player_obj.h"

int CmdCode(const CMDCONTEXT& ctx) {
  // A flow's command keeps its line compiled in its instance; an item's
  // runs once, at the pickup.
  if (ctx.m_pInst)
    RunCodeCached(ctx.m_Play, ctx.m_pInst->m_pCode, ctx.m_Cmd.m_strText, ctx.m_Chara);
  else
    RunCodeLine(ctx.m_Play, cCodeLine(ctx.m_Cmd.m_strText, g_SystemData.m_bCompat752 != 0), ctx.m_Chara);
  return 0;
}

int CmdArrange(const CMDCONTEXT& ctx) {
  // An item's binding waits with the player for the item's next command; a
  // flow's with its run, and outside a run there is nothing to bind.
  if (ctx.m_Cmd.m_cCmdSet == 1)
    ctx.m_Play.Objects().Player().m_lstBinds.push_back(ctx.m_Cmd.m_vecParams);
  else if (ctx.m_pRun)
    ctx.m_pRun->m_lstBinds.push_back(ctx.m_Cmd.m_vecParams);
  return 0;
}
