// The executor's table: one row per command kind, expanded from the one list
// of kinds (flow/command_kinds.def): the kind's set-up, its body and how its
// lead-in animation is cued. Item kinds run the body of their flow twin
// (g_ItemCmdExec).
#pragma once

#include <array>

#include "stage/objects/command_rows.h"

extern const std::array<CMDROW, CMD_KIND_COUNT> g_CmdTable;
// The body of every item kind.
extern const std::array<CMDBODY, ITEM_CMD_KIND_COUNT> g_ItemCmdExec;
// Both, as the play state takes them.
extern const CMDTABLE g_CommandTable;
