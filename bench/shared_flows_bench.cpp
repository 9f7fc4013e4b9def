// Copies of one definition, set up and held: 100 copies of a character
// whose flow unrolls to 20,000 commands, and 256 copies of a character with
// 5,000 flows that run at every step. Each stage is set up in under a
// second and the play holds under 256 MB in all. "held_MB" is the heap the
// play holds once set up; "per_flow" a copy's bytes per flow then (its run
// states, and its share of the flows), and "per_started" a copy's bytes per
// flow once every flow has started and runs its first command.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "play_bench_scene.h"

namespace {

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A 20 x 15-cell stage with a floor and the player on it, and one placed
// character of nCopies copies with nFlows flows of every step, each a loop
// of nRepeat times nBlock waits (no loop when nRepeat is 1).
void BuildCopies(int nCopies, int nFlows, int32_t nRepeat, int32_t nBlock) {
  ResetBenchStage(20, 15, 1);
  for (int16_t c = 0; c < 20; ++c) AddBlock(c, 14);
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = 2;
  player.m_sRow = 13;
  g_Stage.m_vecCharas.push_back(player);
  cEdChara chara;
  chara.m_nCarriedItem = -1;
  chara.m_sColumn = 10;
  chara.m_sRow = 13;
  chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
  chara.m_cActRange = 3;  // every copy acts, wherever the camera is
  cFlow flow;
  if (nRepeat > 1) {
    cFlowCmd loop = BenchCmd(CMD_LOOP, 0);
    loop.m_vecParams = {nRepeat, nBlock};
    flow.m_vecCmds.push_back(loop);
  }
  for (int32_t i = 0; i < nBlock; ++i) flow.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 1));
  chara.m_vecFlows.assign(static_cast<size_t>(nFlows), flow);
  g_Stage.m_vecCharas.push_back(chara);
}

void SetUpAndHold(benchmark::State& state, int nCopies, int nFlows, int32_t nRepeat,
                  int32_t nBlock) {
  BuildCopies(nCopies, nFlows, nRepeat, nBlock);
  const size_t nBefore = HeapInUse();
  cPlaying playing;
  for (auto _ : state) playing.Scene().SetStage(0, 0);
  const size_t nSetUp = HeapInUse();
  const double dFlows = static_cast<double>(nCopies) * nFlows;
  state.counters["copies"] =
      static_cast<double>(playing.Scene().State().Objects().m_CharaList.size());
  state.counters["held_MB"] = static_cast<double>(nSetUp - nBefore) / (1 << 20);
  state.counters["per_flow"] = static_cast<double>(nSetUp - nBefore) / dFlows;
  // One frame: every flow starts and runs its first wait.
  playing.Scene().Run();
  state.counters["per_started"] = static_cast<double>(HeapInUse() - nBefore) / dFlows;
}

void BM_SetUp100CopiesOfA20000CommandLoop(benchmark::State& state) {
  SetUpAndHold(state, 100, 1, 1000, 20);
}
BENCHMARK(BM_SetUp100CopiesOfA20000CommandLoop)->Unit(benchmark::kMillisecond);

void BM_SetUp256CopiesOf5000Flows(benchmark::State& state) { SetUpAndHold(state, 256, 5000, 1, 1); }
BENCHMARK(BM_SetUp256CopiesOf5000Flows)->Unit(benchmark::kMillisecond);

}  // namespace
