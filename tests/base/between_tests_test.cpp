// What a test leaves in the process is put back before the next one: the
// boxes held back once the game was closing, the report log, the run's end,
// the frame limit, the shared default elements of the checked accessors,
// the clock, the keys, the scripted answers, the start-up flags and the
// current folder.
#include "support/between_tests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "base/closing_boxes.h"
#include "base/exit_status.h"
#include "base/frame_limit.h"
#include "base/logs.h"
#include "base/program_state.h"
#include "base/safe_vector.h"
#include "platform/clock/clock.h"
#include "platform/input/keyboard.h"
#include "platform/ui/message_box.h"
#include "support/temp_folder.h"

TEST(FreshState, WhatATestLeavesIsPutBack) {
  cTempFolder dir;
  const std::filesystem::path start = std::filesystem::current_path();
  ASSERT_EQ(ReportInit((dir / "Report_Game.txt").c_str()), 1);
  NoteFatalClosePosted();
  NoteStartUpDeclined();
  SetFrameLimit(5);
  SafeFallbackElement<int64_t>() = 7;
  plat::SetTestClock(5);
  plat::SetKeyDown(plat::VK_F1, true);
  plat::SetScriptedBoxAnswers({plat::IDYES});
  bWindowed = 0;
  std::filesystem::current_path(dir.Path());

  PutFreshState();

  // The next test's boxes are shown, and its lines go to a log of its own.
  EXPECT_FALSE(HoldBackErrorBox("a box of the next test"));
  EXPECT_EQ(GetReportPath(), "");
  EXPECT_EQ(ReportF("a line of the next test"), 0);
  EXPECT_EQ(dir.Read("Report_Game.txt"), "");
  EXPECT_FALSE(WasStartUpDeclined());
  EXPECT_EQ(GetFrameLimit(), -1);
  EXPECT_EQ(SafeFallbackElement<int64_t>(), 0);
  const uint32_t nTick = plat::GetTickMs();
  plat::SleepMs(5);
  EXPECT_NE(plat::GetTickMs(), nTick);
  EXPECT_FALSE(plat::IsKeyDown(plat::VK_F1));
  EXPECT_EQ(plat::MessageBox(nullptr, "?", "", plat::MB_YESNO), plat::IDNO);
  EXPECT_EQ(bWindowed, 1);
  EXPECT_EQ(std::filesystem::current_path(), start);
}
