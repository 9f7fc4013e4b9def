// Every file the player keeps, met by its own loader as written by a newer
// version, damaged, missing, or with a folder in its place, and then saved
// by its own saver: a file that is there and could not be read is never
// written over. Those a later save would reach are set aside under a name
// that says why (and says so once in the report log); the others, and names
// that are no file, are left where they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/boot_data.h"
#include "app/main_window.h"
#include "app/window_pos.h"
#include "base/logs.h"
#include "base/paths.h"
#include "files/key_log.h"
#include "files/options.h"
#include "files/play_data.h"
#include "files/save_slots.h"
#include "files/stage_data.h"
#include "files/system_ini.h"
#include "input/key_config.h"
#include "scenes/ranking.h"
#include "support/star_pattern.h"
#include "support/temp_folder.h"

namespace {

enum eFileState { NEWER, DAMAGED, MISSING, FOLDER };

struct PLAYERFILE {
  const char* szFile;                 // as the program names it
  std::function<std::string()> good;  // a good file's bytes
  bool bVersioned;                    // the file begins with a format version
  std::function<void()> load;         // the program's own load of it
  std::function<bool()> save;         // the program's own save (null: none)
  bool bSetAside;                     // a save reaches it, so it is set aside
};

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string LinuxPath(std::string str) {
  for (char& c : str)
    if (c == '\\') c = '/';
  return str;
}

// The names beside the file that begin with its own name and a dot.
std::vector<std::string> KeptBeside(const std::string& strLinux) {
  const std::filesystem::path p(strLinux);
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
    if (e.path().filename().string().rfind(p.filename().string() + ".", 0) == 0)
      out.push_back(e.path().filename().string());
  return out;
}

TEST(UnreadablePlayerFiles, AreKeptAsideBeforeAnySaveCanReachThem) {
  cTempFolder dir(true);
  for (const char* sz :
       {"user_data/story", "user_data/challenge", "user_data/free", "user_data/rpl4"})
    std::filesystem::create_directories(sz);
  const std::string strRanking = "user_data\\challenge\\c01.rkg";
  const std::string strReplay = "user_data\\rpl4\\c01_00.rpl4_783";
  SYSTEMINI.nWindowMode = 1;
  const std::vector<PLAYERFILE> files = {
      {g_Paths[PATH_OPTION_DAT], [] { return Bytes(cOptionData().SaveToBytes()); }, true,
       [] { LoadOptionsAtStart(); }, [] { return g_Option.Save(g_Paths[PATH_OPTION_DAT]) == 1; },
       true},
      {kWindowPosFile, [] { return Bytes(cWindowPosData().SaveToBytes()); }, true,
       [] { PlaceMainWindow(); }, [] { return g_WindowPos.Save(kWindowPosFile) == 1; }, true},
      {g_Paths[PATH_BOOT_DAT], [] { return Bytes(cBootData().SaveToBytes()); }, true,
       [] { LoadBootDataAtStart(); }, [] { return g_BootData.Save(g_Paths[PATH_BOOT_DAT]) == 1; },
       true},
      {"user_data\\story\\Story01.dat", [] { return Bytes(cPlayData().SaveToBytes()); }, true,
       [] { ReadStorySlotInfo(g_SaveSlots); }, [] { return g_PlayData.SaveSlot(0) == 1; }, true},
      {g_Paths[PATH_CHALLENGE_DAT], [] { return Bytes(cPlayData().SaveToBytes()); }, true,
       [] { g_PlayData.LoadChallenge(); }, [] { return g_PlayData.SaveChallenge() == 1; }, true},
      {strRanking.c_str(), [] { return Bytes(cRanking().SaveToBytes()); }, true,
       [] { LoadRanking(g_Ranking, 1, "data\\stg4\\c01.", 0, 0, 0); },
       [] { return SaveRanking(g_Ranking, 1, "data\\stg4\\c01.", 0, 0, 0) == 1; }, true},
      // Never written by the program: nothing can reach it.
      {g_Paths[PATH_KEY_CONFIG_DAT],
       [] {
         KEYCONFIGDATA kc;
         SetDefaultKeyConfig(kc);
         return Bytes(EncodeKeyConfig(kc));
       },
       false,
       [] {
         if (!LoadKeyConfig(g_Paths[PATH_KEY_CONFIG_DAT], g_KeyConfig))
           SetDefaultKeyConfig(g_KeyConfig);
       },
       nullptr, false},
      // Refused, never loaded to defaults; a replay is saved only under a
      // name the player confirms, offered free.
      {strReplay.c_str(),
       [&] {
         cStageData stage;
         cPlayData play;
         EXPECT_EQ(cKeyLog().SaveReplay(strReplay, stage, stage, play), 1);
         std::string str = dir.Read(LinuxPath(strReplay));
         std::filesystem::remove(LinuxPath(strReplay));
         return str;
       },
       true, [&] { cKeyLog().LoadReplay(strReplay, g_Stage, g_StageCopy, g_PlayData); }, nullptr,
       false},
  };
  for (const PLAYERFILE& f : files) {
    const std::string strLinux = LinuxPath(f.szFile);
    const std::string strGood = f.good();
    for (const eFileState state : {NEWER, DAMAGED, MISSING, FOLDER}) {
      if (state == NEWER && !f.bVersioned) continue;
      SCOPED_TRACE(testing::Message() << f.szFile << " state " << state);
      std::string strFile = strGood.substr(0, strGood.size() / 2);
      if (state == NEWER) {
        strFile = strGood;
        strFile[0] = static_cast<char>(784 & 0xFF);
        strFile[1] = static_cast<char>(784 >> 8);
      }
      if (state == FOLDER)
        std::filesystem::create_directory(strLinux);
      else if (state != MISSING)
        dir.Write(strLinux, strFile);
      ASSERT_EQ(ReportInit((dir / "Report_Game.txt").c_str()), 1);
      f.load();
      f.load();  // met again (a ranking, as the cursor comes back to its stage)

      const bool bKept = f.bSetAside && (state == NEWER || state == DAMAGED);
      const std::string strKeptAs = strLinux + (state == NEWER ? ".newer" : ".unreadable");
      std::string strLine;
      if (bKept) {
        const std::string strKeptName = std::string(f.szFile) + strKeptAs.substr(strLinux.size());
        // A damaged file says where its reading broke off ('*').
        strLine = std::string(f.szFile) +
                  (state == NEWER ? " was written by a newer version"
                                  : " could not be read (it is damaged or cut short: reading "
                                    "broke off at byte * of its " +
                                        std::to_string(strFile.size()) + ")") +
                  ": kept as " + strKeptName + "; the defaults are used\n";
        EXPECT_EQ(dir.Read(strKeptAs), strFile);
        EXPECT_EQ(KeptBeside(strLinux).size(), 1u);
      } else {
        EXPECT_TRUE(KeptBeside(strLinux).empty());
      }
      // Said once, and only for a file that was set aside.
      const std::string strReport = dir.Read("Report_Game.txt");
      EXPECT_PRED2(MatchesStarPattern,
                   strReport.find("kept as") == std::string::npos ? "" : strReport, strLine);
      EXPECT_EQ(std::filesystem::is_directory(strLinux), state == FOLDER);

      if (f.save) {
        // A folder keeps its place: the save fails and says so.
        EXPECT_EQ(f.save(), state != FOLDER);
        if (bKept) {
          EXPECT_EQ(dir.Read(strKeptAs), strFile);
        }
        EXPECT_EQ(std::filesystem::is_regular_file(strLinux), state != FOLDER);
      } else if (state != MISSING && state != FOLDER) {
        EXPECT_EQ(dir.Read(strLinux), strFile) << "left where it is";
      }
      std::filesystem::remove_all(strLinux);
      if (bKept) std::filesystem::remove(strKeptAs);
    }
  }
  SYSTEMINI.nWindowMode = 0;
  g_Option = cOptionData();
  g_BootData = cBootData();
  g_WindowPos = cWindowPosData();
  g_PlayData = cPlayData();
  g_Ranking.SetDefault();
  g_SaveSlots.assign(kStorySlotCount, cSaveSlotData());
  g_Stage.Reset();
  g_StageCopy.Reset();
  g_KeyConfig = KEYCONFIGDATA();
}

}  // namespace
