// The built program tours the bundled game as a player would, in each
// drawing mode System.ini can choose: every menu scene, a challenge stage
// left each way a player leaves one (cleared, lost, quit from the pause,
// Escape), then every menu scene again. A scene looks on its second visit
// as it did on its first, and however the program ends it has released
// every surface it made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "platform/fs/file_system.h"
#include "platform/text/cp932.h"
#include "support/default_game.h"
#include "support/default_game_keys.h"
#include "support/keyed_run.h"
#include "support/png_decode.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

struct TOURMODE {
  const char* szName;
  int nDirect3D;
  int nBpp;  // full screen, so that every depth can be asked for
};

const TOURMODE kTourModes[] = {
    {"Direct3D32", 1, 32},   {"Direct3D16", 1, 16},   {"DirectDraw8", 0, 8},
    {"DirectDraw16", 0, 16}, {"DirectDraw32", 0, 32},
};

void PrintTo(const TOURMODE& mode, std::ostream* os) { *os << mode.szName; }

// Rows of the title's menu.
enum : int { TITLE_NEW = 0, TITLE_CONTINUE = 1, TITLE_CHALLENGE = 2, TITLE_OPTIONS = 5 };

// From the press that starts a challenge stage to a frame of its play: the
// fades and the start caption, with room to spare.
constexpr int kToPlay = 230;

// A player's walk through the game, each step at the frame the one before
// it left off, and the frames to picture on the way. The title keeps its
// cursor on the entry last chosen.
class cTour {
 public:
  // The title has faded in by frame 40.
  cTour() : m_nFrame(40) {}

  void Tap(const char* szKey, int nWait) {
    m_Keys.Tap(m_nFrame, szKey);
    m_nFrame += nWait;
  }
  void Shot(const std::string& strName) {
    m_Shots.emplace_back(m_nFrame, strName);
    ++m_nFrame;
  }
  void Wait(int nFrames) { m_nFrame += nFrames; }
  // Held from here for nFrames, which pass.
  void Hold(const char* szKey, int nFrames) {
    m_Keys.Hold(m_nFrame, m_nFrame + nFrames, szKey);
    m_nFrame += nFrames;
  }
  // The title's cursor moved to a row.
  void TitleRow(int nRow) {
    for (; m_nTitleRow < nRow; ++m_nTitleRow) Tap("Down", 4);
    for (; m_nTitleRow > nRow; --m_nTitleRow) Tap("Up", 4);
  }
  // A title entry chosen; nWait frames for its scene to come up.
  void Choose(int nRow, int nWait) {
    TitleRow(nRow);
    Tap("Z", nWait);
  }

  // The menu scenes, each from the title and back to it; strVisit names
  // the visit in the pictures' names.
  void Title(const std::string& strVisit) {
    TitleRow(TITLE_NEW);
    Shot("title" + strVisit);
  }
  void Slots(const std::string& strVisit) {
    Choose(TITLE_CONTINUE, 60);
    Shot("slots" + strVisit);
    Tap("X", 60);
  }
  // A new story's world map, its menu, and the menu's way to the title
  // (its fourth entry, then the first answer of its question).
  void Map(const std::string& strVisit) {
    Choose(TITLE_NEW, 80);
    Shot("map" + strVisit);
    Tap("X", 80);
    Shot("mapmenu" + strVisit);
    for (int i = 0; i < 3; ++i) Tap("Down", 6);
    Tap("Z", 30);
    Tap("Up", 6);
    Tap("Z", 80);
  }
  // The challenge's stage select and the ranking beside it.
  void Select(const std::string& strVisit) {
    Choose(TITLE_CHALLENGE, 60);
    Shot("select" + strVisit);
    Tap("C", 20);
    Shot("ranking" + strVisit);
    Tap("C", 10);
    Tap("X", 60);
  }
  void Options(const std::string& strVisit) {
    Choose(TITLE_OPTIONS, 60);
    Shot("options" + strVisit);
    Tap("X", 60);
  }

  // The first challenge stage started from the title.
  void StartStage() {
    Choose(TITLE_CHALLENGE, 60);
    Tap("Z", kToPlay);
  }
  // Cleared: a walk to the goal flag, the results, button 1 back to the
  // stage select (pictured), and to the title.
  void Clear() {
    StartStage();
    Hold("Right", 60);
    Wait(90);
    Shot("results");
    Tap("Z", 60);
    Shot("select_after_clear");
    Tap("X", 60);
  }
  // Lost: the time runs out on the only life; button 1 on the game over.
  void Defeat() {
    StartStage();
    Wait(160);
    Shot("gameover");
    Tap("Z", 60);
  }
  // Quit from the pause menu (its first entry; it opens on the second).
  void PauseQuit() {
    StartStage();
    Tap("Space", 20);
    Shot("pause");
    Tap("Up", 6);
    Tap("Z", 60);
  }

  int Frame() const { return m_nFrame; }
  const cKeyScript& Keys() const { return m_Keys; }
  const std::vector<std::pair<int, std::string>>& Shots() const { return m_Shots; }

 private:
  int m_nFrame;
  int m_nTitleRow = TITLE_NEW;
  cKeyScript m_Keys;
  std::vector<std::pair<int, std::string>> m_Shots;
};

// The bundled game set for short plays: its first challenge stage with the
// goal flag four cells right of the hero and a time limit of two seconds,
// one life in the challenge, and every challenge stage already open and
// cleared with a best score no play beats, so that no play changes what a
// menu shows.
void PrepareTourGame(const std::string& strDir, const TOURMODE& mode) {
  CopyDefaultGame(strDir);
  std::ofstream(std::filesystem::path(strDir) / "System.ini", std::ios::binary)
      << "Direct3D=" << mode.nDirect3D << "\nWindowMode=0\nBpp=" << mode.nBpp
      << "\nVSync=0\nD3D_FontCache=0\nDD_FontCache=1\nDD_VideoStretch=0\nShowFps=0\nEnglish=1\n"
         "Exit\n";
  cCurrentFolder in(strDir);
  cStageData stage;
  ASSERT_TRUE(stage.Load("data\\stg4\\c01-1.stg4_783"));
  const cEdItem* pGoal = nullptr;
  for (const cEdItem& item : stage.m_vecItems)
    if (item.m_strName == "goal") pGoal = &item;
  ASSERT_NE(pGoal, nullptr);
  cEdItem goal = *pGoal;
  goal.m_sColumn = static_cast<int16_t>(stage.m_vecCharas.At(0).m_sColumn + 4);
  goal.m_sRow = stage.m_vecCharas.At(0).m_sRow;
  stage.m_vecItems.push_back(goal);
  stage.m_bTimeLimit = 1;
  stage.m_nTimeLimit = 2;
  ASSERT_TRUE(stage.Save("data\\stg4\\c01-1.stg4_783"));
  cSystemData sys;
  ASSERT_TRUE(sys.Load("data\\System.dat"));
  sys.m_vStartLives.At(PLAYMODE_CHALLENGE) = 1;
  ASSERT_TRUE(sys.Save("data\\System.dat"));
  plat::fs::MakeDirectory("user_data");
  plat::fs::MakeDirectory("user_data\\challenge");
  cPlayData challenge;
  challenge.Reset();
  challenge.m_nChallengeOpen = 3;
  challenge.m_vChallenge.resize(3);
  for (int i = 0; i < 3; ++i) {
    challenge.m_vChallenge.At(i).m_bCleared = 1;
    challenge.m_vChallenge.At(i).m_nBest = 9990 + i;
  }
  ASSERT_EQ(challenge.Save("user_data\\challenge\\Challenge.dat"), 1);
}

// What says a surface was left unreleased: the report's count, and
// DirectDraw's box (written out, in a run without a window, as answered).
void ExpectNothingLeftBehind(const cTempFolder& project, const cProcessResult& r) {
  const std::string strReport = project.Read("Report_Game.txt");
  EXPECT_EQ(strReport.find("Surface Leak"), std::string::npos) << strReport;
  EXPECT_EQ(r.strErr.find(plat::Cp932ToUtf8("解放漏れ")), std::string::npos) << r.strErr;
  EXPECT_EQ(strReport.find("err V"), std::string::npos);
}

// A picture of a place the tour had not been to before.
bool IsFirstLook(const std::string& strName) {
  return strName.find("_again") == std::string::npos && strName != "select_after_clear";
}

class SceneTour : public ::testing::TestWithParam<TOURMODE> {
 protected:
  void SetUp() override { PrepareTourGame(m_Project.Path(), GetParam()); }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

TEST_P(SceneTour, MenusLookTheSameAfterEveryWayOutOfAStageAndNothingIsLeft) {
  cTour tour;
  tour.Title("_first");
  tour.Slots("_first");
  tour.Map("_first");
  tour.Select("_first");
  tour.Options("_first");
  tour.Clear();
  tour.Defeat();
  tour.PauseQuit();
  // The second visits begin with the scenes that draw in the large font: a
  // scene that loads a picture the play left behind and releases it again
  // (the map menu, the symbol sheet) would hide the fault from the scenes
  // after it.
  tour.Title("_again");
  tour.Select("_again");
  tour.Options("_again");
  tour.Slots("_again");
  tour.Map("_again");
  // Escape in a stage ends the run: what any of the ways out before it left
  // behind is still there when the drawing is released.
  tour.StartStage();
  tour.Shot("stage");
  tour.Tap("Escape", 0);

  std::vector<std::string> args;
  for (const auto& [nFrame, strName] : tour.Shots())
    args.insert(args.end(),
                {"--screenshot-at", std::to_string(nFrame) + ":" + (m_Runtime / strName) + ".png"});
  const cProcessResult r = RunWithKeys(m_Project.Path(), m_Runtime.Path(), tour.Keys().Text(),
                                       tour.Frame() + 600, "", "", args);
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  ExpectNothingLeftBehind(m_Project, r);

  // The picture writer writes the same pixels as the same bytes.
  std::map<std::string, std::vector<uint8_t>> pictures;
  for (const auto& [nFrame, strName] : tour.Shots()) {
    pictures[strName] = ReadTestFile(m_Runtime / strName + ".png");
    ASSERT_FALSE(pictures[strName].empty()) << strName;
  }
  // The walk went where it meant to: no two of its places look alike.
  for (auto a = pictures.begin(); a != pictures.end(); ++a)
    for (auto b = std::next(a); b != pictures.end(); ++b)
      if (IsFirstLook(a->first) && IsFirstLook(b->first)) {
        EXPECT_TRUE(a->second != b->second) << a->first << " and " << b->first;
      }
  const auto ExpectAlike = [&](const std::string& strFirst, const std::string& strAgain) {
    if (pictures[strFirst] == pictures[strAgain]) return;
    const pngtest::DECODED a = pngtest::Decode(pictures[strFirst]);
    const pngtest::DECODED b = pngtest::Decode(pictures[strAgain]);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int nDiffer = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) nDiffer += a.pixels[i] != b.pixels[i];
    ADD_FAILURE() << strAgain << ": " << nDiffer << " pixels differ from " << strFirst;
  };
  for (const char* szScene : {"title", "slots", "map", "mapmenu", "select", "ranking", "options"})
    ExpectAlike(std::string(szScene) + "_first", std::string(szScene) + "_again");
  ExpectAlike("select_first", "select_after_clear");
}

TEST_P(SceneTour, ClosingInAWaitOrOnAFailedLoadLeavesNothing) {
  struct WAYOUT {
    const char* szName;
    void (*walk)(cTour& tour);
  };
  // Escape in a stage, a pause's Quit, a lost stage's way to the title and a
  // cleared one's to the stage select are the tour's own ways; these two
  // are the others.
  const WAYOUT ways[] = {
      // The frame limit closes the window as the close box does, while the
      // cave's first sign holds the play in its wait.
      {"closed while a message waits",
       [](cTour& t) {
         t.Choose(TITLE_CHALLENGE, 60);
         t.Tap("Down", 6);
         t.Tap("Z", kToPlay);
         t.Hold("Right", 150);
       }},
      // The second stage's file is gone: its box, and the list stays up.
      {"a stage that cannot be loaded",
       [](cTour& t) {
         t.Choose(TITLE_CHALLENGE, 60);
         t.Tap("Down", 6);
         t.Tap("Z", 100);
       }},
  };
  for (const WAYOUT& way : ways) {
    SCOPED_TRACE(way.szName);
    std::filesystem::remove_all(m_Project.Path());
    PrepareTourGame(m_Project.Path(), GetParam());
    const bool bUnloadable = std::string(way.szName) == "a stage that cannot be loaded";
    if (bUnloadable) std::filesystem::remove(m_Project / "data/stg4/c02-1.stg4_783");
    cTour tour;
    way.walk(tour);
    const cProcessResult r =
        RunWithKeys(m_Project.Path(), m_Runtime.Path(), tour.Keys().Text(), tour.Frame() + 1);
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 0) << r.strErr;
    ExpectNothingLeftBehind(m_Project, r);
    if (bUnloadable) {
      EXPECT_NE(r.strErr.find(plat::Cp932ToUtf8("c02-1.stg4 が読み込めません！")),
                std::string::npos)
          << r.strErr;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SceneTour, ::testing::ValuesIn(kTourModes),
                         [](const testing::TestParamInfo<TOURMODE>& info) {
                           return std::string(info.param.szName);
                         });

}  // namespace
