// Frames of the built program keep the game's pace, 60 a second, in every
// drawing mode and screen, with vertical sync asked for or not: 120 frames
// of the bundled game take about two seconds, never a blink.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/default_game.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/xvfb.h"

namespace {

struct PACINGCASE {
  const char* szName;
  const char* szIni;  // the System.ini settings that pick the mode
  bool bDesktop;      // in a real window (on a display of the test's own)
};

constexpr PACINGCASE kCases[] = {
    {"Direct3D window, vsync left to the program", "Direct3D=1\r\nWindowMode=1\r\nBpp=0\r\nVSync=2",
     false},
    {"Direct3D window, no vsync", "Direct3D=1\r\nWindowMode=1\r\nBpp=0\r\nVSync=0", false},
    {"Direct3D full screen, vsync", "Direct3D=1\r\nWindowMode=0\r\nBpp=32\r\nVSync=1", false},
    {"Direct3D full screen 16-bit, no vsync", "Direct3D=1\r\nWindowMode=0\r\nBpp=16\r\nVSync=0",
     false},
    {"DirectDraw window", "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=2", false},
    {"DirectDraw full screen, vsync", "Direct3D=0\r\nWindowMode=0\r\nBpp=32\r\nVSync=1", false},
    {"DirectDraw full screen 8-bit", "Direct3D=0\r\nWindowMode=0\r\nBpp=8\r\nVSync=0", false},
    {"Direct3D in a window on a display", "Direct3D=1\r\nWindowMode=1\r\nBpp=0\r\nVSync=2", true},
    {"DirectDraw in a window on a display", "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=2", true},
};

constexpr int kFrames = 120;
// 120 frames at 60 a second are two seconds; a paced run never takes much
// less, however loaded the machine (it only ever takes longer).
constexpr double kAtLeastSeconds = 1.5;

}  // namespace

TEST(FramePacingRun, HundredTwentyFramesTakeTwoSecondsInEveryMode) {
  // Every run at once, each in its own project and runtime folder, and a
  // window on a display of its own (a game whose window loses the focus to
  // another waits for it): they mostly sleep, so together they take hardly
  // longer than one.
  struct RUN {
    const PACINGCASE* pCase;
    std::unique_ptr<cTempFolder> pDir;
    std::unique_ptr<cXvfb> pDisplay;
    std::unique_ptr<cChildProcess> pChild;
  };
  std::vector<RUN> runs;
  bool bNoDisplay = false;
  for (const PACINGCASE& c : kCases) {
    RUN run{&c, std::make_unique<cTempFolder>(), nullptr, nullptr};
    if (c.bDesktop) {
      run.pDisplay = std::make_unique<cXvfb>();
      if (run.pDisplay->Display().empty()) {
        bNoDisplay = true;
        continue;
      }
    }
    CopyDefaultGame(run.pDir->Path());
    run.pDir->Write("System.ini", std::string(c.szIni) +
                                      "\r\nD3D_FontCache=0\r\nDD_FontCache=1\r\nDD_VideoStretch="
                                      "0\r\nShowFps=1\r\nEnglish=0\r\nExit\r\n");
    std::vector<std::string> args = {ProgramPath(), "--frames", std::to_string(kFrames)};
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + run.pDir->Path()};
    if (c.bDesktop) {
      env.insert(env.end(), {"DISPLAY=" + run.pDisplay->Display(), "WAYLAND_DISPLAY",
                             "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "NO_AT_BRIDGE=1"});
    } else {
      args.push_back("--headless");
    }
    run.pChild = std::make_unique<cChildProcess>(args, env, run.pDir->Path());
    runs.push_back(std::move(run));
  }
  if (bNoDisplay) std::printf("no Xvfb: the runs in a window were left out\n");
  for (RUN& run : runs) {
    SCOPED_TRACE(run.pCase->szName);
    cProcessResult r = run.pChild->Wait(kRunBound);
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 0) << r.strErr;
    EXPECT_GE(r.dSeconds, kAtLeastSeconds);
  }
}
