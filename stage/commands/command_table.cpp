/*
 * Builds the flow table from command_kinds.def, one set-up, body and cue per COMMAND_KIND. Item
 * bodies come from ITEM_COMMAND_KIND entries.
 */
#include "stage/commands/command_table.h"

#include "flow/flow_cmd.h"
#include "stage/commands/command_bodies.h"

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
  // Kinds from ITEM_CMD_SHARED_FIRST on take the body of the flow row at k + ITEM_CMD_KIND_OFFSET.
  for (int k = ITEM_CMD_SHARED_FIRST; k < ITEM_CMD_KIND_COUNT; ++k)
    bodies[k] = g_CmdTable[k + ITEM_CMD_KIND_OFFSET].pfnBody;
  return bodies;
}

}  // namespace

constexpr std::array<CMDBODY, ITEM_CMD_KIND_COUNT> g_ItemCmdExec = BuildItemExec();

const CMDTABLE g_CommandTable{g_CmdTable, g_ItemCmdExec};
