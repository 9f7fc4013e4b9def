// A summoner that, at every update step, summons a minion into the floor,
// where it cannot stay and is gone at once, so that no minion lives when the
// next one is summoned. The minion's idle flow is a loop around a loop of
// one wait, which unrolls to one wait (each loop repeating once) or to
// 8,000,000 waits. The definition's lists are built at the first summon and
// found built at every later one: a frame costs the same for both minions.
// The last two build such an order of 8,000,000 commands (written once).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/ed_shot.h"
#include "play_bench_scene.h"
#include "stage/commands/loop_unroll.h"
#include "stage/objects/flow_bounds.h"
#include "stage/objects/play_flows.h"

namespace {

cFlowCmd Loop(int32_t nRepeat, int32_t nBlock) {
  cFlowCmd loop = BenchCmd(CMD_LOOP, 0);
  loop.m_vecParams = {nRepeat, nBlock};
  return loop;
}

// The stage palette's character 1 is the minion: its idle flow of every
// step waits nOuter x nInner times. The summoner, placed beside the player,
// summons it at every step.
void BuildSummoner(int32_t nOuter, int32_t nInner) {
  SmallBenchStage(1, 10);
  cEdChara minion;
  minion.m_cOperator = 1;
  minion.m_nCarriedItem = -1;
  minion.m_nMaxHP = 10;
  minion.m_cActRange = 3;
  cFlow idle;
  idle.m_vecCmds.push_back(Loop(nOuter, 2));
  idle.m_vecCmds.push_back(Loop(nInner, 1));
  idle.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 1));
  minion.m_vecFlows.push_back(idle);
  g_Stage.m_vecPalCharas.resize(2);
  g_Stage.m_vecPalCharas[1] = minion;

  cFlowCmd summon = BenchCmd(CMD_SUMMON_CHARA, 0);
  summon.m_pShot = std::make_unique<cEdShot>();
  summon.m_pShot->m_cFormation = 4;  // an explosion from the summoner's centre
  summon.m_pShot->m_cShotCount = 1;
  summon.m_pShot->m_cSummonPalette = 1;
  summon.m_pShot->m_sSummonIndex = 1;
  // A cell lower: in the floor, where it cannot stay.
  summon.m_pShot->m_sOffsetY = 32;
  cFlow summoning;
  summoning.m_vecCmds.push_back(std::move(summon));
  cEdChara& summoner = AddBenchChara(8, 13);
  summoner.m_nMaxHP = 10;
  summoner.m_cFlying = 1;
  summoner.m_cActRange = 3;  // it acts wherever the camera is
  summoner.m_vecFlows.push_back(std::move(summoning));
  CopyStageSettings(g_StageCopy, g_Stage);
}

void RunSummoner(benchmark::State& state, int32_t nOuter, int32_t nInner) {
  BuildSummoner(nOuter, nInner);
  cPlaying playing;
  // The first summons build the minion's lists.
  for (int i = 0; i < 3; ++i) playing.Scene().Run();
  for (auto _ : state) playing.Scene().Run();
  cPlayState& play = playing.Scene().State();
  state.counters["minion_cmds"] = static_cast<double>(nOuter) * nInner;
  // Every minion left at once: the summoner alone stands.
  state.counters["charas"] = static_cast<double>(play.Objects().m_CharaList.size());
  state.counters["held_unrolled"] =
      static_cast<double>(play.Work().m_FlowBounds.HeldUnrolledCmds());
}

void BM_SummonAVanishingMinionOf1Command(benchmark::State& state) { RunSummoner(state, 1, 1); }
BENCHMARK(BM_SummonAVanishingMinionOf1Command)->Unit(benchmark::kMillisecond);

void BM_SummonAVanishingMinionOf8MillionCommands(benchmark::State& state) {
  RunSummoner(state, 1000, 8000);
}
BENCHMARK(BM_SummonAVanishingMinionOf8MillionCommands)->Unit(benchmark::kMillisecond);

void BM_UnrollANestOf8MillionCommands(benchmark::State& state) {
  CMD_VECTOR cmds;
  cmds.push_back(Loop(1000, 2));
  cmds.push_back(Loop(8000, 1));
  cmds.push_back(BenchCmd(CMD_WAIT, 1));
  size_t nSize = 0;
  for (auto _ : state) {
    decltype(cPlayCmds::m_vecOrder) order;
    for (const cFlowCmd& cmd : cmds) order.push_back(&cmd);
    int64_t nSteps = cFlowBounds::kUnrollSteps;
    UnrollLoops(order, nSteps, cFlowBounds::kHeldUnrolledCmds);
    nSize = order.size();
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["cmds"] = static_cast<double>(nSize);
}
BENCHMARK(BM_UnrollANestOf8MillionCommands)->Unit(benchmark::kMillisecond);

}  // namespace
