/*
 * Reports database animation data that cannot play as written: animation sets that hold no
 * animation or fewer than the basic ones, and switch frames whose target is out of place. A switch
 * frame's target comes from the frame's time. In a set it must fall inside the set. In the
 * one-sequence animation and effect lists it must be 0. Each kind of finding goes through its own
 * cTeller, which prints the first three lines and, when destroyed, one line counting the rest. The
 * set tellers therefore print their counts at the end of ReportUnplayableAnimations, after both
 * one-sequence checks have reported.
 */
#include "database/anime_checks.h"

#include <cstdint>
#include <string>

#include "base/logs.h"
#include "database/database.h"
#include "database/post_load_tables.h"

namespace {

// A damaged file may hold thousands of such frames: the first few of each
// kind are told, and how many more there were.
constexpr int kToldOfEach = 3;

// Caps one kind of report. Up to kToldOfEach lines go out through ReportF, and later ones are only
// counted. That count is printed as a single line with m_szMore when the teller leaves scope, so
// that format must take one %d.
class cTeller {
 public:
  explicit cTeller(const char* szMore) : m_szMore(szMore) {}
  ~cTeller() {
    if (m_nMore > 0) ReportF(m_szMore, m_nMore);
  }
  template <typename... ARGS>
  void Tell(const char* szLine, ARGS... args) {
    if (m_nTold < kToldOfEach) {
      ++m_nTold;
      ReportF(szLine, args...);
    } else {
      ++m_nMore;
    }
  }

 private:
  const char* m_szMore;
  int m_nTold = 0;
  int m_nMore = 0;
};

// The animation a frame's switch code names: its time, in ticks, as the
// sequences are built.
int32_t SwitchTarget(int32_t nTenths) {
  // Multiplied as unsigned, so a huge or negative time wraps instead of overflowing a signed int.
  // A time of 5 names 30, and 0 names 0.
  return static_cast<int32_t>(static_cast<uint32_t>(nTenths) * 6u);
}

// A one-sequence list (Anime.dat, Effect.dat): every switch code but the
// one to 0 names what is not there.
template <typename ENTRY>
void CheckOneSequence(const cSafeVector<ENTRY>& vec, const std::string& strFile, const char* szLine,
                      const char* szMore) {
  cTeller teller(szMore);
  // Entry 0 is the none entry: its steps take no time, and its switches
  // name 0.
  for (size_t i = 1; i < vec.size(); ++i) {
    const ENTRY& e = vec[i];
    for (size_t k = 0; k < e.m_vecFrame.size(); ++k) {
      const auto& f = e.m_vecFrame[k];
      const int32_t nTarget = SwitchTarget(f.m_nTime);
      // Only switch steps are checked, and one naming 0 is the sole switch such a list can play.
      if (f.m_nCell != ANIMESTEP_SWITCH || nTarget == 0) continue;
      teller.Tell(szLine, strFile.c_str(), static_cast<int>(i), e.m_strName.c_str(),
                  static_cast<int>(k + 1), nTarget);
    }
  }
}

}  // namespace

void ReportUnplayableAnimations(const cDatabase& db) {
  const std::string strSets = GetDatabaseFilePath(DBFILE_ANIMESET);
  cTeller shortSets("database: %d more animation sets hold fewer than the basic animations");
  cTeller setSwitches("database: %d more frames of animation sets switch past their set");
  for (size_t i = 0; i < db.m_vecAnimeSet.size(); ++i) {
    const cEdAnimeSet& set = db.m_vecAnimeSet[i];
    const int nHeld = static_cast<int>(set.m_vecAnime.size());
    if (nHeld == 0)
      shortSets.Tell(
          "database file %s: animation set %d \"%s\" holds no animation; its characters "
          "show their picture's first cell",
          strSets.c_str(), static_cast<int>(i), set.m_strName.c_str());
    else if (nHeld < BASIC_ANIME_COUNT)
      shortSets.Tell(
          "database file %s: animation set %d \"%s\" holds %d of the %d basic "
          "animations; each missing one plays as animation %d",
          strSets.c_str(), static_cast<int>(i), set.m_strName.c_str(), nHeld,
          static_cast<int>(BASIC_ANIME_COUNT), nHeld - 1);
    for (int a = 0; a < nHeld; ++a) {
      const cEdAnime& anime = set.m_vecAnime[static_cast<size_t>(a)];
      for (size_t k = 0; k < anime.m_vecFrame.size(); ++k) {
        const cEdAnimeFrame& f = anime.m_vecFrame[k];
        const int32_t nTarget = SwitchTarget(f.m_nTime);
        // A switch is kept when its target lies in 0..nHeld-1. With 4 animations held, a time of 1
        // gives 6 and is told as switching to animation 3. A negative target is told as switching
        // to 0.
        if (f.m_nCell != ANIMESTEP_SWITCH || (nTarget >= 0 && nTarget < nHeld)) continue;
        setSwitches.Tell(
            "database file %s: animation set %d \"%s\", animation %d, frame %d: its "
            "switch to animation %d is past the set's %d; it switches to animation %d",
            strSets.c_str(), static_cast<int>(i), set.m_strName.c_str(), a, static_cast<int>(k + 1),
            nTarget, nHeld, nTarget < 0 ? 0 : nHeld - 1);
      }
    }
  }
  CheckOneSequence(db.m_vecAnime, GetDatabaseFilePath(DBFILE_ANIME),
                   "database file %s: animation %d \"%s\", frame %d: its switch to animation %d "
                   "names none but its own; it starts again",
                   "database: %d more frames of animations switch to one not their own");
  CheckOneSequence(db.m_vecEffect, GetDatabaseFilePath(DBFILE_EFFECT),
                   "database file %s: effect %d \"%s\", frame %d: its switch to animation %d "
                   "names none but its own; it starts again",
                   "database: %d more frames of effects switch to one not their own");
}
