// The block grid on the largest stages it takes. The stage of 2^26 cells
// (4,076 x 16,364 and its margins) with a floor and a few blocks, set up
// and brought to its play phase: the whole process must stay under 256 MB
// while it plays ("rss_bytes", the resident memory with the stage set up;
// "grid_bytes", what the grid itself holds). And a stage 2,097,100 cells
// wide and one high whose player falls out, dies and starts again every 63
// frames: 600 frames of it, nine restarts among them, in under 2 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>

#include "files/play_data.h"
#include "files/stage_data.h"
#include "input/input.h"
#include "play_bench_scene.h"
#include "scenes/scene_manager.h"
#include "stage/blocks/block_grid.h"
#include "stage/play/play_scene.h"

namespace {

// The process's resident memory now, in bytes.
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long nPages = 0, nResident = 0;
  statm >> nPages >> nResident;
  return static_cast<double>(nResident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void AddPlayer(int16_t sColumn, int16_t sRow) {
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = sColumn;
  player.m_sRow = sRow;
  g_Stage.m_vecCharas.push_back(player);
}

// A play of g_Stage in free play whose lives never run out, brought to its
// play phase.
std::unique_ptr<cPlayScene> StartEndlessPlay() {
  CopyStageSettings(g_StageCopy, g_Stage);
  g_Input.resize(1);
  g_PlayData.Reset();
  g_PlayData.m_nLifeCount = kUnlimitedLives;
  g_SceneManager.m_nGameMode = GAMEMODE_FREE;
  g_SceneManager.m_nSubMode = PLAYMODE_FREE;
  g_SceneManager.m_nPrevScene = SCENE_TITLE;
  auto pScene = std::make_unique<cPlayScene>();
  for (int i = 0; i < 10 && pScene->m_nPhase != PLAYPHASE_PLAY; ++i) pScene->Run();
  return pScene;
}

void BM_GridLargestStage(benchmark::State& state) {
  ResetBenchStage(4076, 16364, 1);
  for (int16_t c = 0; c < 4076; ++c) AddBlock(c, 16363);
  AddBlock(0, 0);
  AddBlock(4075, 0);
  AddBlock(2000, 8000);
  AddPlayer(3, 16362);
  double dResident = 0, dGrid = 0, dCells = 0;
  for (auto _ : state) {
    std::unique_ptr<cPlayScene> pScene = StartEndlessPlay();
    state.PauseTiming();
    dResident = std::max(dResident, ResidentBytes());
    dGrid = static_cast<double>(pScene->State().Blocks().HeldBytes());
    dCells = pScene->State().Blocks().Size();
    pScene.reset();
    state.ResumeTiming();
  }
  state.counters["rss_bytes"] = dResident;
  state.counters["grid_bytes"] = dGrid;
  state.counters["cells"] = dCells;
}
BENCHMARK(BM_GridLargestStage)->Unit(benchmark::kMillisecond);

void BM_GridOneRowRestarts600Frames(benchmark::State& state) {
  ResetBenchStage(2097100, 1, 1);
  AddPlayer(3, 0);
  int nRestarts = 0;
  double dResident = 0;
  for (auto _ : state) {
    std::unique_ptr<cPlayScene> pScene = StartEndlessPlay();
    nRestarts = 0;
    int32_t nLastFrames = 0;
    for (int i = 0; i < 600; ++i) {
      pScene->Run();
      // A set-up counts the stage's frames from 0 again.
      if (pScene->State().Clock().m_nFrames < nLastFrames) ++nRestarts;
      nLastFrames = pScene->State().Clock().m_nFrames;
    }
    state.PauseTiming();
    dResident = std::max(dResident, ResidentBytes());
    pScene.reset();
    state.ResumeTiming();
  }
  state.counters["restarts"] = nRestarts;
  state.counters["rss_bytes"] = dResident;
}
BENCHMARK(BM_GridOneRowRestarts600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
