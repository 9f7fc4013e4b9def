// A crowd of 300 characters at 10 update steps a frame whose characters run
// code lines on every update step, beside the stage of bench/'s crowd: one
// line each, and seven lines each (budget: 1.5 times the one-line frame).
// The third runs the first line and six empty ones: what six more code
// commands cost the flows without any line to run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "play_bench_scene.h"

namespace {

// Code lines of the kinds games run: counters, random draws, statuses,
// stage and common variables, the remaining time.
const char* const kCrowdLines[] = {
    "v1 = (v1 + 1) % 1000 v2 = rand(1, 6) * 2 - hp / 3 + S5",
    "v3 = v3 + v2 * 2 - 1",
    "S6 = S6 + 1 v4 = S6 % 60",
    "v5 = (v1 + v3) / 2",
    "v6 = rand(0, 3) + mhp / 10",
    "C10 = (C10 + 1) % 5000 v7 = C10 % 7",
    "v8 = (v4 * 3 + v5) % 100 + time",
};

// The code flow of the bench characters, its code command replaced by
// nLines commands that run side by side for a second (with bEmpty, all but
// the first empty).
void UseCodeLines(cEdChara& def, int nLines, bool bEmpty) {
  for (cFlow& flow : def.m_vecFlows) {
    if (flow.m_vecCmds.size() != 1 || flow.m_vecCmds[0].m_cKind != CMD_CODE) continue;
    flow.m_vecCmds.clear();
    for (int i = 0; i < nLines; ++i) {
      cFlowCmd code = BenchCmd(CMD_CODE, 10, i + 1 < nLines ? 1 : 0);
      code.m_strText = bEmpty && i > 0 ? "" : kCrowdLines[i];
      flow.m_vecCmds.push_back(std::move(code));
    }
  }
}

// The crowd stage of bench/'s play steps: a 100 x 40-cell floor with a wall
// every 20 columns, 400 blocks high up, 50 items, the player and 300
// characters (every fifth a flyer, every tenth a block character).
void BuildCodeCrowd(int nLines, bool bEmpty) {
  constexpr int16_t w = 100, h = 40;
  ResetBenchStage(w, h, 10);
  for (cStageParam8& rule : g_Stage.m_aRules) rule.Set(0, 0, 0, 0, 0, 0, 0, 0);
  std::mt19937 rng(23);
  const int16_t nFloor = h - 1;
  for (int16_t c = 0; c < w; ++c) AddBlock(c, nFloor);
  for (int16_t c = 10; c < w; c += 20) {
    AddBlock(c, static_cast<int16_t>(nFloor - 1));
    AddBlock(c, static_cast<int16_t>(nFloor - 2));
  }
  for (int i = 0; i < 400; ++i)
    AddBlock(static_cast<int16_t>(rng() % w), static_cast<int16_t>(2 + rng() % (h - 10)));
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = 2;
  player.m_sRow = static_cast<int16_t>(nFloor - 1);
  player.m_nMaxHP = 100;
  AddBenchFlows(player, false);
  UseCodeLines(player, nLines, bEmpty);
  g_Stage.m_vecCharas.push_back(player);
  for (int i = 0; i < 300; ++i) {
    cEdChara def;
    def.m_nCarriedItem = -1;
    int16_t c = static_cast<int16_t>(rng() % w);
    if (c % 20 == 10) ++c;
    def.m_sColumn = c;
    def.m_cFlying = i % 5 == 0 ? 2 : 0;
    def.m_sRow = static_cast<int16_t>(def.m_cFlying ? nFloor - 5 : nFloor - 1);
    def.m_cBlockLike = i % 10 == 5 ? 1 : 0;
    def.m_cActRange = 3;  // every character acts, wherever the camera is
    def.m_nMaxHP = 100;
    AddBenchFlows(def, false);
    UseCodeLines(def, nLines, bEmpty);
    g_Stage.m_vecCharas.push_back(def);
  }
  for (int i = 0; i < 50; ++i) {
    cEdItem item;
    item.m_sColumn = static_cast<int16_t>(rng() % w);
    item.m_sRow = static_cast<int16_t>(rng() % (h - 1));
    item.m_sGraphic = 2;
    g_Stage.m_vecItems.push_back(item);
  }
  g_Stage.SetHitLevel(10);
  CopyStageSettings(g_StageCopy, g_Stage);
}

void RunCodeCrowd(benchmark::State& state, int nLines, bool bEmpty = false) {
  BuildCodeCrowd(nLines, bEmpty);
  cPlaying playing;
  // Past the first fall: everyone stands or walks.
  for (int i = 0; i < 60; ++i) playing.Scene().Run();
  for (auto _ : state) playing.Scene().Run();
  int nActing = 0;
  for (const cCharaObj& c : playing.Scene().State().Objects().m_CharaList)
    nActing += c.m_nActiveNow && !c.m_nDying;
  state.counters["acting"] = nActing;
  state.counters["lines"] = nLines;
}

void BM_PlayFrameCodeCrowd300OneLine(benchmark::State& state) { RunCodeCrowd(state, 1); }
BENCHMARK(BM_PlayFrameCodeCrowd300OneLine)->Unit(benchmark::kMicrosecond);
void BM_PlayFrameCodeCrowd300SevenLines(benchmark::State& state) { RunCodeCrowd(state, 7); }
BENCHMARK(BM_PlayFrameCodeCrowd300SevenLines)->Unit(benchmark::kMicrosecond);
void BM_PlayFrameCodeCrowd300OneLineSixEmpty(benchmark::State& state) {
  RunCodeCrowd(state, 7, true);
}
BENCHMARK(BM_PlayFrameCodeCrowd300OneLineSixEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
