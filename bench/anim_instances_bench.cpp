// Characters' animation instances as a long play piles them up.
// - A cued wait: 256 copies of a character at the highest hit-test level
//   whose flow moves it for a tenth of a second and then waits a tenth with
//   a lead-in animation that lingers five seconds after its hold, played for
//   600 and 2,400 frames. The time of a frame and what the play holds must
//   not grow with the frames played: "ms_per_frame" is the mean time of a
//   frame, "anims" the instances the characters hold at the end, "heap_MB"
//   the heap the play holds then.
// - Animating flows: one character whose 250 to 2,000 flows each start an
//   animation at every step; a frame of 2,000 may cost at most ten times one
//   of 250.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/ed_move.h"
#include "play_bench_scene.h"
#include "stage/objects/play_state.h"
#include "tests/stage/anime_frames.h"

namespace {

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A 20 x 15-cell stage with a floor, the player on it and a wall beside
// it, and one character placed with nCopies copies and the flows given.
cEdChara& BuildStage(int32_t nLevel, int nCopies) {
  ResetBenchStage(20, 15, nLevel);
  g_Stage.SetHitLevel(nLevel);
  for (int16_t c = 0; c < 20; ++c) AddBlock(c, 14);
  AddBlock(5, 13);
  AddBenchChara(3, 13).m_cOperator = 0;
  cEdChara& chara = AddBenchChara(8, 13);
  chara.m_cExtraCopies = static_cast<uint8_t>(nCopies - 1);
  return chara;
}

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

size_t AnimsHeld(cPlayScene& scene) {
  size_t n = 0;
  for (const cCharaObj& c : scene.State().Objects().m_CharaList) n += c.m_AnimList.size();
  return n;
}

void BM_CuedWaitCrowd(benchmark::State& state) {
  // A tenth of wind-up, a held pose, then five seconds more.
  const cAnimeOneFrames anime({{1, 0}, {1, 1}, {50, 1}});
  cFlow flow;
  cFlowCmd move = BenchCmd(CMD_MOVE_STRAIGHT, 1);
  move.m_pMove = std::make_unique<cEdMove>();
  flow.m_vecCmds.push_back(std::move(move));
  cFlowCmd wait = BenchCmd(CMD_WAIT, 1);
  wait.m_sAnime = 1;
  flow.m_vecCmds.push_back(std::move(wait));
  BuildStage(10, 256).m_vecFlows.push_back(std::move(flow));
  const int64_t nFrames = state.range(0);
  size_t nAnims = 0, nHeap = 0;
  double dSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const size_t nBefore = HeapInUse();
    auto pPlaying = std::make_unique<cPlaying>();
    state.ResumeTiming();
    const double dStart = Seconds();
    for (int64_t i = 0; i < nFrames; ++i) pPlaying->Scene().Run();
    dSeconds = Seconds() - dStart;
    state.PauseTiming();
    nAnims = AnimsHeld(pPlaying->Scene());
    nHeap = HeapInUse() - nBefore;
    pPlaying.reset();
    state.ResumeTiming();
  }
  state.counters["ms_per_frame"] = dSeconds * 1000 / static_cast<double>(nFrames);
  state.counters["anims"] = static_cast<double>(nAnims);
  state.counters["heap_MB"] = static_cast<double>(nHeap) / (1 << 20);
}
BENCHMARK(BM_CuedWaitCrowd)->Arg(600)->Arg(2400)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AnimatingFlows(benchmark::State& state) {
  const cAnimeOneFrames anime({{10, 0}});
  cFlow flow;
  cFlowCmd anim = BenchCmd(CMD_ANIME, 0);
  anim.m_vecParams[0] = 1;
  flow.m_vecCmds.push_back(std::move(anim));
  BuildStage(1, 1).m_vecFlows.assign(static_cast<size_t>(state.range(0)), flow);
  cPlaying playing;
  for (int i = 0; i < 30; ++i) playing.Scene().Run();
  for (auto _ : state) playing.Scene().Run();
  state.counters["anims"] = static_cast<double>(AnimsHeld(playing.Scene()));
}
BENCHMARK(BM_AnimatingFlows)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
