// Code lines as the code command runs them on every update step: compiled
// at the first run and kept with the command (a typical line: five
// operators, a bracket group, a "rand" call and status reads, budget 0.15
// us), beside the same lines read from their text every time, as the text
// evaluator that the compiled lines are checked against does.
#include <benchmark/benchmark.h>

#include <string>

#include "files/play_data.h"
#include "files/stage_data.h"
#include "flow/cmd_text.h"
#include "play_bench_scene.h"
#include "stage/commands/code_eval.h"
#include "stage/commands/code_line.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"

namespace {

void BuildCodeStage() {
  SmallBenchStage(1, 50);
  g_Stage.SetHitLevel(1);
  CopyStageSettings(g_StageCopy, g_Stage);
}

// How a benchmark runs its line: as the command does, from the text every
// time, or compiled afresh every time.
enum class eRun { Command, Text, Compile };

void RunLine(benchmark::State& state, const std::string& strLine, eRun run) {
  BuildCodeStage();
  cPlaying playing;
  cPlayState& play = playing.Scene().State();
  cPlayerObj& player = play.Objects().m_Players.At(0);
  cCmdText text(strLine);
  int nOk = 0;
  for (auto _ : state) {
    switch (run) {
      case eRun::Command:
        nOk += RunCodeCached(play, text, player);
        break;
      case eRun::Text:
        nOk += RunCode(play, strLine, player);
        break;
      case eRun::Compile:
        nOk += RunCodeLine(play, cCodeLine(strLine, false), player);
        break;
    }
    player.m_vecCharaVar.At(1) = 0;
  }
  state.counters["ran"] = benchmark::Counter(nOk, benchmark::Counter::kAvgIterations);
}

const char kTypical[] = "v1 = (v2 + 3) * rand(1, 6) - hp / 2";
// The same work without brackets or calls.
const char kFlat[] = "v1 = v2 + 3 * 4 - hp / 2 % 7";

void BM_CodeLineTypical(benchmark::State& state) { RunLine(state, kTypical, eRun::Command); }
BENCHMARK(BM_CodeLineTypical);
void BM_CodeLineFlat(benchmark::State& state) { RunLine(state, kFlat, eRun::Command); }
BENCHMARK(BM_CodeLineFlat);
void BM_CodeLineTypicalFromText(benchmark::State& state) { RunLine(state, kTypical, eRun::Text); }
BENCHMARK(BM_CodeLineTypicalFromText);
void BM_CodeLineFlatFromText(benchmark::State& state) { RunLine(state, kFlat, eRun::Text); }
BENCHMARK(BM_CodeLineFlatFromText);
// A line compiled and run once, as an item's code command is at a pickup.
void BM_CodeLineTypicalCompiled(benchmark::State& state) {
  RunLine(state, kTypical, eRun::Compile);
}
BENCHMARK(BM_CodeLineTypicalCompiled);

// A line of n nested calls that are no function, as only damaged data holds
// one: the time grows with the line's length alone, read from its text,
// compiled, and run compiled (budget for 256,000 calls, 768 KB: 10 ms).
void NestedCalls(benchmark::State& state, eRun run) {
  const auto n = static_cast<size_t>(state.range(0));
  std::string strLine = "v1 = ";
  for (size_t i = 0; i < n; ++i) strLine += "a(";
  strLine += "1" + std::string(n, ')');
  RunLine(state, strLine, run);
  state.SetComplexityN(state.range(0));
}
void BM_CodeLineNestedCalls(benchmark::State& state) { NestedCalls(state, eRun::Text); }
BENCHMARK(BM_CodeLineNestedCalls)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Complexity(benchmark::oN);
void BM_CodeLineNestedCallsCompiled(benchmark::State& state) { NestedCalls(state, eRun::Compile); }
BENCHMARK(BM_CodeLineNestedCallsCompiled)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Complexity(benchmark::oN);
void BM_CodeLineNestedCallsKept(benchmark::State& state) { NestedCalls(state, eRun::Command); }
BENCHMARK(BM_CodeLineNestedCallsKept)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Arg(256000)
    ->Complexity(benchmark::oN);

}  // namespace
