// One character whose flow begins, in one update step, a great many
// parallel commands that take no time (a loop of N around a loop of 999
// around one sound that plays nothing), then waits a tenth of a second: the
// run holds a record of each command begun until the step settles them.
// Each iteration plays the frames from one start of the flow to the next,
// so it holds exactly one such step: 19,980, 199,800 and 999,999 commands.
// Ten times the commands cost about ten times the time, and the step of a
// million plays within a second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "play_bench_scene.h"

namespace {

void BuildParallelStep(int16_t nOuter) {
  SmallBenchStage(10, 10);
  cFlow flow;
  flow.m_cTrigger = 0;
  cFlowCmd outer = BenchCmd(CMD_LOOP, 0);
  outer.m_vecParams = {nOuter, 2};
  flow.m_vecCmds.push_back(std::move(outer));
  cFlowCmd inner = BenchCmd(CMD_LOOP, 0);
  inner.m_vecParams = {999, 1};
  flow.m_vecCmds.push_back(std::move(inner));
  // Sound 0: the command runs, and nothing is heard.
  flow.m_vecCmds.push_back(BenchCmd(CMD_SOUND, 0, 1));
  flow.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 1));
  cEdChara& def = AddBenchChara(8, 13);
  def.m_nMaxHP = 10;
  def.m_cActRange = 3;  // it acts wherever the camera is
  def.m_vecFlows.push_back(std::move(flow));
  g_Stage.SetHitLevel(10);
  CopyStageSettings(g_StageCopy, g_Stage);
}

void BM_PlayParallelCommandsInOneStep(benchmark::State& state) {
  BuildParallelStep(static_cast<int16_t>(state.range(0)));
  cPlaying playing;
  const cFlowState& run =
      playing.Scene().State().Objects().m_CharaList.front().m_vecFlowStates.at(0);
  auto UntilNextStart = [&] {
    const uint32_t nStarts = run.m_nStarts;
    int nFrames = 0;
    do {
      playing.Scene().Run();
      ++nFrames;
    } while (run.m_nStarts == nStarts && nFrames < 100);
    return nFrames;
  };
  UntilNextStart();
  int64_t nFrames = 0;
  for (auto _ : state) nFrames += UntilNextStart();
  state.counters["parallel_cmds_per_step"] = static_cast<double>(run.CmdCount() - 1);
  state.counters["frames_per_start"] =
      static_cast<double>(nFrames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayParallelCommandsInOneStep)
    ->Arg(20)
    ->Arg(200)
    ->Arg(1001)
    ->Unit(benchmark::kMillisecond);

}  // namespace
