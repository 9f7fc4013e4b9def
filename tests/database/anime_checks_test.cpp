// The animations the play cannot play as the database stores them, told in
// the report log as the database is loaded: animation sets that hold fewer
// than the four basic animations, and frames whose switch code names an
// animation that is not there. What the play then does is tested with the
// animation player (tests/stage/objects/rand_anim_test.cpp) and the play
// (tests/stage/objects/table_indexes_test.cpp).
#include "database/anime_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "database/database.h"
#include "database/post_load_tables.h"
#include "database_test_support.h"

namespace {

cEdAnimeFrame SwitchFrame(int32_t nTenths) {
  cEdAnimeFrame f;
  f.m_nCell = ANIMESTEP_SWITCH;
  f.m_nTime = nTenths;
  return f;
}

size_t CountOf(const std::string& strText, const std::string& strPart) {
  size_t n = 0;
  for (size_t at = strText.find(strPart); at != std::string::npos;
       at = strText.find(strPart, at + 1))
    ++n;
  return n;
}

TEST(AnimeChecks, WhatCannotBePlayedAsStoredIsNamed) {
  cDatabase db;
  db.m_vecAnimeSet.resize(3);
  db.m_vecAnimeSet[1].m_strName = "short";
  db.m_vecAnimeSet[1].m_vecAnime.resize(2);
  db.m_vecAnimeSet[2].m_strName = "none";
  db.m_vecAnimeSet[2].m_vecAnime.clear();
  // A switch to animation 0 (no time) is within every set; one of a tenth
  // (6 ticks) is past a set of four.
  db.m_vecAnimeSet[0].m_vecAnime[1].m_vecFrame.push_back(SwitchFrame(0));
  db.m_vecAnimeSet[0].m_vecAnime[1].m_vecFrame.push_back(SwitchFrame(1));
  // A stand-alone animation or an effect holds one sequence: a switch to
  // any other is told, one to its own is not.
  db.m_vecAnime[1].m_strName = "wave";
  db.m_vecAnime[1].m_vecFrame.push_back(SwitchFrame(0));
  db.m_vecAnime[1].m_vecFrame.push_back(SwitchFrame(2));
  db.m_vecEffect[1].m_strName = "spark";
  cEdEffectFrame f;
  f.m_nCell = ANIMESTEP_SWITCH;
  f.m_nTime = -1;
  db.m_vecEffect[1].m_vecFrame.push_back(f);
  cReportCapture report;
  ReportUnplayableAnimations(db);
  const std::string strLog = report.Text();
  const std::string strSets = GetDatabaseFilePath(DBFILE_ANIMESET);
  EXPECT_NE(strLog.find("database file " + strSets +
                        ": animation set 1 \"short\" holds 2 of the 4 basic animations; each "
                        "missing one plays as animation 1"),
            std::string::npos)
      << strLog;
  EXPECT_NE(strLog.find("database file " + strSets +
                        ": animation set 2 \"none\" holds no animation; its characters show "
                        "their picture's first cell"),
            std::string::npos)
      << strLog;
  EXPECT_NE(strLog.find(": animation set 0 \"\", animation 1, frame 3: its switch to animation 6 "
                        "is past the set's 4; it switches to animation 3"),
            std::string::npos)
      << strLog;
  EXPECT_NE(strLog.find("database file " + GetDatabaseFilePath(DBFILE_ANIME) +
                        ": animation 1 \"wave\", frame 3: its switch to animation 12 names none "
                        "but its own; it starts again"),
            std::string::npos)
      << strLog;
  EXPECT_NE(strLog.find("database file " + GetDatabaseFilePath(DBFILE_EFFECT) +
                        ": effect 1 \"spark\", frame 2: its switch to animation -6 names none "
                        "but its own; it starts again"),
            std::string::npos)
      << strLog;
  EXPECT_EQ(CountOf(strLog, "\n"), 5u) << strLog;
}

// A damaged file may hold such a set thousands of times: the first few are
// named, and the rest counted.
TEST(AnimeChecks, ManyAreCountedAfterTheFirstFew) {
  cDatabase db;
  db.m_vecAnimeSet.resize(50);
  for (cEdAnimeSet& set : db.m_vecAnimeSet) set.m_vecAnime.resize(1);
  cReportCapture report;
  ReportUnplayableAnimations(db);
  const std::string strLog = report.Text();
  EXPECT_EQ(CountOf(strLog, "holds 1 of the 4 basic animations"), 3u) << strLog;
  EXPECT_NE(strLog.find("database: 47 more animation sets hold fewer than the basic animations"),
            std::string::npos)
      << strLog;
  EXPECT_EQ(CountOf(strLog, "\n"), 4u) << strLog;
}

// The database a project's editor writes has nothing to tell.
TEST(AnimeChecks, TheDefaultDatabaseHasNothingToTell) {
  cDatabase db;
  cReportCapture report;
  ReportUnplayableAnimations(db);
  EXPECT_EQ(report.Text(), "");
}

}  // namespace
