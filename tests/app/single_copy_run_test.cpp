// One running copy per project folder, on the built program: two games run
// side by side, the same game started twice asks whatever either copy's
// environment says, and a copy that does not start leaves the running one
// alone. A copy waiting behind its question ends on a close signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/proc/single_instance.h"
#include "platform/text/cp932.h"
#include "support/default_game.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/xvfb.h"

namespace {

class SingleCopyRun : public ::testing::Test {
 protected:
  SingleCopyRun() { CopyDefaultGame(m_Project.Path()); }

  std::vector<std::string> Env(const std::string& strAnswers = "") const {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_Runtime.Path()};
    if (!strAnswers.empty()) env.push_back("BRIMVALE_BOX_ANSWERS=" + strAnswers);
    return env;
  }
  // A copy that runs until it is told to close.
  std::unique_ptr<cChildProcess> StartRunning(const std::string& strProject) {
    return std::make_unique<cChildProcess>(
        std::vector<std::string>{ProgramPath(), "--headless", "--project", strProject}, Env(),
        m_Runtime.Path());
  }
  // Waits until the copy's start-up is over: its report's last start-up line.
  static bool WaitStarted(const std::string& strProject) {
    return WaitReached([&] {
      std::ifstream in(strProject + "/Report_Game.txt", std::ios::binary);
      std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      return s.find("\nSound : ") != std::string::npos;
    });
  }
  // Whether a lock file of the project is there, in the folder or beside it.
  static bool HasLockFile(const std::string& strProject) {
    return std::filesystem::exists(plat::InstanceLockPath(strProject)) ||
           std::filesystem::exists(plat::FallbackInstanceLockPath(strProject));
  }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

}  // namespace

TEST_F(SingleCopyRun, TwoProjectsRunAtOnceWithoutAsking) {
  cTempFolder other;
  CopyDefaultGame(other.Path());
  std::unique_ptr<cChildProcess> first = StartRunning(other.Path());
  ASSERT_TRUE(WaitStarted(other.Path()));
  EXPECT_TRUE(std::filesystem::exists(other / ".brimvale.lock"));

  cProcessResult second =
      RunProcess({ProgramPath(), "--headless", "--frames", "3", "--project", m_Project.Path()},
                 Env("yes"), m_Runtime.Path());
  ASSERT_TRUE(second.bExited);
  EXPECT_EQ(second.nExitCode, 0);
  EXPECT_EQ(second.strErr, "");  // nothing was asked
  EXPECT_TRUE(first->IsRunning());

  kill(first->Pid(), SIGTERM);
  cProcessResult r = first->Wait(kRunBound);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  // Each copy took its lock away with it.
  EXPECT_FALSE(HasLockFile(other.Path()));
  EXPECT_FALSE(HasLockFile(m_Project.Path()));
}

TEST_F(SingleCopyRun, TheSameProjectTwiceAsksAndARefusedCopyTouchesNothing) {
  std::unique_ptr<cChildProcess> first = StartRunning(m_Project.Path());
  ASSERT_TRUE(WaitStarted(m_Project.Path()));
  // A mark in the running copy's report: a second copy that opened the log
  // would wipe it.
  { std::ofstream(m_Project / "Report_Game.txt", std::ios::app) << "mark\n"; }
  const std::string strReport = m_Project.Read("Report_Game.txt");

  // Another spelling of the same folder is the same project.
  const std::string strLink = m_Runtime / "link";
  std::filesystem::create_directory_symlink(m_Project.Path(), strLink);
  const std::string strPid = std::to_string(first->Pid());

  // Unattended, the question is answered No: this copy does not start.
  cProcessResult no =
      RunProcess({ProgramPath(), "--headless", "--frames", "1", "--project", strLink}, Env(),
                 m_Runtime.Path());
  ASSERT_TRUE(no.bExited);
  EXPECT_EQ(no.nExitCode, 1);
  EXPECT_EQ(OwnErrorLines(no.strErr),
            std::vector<std::string>{"brimvale: this project is already running (process " +
                                     strPid + "); not started"});
  EXPECT_NE(no.strErr.find(plat::Cp932ToUtf8("brimvale box [二重起動] ")), std::string::npos)
      << no.strErr;
  EXPECT_NE(no.strErr.find("(PID " + strPid + ") -> no (default)"), std::string::npos) << no.strErr;
  EXPECT_TRUE(first->IsRunning());
  EXPECT_EQ(m_Project.Read("Report_Game.txt"), strReport);

  // Yes: the first copy closes and this one runs.
  cProcessResult yes =
      RunProcess({ProgramPath(), "--headless", "--frames", "3", "--project", m_Project.Path()},
                 Env("yes"), m_Runtime.Path());
  ASSERT_TRUE(yes.bExited);
  EXPECT_EQ(yes.nExitCode, 0);
  cProcessResult firstEnd = first->Wait(kRunBound);
  ASSERT_TRUE(firstEnd.bExited) << "ended instead of closed";
  EXPECT_EQ(firstEnd.nExitCode, 0);
  EXPECT_FALSE(HasLockFile(m_Project.Path()));
}

// The lock is the project's, not the environment's: a second copy that
// names another runtime folder, or none, still finds the running copy, also
// where the project folder cannot hold the lock file and it is kept beside.
TEST_F(SingleCopyRun, CopiesStartedInDifferentEnvironmentsFindTheSameLock) {
  cTempFolder otherRuntime;
  cTempFolder blocked;
  CopyDefaultGame(blocked.Path());
  // A folder where the lock file would be: the folder cannot hold it.
  std::filesystem::create_directory(blocked / ".brimvale.lock");
  for (const std::string& strProject : {m_Project.Path(), blocked.Path()}) {
    SCOPED_TRACE(strProject);
    const std::string strHeld = strProject == m_Project.Path()
                                    ? plat::InstanceLockPath(strProject)
                                    : plat::FallbackInstanceLockPath(strProject);
    std::unique_ptr<cChildProcess> first = StartRunning(strProject);
    ASSERT_TRUE(WaitStarted(strProject));
    EXPECT_TRUE(std::filesystem::is_regular_file(strHeld));
    const std::string strRefused = "brimvale: this project is already running (process " +
                                   std::to_string(first->Pid()) + "); not started";
    for (const std::string& strRuntime :
         {std::string("XDG_RUNTIME_DIR"), "XDG_RUNTIME_DIR=" + otherRuntime.Path(),
          std::string("XDG_RUNTIME_DIR=")}) {
      SCOPED_TRACE(strRuntime);
      cProcessResult second =
          RunProcess({ProgramPath(), "--headless", "--frames", "3", "--project", strProject},
                     {strRuntime, "TMPDIR=" + otherRuntime.Path()}, otherRuntime.Path());
      ASSERT_TRUE(second.bExited);
      EXPECT_EQ(second.nExitCode, 1);
      EXPECT_EQ(OwnErrorLines(second.strErr), std::vector<std::string>{strRefused});
    }
    EXPECT_TRUE(first->IsRunning());
    kill(first->Pid(), SIGTERM);
    EXPECT_TRUE(first->Wait(kRunBound).bExited);
    EXPECT_FALSE(std::filesystem::exists(strHeld));
  }
  EXPECT_TRUE(std::filesystem::is_directory(blocked / ".brimvale.lock"));
}

TEST_F(SingleCopyRun, YesClosesTheRunningCopyAsItsCloseBoxWouldAndWaitsForIt) {
  std::unique_ptr<cChildProcess> first = StartRunning(m_Project.Path());
  ASSERT_TRUE(WaitStarted(m_Project.Path()));
  std::filesystem::remove(m_Project / "user_data/Window.dat");
  // The running copy is held still, so the request to close waits in it
  // well past the moment a second copy used to give up on it.
  kill(first->Pid(), SIGSTOP);
  cChildProcess second(
      {ProgramPath(), "--headless", "--frames", "3", "--project", m_Project.Path()}, Env("yes"),
      m_Runtime.Path());
  ASSERT_TRUE(WaitSignalShown(*first, "ShdPnd:", SIGTERM));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  kill(first->Pid(), SIGCONT);

  cProcessResult firstEnd = first->Wait(kRunBound);
  ASSERT_TRUE(firstEnd.bExited) << "ended instead of closed";
  EXPECT_EQ(firstEnd.nExitCode, 0);
  // It closed as its close box would: its window's place was saved.
  EXPECT_TRUE(m_Project.Has("user_data/Window.dat"));
  cProcessResult r = second.Wait(kRunBound);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>());
  EXPECT_FALSE(HasLockFile(m_Project.Path()));
}

TEST_F(SingleCopyRun, ARunningCopyThatDoesNotCloseIsEndedAfterItsTimeAndThatIsSaid) {
  std::unique_ptr<cChildProcess> first = StartRunning(m_Project.Path());
  ASSERT_TRUE(WaitStarted(m_Project.Path()));
  // Held still for good: it can never close.
  kill(first->Pid(), SIGSTOP);
  cProcessResult r =
      RunProcess({ProgramPath(), "--headless", "--frames", "3", "--project", m_Project.Path()},
                 Env("yes"), m_Runtime.Path());
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  const std::string strEnded = "the running copy (process " + std::to_string(first->Pid()) +
                               ") did not close within 5 seconds of being asked; it was ended";
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>{"brimvale: warning: " + strEnded});
  EXPECT_NE(m_Project.Read("Report_Game.txt").find("\n" + strEnded + "\n"), std::string::npos);
  cProcessResult firstEnd = first->Wait(kRunBound);
  EXPECT_TRUE(firstEnd.bEnded);
  EXPECT_FALSE(firstEnd.bExited);  // by the signal
}

TEST_F(SingleCopyRun, ACopyWaitingOnItsQuestionEndsOnACloseSignal) {
  cXvfb display;
  if (display.Display().empty()) GTEST_SKIP() << "no Xvfb to show the question on";
  std::unique_ptr<cChildProcess> first = StartRunning(m_Project.Path());
  ASSERT_TRUE(WaitStarted(m_Project.Path()));

  // The second copy asks in a real box, and nobody answers.
  std::vector<std::string> env = Env();
  env.insert(env.end(), {"DISPLAY=" + display.Display(), "WAYLAND_DISPLAY", "NO_AT_BRIDGE=1",
                         "SDL_AUDIODRIVER=dummy", "BRIMVALE_BOX_ANSWERS"});
  cChildProcess second({ProgramPath(), "--project", m_Project.Path()}, env, m_Runtime.Path());
  // Once it takes close signals itself it goes on to its question; a
  // moment later it is waiting there.
  ASSERT_TRUE(WaitCatchesSignal(second, SIGTERM));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_TRUE(second.IsRunning()) << second.Wait(0).strErr;
  kill(second.Pid(), SIGTERM);
  // A box that ignored the signal would wait for ever; anything short of
  // that, however slow the machine, is an answer.
  cProcessResult r = second.Wait(kRunBound);
  ASSERT_TRUE(r.bExited) << "still waiting on its question";
  EXPECT_EQ(r.nExitCode, 1);
  const std::vector<std::string> lines = OwnErrorLines(r.strErr);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "brimvale: this project is already running (process " +
                              std::to_string(first->Pid()) + "); not started");
  EXPECT_TRUE(first->IsRunning());
  kill(first->Pid(), SIGTERM);
  EXPECT_TRUE(first->Wait(kRunBound).bExited);
}
