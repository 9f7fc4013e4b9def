// The built program, run headless in temporary folders: its report log, its
// exit status and standard error, its command line, and the test-play link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/proc/single_instance.h"
#include "platform/text/cp932.h"
#include "support/default_game.h"
#include "support/run_process.h"
#include "support/star_pattern.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

// Runs brimvale headless in its own temporary project folder, which holds
// its one-running-copy lock, with a runtime folder of its own.
class BrimvaleRun : public ::testing::Test {
 protected:
  BrimvaleRun() { CopyDefaultGame(m_Dir.Path()); }
  std::vector<std::string> Env(const std::string& strAnswers = "") const {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_Runtime.Path()};
    if (!strAnswers.empty()) env.push_back("BRIMVALE_BOX_ANSWERS=" + strAnswers);
    return env;
  }
  cProcessResult Run(std::vector<std::string> args, const std::string& strAnswers = "") {
    args.insert(args.begin(), ProgramPath());
    return RunProcess(args, Env(strAnswers), m_Dir.Path(), kRunBound);
  }
  std::string Report() const { return m_Dir.Read("Report_Game.txt"); }
  std::string FirstLine() const {
    std::string r = Report();
    return r.substr(0, r.find('\n'));
  }

  cTempFolder m_Dir;
  cTempFolder m_Runtime;
};

}  // namespace

TEST_F(BrimvaleRun, HeadlessRunWritesTheReportAndEndsAfterItsFrames) {
  cProcessResult r = Run({"--headless", "--frames", "5", "--screenshot", "shot.png"});
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(r.strErr, "");
  EXPECT_EQ(FirstLine(), "App : ver 783");
  std::string strReport = Report();
  for (const char* szLine : {"\nOS : ", "\nCPU : ", "\nMem Total : ", "\nHD Free : "})
    EXPECT_NE(strReport.find(szLine), std::string::npos) << szLine;
  EXPECT_TRUE(m_Dir.Has("shot.png"));
  EXPECT_FALSE(m_Dir.Has("EC_Game.txt"));
}

TEST_F(BrimvaleRun, PicturesOfGivenFramesAreThoseOfRunsThatEndThere) {
  // The title fading in: each frame a picture of its own.
  cProcessResult r =
      Run({"--headless", "--no-wait", "--frames", "30", "--screenshot-at", "29:late.png",
           "--screenshot-at=9:early.png", "--screenshot", "last.png"});
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  r = Run({"--headless", "--no-wait", "--frames", "10", "--screenshot", "ten.png"});
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  EXPECT_EQ(m_Dir.Read("early.png"), m_Dir.Read("ten.png"));
  EXPECT_EQ(m_Dir.Read("late.png"), m_Dir.Read("last.png"));
  EXPECT_NE(m_Dir.Read("early.png"), m_Dir.Read("late.png"));
  // A frame the run never shows leaves no picture, and the run says so.
  r = Run({"--headless", "--no-wait", "--frames", "5", "--screenshot-at", "5:after.png"});
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 1);
  EXPECT_EQ(
      OwnErrorLines(r.strErr),
      std::vector<std::string>{"brimvale: frame 5 was not shown, so there is no " +
                               std::filesystem::canonical(m_Dir.Path()).string() + "/after.png"});
  EXPECT_FALSE(m_Dir.Has("after.png"));
}

TEST_F(BrimvaleRun, ProjectFolderOptionAndARunWithoutAFrameLimitEndsOnRequest) {
  cTempFolder project;
  CopyDefaultGame(project.Path());
  std::vector<std::string> args = {ProgramPath(), "--headless", "--no-wait", "--project",
                                   project.Path()};
  cChildProcess child(args, Env(), m_Dir.Path());
  for (int i = 0; i < 3000 && project.Read("Report_Game.txt").find("HD Free") == std::string::npos;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(project.Read("Report_Game.txt").substr(0, 13), "App : ver 783");
  kill(child.Pid(), SIGTERM);
  cProcessResult r = child.Wait(kRunBound);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  std::filesystem::remove(m_Dir / "Report_Game.txt");  // the copy of the game's own
  EXPECT_FALSE(m_Dir.Has("Report_Game.txt"));
}

TEST_F(BrimvaleRun, MissingCommandLineFileIsReportedOnceAndTheRunEndsAtOnce) {
  std::string strLong(300, 'L');
  const std::string strProject = std::filesystem::canonical(m_Dir.Path()).string();
  struct Case {
    std::string strName;  // as named, without its quotes
    std::string strArg;
    std::string strWhy;
  };
  const char* szMissing = "No such file or directory";
  for (const Case& c : {Case{"nothere.stg4", "nothere.stg4", szMissing},
                        Case{"quoted.stg4", "\"quoted.stg4\"", szMissing},
                        Case{strLong, strLong, "its name is longer than 259 bytes"}}) {
    cProcessResult r = Run({"--headless", "--frames", "2", "--screenshot", "shot.png", c.strArg});
    ASSERT_TRUE(r.bExited) << c.strArg;
    EXPECT_EQ(r.nExitCode, 1);
    // The log and the line name the file and say why.
    const std::string strLine = "「" + c.strName + "」の読み込みに失敗しました！";
    EXPECT_NE(Report().find("\n" + strLine + "\n(" + c.strWhy + ")\n"), std::string::npos)
        << Report();
    EXPECT_EQ(OwnErrorLines(r.strErr),
              std::vector<std::string>{plat::Cp932ToUtf8(
                  "brimvale: cannot open the stage or replay file to start with (" + strProject +
                  "/" + c.strName + ": " + c.strWhy + "): " + strLine)});
    // No title came up to run its frames: there is no picture of one.
    EXPECT_FALSE(m_Dir.Has("shot.png"));
  }
}

TEST_F(BrimvaleRun, FailuresEndWithAFailedStatusAndOneLineSayingWhy) {
  const std::string strProject = std::filesystem::canonical(m_Dir.Path()).string();
  struct Case {
    const char* szName;
    std::function<void()> prepare;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string strLine;
    bool bSilent;                 // no box is shown either: the program has no words for it
    bool bNoLog = false;          // the folder is left without a report log
    std::string strLogLine = "";  // the report log's line saying why, when it has one
  };
  const std::string strNoProjectText =
      "「data」フォルダの作成に失敗… 「default」フォルダに問題がある可能性があります。";
  m_Dir.Write("a_file", "");
  const std::vector<Case> cases = {
      {"not a project",
       [&] {
         std::filesystem::remove_all(m_Dir / "data");
         std::filesystem::remove_all(m_Dir / "default");
       },
       {"--headless", "--frames", "5"},
       {},
       "brimvale: not a project folder: it has neither a data nor a default folder: " +
           strNoProjectText,
       false,
       true},
      {"report log not creatable",
       [&] { std::filesystem::create_directory(m_Dir / "Report_Game.txt"); },
       {"--headless", "--frames", "1000000"},
       {},
       "brimvale: cannot create the report log " + strProject + "/Report_Game.txt: Is a directory",
       true},
      {"screenshot not writable",
       [] {},
       {"--headless", "--frames", "3", "--screenshot", "no_folder/shot.png"},
       {},
       "brimvale: cannot write the screenshot " + strProject +
           "/no_folder/shot.png: No such file or directory",
       true},
      {"stage file missing",
       [] {},
       {"--headless", "--frames", "3", "missing.stg4"},
       {},
       "brimvale: cannot open the stage or replay file to start with (" + strProject +
           "/missing.stg4: No such file or directory): 「missing.stg4」の読み込みに失敗しました！",
       true},
      {"no display and no --headless",
       [] {},
       {"--frames", "1000000"},
       {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy"},
       "brimvale: no display (DISPLAY and WAYLAND_DISPLAY are not set); run with --headless to "
       "play without a window: ウインドウが生成出来ません！",
       true,  // its box could be seen by nobody: the line carries its text
       false,
       "ウインドウが生成出来ません！ (no display (DISPLAY and WAYLAND_DISPLAY are not set); run "
       "with --headless to play without a window)"},
      // Folders in the places of the lock file, in the project folder and
      // in the one it falls back on.
      {"lock file not creatable",
       [this] {
         std::filesystem::create_directory(m_Dir / ".brimvale.lock");
         std::filesystem::create_directory(plat::FallbackInstanceLockPath(m_Dir.Path()));
       },
       {"--headless", "--frames", "1000000"},
       {},
       "brimvale: cannot take the lock that keeps a second copy out: cannot make the lock file " +
           strProject +
           "/.brimvale.lock: Is a directory; cannot make the lock file /tmp/brimvale-*"
           ".lock: Is a directory",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    std::filesystem::remove_all(m_Dir.Path());
    CopyDefaultGame(m_Dir.Path());
    m_Dir.Write("a_file", "");
    c.prepare();
    std::vector<std::string> args = c.args, env = Env();
    args.insert(args.begin(), ProgramPath());
    env.insert(env.end(), c.env.begin(), c.env.end());
    cProcessResult r = RunProcess(args, env, m_Dir.Path(), kRunBound);
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 1);
    std::vector<std::string> lines = OwnErrorLines(r.strErr);
    ASSERT_EQ(lines.size(), 1u) << r.strErr;
    // Standard error speaks UTF-8.
    // '*' in an expected line stands for any text (a lock file's name).
    EXPECT_PRED2(MatchesStarPattern, lines[0], plat::Cp932ToUtf8(c.strLine));
    if (c.bSilent) {
      EXPECT_EQ(r.strErr.find("brimvale box ["), std::string::npos) << r.strErr;
    }
    if (c.bNoLog) {
      EXPECT_FALSE(m_Dir.Has("Report_Game.txt"));
    }
    if (!c.strLogLine.empty()) {
      EXPECT_NE(Report().find("\n" + c.strLogLine + "\n"), std::string::npos) << Report();
    }
  }
  std::error_code ec;
  std::filesystem::remove(plat::FallbackInstanceLockPath(m_Dir.Path()), ec);
}

// A run that finds no display to open its window on says so in one line,
// naming the display it could not open and followed by the text of the box
// nobody could see, however little the environment tells the libraries that
// look for one: they write nothing of their own, the box is not echoed, and
// the dialogs' toolkit is never started on a display that is not there.
TEST_F(BrimvaleRun, ARunWithoutADisplayWritesOnlyItsOwnLines) {
  const std::vector<std::string> noDisplay = {"DISPLAY",         "WAYLAND_DISPLAY",
                                              "WAYLAND_SOCKET",  "XDG_RUNTIME_DIR",
                                              "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};
  struct CASE {
    const char* szName;
    std::vector<std::string> env;  // after noDisplay
    const char* szReason;          // what its line says first
  };
  const CASE cases[] = {
      {"no display named and no runtime folder",
       {},
       "brimvale: no display (DISPLAY and WAYLAND_DISPLAY are not set); "},
      {"an X display that is not there",
       {"DISPLAY=:1999"},
       "brimvale: cannot open the display :1999; "},
      {"a Wayland display without a runtime folder to find it in",
       {"WAYLAND_DISPLAY=wayland-9"},
       "brimvale: cannot open the Wayland display wayland-9; "},
      {"both",
       {"DISPLAY=:1999", "WAYLAND_DISPLAY=wayland-9"},
       "brimvale: cannot open the display :1999 or the Wayland display wayland-9; "},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.szName);
    std::vector<std::string> env = noDisplay;
    env.insert(env.end(), c.env.begin(), c.env.end());
    const cProcessResult r =
        RunProcess({ProgramPath(), "--frames", "1000000"}, env, m_Dir.Path(), kRunBound);
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 1);
    const std::string strTail = plat::Cp932ToUtf8(
        "; run with --headless to play without a window: ウインドウが生成出来ません！\n");
    const std::string& strErr = r.strErr;
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
    EXPECT_EQ(strErr.rfind(c.szReason, 0), 0u) << strErr;
    EXPECT_TRUE(strErr.size() > strTail.size() &&
                strErr.compare(strErr.size() - strTail.size(), strTail.size(), strTail) == 0)
        << strErr;
  }
}

TEST_F(BrimvaleRun, AProjectFolderThatCannotBeWrittenIsRefused) {
  // Permissions do not stop the superuser: the program then runs as nobody.
  std::vector<std::string> args = {ProgramPath(), "--headless", "--frames", "1000000"};
  if (geteuid() == 0) {
    if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to drop root";
    args.insert(args.begin(),
                {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  namespace fs = std::filesystem;
  fs::permissions(m_Dir.Path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
  fs::permissions(m_Dir.Path(), fs::perms::owner_write, fs::perm_options::remove);
  cProcessResult r = RunProcess(args, Env(), m_Dir.Path(), kRunBound);
  fs::permissions(m_Dir.Path(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 1);
  EXPECT_EQ(r.strErr, "brimvale: the project folder " + fs::canonical(m_Dir.Path()).string() +
                          " cannot be written: Permission denied\n");
  EXPECT_FALSE(m_Dir.Has("Report_Game.txt"));
}

TEST_F(BrimvaleRun, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    int nExit;
    std::string strOutStart;  // what standard output begins with
    std::string strErrStart;  // what standard error begins with
  };
  // The runs that play go at once, each on a project of its own.
  cTempFolder second, third;
  CopyDefaultGame(second.Path());
  CopyDefaultGame(third.Path());
  const std::vector<Case> cases = {
      {{"--help"}, 0, "usage: brimvale [options] [stage-or-replay-file]\n", ""},
      {{"-h", "--headless"}, 0, "usage: brimvale [options]", ""},
      {{"--version"}, 0, "brimvale 783\n", ""},
      {{"-v"}, 0, "brimvale 783\n", ""},
      {{"-x"}, 2, "", "brimvale: unknown option -x\nusage: brimvale"},
      {{"-"}, 2, "", "brimvale: unknown option -\n"},
      {{"--bogus"}, 2, "", "brimvale: unknown option --bogus\n"},
      {{"--help", "--bogus"}, 2, "", "brimvale: unknown option --bogus\n"},
      {{"--frames", "many"},
       2,
       "",
       "brimvale: --frames needs a whole number of frames, not \"many\""},
      {{"--frames"}, 2, "", "brimvale: --frames needs a value\n"},
      {{"--frames="}, 2, "", "brimvale: --frames needs a whole number of frames, not \"\"\n"},
      {{"--headless=yes"}, 2, "", "brimvale: --headless takes no value\n"},
      {{"--screenshot-at", "shot.png"},
       2,
       "",
       "brimvale: --screenshot-at needs FRAME:FILE, a whole number of frames and a file, not "
       "\"shot.png\"\n"},
      {{"--screenshot-at=7:"}, 2, "", "brimvale: --screenshot-at needs FRAME:FILE"},
      {{"a", "b"}, 2, "", "brimvale: only one stage or replay file can be given\n"},
      // A key file that cannot be used is refused before anything runs.
      {{"--headless", "--keys", "no_such.keys"},
       2,
       "",
       "brimvale: cannot read the key file no_such.keys\n"},
      {{"--headless", "--keys=unknown.keys"},
       2,
       "",
       "brimvale: key file unknown.keys, line 2: unknown key \"Tab\""},
      {{"--headless", "--keys", "order.keys"},
       2,
       "",
       "brimvale: key file order.keys, line 2: frame 3 comes before frame 7"},
      {{"--keys"}, 2, "", "brimvale: --keys needs a value\n"},
      // A folder that is not there is no project: a failed run.
      {{"--project", m_Dir / "no_such_folder"}, 1, "", "brimvale: cannot enter the project folder"},
      // The same run spelt both ways.
      {{"--headless", "--frames=3", "--project=" + m_Dir.Path()}, 0, "", ""},
      {{"--headless", "--frames", "3", "--project", second.Path()}, 0, "", ""},
      // After "--" a name that begins with '-' is a file.
      {{"--headless", "--frames=2", "--project=" + third.Path(), "--", "-h"},
       1,
       "",
       "brimvale: cannot open the stage or replay file to start with (" +
           std::filesystem::canonical(third.Path()).string() +
           "/-h: No such file or directory): 「-h」"},
  };
  m_Runtime.Write("unknown.keys", "1 +Z\n2 +Tab\n");
  m_Runtime.Write("order.keys", "7 +Z\n3 -Z\n");
  std::vector<std::unique_ptr<cChildProcess>> runs;
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), ProgramPath());
    runs.push_back(std::make_unique<cChildProcess>(args, Env(), m_Runtime.Path()));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    cProcessResult r = runs[i]->Wait(60);
    const std::string strArgs = testing::PrintToString(c.args);
    ASSERT_TRUE(r.bExited) << strArgs;
    EXPECT_EQ(r.nExitCode, c.nExit) << strArgs;
    EXPECT_EQ(r.strOut.substr(0, c.strOutStart.size()), c.strOutStart) << strArgs;
    if (c.strOutStart.empty()) {
      EXPECT_EQ(r.strOut, "") << strArgs;
    }
    const std::string strErrStart = plat::Cp932ToUtf8(c.strErrStart);
    EXPECT_EQ(r.strErr.substr(0, strErrStart.size()), strErrStart) << strArgs;
    if (c.strErrStart.empty()) {
      EXPECT_EQ(r.strErr, "") << strArgs;
    }
  }
  // Only the runs wrote a report, and only in their projects.
  EXPECT_FALSE(m_Runtime.Has("Report_Game.txt"));
  EXPECT_TRUE(second.Has("Report_Game.txt"));
}

TEST_F(BrimvaleRun, AKeyFileDrivesTheRunWithoutAKeyboard) {
  // Escape from the key file closes the window as a real Escape does: the
  // run ends long before its frame limit.
  m_Dir.Write("quit.keys", "# quit early\n5 +Escape\n6 -Escape\n");
  cProcessResult r =
      Run({"--headless", "--no-wait", "--frames", "100000000", "--keys", "quit.keys"});
  ASSERT_TRUE(r.bExited);  // not ended by the time limit
  EXPECT_EQ(r.nExitCode, 0) << r.strErr;
}

TEST_F(BrimvaleRun, TestPlayTellsTheEditorItsStartAndItsEnd) {
  std::string strSock = m_Dir / "editor.sock";
  int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, strSock.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  auto notices = [&] {
    std::vector<std::vector<uint8_t>> out;
    uint8_t buf[64];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0;)
      out.emplace_back(buf, buf + n);
    return out;
  };
  std::vector<std::string> env = Env();
  env.push_back("BRIMVALE_EDITOR_SOCKET=" + strSock);

  cProcessResult r =
      RunProcess({ProgramPath(), "--headless", "--test-play", "--frames", "2"}, env, m_Dir.Path());
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  const std::vector<uint8_t> start = {1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<uint8_t> end = {0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(notices(), (std::vector<std::vector<uint8_t>>{start, end}));

  // A start-up that fails tells the editor so, and nothing more.
  r = RunProcess({ProgramPath(), "--headless", "--test-play", "--frames", "2", "missing.stg4"}, env,
                 m_Dir.Path());
  EXPECT_EQ(r.nExitCode, 1);
  const std::vector<uint8_t> failed = {0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(notices(), (std::vector<std::vector<uint8_t>>{start, failed}));

  // An ordinary start says nothing to the editor.
  r = RunProcess({ProgramPath(), "--headless", "--frames", "2"}, env, m_Dir.Path());
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_TRUE(notices().empty());
  close(fd);
}

TEST_F(BrimvaleRun, ACloseSignalBeforeStartUpIsACloseAsAnyOther) {
  // The key file is a pipe, written only after the signal came: the program
  // waits for it before it does anything else.
  const std::string strKeys = m_Dir / "keys.pipe";
  ASSERT_EQ(mkfifo(strKeys.c_str(), 0644), 0);
  cChildProcess child(
      {ProgramPath(), "--headless", "--no-wait", "--frames", "1000000", "--keys", strKeys}, Env(),
      m_Dir.Path());
  ASSERT_TRUE(WaitCatchesSignal(child, SIGTERM)) << "killed by the signal";
  kill(child.Pid(), SIGTERM);
  { std::ofstream(strKeys) << "# no keys\n"; }
  cProcessResult r = child.Wait(kRunBound);
  ASSERT_TRUE(r.bExited) << "not ended by its close";
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(r.strErr, "");
  EXPECT_EQ(FirstLine(), "App : ver 783");
}

TEST_F(BrimvaleRun, ACloseSignalWhileTheProgramsLibrariesLoadIsACloseAsAnyOther) {
  // The program is held while its libraries load, before any code of its
  // own has run, and the signal comes then.
  const std::string strFifo = m_Dir / "hold.pipe";
  ASSERT_EQ(mkfifo(strFifo.c_str(), 0644), 0);
  std::vector<std::string> env = Env();
  env.push_back("LD_PRELOAD=" + HoldAtLoadLibraryPath());
  env.push_back("BRIMVALE_TEST_HOLD_FIFO=" + strFifo);
  // The sanitizer's runtime would refuse to be loaded after the hold.
  if (const char* szAsan = std::getenv("ASAN_OPTIONS"))
    env.push_back(std::string("ASAN_OPTIONS=") + szAsan + ":verify_asan_link_order=0");
  for (const int nSignal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(nSignal);
    cChildProcess child({ProgramPath(), "--headless", "--no-wait", "--frames", "1000000"}, env,
                        m_Dir.Path());
    // The pipe opens for writing once the held program has it open.
    int fd = -1;
    for (int i = 0; i < 3000 && fd < 0 && child.IsRunning(); ++i) {
      fd = ::open(strFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(fd, 0) << "never held";
    kill(child.Pid(), nSignal);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    cProcessResult r = child.Wait(kRunBound);
    ASSERT_TRUE(r.bExited) << "ended by the signal";
    EXPECT_EQ(r.nExitCode, 0);
    EXPECT_EQ(r.strErr, "");
    EXPECT_EQ(FirstLine(), "App : ver 783");
  }
}
