// A bullet curtain played as a player meets it (curtain_stage.h): 1,300
// frames (21.7 seconds of game) with every frame drawn and handed to the
// window, on one core. Eight turrets keep some 21,000 shots in flight,
// four half as many. "x_real_time" is the processor time over the game's
// time (at most 0.5 for eight turrets); the pair benchmark plays both in
// one run and gives "eight_over_four", the eight turrets' time over the
// four's (at most 2.2: twice the shots cost twice the work). "most_shots"
// is the most in flight at once, "fired" the shots fired: a curtain played
// uncut fires exactly twice as many with eight turrets as with four.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>

#include "base/frame_timing.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"
#include "draw_bench_library.h"
#include "play_bench_scene.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"
#include "tests/stage/curtain_stage.h"

namespace {

constexpr int kCurtainFrames = 1300;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The shot pictures the stage's shots are drawn from, real pictures cut
// from the benchmark sheet (the play finds none of its own here).
class cShotPictures {
 public:
  explicit cShotPictures(DDSURFACEDATA* lpSheet) {
    for (int n : {SURF_SHOT, SURF_SHOT_MIRRORED}) {
      DDCreateSurface(&g_SurfaceTable[n], 128, 480, 1, 0, 0, 0, 0);
      DDBlt(&g_SurfaceTable[n], 0, 0, 128, 256, lpSheet, 0, 0, 0);
      DDBlt(&g_SurfaceTable[n], 0, 256, 128, 224, lpSheet, 128, 0, 0);
    }
    for (int n : {SURF_SHOT_SHEET, SURF_SHOT_SHEET_MIRRORED})
      DDCreateSurface(&g_SurfaceTable[n], 256, 960, 1, 0, 0, 0, 0);
  }
  ~cShotPictures() {
    for (int n : {SURF_SHOT, SURF_SHOT_MIRRORED, SURF_SHOT_SHEET, SURF_SHOT_SHEET_MIRRORED})
      DDReleaseSurface(&g_SurfaceTable[n]);
  }
  cShotPictures(const cShotPictures&) = delete;
  cShotPictures& operator=(const cShotPictures&) = delete;
};

struct CURTAINRUN {
  double dSeconds = 0;  // processor time of the frames
  size_t nMostShots = 0;
  int32_t nFired = 0;
};

// Plays the curtain of nTurrets from the start of its play phase.
CURTAINRUN PlayCurtain(int nTurrets) {
  ResetBenchStage(20, 15, kCurtainLevel);
  AddCurtain(nTurrets);
  CopyStageSettings(g_StageCopy, g_Stage);
  CURTAINRUN run;
  cPlaying playing;
  cPlayScene& scene = playing.Scene();
  const double dStart = ProcessSeconds();
  for (int i = 0; i < kCurtainFrames; ++i) {
    DDBeginScene();
    scene.Run();
    DDPresent(60, 0, 0);
    run.nMostShots = std::max(run.nMostShots, scene.State().Objects().m_ShotList.size());
  }
  run.dSeconds = ProcessSeconds() - dStart;
  run.nFired = scene.State().Objects().m_nShotSerial;
  return run;
}

// The drawing library with the shot pictures, frames unpaced and drawn.
class cCurtainScreen {
 public:
  cCurtainScreen() : m_Library(1, 32), m_Pictures(&m_Library.m_Sheet) {
    m_bSavedPaced = AreFramesPaced();
    m_bSavedSkip = g_DD.bSkipRaster;
    SetFramesPaced(false);
    g_DD.bSkipRaster = 0;
  }
  ~cCurtainScreen() {
    SetFramesPaced(m_bSavedPaced);
    g_DD.bSkipRaster = m_bSavedSkip;
  }
  cCurtainScreen(const cCurtainScreen&) = delete;
  cCurtainScreen& operator=(const cCurtainScreen&) = delete;
  bool Ok(benchmark::State& state) const { return m_Library.Ok(state); }

 private:
  drawbench::cLibrary m_Library;
  cShotPictures m_Pictures;
  bool m_bSavedPaced = false;
  int m_bSavedSkip = 0;
};

void Report(benchmark::State& state, const CURTAINRUN& run) {
  state.counters["x_real_time"] = run.dSeconds / (kCurtainFrames / 60.0);
  state.counters["most_shots"] = static_cast<double>(run.nMostShots);
  state.counters["fired"] = run.nFired;
}

void BM_BulletCurtain1300Frames(benchmark::State& state) {
  cCurtainScreen screen;
  if (!screen.Ok(state)) return;
  CURTAINRUN run;
  for (auto _ : state) run = PlayCurtain(static_cast<int>(state.range(0)));
  Report(state, run);
}
BENCHMARK(BM_BulletCurtain1300Frames)->Arg(4)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1);

// Both curtains in one run: what twice the shots cost.
void BM_BulletCurtainEightOverFour(benchmark::State& state) {
  cCurtainScreen screen;
  if (!screen.Ok(state)) return;
  CURTAINRUN four, eight;
  for (auto _ : state) {
    four = PlayCurtain(4);
    eight = PlayCurtain(8);
  }
  Report(state, eight);
  state.counters["eight_over_four"] = eight.dSeconds / four.dSeconds;
  state.counters["fired_eight_over_four"] = static_cast<double>(eight.nFired) / four.nFired;
}
BENCHMARK(BM_BulletCurtainEightOverFour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
