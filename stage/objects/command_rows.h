// The shape of the executor's table: one row per command kind (the kind's
// set-up, its body and how its lead-in animation is cued) and one body per
// item kind. The bodies stand above the engine that runs them, so the play
// state is handed the table (stage/commands/command_table.h).
#pragma once

#include <array>
#include <cstdint>

#include "flow/command_catalogue.h"

struct CMDCONTEXT;
struct CMDPREP;
class cCmdState;
class cPlayState;

// A command's lead-in animation: CUE_HOLD stretches the animation's hold
// frame over the command's time; CUE_RUN_ON lets it run on at its own pace
// (a sword swing and a jump time their own frames).
enum eCmdCue : uint8_t { CUE_HOLD, CUE_RUN_ON };

// Prepares an instance of a command (inst.m_pCmd) for its run's owner as
// the run state's build would have: from the command as its flow holds it,
// the owner's preparation and the stage, nothing else, so an instance
// prepared when the run first reaches the command is the one the build
// would have made.
using CMDSETUP = void (*)(const CMDPREP& prep, cCmdState& inst, cPlayState& play);
// One update step of a flow's command, or the whole of an item's command:
// 0, or the outcome that ends an item's list (1 the stage is over). A flow
// has no use for the result.
using CMDBODY = int (*)(const CMDCONTEXT& ctx);

struct CMDROW {
  CMDSETUP pfnSetup;
  CMDBODY pfnBody;
  eCmdCue eCue;
};

// The rows of the flow kinds and the bodies of the item kinds.
struct CMDTABLE {
  const std::array<CMDROW, CMD_KIND_COUNT>& Rows;
  const std::array<CMDBODY, ITEM_CMD_KIND_COUNT>& ItemBodies;
};

class cFlowCmd;

// The row of a command's kind in flow numbering. A kind past the table comes
// only from damaged or foreign data: it gets kind 0's row, and is reported
// once.
const CMDROW& GetCmdRow(const CMDTABLE& table, const cFlowCmd& cmd);
