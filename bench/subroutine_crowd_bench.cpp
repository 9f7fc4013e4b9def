// A crowd of 100 characters at 10 update steps a frame, each calling at
// every update step a subroutine: a flow of the stage's start of 501 code
// lines, run whole inside its start, 501,000 commands a frame (budget: a
// frame of the game, 16.7 ms). The second runs the same calls with 500 of
// the lines empty: what the engine costs for each command it runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "play_bench_scene.h"

namespace {

cFlowCmd Code(const char* szLine) {
  cFlowCmd code = BenchCmd(CMD_CODE, 0, 1);
  code.m_strText = szLine;
  return code;
}

// 4 placed characters of 25 copies each; each calls its flow of the stage's
// start (ID 1) with the flow operation at every step of a flow that repeats
// the call 999 times.
void BuildCallingCrowd(bool bEmpty) {
  SmallBenchStage(10, 10);
  cFlow called;
  called.m_cTrigger = 21;
  called.m_cId = 1;
  called.m_vecCmds.push_back(Code("v1 = v1 + 1"));
  for (int i = 1; i < 501; ++i) called.m_vecCmds.push_back(Code(bEmpty ? "" : "v2 = v2 + 1"));
  cFlow caller;
  cFlowCmd loop = BenchCmd(CMD_LOOP, 0);
  loop.m_vecParams = {999, 1};
  caller.m_vecCmds.push_back(loop);
  cFlowCmd call = BenchCmd(CMD_FLOW_OP, 0);
  call.m_vecParams = {0, 2, 1, 0};
  caller.m_vecCmds.push_back(call);
  for (int i = 0; i < 4; ++i) {
    cEdChara def;
    def.m_nCarriedItem = -1;
    def.m_nMaxHP = 10;
    def.m_sColumn = static_cast<int16_t>(4 + i);
    def.m_sRow = 13;
    def.m_cExtraCopies = 24;
    def.m_cActRange = 3;  // every character acts, wherever the camera is
    def.m_vecFlows.push_back(called);
    def.m_vecFlows.push_back(caller);
    g_Stage.m_vecCharas.push_back(def);
  }
  g_Stage.SetHitLevel(10);
  CopyStageSettings(g_StageCopy, g_Stage);
}

void RunCallingCrowd(benchmark::State& state, bool bEmpty) {
  BuildCallingCrowd(bEmpty);
  cPlaying playing;
  for (int i = 0; i < 10; ++i) playing.Scene().Run();
  const cCharaObj& first = playing.Scene().State().Objects().m_CharaList.front();
  const int32_t nBefore = first.m_vecCharaVar.At(1);
  int64_t nFrames = 0;
  for (auto _ : state) {
    playing.Scene().Run();
    ++nFrames;
  }
  // Every call of every character, whole.
  int32_t nCalls = 0;
  for (const cCharaObj& c : playing.Scene().State().Objects().m_CharaList)
    nCalls += c.m_vecCharaVar.At(1);
  state.counters["calls_per_frame"] = benchmark::Counter(
      static_cast<double>(first.m_vecCharaVar.At(1) - nBefore) / static_cast<double>(nFrames));
  state.counters["callers"] =
      static_cast<double>(playing.Scene().State().Objects().m_CharaList.size());
  state.counters["calls_all_kept"] =
      nCalls == first.m_vecCharaVar.At(1) *
                    static_cast<int32_t>(playing.Scene().State().Objects().m_CharaList.size());
}

void BM_PlayFrameSubroutineCrowd100(benchmark::State& state) { RunCallingCrowd(state, false); }
BENCHMARK(BM_PlayFrameSubroutineCrowd100)->Unit(benchmark::kMillisecond);
void BM_PlayFrameSubroutineCrowd100EmptyLines(benchmark::State& state) {
  RunCallingCrowd(state, true);
}
BENCHMARK(BM_PlayFrameSubroutineCrowd100EmptyLines)->Unit(benchmark::kMillisecond);

}  // namespace
