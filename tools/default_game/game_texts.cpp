#include "game_texts.h"

#include <initializer_list>

namespace {

cSafeVector<cCmd> Menu(std::initializer_list<const char*> labels) {
  cSafeVector<cCmd> v;
  for (const char* sz : labels) v.push_back(cCmd(1, sz));
  return v;
}

}  // namespace

void SetGameTexts(cSystemData& system) {
  // Every screen sets text in cells of one character, so the lengths below
  // are what keeps each text inside its place:
  // - the stage select writes "<text 0><number>" and puts the best scores
  //   four cells after text 0, under the column heading (text 3) that stands
  //   at a fixed cell: text 0 has four characters, and the cleared star
  //   beside it then stays clear of the ranking panel;
  // - an English ranking heading leaves its caption (texts 5 to 9) the
  //   panel's last five cells, as wide as a clear time; the hint under the
  //   table (text 25) is centred in the panel, sixteen cells wide;
  // - an options label has eight cells before its value.
  system.m_vTexts = {
      "Area",                        // 0  stage select: "Area1"
      "Stage",                       // 1  (not shown)
      "Best ",                       // 2  world map: the stage's best score
      "Best",                        // 3  stage select: the best scores' heading
      "Total ",                      // 4  stage select, map menu: the total score
      "Score",                       // 5  ranking and result captions
      "Timer",                       // 6  (time left on the timer)
      "Time",                        // 7  (the clear time)
      "HP",                          // 8
      "SP",                          // 9
      "Play this stage",             // 10 world map: entering a stage
      "Not now",                     // 11
      "Save here",                   // 12 map menu: saving in a slot
      "Cancel",                      // 13
      "Auto-save on",                // 14 map menu: saving after every stage
      "Auto-save off",               // 15
      "Save to a slot once first!",  // 16 auto-save before any save
      "Back to title",               // 17 map menu: leaving the story
      "Cancel",                      // 18
      "Quit",                        // 19 pause menu: the title, or the end of a run
      "Resume",                      // 20
      "Retry",                       // 21
      "Back to map",                 // 22
      "Retry",                       // 23 after a defeat in the story
      "Back to map",                 // 24
      "V: next ranking",             // 25 under a ranking table
      "Space, then Quit: title",     // 26 notice line of a test play
      "Space, then Quit: end",       // 27 notice line of a stage or replay named to start with
      "F3: enter the rankings",      // 28 results that reach a ranking
  };
  // The title draws its own pictures of these; the stage select and the
  // options take their headings from the challenge and options entries.
  system.m_vTitleMenu =
      Menu({"New game", "Continue", "Challenge", "Free play", "Replay", "Options", "Quit"});
  system.m_vMapMenu = Menu({"Save", "Auto-save", "Back to map", "To title"});
  system.m_vOptionMenu = Menu({"Palette", "Music", "Sound", "Ranking", "Name", "Back"});
  // Manual modes enter results with F3, automatic ones when the results are
  // closed with button 1; "Name" is the options' own name row.
  system.m_vRankEntryModes = {"F3, ask name", "F3, use Name", "Auto, ask name", "Auto, use Name"};
  // Shown where the status bar draws labels instead of its icons.
  int nItem = 0;
  for (const char* sz : {"Total", "Score", "HP", "SP", "Lives"})
    system.m_vStatusItems.At(nItem++).m_strLabel = sz;
}
