// The stage objects' costs per update step: building the block grid of a
// 2000 x 200-cell stage at set-up, and putting it back at a restart (a
// tenth of a second is the whole budget of a stage start), and 300 characters tested against the
// grid and against each other, the pairs by the plain nested loops and by the binned walk that
// visits the same pairs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "files/stage_data.h"
#include "stage/blocks/pair_grid.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/play_state.h"
#include "stage/play/play_scene.h"

namespace {

// A 2000 x 200-cell stage with 5,000 placed blocks, every tenth with a
// condition.
void BuildBlockStage(cStageData& stage) {
  stage.Reset();
  stage.m_nWidth = 2000;
  stage.m_nHeight = 200;
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) {
    cEdBlock b;
    b.m_sColumn = static_cast<int16_t>(rng() % 2000);
    b.m_sRow = static_cast<int16_t>(rng() % 200);
    b.m_sGraphic = 1;
    if (i % 10 == 0) b.m_vecConds.resize(1);
    stage.m_vecBlocks.push_back(b);
  }
}

// The grid built from nothing, as the stage's first set-up builds it.
void BM_BlockGridBuild2000x200(benchmark::State& state) {
  cStageData stage;
  BuildBlockStage(stage);
  cBlockGrid grid;
  for (auto _ : state) {
    state.PauseTiming();
    grid.Clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(grid.Build(stage));
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = grid.Size();
  state.counters["pages"] = grid.BuiltPages();
}
BENCHMARK(BM_BlockGridBuild2000x200)->Unit(benchmark::kMillisecond);

// A set-up of the same stage again (a restart), after play wrote into a
// hundred cells: the built pages stand, the written ones go back.
void BM_BlockGridRestart2000x200(benchmark::State& state) {
  cStageData stage;
  BuildBlockStage(stage);
  cBlockGrid grid;
  grid.Build(stage);
  cEdBlock summoned;
  summoned.m_sGraphic = 2;
  for (auto _ : state) {
    for (int32_t i = 0; i < 100; ++i)
      grid.SetBlock(static_cast<int32_t>(grid.CellOf(i * 20, i * 2)), summoned, 1);
    benchmark::DoNotOptimize(grid.Build(stage));
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = grid.Size();
}
BENCHMARK(BM_BlockGridRestart2000x200)->Unit(benchmark::kMillisecond);

// A 100 x 40-cell stage with a floor, platforms, and 300 computer
// characters scattered over it.
class cCrowd {
 public:
  cCrowd() {
    g_Stage.Reset();
    g_Stage.m_nWidth = 100;
    g_Stage.m_nHeight = 40;
    g_Stage.m_nExtentX = 120 * 32 - 640;
    g_Stage.m_nExtentY = 60 * 32 - 640;
    g_Stage.SetHitLevel(1);
    std::mt19937 rng(11);
    for (int16_t c = 0; c < 100; ++c) AddBlock(c, 39);
    for (int i = 0; i < 400; ++i)
      AddBlock(static_cast<int16_t>(rng() % 100), static_cast<int16_t>(rng() % 39));
    cScrollAxis::SetUpAxes(m_Scene.State().Screen().m_ScrollX, m_Scene.State().Screen().m_ScrollY,
                           g_Stage);
    State().Blocks().Build(g_Stage);
    State().Objects().m_Players.clear();
    State().Objects().m_Players.resize(1);
    State().Objects().m_CharaList.clear();
    for (int i = 0; i < 300; ++i) {
      cEdChara def;
      def.m_cFlying = i % 5 == 0 ? 2 : 0;
      cCharaObj& c = State().Objects().m_CharaList.emplace_back();
      c.SetUp(m_Scene.State(), i + 1, def, nullptr, 0, 0, 0);
      c.m_dX = 320 + static_cast<double>(rng() % 3000);
      c.m_dY = 320 + static_cast<double>(rng() % 1200);
      c.ClampX(m_Scene.State(), 2);
      c.ClampY(m_Scene.State(), 2);
      c.m_nActive = 1;
      c.m_dPushVX = (rng() % 2) ? 1.5 : -1.5;
    }
  }
  ~cCrowd() {
    State().Objects().m_CharaList.clear();
    State().Objects().m_Players.clear();
  }
  cPlayState& State() { return m_Scene.State(); }

  // One step of every character against the grid.
  void MoveAll() {
    for (cCharaObj& c : State().Objects().m_CharaList) {
      c.ClearBlockContacts();
      c.m_dVX = 0;
      c.MoveX(m_Scene.State());
      TestBlocksX(m_Scene.State(), c);
      c.ApplyGravity(State());
      c.MoveY(m_Scene.State());
      TestBlocksY(m_Scene.State(), c);
      if (c.m_nTouchL || c.m_nTouchR) c.m_dPushVX = -c.m_dPushVX;
    }
  }

  static PAIRBOX Box(const cGameObj& c) {
    return {c.m_BodyBox.dLeft, c.m_BodyBox.dTop, c.m_BodyBox.dRight, c.m_BodyBox.dBottom};
  }
  static bool Takes(const cGameObj& c) { return c.m_nActive && !c.m_nDying && !c.IsBlockChara(); }

  cPlayScene m_Scene;

 private:
  static void AddBlock(int16_t c, int16_t r) {
    cEdBlock b;
    b.m_sColumn = c;
    b.m_sRow = r;
    g_Stage.m_vecBlocks.push_back(b);
  }
};

void BM_CharasAgainstTheGrid300(benchmark::State& state) {
  cCrowd crowd;
  for (auto _ : state) crowd.MoveAll();
}
BENCHMARK(BM_CharasAgainstTheGrid300)->Unit(benchmark::kMicrosecond);

void BM_CharaPairsNestedLoops300(benchmark::State& state) {
  cCrowd crowd;
  crowd.MoveAll();
  int64_t nPairs = 0;
  for (auto _ : state) {
    nPairs = 0;
    CHARALIST& list = crowd.State().Objects().m_CharaList;
    for (auto w = list.begin(); w != list.end(); ++w) {
      if (!cCrowd::Takes(*w)) continue;
      for (auto y = std::next(w); y != list.end(); ++y)
        if (cCrowd::Takes(*y) && BoxesOverlap(cCrowd::Box(*w), cCrowd::Box(*y))) ++nPairs;
    }
    benchmark::DoNotOptimize(nPairs);
  }
  state.counters["pairs"] = static_cast<double>(nPairs);
}
BENCHMARK(BM_CharaPairsNestedLoops300)->Unit(benchmark::kMicrosecond);

void BM_CharaPairsBinned300(benchmark::State& state) {
  cCrowd crowd;
  crowd.MoveAll();
  cPairGrid grid;
  std::vector<cCharaObj*> vec;
  int64_t nPairs = 0;
  for (auto _ : state) {
    vec.clear();
    for (cCharaObj& c : crowd.State().Objects().m_CharaList) vec.push_back(&c);
    nPairs = 0;
    const int n = static_cast<int>(vec.size());
    VisitTouchingPairs(
        grid, true, [n] { return n; }, [n] { return n; },
        [&](int i) { return cCrowd::Box(*vec[static_cast<size_t>(i)]); },
        [&](int j) { return cCrowd::Box(*vec[static_cast<size_t>(j)]); },
        [&](int i, int j) {
          if (cCrowd::Takes(*vec[static_cast<size_t>(i)]) &&
              cCrowd::Takes(*vec[static_cast<size_t>(j)]))
            ++nPairs;
          return false;
        });
    benchmark::DoNotOptimize(nPairs);
  }
  state.counters["pairs"] = static_cast<double>(nPairs);
}
BENCHMARK(BM_CharaPairsBinned300)->Unit(benchmark::kMicrosecond);

}  // namespace
