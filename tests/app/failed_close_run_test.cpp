// The built program closes itself on an error of its own (its box, then the
// close): the run ends with status 1 and one line on standard error, the
// reason and the box's text (which says why a file was refused), however
// the bad file was reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/trigger_kinds.h"
#include "platform/text/cp932.h"
#include "records/record.h"
#include "support/default_game.h"
#include "support/default_game_keys.h"
#include "support/picture_stage.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

class FailedCloseRun : public ::testing::Test {
 protected:
  FailedCloseRun() {
    CopyDefaultGame(m_Project.Path());
    FillMissingPlayBitmaps(m_Project.Path());
  }

  // The demo stage as the game's files hold it, changed by edit and saved
  // as data/stg4/<strName>.stg4_783.
  void SaveDemoAs(const std::string& strName, void (*edit)(cStageData&)) {
    cCurrentFolder in(m_Project.Path());
    cStageData stage;
    ASSERT_TRUE(stage.Load("data\\stg4\\demo.stg4_783"));
    edit(stage);
    ASSERT_TRUE(stage.Save("data\\stg4\\" + strName + ".stg4_783"));
  }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

// The title's entries from the top, chosen with Z once the title is up.
cKeyScript ChooseTitleEntry(int nRow) {
  cKeyScript keys;
  for (int i = 0; i < nRow; ++i) keys.Tap(60 + 10 * i, "Down");
  keys.Tap(100, "Z");
  return keys;
}

TEST_F(FailedCloseRun, AnErrorThatClosesTheGameEndsTheRunWithStatus1) {
  // A stage whose trailer is cut off, a stage without a player, files that
  // are no stage or replay at all, and a stage showing a picture whose file
  // is not there.
  SaveDemoAs("cut", [](cStageData&) {});
  const std::filesystem::path cut = m_Project / "data/stg4/cut.stg4_783";
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 4);
  SaveDemoAs("nobody", [](cStageData& stage) { stage.m_vecCharas.clear(); });
  m_Project.Write("data/stg4/junk.stg4_783", "not a stage");
  m_Project.Write("user_data/rpl4/junk.rpl4_783", "");
  {
    cCurrentFolder in(m_Project.Path());
    WritePictureOneAs("bmp\\missing.bmp");
  }
  SaveDemoAs("picture", ShowPictureOneEveryStep);

  const int kFree = 3, kReplay = 4;  // the title's rows
  // The chooser's answers come back as the game spells its paths.
  const struct {
    const char* szName;
    int nTitleRow;       // -1: szFile named on the command line
    const char* szFile;  // chosen in the chooser, or named on the command line
    const char* szLine;  // the line on standard error (CP932)
  } cases[] = {
      {"a damaged stage chosen for free play", kFree, "data/stg4/cut.stg4_783",
       "cannot play data\\stg4\\cut.stg4_783: "
       "ステージファイル data\\stg4\\cut.stg4_783 が破損しています！ (it is cut short or damaged: "
       "it "
       "does not end with a stage file's end mark)"},
      {"a stage without a player chosen for free play", kFree, "data/stg4/nobody.stg4_783",
       "cannot play data\\stg4\\nobody.stg4_783: 主人公が配置されていないのでプレイできません！"},
      {"a file that is no stage chosen for free play", kFree, "data/stg4/junk.stg4_783",
       "cannot play data\\stg4\\junk.stg4_783: "
       "ステージファイル data\\stg4\\junk.stg4_783 の読み込みに失敗しました！ (it was written by a "
       "newer version of the program: format 544501614, and this one reads 783 and older)"},
      {"a replay that cannot be read chosen at the title", kReplay, "user_data/rpl4/junk.rpl4_783",
       "cannot play user_data\\rpl4\\junk.rpl4_783: "
       "リプレイファイル user_data\\rpl4\\junk.rpl4_783 の読み込みに失敗しました！ (it is 0 bytes "
       "long, too short to hold its 4-byte format version)"},
      {"a picture whose file is missing", -1, "data/stg4/picture.stg4_783",
       "cannot load a picture the stage shows: bmp\\missing.bmp 読み込み失敗！"},
      // Refused as start-up loads it: start-up's own line, and only that.
      {"a damaged stage named on the command line", -1, "data/stg4/cut.stg4_783",
       "cannot play data/stg4/cut.stg4_783: "
       "ステージファイル data/stg4/cut.stg4_783 が破損しています！ (it is cut short or damaged: it "
       "does not end with a stage file's end mark)"},
  };
  for (const auto& c : cases) {
    const std::string strKeys = m_Project / "run.keys";
    std::ofstream(strKeys, std::ios::binary)
        << (c.nTitleRow >= 0 ? ChooseTitleEntry(c.nTitleRow) : cKeyScript()).Text();
    std::vector<std::string> argv = {ProgramPath(),    "--headless", "--no-wait",
                                     "--frames",       "400",        "--project",
                                     m_Project.Path(), "--keys",     strKeys};
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_Runtime.Path()};
    if (c.nTitleRow >= 0)
      env.push_back(std::string("BRIMVALE_DIALOG_ANSWERS=") + c.szFile);
    else
      argv.push_back(c.szFile);
    const cProcessResult r = RunProcess(argv, env, m_Project.Path(), 60);
    ASSERT_TRUE(r.bExited) << c.szName;
    EXPECT_EQ(r.nExitCode, 1) << c.szName;
    EXPECT_EQ(OwnErrorLines(r.strErr),
              std::vector<std::string>{"brimvale: " + plat::Cp932ToUtf8(c.szLine)})
        << c.szName;
  }
}

}  // namespace
