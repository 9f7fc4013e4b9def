// The scene base's frame protocol and the scene manager's building and
// deleting of scenes, with fake scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "platform/msg/window.h"
#include "scenes/scene_manager.h"
#include "tests/scenes/fake_scene.h"

namespace {

// Each test starts from a manager with no scenes built, current, next and previous ids at 0, no id
// marked failed (-1), fake scenes with default behaviour and an empty event log. The factory is
// chosen by each test and cleared again in TearDown.
class SceneManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Events.clear();
    for (auto& b : g_Behaviour) b = FAKEBEHAVIOUR{};
    g_SceneManager.DeleteAllScenes();
    g_SceneManager.m_nCurrentScene = 0;
    g_SceneManager.m_nNextScene = 0;
    g_SceneManager.m_nPrevScene = 0;
    g_SceneManager.m_nFailedScene = -1;
    g_Input.At(0) = cInput{};
  }
  void TearDown() override {
    g_SceneManager.DeleteAllScenes();
    SetSceneFactory(nullptr);
  }
};

// Counts the ids from 0 to SCENE_COUNT - 1 for which GetScene returns a built scene.
int ExistingScenes() {
  int n = 0;
  for (int id = 0; id < SCENE_COUNT; ++id) n += g_SceneManager.GetScene(id) != nullptr;
  return n;
}

// A second ChangeScene to an id whose scene is already built keeps the same object and calls no
// new Init, so the log still holds only the first Run's Init and FadeIn.
TEST_F(SceneManagerTest, ChangingToTheSameIdKeepsTheScene) {
  SetSceneFactory(BuildFakeScene);
  g_SceneManager.ChangeScene(2);
  cScene* pScene = g_SceneManager.GetScene(2);
  pScene->Run();
  g_SceneManager.ChangeScene(2);
  EXPECT_EQ(g_SceneManager.GetScene(2), pScene);
  EXPECT_EQ(g_Events, (std::vector<std::string>{"Init 2", "FadeIn 2"}));
}

TEST_F(SceneManagerTest, SceneRunsInitThenItsPhasesAndHandsOverAtTheEndOfItsFadeOut) {
  SetSceneFactory(BuildFakeScene);
  g_SceneManager.ChangeScene(1);
  cScene* pScene = g_SceneManager.GetScene(1);
  pScene->Run();  // Init, then phase 0
  pScene->Run();
  g_SceneManager.m_nNextScene = 3;
  // Phase 2 is the fade-out, so with a next id set, this Run is the last one of scene 1.
  pScene->m_nPhase = 2;
  pScene->Run();
  // The hand-over moves current to 3 and previous to 1 but leaves scene 1 built; only the
  // following ChangeScene deletes it.
  EXPECT_EQ(g_SceneManager.m_nCurrentScene, 3);
  EXPECT_EQ(g_SceneManager.m_nPrevScene, 1);
  EXPECT_EQ(g_Events, (std::vector<std::string>{"Init 1", "FadeIn 1", "Middle 1", "FadeOut 1"}));
  g_SceneManager.ChangeScene(g_SceneManager.m_nCurrentScene);
  EXPECT_EQ(g_Events.back(), "Delete 1");
  // A new scene waits at phase -1 until its first Run, which calls Init and then phase 0.
  EXPECT_EQ(g_SceneManager.GetScene(3)->m_nPhase, -1);
}

// An Init that threw, or that gave up (it has asked for the close itself).
TEST_F(SceneManagerTest, FailedInitMarksTheSceneFailedAndNoPhaseRuns) {
  SetSceneFactory(BuildFakeScene);
  for (const bool bThrow : {true, false}) {
    g_SceneManager.DeleteAllScenes();
    g_Events.clear();
    g_Behaviour[5].bThrowInInit = bThrow;
    g_Behaviour[5].bGiveUpInInit = !bThrow;
    g_SceneManager.ChangeScene(5);
    cScene* pScene = g_SceneManager.GetScene(5);
    // Whether Init threw or gave up, the scene stays at phase 0 with m_bFailed set, so three Runs
    // log the one Init and nothing else.
    for (int f = 0; f < 3; ++f) pScene->Run();
    EXPECT_EQ(pScene->m_bFailed, 1) << bThrow;
    EXPECT_EQ(pScene->m_nPhase, 0) << bThrow;
    EXPECT_EQ(g_Events, (std::vector<std::string>{"Init 5"})) << bThrow;
  }
}

TEST_F(SceneManagerTest, ThrowingConstructorIsNotRetriedWhileItsIdStaysCurrent) {
  SetSceneFactory(BuildFakeScene);
  g_Behaviour[3].bThrowInConstructor = true;
  // The fake constructor throws a const char*, and the failed id stays current. Asking for that id
  // again builds nothing and throws nothing.
  EXPECT_THROW(g_SceneManager.ChangeScene(3), const char*);
  EXPECT_NO_THROW(g_SceneManager.ChangeScene(3));
  EXPECT_EQ(ExistingScenes(), 0);
  // Moving to another id drops the failed mark on 3.
  g_SceneManager.ChangeScene(0);
  EXPECT_NE(g_SceneManager.GetScene(0), nullptr);
  EXPECT_THROW(g_SceneManager.ChangeScene(3), const char*);  // a new visit tries again
}

TEST(FrameStatsTest, AverageIsRefreshedEverySixteenFrames) {
  cFrameStats stats;
  // The average is only worked out when the 16-frame ring fills, so 15 frames leave it at 0.
  for (int f = 0; f < 15; ++f) stats.AddFrameTime(12);
  EXPECT_EQ(stats.dwAverage, 0u);
  stats.AddFrameTime(28);
  EXPECT_EQ(stats.dwAverage, 13u);  // (15 * 12 + 28) / 16, rounded down
  for (int f = 0; f < 15; ++f) stats.AddFrameTime(100);
  EXPECT_EQ(stats.dwAverage, 13u);  // kept until the ring is full again
  stats.AddFrameTime(100);
  // (16 * 100) / 16 = 100, from the second full ring alone.
  EXPECT_EQ(stats.dwAverage, 100u);
}

}  // namespace
