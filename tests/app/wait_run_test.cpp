// The built program on a stage whose player waits, as the play begins, for
// a button that never comes: the frames of the wait count towards the run's
// frame limit, and a close requested during the wait ends the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "support/default_game.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

class WaitRun : public ::testing::Test {
 protected:
  WaitRun() {
    CopyDefaultGame(m_Project.Path());
    FillMissingPlayBitmaps(m_Project.Path());
    cCurrentFolder in(m_Project.Path());
    cStageData stage;
    EXPECT_TRUE(stage.Load("data\\stg4\\demo.stg4_783"));
    // The player waits as the play begins: for a press that never comes,
    // and then for a very long time.
    cFlow flow;
    cFlowCmd message;
    message.m_cKind = 19;
    message.m_vecParams.assign(18, 0);
    message.m_vecParams[8] = 1;  // the flow waits for a press
    message.m_strText = "wait";
    flow.m_vecCmds.push_back(std::move(message));
    FLOW_VECTOR& flows = stage.m_vecCharas.At(0).m_vecFlows;
    flows.push_back(flow);
    EXPECT_TRUE(stage.Save("data\\stg4\\wait.stg4_783"));
    cFlowCmd gameWait;
    gameWait.m_cKind = 18;
    gameWait.m_vecParams.assign(1, 60000);  // 100 minutes
    flows.back().m_vecCmds.At(0) = std::move(gameWait);
    EXPECT_TRUE(stage.Save("data\\stg4\\gamewait.stg4_783"));
    // The press-waiting message half a second into play, when the run has
    // keys in its log for a replay to be saved from.
    cFlowCmd pause;
    pause.m_cKind = CMD_WAIT;
    pause.m_sTime = 30;
    flows.back().m_vecCmds.At(0) = std::move(pause);
    flows.back().m_vecCmds.push_back(flow.m_vecCmds.At(0));
    EXPECT_TRUE(stage.Save("data\\stg4\\laterwait.stg4_783"));
  }
  std::vector<std::string> Args(int nFrames, const char* szStage = "wait") const {
    std::vector<std::string> args = {ProgramPath(), "--headless", "--no-wait", "--project",
                                     m_Project.Path()};
    if (nFrames >= 0) args.insert(args.end(), {"--frames", std::to_string(nFrames)});
    args.push_back(std::string("data/stg4/") + szStage + ".stg4_783");
    return args;
  }
  std::vector<std::string> Env() const { return {"XDG_RUNTIME_DIR=" + m_Runtime.Path()}; }
  // Waits until the run's start-up is over: its report names the free disk.
  void WaitStarted(cChildProcess& child) const {
    WaitReached(
        [&] { return m_Project.Read("Report_Game.txt").find("HD Free") != std::string::npos; },
        &child);
  }
  bool ReportHasFaults() const {
    const std::string r = m_Project.Read("Report_Game.txt");
    return r.find("err V[") != std::string::npos || r.find("err L[") != std::string::npos;
  }
  // A wait that outlived the close by its own guard: the close was late,
  // however quickly the program then ended.
  bool ReportHasLateClose() const {
    return m_Project.Read("Report_Game.txt").find("a close did not reach the waiting loop") !=
           std::string::npos;
  }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

TEST_F(WaitRun, TheFrameLimitIsReachedInsideAWait) {
  const cProcessResult r = RunProcess(Args(400), Env(), m_Project.Path());
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>{});
  EXPECT_FALSE(ReportHasFaults());
}

// F1 held while a message waits asks every frame for a replay to be saved
// (a run without a window answers the chooser with a cancel); those frames
// count towards the run as others do, so the scripted key is let go at its
// frame and the run ends at its limit.
TEST_F(WaitRun, AReplaySaveKeyHeldInAWaitLetsTheScriptedRunGoOn) {
  m_Project.Write("save.keys", "500 +F1\n520 -F1\n");
  std::vector<std::string> args = Args(800, "laterwait");
  args.insert(args.end() - 1, {"--keys", m_Project.Path() + "/save.keys"});
  const cProcessResult r = RunProcess(args, Env(), m_Project.Path());
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  const std::string strAsked = "chooser [Save replay file] -> cancel";
  size_t nAsked = 0;
  for (size_t at = r.strErr.find(strAsked); at != std::string::npos;
       at = r.strErr.find(strAsked, at + 1))
    ++nAsked;
  EXPECT_EQ(nAsked, 20u);
  EXPECT_FALSE(ReportHasFaults());
}

TEST_F(WaitRun, ACloseDuringAWaitEndsTheProgram) {
  cChildProcess child(Args(-1), Env(), m_Project.Path());
  WaitStarted(child);
  // Unpaced frames reach the player's wait within a few milliseconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(child.Pid(), SIGTERM);
  const cProcessResult r = child.Wait(kRunBound);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_FALSE(ReportHasFaults());
  EXPECT_FALSE(ReportHasLateClose());
}

// However the wait stands, paced or not, the close ends it: the program
// exits as a close, and the report shows the close was taken by the wait
// itself, not by the guard that ends a wait a close never reached. (It takes
// a fifth of a second; the report, not the clock, tells a late close, so a
// busy machine cannot fail this.)
TEST_F(WaitRun, EveryWaitEndsAtAClose) {
  struct Case {
    const char* szStage;
    bool bPaced;
  };
  const Case cases[] = {{"wait", false}, {"gamewait", false}, {"wait", true}, {"gamewait", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.szStage) + (c.bPaced ? " paced" : ""));
    std::filesystem::remove(std::filesystem::path(m_Project.Path()) / "Report_Game.txt");
    std::vector<std::string> args = Args(-1, c.szStage);
    if (c.bPaced) std::erase(args, std::string("--no-wait"));
    cChildProcess child(args, Env(), m_Project.Path());
    WaitStarted(child);
    // The frames reach the player's wait well within this, even on a busy
    // machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    kill(child.Pid(), SIGTERM);
    const cProcessResult r = child.Wait(kRunBound);
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 0);
    EXPECT_FALSE(ReportHasFaults());
    EXPECT_FALSE(ReportHasLateClose());
  }
}

}  // namespace
