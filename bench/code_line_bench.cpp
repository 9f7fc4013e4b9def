// A typical code line interpreted from its text, as the code command runs
// it on every update step: five operators, a bracket group, a "rand" call
// and status reads (budget 2 us).
#include <benchmark/benchmark.h>

#include <string>

#include "files/play_data.h"
#include "files/stage_data.h"
#include "play_bench_scene.h"
#include "stage/commands/code_eval.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

namespace {

void BuildCodeStage() {
  ResetBenchStage(20, 15, 1);
  for (int16_t c = 0; c < 20; ++c) AddBlock(c, 14);
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = 3;
  player.m_sRow = 13;
  player.m_nMaxHP = 50;
  g_Stage.m_vecCharas.push_back(player);
  g_Stage.SetHitLevel(1);
  CopyStageSettings(g_StageCopy, g_Stage);
}

void RunLine(benchmark::State& state, const std::string& strLine) {
  BuildCodeStage();
  cPlaying playing;
  cPlayerObj& player = playing.Scene().State().Objects().m_Players.At(0);
  int nOk = 0;
  for (auto _ : state) {
    nOk += RunCode(playing.Scene().State(), strLine, player);
    player.m_vecCharaVar.At(1) = 0;
  }
  state.counters["ran"] = benchmark::Counter(nOk, benchmark::Counter::kAvgIterations);
}

void BM_CodeLineTypical(benchmark::State& state) {
  RunLine(state, "v1 = (v2 + 3) * rand(1, 6) - hp / 2");
}
BENCHMARK(BM_CodeLineTypical);

// The same work without brackets or calls: the second pass alone.
void BM_CodeLineFlat(benchmark::State& state) { RunLine(state, "v1 = v2 + 3 * 4 - hp / 2 % 7"); }
BENCHMARK(BM_CodeLineFlat);

// A line of n nested calls that are no function, as only damaged data holds
// one: the time grows with the line's length alone (budget for 256,000
// calls, 768 KB: 10 ms).
void BM_CodeLineNestedCalls(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::string strLine = "v1 = ";
  for (size_t i = 0; i < n; ++i) strLine += "a(";
  strLine += "1" + std::string(n, ')');
  RunLine(state, strLine);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CodeLineNestedCalls)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Complexity(benchmark::oN);

}  // namespace
