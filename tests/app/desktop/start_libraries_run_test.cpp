// What the program loads as it starts: neither the GTK dialog module (nor
// GTK) nor FluidSynth before a box or a MIDI piece needs them, headless or
// in a window; and a dialog module that cannot be opened leaves the boxes
// answered unattended, with the reason, instead of ending the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/desktop/gtk_module_loader.h"
#include "platform/ui/dialog_service.h"
#include "support/default_game.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "tests/app/desktop/x_server.h"

extern cXServer g_XServer;

namespace {

// The program in a window on the test's X server; sound to SDL's dummy
// device. The sanitizer build traces allocations the whole way, as in the
// other window runs.
std::vector<std::string> DisplayEnv(const std::string& strRuntime) {
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + strRuntime, "SDL_VIDEODRIVER=x11",
                                  "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY", "NO_AT_BRIDGE=1"};
  if (const char* szAsan = std::getenv("ASAN_OPTIONS"))
    env.push_back(std::string("ASAN_OPTIONS=") + szAsan + ":fast_unwind_on_malloc=0");
  return env;
}

// The shared objects the dynamic loader opened in a run with LD_DEBUG=files
// (at start and later alike), one "file=" line each.
std::vector<std::string> OpenedObjects(const std::string& strErr) {
  std::vector<std::string> out;
  for (size_t nPos = strErr.find("file="); nPos != std::string::npos;
       nPos = strErr.find("file=", nPos + 1)) {
    const size_t nEnd = strErr.find_first_of(" \n", nPos);
    out.push_back(strErr.substr(nPos + 5, nEnd == std::string::npos ? nEnd : nEnd - nPos - 5));
  }
  return out;
}

bool HasObject(const std::vector<std::string>& vOpened, const char* szName) {
  for (const std::string& s : vOpened)
    if (s.find(szName) != std::string::npos) return true;
  return false;
}

// A run of 30 frames of the bundled game: the objects it opened.
std::vector<std::string> ObjectsOfARun(bool bWindow) {
  cTempFolder dir;
  CopyDefaultGame(dir.Path());
  std::vector<std::string> argv = {ProgramPath(), "--no-wait", "--frames", "30"};
  if (!bWindow) argv.push_back("--headless");
  std::vector<std::string> env = DisplayEnv(dir.Path());
  env.push_back("LD_DEBUG=files");
  const cProcessResult r = RunProcess(argv, env, dir.Path());
  EXPECT_TRUE(r.bExited) << r.strErr;
  EXPECT_EQ(r.nExitCode, 0) << r.strErr;
  const std::vector<std::string> vOpened = OpenedObjects(r.strErr);
  // What the check reads names what the program does load.
  EXPECT_TRUE(HasObject(vOpened, "libSDL2")) << r.strErr.substr(0, 2000);
  return vOpened;
}

}  // namespace

TEST(StartLibraries, AHeadlessRunLoadsNeitherGtkNorFluidSynth) {
  const std::vector<std::string> vOpened = ObjectsOfARun(false);
  EXPECT_FALSE(HasObject(vOpened, "brimvale_gtk"));
  EXPECT_FALSE(HasObject(vOpened, "libgtk-3"));
  // Headless music needs no synthesiser that sounds.
  EXPECT_FALSE(HasObject(vOpened, "libfluidsynth"));
}

TEST(StartLibraries, AWindowLoadsNoGtkBeforeItsFirstBox) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  const std::vector<std::string> vOpened = ObjectsOfARun(true);
  EXPECT_FALSE(HasObject(vOpened, "brimvale_gtk"));
  EXPECT_FALSE(HasObject(vOpened, "libgtk-3"));
}

// Without a graphics device GL could only draw on the processor, where the
// window is drawn into straight away: no GL driver is loaded to find that
// out.
TEST(StartLibraries, AWindowWithoutAGraphicsDeviceLoadsNoGlDriver) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  if (std::filesystem::exists("/dev/dri") || std::filesystem::exists("/dev/nvidiactl"))
    GTEST_SKIP() << "this machine has a graphics device";
  const std::vector<std::string> vOpened = ObjectsOfARun(true);
  for (const char* szDriver : {"libGLX", "_dri.so", "libLLVM"})
    EXPECT_FALSE(HasObject(vOpened, szDriver)) << szDriver;
}

// The dialog tests skip themselves where GTK does not start: on the tests'
// own X server it must, or they would be skipped unseen.
TEST(StartLibraries, TheDialogModuleStartsGtkOnTheTestsDisplay) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  EXPECT_TRUE(plat::GetBackend().pDialogs->IsAttended())
      << plat::desktop::cGtkModuleLoader::Process().GetError();
}

// The box a second copy of a running game asks, on a display, by a copy of
// the program whose dialog module is missing or is no module.
TEST(StartLibraries, WithoutItsDialogModuleTheProgramAnswersBoxesUnattendedAndSaysWhy) {
  if (!g_XServer.HasDisplay()) GTEST_SKIP() << g_XServer.Why();
  cTempFolder project;
  cTempFolder runtime;
  CopyDefaultGame(project.Path());
  cChildProcess first({ProgramPath(), "--headless", "--project", project.Path()},
                      {"XDG_RUNTIME_DIR=" + runtime.Path()}, runtime.Path());
  // Started once its lock is taken.
  ASSERT_TRUE(
      WaitReached([&] { return std::filesystem::exists(project / ".brimvale.lock"); }, &first));
  const std::string strPid = std::to_string(first.Pid());

  // Beside the program: nothing, or an empty file; and the reason given.
  for (const bool bEmptyFile : {false, true}) {
    SCOPED_TRACE(bEmptyFile ? "an empty file" : "no module");
    cTempFolder bin;
    const std::string strProgram = bin / "brimvale";
    std::filesystem::copy_file(ProgramPath(), strProgram);
    std::filesystem::copy_file(ProgramBinaryPath(),
                               bin / std::filesystem::path(ProgramBinaryPath()).filename());
    if (bEmptyFile) bin.Write("brimvale_gtk.so", "");
    const std::string strWhy =
        bEmptyFile ? bin / "brimvale_gtk.so: file too short"
                   : "there is no brimvale_gtk.so beside the program nor on the library search "
                     "path (" +
                         bin.Path() + ", ";
    const cProcessResult r = RunProcess({strProgram, "--frames", "1", "--project", project.Path()},
                                        DisplayEnv(runtime.Path()), runtime.Path());
    ASSERT_TRUE(r.bExited) << r.strErr;
    EXPECT_EQ(r.nExitCode, 1) << r.strErr;
    const std::vector<std::string> vLines = OwnErrorLines(r.strErr);
    ASSERT_EQ(vLines.size(), 2u) << r.strErr;
    EXPECT_EQ(vLines[0].find(
                  "brimvale: boxes, dialogs and file choosers are answered unattended: " + strWhy),
              0u)
        << vLines[0];
    EXPECT_EQ(vLines[1],
              "brimvale: this project is already running (process " + strPid + "); not started");
    EXPECT_NE(r.strErr.find("(PID " + strPid + ") -> no (default)"), std::string::npos) << r.strErr;
  }
  EXPECT_TRUE(first.IsRunning());
  kill(first.Pid(), SIGTERM);
  const cProcessResult firstEnd = first.Wait(kRunBound);
  EXPECT_TRUE(firstEnd.bExited);
}
