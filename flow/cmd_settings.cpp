/*
 * Turns each command kind's settings column into a constant, then builds at compile time the
 * per-kind table of CMDSETTINGS that GetCmdSettings and FindCmdSetting read. The RowOf overloads
 * make each row: a list of entries becomes a bindable row, NoSettings an empty row that is not
 * bindable, and SameSettingsAs a copy of an earlier row.
 */
#include "flow/cmd_settings.h"

#include <cstddef>

namespace {

// Each kind's settings column as written in its row.
#define COMMAND_KIND(n, e, name, params, setup, body, cue, checks, settings) \
  constexpr auto kSettings##n = settings;
#define ITEM_COMMAND_KIND(n, e, name, params, body)
#include "flow/command_kinds.def"

template <std::size_t N>
constexpr CMDSETTINGS RowOf(const std::array<CMDSETTING, N>& entries,
                            const std::array<CMDSETTINGS, CMD_KIND_COUNT>&) {
  return {entries, true};
}
constexpr CMDSETTINGS RowOf(CMDNOSETTINGS, const std::array<CMDSETTINGS, CMD_KIND_COUNT>&) {
  return {};
}
// Rows stand in number order, so the row copied from is already built.
constexpr CMDSETTINGS RowOf(CMDSAMESETTINGS same,
                            const std::array<CMDSETTINGS, CMD_KIND_COUNT>& rows) {
  return rows[same.eKind];
}

constexpr std::array<CMDSETTINGS, CMD_KIND_COUNT> BuildSettings() {
  std::array<CMDSETTINGS, CMD_KIND_COUNT> rows{};
#define COMMAND_KIND(n, ...) rows[n] = RowOf(kSettings##n, rows);
#define ITEM_COMMAND_KIND(n, e, name, params, body)
#include "flow/command_kinds.def"
  return rows;
}

constexpr std::array<CMDSETTINGS, CMD_KIND_COUNT> kCmdSettings = BuildSettings();
// This row is not bindable, so a kind number outside the table drops its bindings.
constexpr CMDSETTINGS kUnbindable{};

}  // namespace

const CMDSETTINGS& GetCmdSettings(int nKind) {
  if (nKind < 0 || nKind >= CMD_KIND_COUNT) return kUnbindable;
  return kCmdSettings[nKind];
}

bool FindCmdSetting(cFlowCmd& cmd, int nKind, int n, CMDSETTINGPLACE& place) {
  // The place is cleared first, so a bad setting number on a bindable kind returns true with an
  // empty field.
  place = {};
  const CMDSETTINGS& row = GetCmdSettings(nKind);
  if (!row.bBindable) return false;
  if (n < 0 || n >= static_cast<int>(row.entries.size())) return true;
  const CMDTARGET& target = row.entries[n].target;
  place.field = target.pfnField(cmd);
  // The own range is looked up only when the command has a shot part; otherwise the row's range
  // holds.
  if (target.pfnOwnRange && cmd.m_pShot) place.pOwnRange = target.pfnOwnRange(*cmd.m_pShot);
  return true;
}
