/*
 * Builds the executor's tables from the one list of kinds. Each flow kind gets a row of set-up,
 * body and cue. Each item kind gets a body, and shared item kinds take their flow twin's body at a
 * fixed offset. GetCmdRow looks up a command's kind and falls back to kind 0's row, reporting the
 * unknown kind.
 */
#include "stage/objects/command_table.h"

#include "base/logs.h"
#include "flow/flow_cmd.h"
#include "stage/objects/command_bodies.h"

constexpr std::array<CMDROW, CMD_KIND_COUNT> g_CmdTable = {{
#define COMMAND_KIND(n, e, name, params, setup, body, cue, ...) {setup, body, cue},
#define ITEM_COMMAND_KIND(n, e, name, params, body)
#include "flow/command_kinds.def"
}};

namespace {

constexpr std::array<CMDBODY, ITEM_CMD_KIND_COUNT> BuildItemExec() {
  std::array<CMDBODY, ITEM_CMD_KIND_COUNT> bodies{};
#define COMMAND_KIND(n, e, name, params, ...)
#define ITEM_COMMAND_KIND(n, e, name, params, body) bodies[n] = body;
#include "flow/command_kinds.def"
  // This runs after the list's expansion, so from ITEM_CMD_SHARED_FIRST on, the flow twin's body
  // replaces any body the list gave the item kind.
  for (int k = ITEM_CMD_SHARED_FIRST; k < ITEM_CMD_KIND_COUNT; ++k)
    bodies[k] = g_CmdTable[k + ITEM_CMD_KIND_OFFSET].pfnBody;
  return bodies;
}

}  // namespace

constexpr std::array<CMDBODY, ITEM_CMD_KIND_COUNT> g_ItemCmdExec = BuildItemExec();

const CMDROW& GetCmdRow(const cFlowCmd& cmd) {
  if (cmd.m_cKind < CMD_KIND_COUNT) return g_CmdTable[cmd.m_cKind];
  ReportRepeatF("a flow command of kind %d is not known and does nothing", cmd.m_cKind);
  return g_CmdTable[CMD_NONE];
}
