// What fitting a stored command to the database and the palettes repairs,
// per kind: written in the kind's own row of flow/command_kinds.def (its
// checks column) in the vocabulary below, and applied by cFlowCmd::Validate
// (database references) and cFlowCmd::ValidateRefs (palette references).
#pragma once

#include <cstdint>

#include "records/database_refs.h"
#include "records/palette_sizes.h"

enum eDbRefCheck : uint8_t {
  DBCHECK_NONE,
  DBCHECK_P0,               // p0 names an entry of a database list
  DBCHECK_SWORD_TYPE_TIME,  // the shot part's sword type; a swing lasts its frames
};

enum ePaletteRefCheck : uint8_t {
  PALCHECK_NONE,
  PALCHECK_CARRIED_ITEM,  // the item a shot or a swing leaves (palette byte 1 common, 2 stage)
  PALCHECK_SUMMON,        // the entry a summon places (palette choice 0 common, 1 stage)
  PALCHECK_GIFT,          // the item given: p0 the palette choice, p1 the item
};

struct CMDCHECKS {
  eDbRefCheck eDb = DBCHECK_NONE;
  eDbList eList = DBLIST_ANIME;  // DBCHECK_P0: the list p0 names an entry of,
  int32_t nRepair = 0;           // and what a p0 outside it becomes
  ePaletteRefCheck ePalette = PALCHECK_NONE;
  ePaletteKind eSummoned = PALETTE_BLOCK;  // PALCHECK_SUMMON: the list of what is placed
};

// --- The vocabulary of the checks column of flow/command_kinds.def ---

inline constexpr CMDCHECKS NoChecks{};
constexpr CMDCHECKS P0InDbList(eDbList eList, int32_t nRepair) {
  return {.eDb = DBCHECK_P0, .eList = eList, .nRepair = nRepair};
}
inline constexpr CMDCHECKS SwordTypeAndTime{.eDb = DBCHECK_SWORD_TYPE_TIME};
inline constexpr CMDCHECKS CarriedItem{.ePalette = PALCHECK_CARRIED_ITEM};
constexpr CMDCHECKS Summoned(ePaletteKind eKind) {
  return {.ePalette = PALCHECK_SUMMON, .eSummoned = eKind};
}
inline constexpr CMDCHECKS GiftedItem{.ePalette = PALCHECK_GIFT};
// A database check and a palette check together.
constexpr CMDCHECKS Checks(const CMDCHECKS& db, const CMDCHECKS& palette) {
  return {db.eDb, db.eList, db.nRepair, palette.ePalette, palette.eSummoned};
}

// The checks of a flow kind; a kind past the table has none.
const CMDCHECKS& GetCmdChecks(int nKind);
