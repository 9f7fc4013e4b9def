// The numbers a stage's records hold that choose an entry of one of the
// play's own tables: the hit group of a character, of a shot, of what a
// summon places and of what a target search, a vanish or an aimed or homing
// shot looks for; the player's input record; the placed item a placed
// character carries; a character's activation group; a flow's group; and
// the variables that a condition, a status operation or a target search
// reads or changes. The editor keeps each inside its table; a damaged file,
// or one another tool wrote, may not. As the stage is set up, each number
// outside its table is brought to the nearest one inside (a carried item
// that is not there becomes none), so the play never ends on a checked
// access for one, and the report log names the stage, the entry and the
// field in a line the first time that stage file is set up: its restarts
// fit the same numbers silently. The common palette's entries, which
// summons and gifts use, are fitted alike. The editor keeps every number
// inside its table, so a valid file plays as it always did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cStageData;
class cCommonPalette;

// The sizes of the tables whose length the play's data decides.
struct TABLESIZES {
  int32_t nInputs = 1;         // the players' input records
  int32_t nCommonVars = 1001;  // the play record's common variables
};

class cTableIndexes {
 public:
  // Brings every such number of the stage's placed entries and palettes,
  // and of the common palette, into its table.
  void Fit(cStageData& stage, cCommonPalette& common, const TABLESIZES& sizes);

 private:
  std::vector<std::string> m_vecTold;  // stage files whose numbers were told
};
