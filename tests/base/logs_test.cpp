// The report log, the debug log and the close requests of the fatal log calls.
#include "base/logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/closing_boxes.h"
#include "base/exit_status.h"
#include "base/program_state.h"
#include "platform/msg/window.h"
#include "platform/ui/message_box.h"
#include "support/temp_folder.h"

namespace {

intptr_t IgnoreAll(plat::WndHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// The messages waiting in the test thread's queue.
std::vector<uint32_t> TakeMessages() {
  std::vector<uint32_t> out;
  plat::MSG msg;
  while (plat::PeekMessage(msg, true)) out.push_back(msg.message);
  return out;
}

}  // namespace

TEST(ReportLog, StartsEmptyAndTakesOneLinePerCall) {
  cTempFolder dir;
  dir.Write("Report_Game.txt", "old run\n");
  std::string strPath = dir / "Report_Game.txt";
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  EXPECT_EQ(dir.Read("Report_Game.txt"), "");
  EXPECT_EQ(ReportF("App : ver %s", "783"), 1);
  EXPECT_EQ(ReportF("n=%d", 5), 1);
  EXPECT_EQ(dir.Read("Report_Game.txt"), "App : ver 783\nn=5\n");
}

TEST(ReportLog, FileRemovedDuringTheRunIsNotMadeAgain) {
  cTempFolder dir;
  std::string strPath = dir / "Report_Game.txt";
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  std::filesystem::remove(strPath);
  EXPECT_EQ(ReportF("lost"), 0);
  EXPECT_EQ(ReportFDebug("lost"), 0);
  EXPECT_EQ(ReportFError("lost"), 0);
  EXPECT_FALSE(dir.Has("Report_Game.txt"));
}

TEST(ReportLog, CannotBeMadeInAMissingFolder) {
  cTempFolder dir;
  std::string strPath = dir / "no_such_folder/Report_Game.txt";
  EXPECT_EQ(ReportInit(strPath.c_str()), 0);
}

TEST(ReportLog, FinishedTextIsNeverFormattedAgain) {
  cTempFolder dir;
  std::string strPath = dir / "Report_Game.txt";
  std::string strDebug = dir / "EC_Game.txt";
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  DebugLogInit(1, strDebug.c_str());
  EXPECT_EQ(ReportFDebug("file %s", "100%d%s.stg4"), 1);
  EXPECT_EQ(dir.Read("Report_Game.txt"), "file 100%d%s.stg4\n");
  EXPECT_EQ(dir.Read("EC_Game.txt"), "file 100%d%s.stg4\n");
  DebugLog("raw %s %n");
  EXPECT_EQ(dir.Read("EC_Game.txt"), "file 100%d%s.stg4\nraw %s %n\n");
  DebugLogInit(0, "EC_Game.txt");
}

TEST(ReportLog, CopyingVariantsCutAt1023BytesAndReportFDoesNot) {
  cTempFolder dir;
  std::string strPath = dir / "Report_Game.txt";
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  std::string strLong(3000, 'x');
  ReportFDebug("%s", strLong.c_str());
  ReportF("%s", strLong.c_str());
  EXPECT_EQ(dir.Read("Report_Game.txt"), std::string(1023, 'x') + "\n" + strLong + "\n");
}

// A cause that repeats is written a few times, then counted: the flush
// writes its first line left out with the count of the rest, once; causes
// are told apart by their format, and the counts start afresh after it.
TEST(ReportLog, RepeatedCausesAreCountedAndWrittenOnce) {
  cTempFolder dir;
  std::string strPath = dir / "Report_Game.txt";
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  static const char kBlock[] = "block %d is off the grid";
  static const char kKind[] = "kind %d is not known";
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(ReportRepeatF(kBlock, i), 1);
  ReportRepeatF(kKind, 7);
  EXPECT_EQ(dir.Read("Report_Game.txt"),
            "block 0 is off the grid\nblock 1 is off the grid\nblock 2 is off the grid\n"
            "kind 7 is not known\n");
  FlushReportRepeats();
  const std::string strAfter = dir.Read("Report_Game.txt");
  EXPECT_EQ(strAfter.substr(strAfter.rfind("kind 7")),
            "kind 7 is not known\nblock 3 is off the grid (and 996 more like it)\n");
  FlushReportRepeats();
  ReportRepeatF(kBlock, 5);
  EXPECT_EQ(dir.Read("Report_Game.txt"), strAfter + "block 5 is off the grid\n");
  // One line left out is written as it stands; a new log forgets counts.
  for (int i = 0; i < 4; ++i) ReportRepeatF(kKind, i);
  FlushReportRepeats();
  EXPECT_EQ(dir.Read("Report_Game.txt").substr(strAfter.size()),
            "block 5 is off the grid\nkind 0 is not known\nkind 1 is not known\n"
            "kind 2 is not known\nkind 3 is not known\n");
  for (int i = 0; i < 5; ++i) ReportRepeatF(kKind, i);
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  FlushReportRepeats();
  EXPECT_EQ(dir.Read("Report_Game.txt"), "");
}

TEST(DebugLog, OffByDefaultWritesNothingButTheFatalFormStillCloses) {
  cTempFolder dir(true);
  DebugLogInit(0, "EC_Game.txt");
  plat::WndHandle h = plat::CreateWnd(IgnoreAll, nullptr);
  EXPECT_EQ(DebugLog("x"), 0);
  EXPECT_EQ(DebugLogF("%d", 1), 0);
  EXPECT_EQ(DebugErrorBoxF("%s", "nothing shown"), 0);
  DebugLogFClose(h, "%s", "fatal");
  EXPECT_FALSE(dir.Has("EC_Game.txt"));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{plat::WM_CLOSE});
  plat::DestroyWnd(h);
}

TEST(DebugLog, FirstLineTruncatesAndAFailedFirstOpenIsNeverRetried) {
  cTempFolder dir;
  dir.Write("EC_Game.txt", "previous run\n");
  std::string strPath = dir / "EC_Game.txt";
  DebugLogInit(1, strPath.c_str());
  DebugLog("first");
  DebugLogF("second %d", 2);
  EXPECT_EQ(dir.Read("EC_Game.txt"), "first\nsecond 2\n");
  DebugLogInit(0, "EC_Game.txt");
}

TEST(DebugLog, FileMissingAtTheFirstLineStaysMissing) {
  cTempFolder dir;
  std::string strPath = dir / "later/EC_Game.txt";
  DebugLogInit(1, strPath.c_str());
  DebugLog("dropped");
  std::filesystem::create_directories(dir / "later");
  DebugLog("also dropped");
  EXPECT_FALSE(dir.Has("later/EC_Game.txt"));
  DebugLogInit(0, "EC_Game.txt");
}

TEST(ErrorBoxes, OutOfMemoryClosesTheMainWindow) {
  plat::WndHandle h = plat::CreateWnd(IgnoreAll, nullptr);
  g_hMainWnd = h;
  plat::SetScriptedBoxAnswers({plat::IDOK});
  OutOfMemoryClose();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{plat::WM_CLOSE});
  g_hMainWnd = nullptr;
  plat::DestroyWnd(h);
}

// Once a fatal error has posted the close, the rest of the frame shows no
// further error box, whatever posted it: those held back are counted in one
// line of the report log, written as the next frame begins (or at a flush),
// and boxes show again in the next frame. The box the run's end names stays
// the one that was shown.
TEST(ErrorBoxes, AfterAFatalCloseTheFrameShowsNoFurtherBox) {
  cTempFolder dir;
  std::string strPath = dir / "Report_Game.txt";
  ASSERT_EQ(ReportInit(strPath.c_str()), 1);
  plat::WndHandle h = plat::CreateWnd(IgnoreAll, nullptr);
  g_hMainWnd = h;
  const std::function<void()> closes[] = {
      [] { FailedClose("a picture did not load"); },
      [] { OutOfMemoryClose(); },
      [h] { DebugLogFClose(h, "%s", "thrown while a scene was built"); },
  };
  for (const std::function<void()>& close : closes) {
    BeginBoxFrame();
    ClearLastErrorBoxText();
    EXPECT_EQ(ErrorBoxF("%s", "shown"), plat::IDOK);
    close();
    const std::string strLast = GetLastErrorBoxText();
    EXPECT_EQ(ErrorBox("held 1"), 0);
    for (int i = 0; i < 3000; ++i) EXPECT_EQ(ErrorBoxF("held %d", 2), 0);
    EXPECT_EQ(ReportFError("held %d", 3), 1);  // its line is written, its box held back
    EXPECT_EQ(GetLastErrorBoxText(), strLast);
    const std::string strBefore = dir.Read("Report_Game.txt");
    EXPECT_EQ(strBefore.substr(strBefore.size() - 7), "held 3\n");
    BeginBoxFrame();
    EXPECT_EQ(
        dir.Read("Report_Game.txt"),
        strBefore + "error box not shown, the game closing: held 1 (and 3001 more like it)\n");
    EXPECT_EQ(ErrorBox("the next frame"), plat::IDOK);
    TakeMessages();
  }
  // One held back is written as it stands, at the flush as well.
  FailedClose("again");
  ErrorBox("alone");
  const std::string strBefore = dir.Read("Report_Game.txt");
  FlushReportRepeats();
  EXPECT_EQ(dir.Read("Report_Game.txt"),
            strBefore + "error box not shown, the game closing: alone\n");
  BeginBoxFrame();
  EXPECT_EQ(dir.Read("Report_Game.txt"),
            strBefore + "error box not shown, the game closing: alone\n");
  TakeMessages();
  ResetRunFailure();
  g_hMainWnd = nullptr;
  plat::DestroyWnd(h);
}
