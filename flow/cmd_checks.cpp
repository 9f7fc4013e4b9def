/*
 * Builds a table indexed by kind number from each command kind's checks column in
 * command_kinds.def; any kind outside the table gets NoChecks.
 */
#include "flow/cmd_checks.h"

#include <array>

#include "flow/command_catalogue.h"

namespace {

constexpr std::array<CMDCHECKS, CMD_KIND_COUNT> kCmdChecks = {{
#define COMMAND_KIND(n, e, name, params, setup, body, cue, checks, ...) checks,
#define ITEM_COMMAND_KIND(n, e, name, params, body)
#include "flow/command_kinds.def"
}};

}  // namespace

const CMDCHECKS& GetCmdChecks(int nKind) {
  if (nKind < 0 || nKind >= CMD_KIND_COUNT) return NoChecks;
  return kCmdChecks[nKind];
}
