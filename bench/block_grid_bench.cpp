// The block grid on the largest stages it takes. The stage of 2^26 cells
// (4,076 x 16,364 and its margins) with a floor and a few blocks, set up
// and brought to its play phase: the whole process must stay under 256 MB
// while it plays ("rss_bytes", the resident memory with the stage set up;
// "grid_bytes", what the grid itself holds). And a stage 2,097,100 cells
// wide and one high whose player falls out, dies and starts again every 63
// frames: 600 frames of it, nine restarts among them, in under 2 s. And
// the block tests of a stage of the size an author makes: every edge
// search, floor search and corner search asks the grid for cells, and an
// answer for cells outside the grid must cost nothing inside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "base/trunc_int.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "input/input.h"
#include "play_bench_scene.h"
#include "scenes/scene_manager.h"
#include "stage/blocks/block_grid.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/chara_obj.h"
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

// A 200 x 30-cell stage with a floor and 600 blocks scattered over it, and
// 256 characters of giant factors 1 to 3 placed over the whole stage, its
// margins too. Each pass asks for the cells of both side edges, the feet,
// the head, the player's floor search and the four corners of every one:
// 256 x 6 searches, some 5,000 cells, all on the grid.
void BM_GridEdgeSearchesNormalStage(benchmark::State& state) {
  ResetBenchStage(200, 30, 1);
  std::mt19937 rng(5);
  for (int16_t c = 0; c < 200; ++c) AddBlock(c, 29);
  for (int i = 0; i < 600; ++i)
    AddBlock(static_cast<int16_t>(rng() % 200), static_cast<int16_t>(rng() % 29));
  AddPlayer(3, 28);
  std::unique_ptr<cPlayScene> pScene = StartEndlessPlay();
  cPlayState& play = pScene->State();
  std::vector<cCharaObj> vecCharas(256);
  for (size_t i = 0; i < vecCharas.size(); ++i) {
    cEdChara def;
    def.m_cGiant = static_cast<uint8_t>(1 + i % 3);
    cCharaObj& c = vecCharas[i];
    c.SetUp(play, static_cast<int32_t>(i + 1), def, nullptr, 0, 0, 0);
    c.m_dX = static_cast<double>(rng() % (220 * 32 - 200));
    c.m_dY = static_cast<double>(rng() % (50 * 32 - 200));
    c.ClampX(play, 2);
    c.ClampY(play, 2);
  }
  int64_t nSum = 0;
  for (auto _ : state) {
    for (cCharaObj& c : vecCharas) {
      const int32_t x = TruncI32(c.m_dX), y = TruncI32(c.m_dY);
      const int32_t r = TruncI32(c.m_dRight), b = TruncI32(c.m_dBottom);
      nSum += FindEdgeCell(play, c, x, y, x, b);
      nSum += FindEdgeCell(play, c, r, y, r, b);
      nSum += FindEdgeCell(play, c, x, b, r, b);
      nSum += FindEdgeCell(play, c, x, y, r, y);
      nSum += FindFloorCell(play, c);
      nSum += FindCornerCell(play, c.m_nColL, c.m_nRowT, c.m_nColR, c.m_nRowB, c.m_nGroup);
    }
    benchmark::DoNotOptimize(nSum);
  }
  state.counters["searches"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 256 * 6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridEdgeSearchesNormalStage)->Unit(benchmark::kMicrosecond);

}  // namespace
