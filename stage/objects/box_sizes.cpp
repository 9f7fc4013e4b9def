/*
 * Checks each box size of a stage record against 0 to kMostBoxSize through a table of member
 * pointers, and clamps any that lie outside in place. The report log gets each clamped size with
 * its own line, but only while the stage's path is not yet in m_vecTold; once something was
 * clamped, the path is added, so later fits of the same path clamp silently. A path with nothing
 * to clamp is not recorded, so it stays eligible for a report.
 */
#include "stage/objects/box_sizes.h"

#include <algorithm>
#include <array>

#include "base/logs.h"
#include "files/stage_data.h"

namespace {

// Each size with a line of its own in the report log, so that one size out
// of range does not hide another.
#define BOX_SIZE_FIELD(NAME, MEMBER)                                                    \
  BOXSIZEFIELD {                                                                        \
    NAME, "stage settings: " NAME " of %d pixels cannot be played; it is played as %d", \
        &cStageData::MEMBER                                                             \
  }

// Each line holds two %d slots, which Fit fills with the stored size and the size it becomes.
constexpr std::array<BOXSIZEFIELD, 28> kFields = {{
    BOX_SIZE_FIELD("the player's width", m_nPlayerW),
    BOX_SIZE_FIELD("the player's height", m_nPlayerH),
    BOX_SIZE_FIELD("the flying player's width", m_nPlayerFlyW),
    BOX_SIZE_FIELD("the flying player's height", m_nPlayerFlyH),
    BOX_SIZE_FIELD("the player's body box width", m_nPlayerBodyW),
    BOX_SIZE_FIELD("the player's body box height", m_nPlayerBodyH),
    BOX_SIZE_FIELD("the flying player's body box width", m_nPlayerBodyFlyW),
    BOX_SIZE_FIELD("the flying player's body box height", m_nPlayerBodyFlyH),
    BOX_SIZE_FIELD("the player's shot box width", m_nPlayerShotW),
    BOX_SIZE_FIELD("the player's shot box height", m_nPlayerShotH),
    BOX_SIZE_FIELD("the player's pick box width", m_nPlayerPickW),
    BOX_SIZE_FIELD("the player's pick box height", m_nPlayerPickH),
    BOX_SIZE_FIELD("a character's width", m_nCharaW),
    BOX_SIZE_FIELD("a character's height", m_nCharaH),
    BOX_SIZE_FIELD("a flying character's width", m_nCharaFlyW),
    BOX_SIZE_FIELD("a flying character's height", m_nCharaFlyH),
    BOX_SIZE_FIELD("a character's body box width", m_nCharaBodyW),
    BOX_SIZE_FIELD("a character's body box height", m_nCharaBodyH),
    BOX_SIZE_FIELD("a flying character's body box width", m_nCharaBodyFlyW),
    BOX_SIZE_FIELD("a flying character's body box height", m_nCharaBodyFlyH),
    BOX_SIZE_FIELD("a character's shot box width", m_nCharaShotW),
    BOX_SIZE_FIELD("a character's shot box height", m_nCharaShotH),
    BOX_SIZE_FIELD("an item's width", m_nItemW),
    BOX_SIZE_FIELD("an item's height", m_nItemH),
    BOX_SIZE_FIELD("the hit width of the player's shots", m_nPlayerShotHitW),
    BOX_SIZE_FIELD("the hit height of the player's shots", m_nPlayerShotHitH),
    BOX_SIZE_FIELD("the hit width of other shots", m_nOtherShotHitW),
    BOX_SIZE_FIELD("the hit height of other shots", m_nOtherShotHitH),
}};

#undef BOX_SIZE_FIELD

}  // namespace

// A view of the table itself, so callers see the same entries Fit walks.
std::span<const BOXSIZEFIELD> BoxSizeFields() { return kFields; }

void cBoxSizes::Fit(cStageData& stage) {
  // Decided once before the loop, so a stage already told is silent for every field, not just the
  // first.
  const bool bTell =
      std::find(m_vecTold.begin(), m_vecTold.end(), stage.m_strPath) == m_vecTold.end();
  bool bTold = false;
  for (const BOXSIZEFIELD& field : kFields) {
    int32_t& nSize = stage.*field.pnSize;
    if (nSize >= 0 && nSize <= kMostBoxSize) continue;
    // A negative size becomes 0 and a larger one becomes 4,194,304; e.g. -5 plays as 0.
    const int32_t nFitted = std::clamp(nSize, 0, kMostBoxSize);
    if (bTell) ReportF(field.szLine, nSize, nFitted);
    bTold = true;
    nSize = nFitted;
  }
  // Recording only when something was clamped keeps the list to stages that were actually
  // reported.
  if (bTell && bTold) m_vecTold.push_back(stage.m_strPath);
}
