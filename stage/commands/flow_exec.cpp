// The command executor: one update step of a flow's command, the
// preparation of its instance when its run state is built, and an item's
// command, each by the row of the command's kind in the table of kinds.
#include "base/logs.h"
#include "flow/flow_cmd.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/command_rows.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/play_state.h"

void SetupNone(const CMDPREP& /*prep*/, cCmdState& /*inst*/, cPlayState& /*play*/) {}

// None and wait only last their time; a loop is unrolled before it could
// run; an item's kind 0 is nothing.
int CmdNone(const CMDCONTEXT& /*ctx*/) { return 0; }

const CMDROW& GetCmdRow(const CMDTABLE& table, const cFlowCmd& cmd) {
  if (cmd.m_cKind < CMD_KIND_COUNT) return table.Rows[cmd.m_cKind];
  ReportRepeatF("a flow command of kind %d is not known and does nothing", cmd.m_cKind);
  return table.Rows[CMD_NONE];
}

void CmdExec(const CMDCONTEXT& ctx) { GetCmdRow(ctx.m_Play.Commands(), ctx.m_Cmd).pfnBody(ctx); }

void InitCmdInstance(const CMDPREP& prep, cCmdState& inst, cPlayState& play) {
  GetCmdRow(play.Commands(), *inst.m_pCmd).pfnSetup(prep, inst, play);
}

int RunItemCmd(const CMDCONTEXT& ctx) {
  uint8_t cKind = ctx.m_Cmd.m_cKind;
  if (cKind >= ITEM_CMD_KIND_COUNT) {
    ReportRepeatF("an item command of kind %d is not known and does nothing", cKind);
    cKind = ITEM_CMD_NONE;
  }
  return ctx.m_Play.Commands().ItemBodies[cKind](ctx);
}
