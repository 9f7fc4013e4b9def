// The code command, which runs its text as a line of code for the character,
// and the arrangement command, which leaves a binding for the next command.
#include "flow/flow_cmd.h"
#include "stage/commands/code_line.h"
#include "stage/commands/command_bodies.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

int CmdCode(const CMDCONTEXT& ctx) {
  // The command keeps its compiled line with its text (every copy of the
  // definition shares it).
  RunCodeCached(ctx.m_Play, ctx.m_Cmd.m_strText, ctx.m_Chara);
  return 0;
}

int CmdArrange(const CMDCONTEXT& ctx) {
  // An item's binding waits with the player for the item's next command; a
  // flow's with its run, and outside a run there is nothing to bind.
  if (ctx.m_Cmd.m_cCmdSet == 1)
    ctx.m_Play.Objects().Player().m_lstBinds.push_back(ctx.m_Cmd.m_vecParams);
  else if (ctx.m_pRun)
    ctx.m_pRun->Binds().push_back(ctx.m_Cmd.m_vecParams);
  return 0;
}
