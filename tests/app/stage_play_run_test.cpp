// The built program plays a stage or a replay named on its command line,
// headless: the frames run to their end without a fault, and a stage or a
// replay without a player is refused with the program's own words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "database/database.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/trigger_kinds.h"
#include "platform/fs/file_system.h"
#include "platform/text/cp932.h"
#include "records/record.h"
#include "support/default_game.h"
#include "support/picture_stage.h"
#include "support/run_process.h"
#include "support/sheets_project.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "tests/platform/gfx/bmp_builder.h"

namespace {

class StagePlayRun : public ::testing::Test {
 protected:
  StagePlayRun() {
    CopyDefaultGame(m_Project.Path());
    FillMissingPlayBitmaps(m_Project.Path());
  }

  cProcessResult Run(const std::string& strFile, int nFrames) {
    return RunProcess({ProgramPath(), "--headless", "--no-wait", "--frames",
                       std::to_string(nFrames), "--project", m_Project.Path(), strFile},
                      {"XDG_RUNTIME_DIR=" + m_Runtime.Path()}, m_Project.Path(), 60);
  }
  std::string Report() const { return m_Project.Read("Report_Game.txt"); }
  // A bad index anywhere in the play is reported as "err V[..]" or "err L[..]".
  bool ReportHasFaults() const {
    const std::string r = Report();
    return r.find("err V[") != std::string::npos || r.find("err L[") != std::string::npos;
  }

  // The demo stage, as the game's files hold it.
  cStageData DemoStage() {
    cCurrentFolder in(m_Project.Path());
    cStageData stage;
    EXPECT_TRUE(stage.Load("data\\stg4\\demo.stg4_783"));
    return stage;
  }
  void SaveReplay(const std::string& strPath, cStageData& stage, int nFrames) {
    cCurrentFolder in(m_Project.Path());
    cKeyLog log;
    for (int i = 0; i < nFrames; ++i)
      log.AddKey(static_cast<int16_t>(i < nFrames / 2 ? 2 : 1), static_cast<int16_t>(i % 7 == 0));
    log.m_nSeed = 12345;
    cPlayData start;
    plat::fs::MakeDirectory("user_data");
    plat::fs::MakeDirectory("user_data\\rpl4");
    ASSERT_EQ(log.SaveReplay(strPath, stage, stage, start), 1);
  }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

TEST_F(StagePlayRun, TheDemoStagePlaysItsFrames) {
  const cProcessResult r = Run("data/stg4/demo.stg4_783", 600);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>{});
  EXPECT_FALSE(ReportHasFaults()) << Report();
}

TEST_F(StagePlayRun, TheStageSetUpAsksForTheStagesMusic) {
  // Music entry 1 names a piece that is not there: the set-up's request
  // for it leaves its mark in the report log.
  {
    cCurrentFolder in(m_Project.Path());
    cDatabase db;
    db.SetDefault();
    db.m_vecBgm.At(1).m_strFile = "bgm\\missing.mid";
    std::unique_ptr<cDataWriter> w = DataFileOpenWrite();
    WriteRecordVector(db.m_vecBgm, *w);
    ASSERT_TRUE(DataFileCommit(GetDatabaseFilePath(DBFILE_BGM), *w));
  }
  cStageData stage = DemoStage();
  stage.m_nBgm = 1;
  {
    cCurrentFolder in(m_Project.Path());
    ASSERT_TRUE(stage.Save("data\\stg4\\music.stg4_783"));
  }
  const cProcessResult r = Run("data/stg4/music.stg4_783", 10);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_NE(plat::Cp932ToUtf8(Report()).find("missing.mid"), std::string::npos) << Report();
}

TEST_F(StagePlayRun, AReplayPlaysBackAndStartsAgainWhenItsLogEnds) {
  cStageData stage = DemoStage();
  SaveReplay("user_data\\rpl4\\demo.rpl4_783", stage, 100);
  const cProcessResult r = Run("user_data/rpl4/demo.rpl4_783", 400);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>{});
  EXPECT_FALSE(ReportHasFaults()) << Report();
}

TEST_F(StagePlayRun, AStageOrReplayWithoutAPlayerIsRefused) {
  cStageData stage = DemoStage();
  stage.m_vecCharas.clear();
  {
    cCurrentFolder in(m_Project.Path());
    ASSERT_TRUE(stage.Save("data\\stg4\\nobody.stg4_783"));
  }
  SaveReplay("user_data\\rpl4\\nobody.rpl4_783", stage, 10);
  const std::string strRefusal =
      plat::Cp932ToUtf8("主人公が配置されていないのでプレイできません！");
  for (const char* szFile : {"data/stg4/nobody.stg4_783", "user_data/rpl4/nobody.rpl4_783"}) {
    const cProcessResult r = Run(szFile, 5);
    ASSERT_TRUE(r.bExited) << szFile;
    EXPECT_EQ(r.nExitCode, 1) << szFile;
    const std::vector<std::string> lines = OwnErrorLines(r.strErr);
    ASSERT_EQ(lines.size(), 1u) << r.strErr;
    EXPECT_NE(lines[0].find(strRefusal), std::string::npos) << lines[0];
  }
}

// Twenty code lines dividing by zero on every step show twenty error boxes
// a frame; headless, their transcript is written a few times and then
// counted, and the count comes once at the end.
TEST_F(StagePlayRun, AnErrorBoxEveryFrameLeavesABoundedTranscript) {
  cStageData stage = DemoStage();
  cFlow flow;
  flow.m_cTrigger = TRIGGER_ALWAYS;
  cFlowCmd code;
  code.m_cKind = CMD_CODE;
  code.m_cParallel = 1;
  code.m_strText = "v1 = 1 / 0";
  for (int i = 0; i < 20; ++i) flow.m_vecCmds.push_back(code);
  stage.m_vecCharas.At(stage.FindPlayer()).m_vecFlows.push_back(flow);
  {
    cCurrentFolder in(m_Project.Path());
    ASSERT_TRUE(stage.Save("data\\stg4\\boxes.stg4_783"));
  }
  const cProcessResult r = Run("data/stg4/boxes.stg4_783", 300);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  const std::string strLine =
      plat::Cp932ToUtf8("brimvale box [エラー] 0除算が行われました！(v1 = 1 / 0) -> ok (default)");
  size_t nLines = 0, nCounted = 0;
  for (size_t at = r.strErr.find(strLine); at != std::string::npos;
       at = r.strErr.find(strLine, at + 1)) {
    ++nLines;
    if (r.strErr.compare(at + strLine.size(), 6, " (and ") == 0) ++nCounted;
  }
  EXPECT_EQ(nLines, 4u) << r.strErr.substr(0, 4096);
  EXPECT_EQ(nCounted, 1u) << r.strErr.substr(0, 4096);
  EXPECT_LT(r.strErr.size(), 1024u);
}

// A run whose memory runs out while it plays (a picture whose pixels do
// not fit, under a limit on the program's address space) is no abort: the
// report log and standard error say what ran out, and the status is 1.
TEST_F(StagePlayRun, RunningOutOfMemoryInPlayEndsTheRunWithStatus1) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the limit";
#else
  // An 8000 x 6000 bitmap in a few bytes, its run-length pixels ending at
  // once: within what the pictures may hold together, beyond the memory
  // the run is given.
  {
    const std::vector<uint8_t> bytes =
        plat::gfx::test::cBmpBuilder::EndingAtOnce(8000, 6000).Build();
    std::ofstream out(m_Project.Path() + "/bmp/bomb.bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  cStageData stage = DemoStage();
  {
    cCurrentFolder in(m_Project.Path());
    WritePictureOneAs("bmp\\bomb.bmp");
    ShowPictureOneEveryStep(stage);
    ASSERT_TRUE(stage.Save("data\\stg4\\bomb.stg4_783"));
  }
  // Twice what the game needs, less than the picture does.
  const std::string strLimit = "--as=" + std::to_string(256u << 20);
  auto RunLimited = [&](const std::string& strFile) {
    return RunProcess({"/usr/bin/prlimit", strLimit, "--", ProgramPath(), "--headless", "--no-wait",
                       "--frames", "300", "--project", m_Project.Path(), strFile},
                      {"XDG_RUNTIME_DIR=" + m_Runtime.Path()}, m_Project.Path(), 60);
  };
  const cProcessResult plain = RunLimited("data/stg4/demo.stg4_783");
  ASSERT_TRUE(plain.bExited);
  ASSERT_EQ(plain.nExitCode, 0) << plain.strErr;
  const cProcessResult r = RunLimited("data/stg4/bomb.stg4_783");
  ASSERT_TRUE(r.bExited) << r.strErr;
  EXPECT_EQ(r.nExitCode, 1);
  const std::string strWhat =
      "out of memory while playing the stage, loading the bitmap bmp\\bomb.bmp";
  EXPECT_EQ(OwnErrorLines(r.strErr),
            std::vector<std::string>{"brimvale: " + strWhat + ": " +
                                     plat::Cp932ToUtf8("メモリが不足しています！")});
  EXPECT_NE(Report().find(strWhat + "\n"), std::string::npos) << Report();
#endif
}

// A bitmap the game cannot go on without that does not load, in the play
// (missing, or refused: its header claims more pixels than the pictures
// loaded may hold together) or in the title: its box, then the run ends
// with 1 and says why on standard error, whatever the game thread did
// before the close landed; a play that could not set up runs none of its
// phases (no bad index in the log).
TEST_F(StagePlayRun, ABitmapTheGameNeedsThatDoesNotLoadEndsTheRunWith1) {
  // 65535 x 8192 in 1,080 bytes, its run-length pixels ending at once.
  const std::vector<uint8_t> bytes =
      plat::gfx::test::cBmpBuilder::EndingAtOnce(65535, 8192).Build();
  const struct {
    const char* szBitmap;
    bool bBomb;           // else the file is missing
    const char* szStart;  // "" for the title
  } cases[] = {
      {"Block.bmp", false, "data/stg4/demo.stg4_783"},
      {"Block.bmp", true, "data/stg4/demo.stg4_783"},
      {"Title.bmp", false, ""},
  };
  const std::string strBmp = m_Project.Path() + "/bmp/";
  for (const auto& c : cases) {
    std::filesystem::remove(strBmp + c.szBitmap);
    if (c.bBomb)
      std::ofstream(strBmp + c.szBitmap, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::vector<std::string> args = {ProgramPath(), "--headless", "--no-wait",     "--frames",
                                     "300",         "--project",  m_Project.Path()};
    if (*c.szStart) args.push_back(c.szStart);
    const cProcessResult r =
        RunProcess(args, {"XDG_RUNTIME_DIR=" + m_Runtime.Path()}, m_Project.Path(), 60);
    ASSERT_TRUE(r.bExited) << c.szBitmap;
    EXPECT_EQ(r.nExitCode, 1) << c.szBitmap << c.bBomb;
    // The box names the picture and says why it was refused.
    const std::string strBox = plat::Cp932ToUtf8(
        std::string("bmp\\") + c.szBitmap + " の読み込みに失敗！ (" +
        (c.bBomb ? "the pictures loaded would then hold more than 268435456 pixels"
                 : "No such file or directory") +
        ")");
    EXPECT_EQ(OwnErrorLines(r.strErr),
              std::vector<std::string>{"brimvale: cannot load a bitmap the game needs: " + strBox})
        << c.szBitmap << c.bBomb;
    EXPECT_FALSE(ReportHasFaults()) << Report();
    if (c.bBomb) {
      EXPECT_NE(Report().find("bitmap bmp\\Block.bmp not loaded: the pictures loaded would hold "
                              "more than 268435456 pixels"),
                std::string::npos)
          << Report();
    }
    std::filesystem::copy_file(DefaultGameFolder() / "bmp" / c.szBitmap, strBmp + c.szBitmap,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The heaviest pictures an author loads on purpose: 200 character sheets of
// 640 x 480, each its own file, and a full-screen picture the player shows
// at every step, in DirectDraw, where each sheet holds two pictures (as it
// is and mirrored): all of them load, the picture shows, and the run ends
// as any other. (The library's own tests load them in every mode.)
//
// BRIMVALE_WRITE_SHEETS_PROJECT=DIR copies the project into DIR (which
// must not be there yet), to be measured with the program itself.
TEST_F(StagePlayRun, TwoHundredSheetsAndAFullScreenPictureLoadInDirectDraw) {
  cStageData stage = DemoStage();
  {
    cCurrentFolder in(m_Project.Path());
    WriteSheetsProject(m_Project.Path(), 200);
    WritePictureOneAs("bmp\\Scene.bmp");
    ShowPictureOneEveryStep(stage);
    ASSERT_TRUE(stage.Save("data\\stg4\\sheets.stg4_783"));
  }
  SetDrawingMode(m_Project.Path(), false);
  if (const char* szTo = std::getenv("BRIMVALE_WRITE_SHEETS_PROJECT"); szTo && *szTo)
    std::filesystem::copy(m_Project.Path(), szTo, std::filesystem::copy_options::recursive);
  // Half a gigabyte of pixels is written as the play sets up: under the
  // address sanitizer on a busy machine that takes its time.
  const cProcessResult r =
      RunProcess({ProgramPath(), "--headless", "--no-wait", "--frames", "30", "--project",
                  m_Project.Path(), "data/stg4/sheets.stg4_783"},
                 {"XDG_RUNTIME_DIR=" + m_Runtime.Path()}, m_Project.Path(), 600);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0) << r.strErr;
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>{});
  EXPECT_NE(Report().find("Bpp : 32"), std::string::npos) << Report();
  EXPECT_EQ(Report().find("not loaded"), std::string::npos) << Report();
  const std::string strDebug = m_Project.Read("EC_Game.txt");
  EXPECT_EQ(strDebug.find("読み込み失敗"), std::string::npos) << plat::Cp932ToUtf8(strDebug);
}

}  // namespace
