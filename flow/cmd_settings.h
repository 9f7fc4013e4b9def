// The numeric settings of a command that a binding ("アレンジ") may change:
// per kind, its list of settings (label, range, and where the setting is
// kept in a command), written in the kind's own row of
// flow/command_kinds.def. The position of a setting in its kind's list is
// its bindable number. This file is the vocabulary the rows are written in,
// and the lookup a binding goes through.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <span>
#include <type_traits>

#include "flow/command_catalogue.h"
#include "flow/flow_cmd.h"
#include "flow/param_tables.h"

// Where a setting is kept: its address and its width in bits (8, 16 or 32,
// signed). Empty when the command lacks the part that would keep it.
struct CMDFIELD {
  void* p = nullptr;
  uint8_t cBits = 32;
};

// How a setting is reached in a command, and for a value whose meaning the
// shot part's formation or movement type gives, where its real range comes
// from (that range replaces the row's).
struct CMDTARGET {
  CMDFIELD (*pfnField)(cFlowCmd& cmd);
  const PARAMDATA* (*pfnOwnRange)(const cEdShot& shot) = nullptr;
};

// One bindable setting.
struct CMDSETTING {
  const char* szLabel;
  int32_t nMin;
  int32_t nMax;
  CMDTARGET target;
};

// A kind's settings. A kind that is not bindable drops every binding for it
// unseen; a bindable kind with no settings (the movements whose part offers
// nothing to bind) still reaches its row, where every number is a bad one.
struct CMDSETTINGS {
  std::span<const CMDSETTING> entries;
  bool bBindable = false;
};

// --- The vocabulary of the settings column of flow/command_kinds.def ---

// Parameter i of the command (p0..).
template <int i>
CMDFIELD ParamField(cFlowCmd& cmd) {
  return {&cmd.m_vecParams.At(i), 32};
}

// A field of the command's movement part (cEdMove) or shot part (cEdShot):
// the member's class says which.
// The class of a member (only its type is ever asked for).
template <typename PART, typename VALUE>
PART PartOfMember(VALUE PART::*);

template <auto pMember>
CMDFIELD PartField(cFlowCmd& cmd) {
  using PART = decltype(PartOfMember(pMember));
  static_assert(std::is_same_v<PART, cEdMove> || std::is_same_v<PART, cEdShot>);
  PART* pPart = nullptr;
  if constexpr (std::is_same_v<PART, cEdMove>)
    pPart = cmd.m_pMove.get();
  else
    pPart = cmd.m_pShot.get();
  if (!pPart) return {};
  auto& value = pPart->*pMember;
  static_assert(std::is_integral_v<std::remove_reference_t<decltype(value)>>);
  return {&value, static_cast<uint8_t>(sizeof(value) * 8)};
}

// Value j (0..2) of the shot's formation or of its movement type: what it
// means, and so its range, depends on which formation or type the shot has.
template <int j>
CMDFIELD FormationField(cFlowCmd& cmd) {
  if (!cmd.m_pShot) return {};
  int16_t& value = cmd.m_pShot->m_sFormationParam[j];
  return {&value, static_cast<uint8_t>(sizeof(value) * 8)};
}
template <int j>
CMDFIELD MoveTypeField(cFlowCmd& cmd) {
  if (!cmd.m_pShot) return {};
  int16_t& value = cmd.m_pShot->m_sMoveParam[j];
  return {&value, static_cast<uint8_t>(sizeof(value) * 8)};
}
template <int j>
const PARAMDATA* FormationRange(const cEdShot& shot) {
  return GetFormationParam(shot.m_cFormation, j);
}
template <int j>
const PARAMDATA* MoveTypeRange(const cEdShot& shot) {
  return GetMoveTypeParam(shot.m_cMoveType, j);
}

template <int i>
inline constexpr CMDTARGET InParam = {ParamField<i>};
template <auto pMember>
inline constexpr CMDTARGET InPart = {PartField<pMember>};
template <int j>
inline constexpr CMDTARGET InFormationValue = {FormationField<j>, FormationRange<j>};
template <int j>
inline constexpr CMDTARGET InMoveTypeValue = {MoveTypeField<j>, MoveTypeRange<j>};

// The row's range of a formation's or movement type's value: the widest,
// since the real one comes from the command.
constexpr int32_t OWN_RANGE_MAX = INT32_MAX;

constexpr CMDSETTING Setting(const char* szLabel, int32_t nMin, int32_t nMax, CMDTARGET target) {
  return {szLabel, nMin, nMax, target};
}

template <typename... SETTING>
constexpr std::array<CMDSETTING, sizeof...(SETTING)> Settings(const SETTING&... entries) {
  return {entries...};
}

// A kind no binding reaches.
struct CMDNOSETTINGS {};
inline constexpr CMDNOSETTINGS NoSettings{};

// A kind that binds exactly what an earlier kind does.
struct CMDSAMESETTINGS {
  eCmdKind eKind;
};
constexpr CMDSAMESETTINGS SameSettingsAs(eCmdKind eKind) { return {eKind}; }

// --- Lookup ---

// The settings of a flow kind; a kind past the table is not bindable.
const CMDSETTINGS& GetCmdSettings(int nKind);

// Where a binding for setting n of a command of flow kind k lands.
struct CMDSETTINGPLACE {
  CMDFIELD field;                        // empty: nowhere (no such setting, or no part)
  const PARAMDATA* pOwnRange = nullptr;  // null: the row's range holds
};

// False when bindings do not reach the kind at all; otherwise the place of
// setting n, which reaches its field (a parameter through the checked
// access) as it finds it.
bool FindCmdSetting(cFlowCmd& cmd, int nKind, int n, CMDSETTINGPLACE& place);
