// A trail of pictures: a flow that leaves a small picture at the hero's
// place every frame until the stage ends, played for ten minutes at 60
// frames a second, holds 36,000 of them. A whole frame of the play over
// such a trail (the update, the drawing and the present; Direct3D 32-bit),
// for a trail walked back and forth over a stage ten screens wide (most of
// it off the screen), and for one walked inside a single screen (all of it
// on the screen); and the first again with the pixels left out, as a run
// without a window plays it. The pictures are real ones (a 32 x 32 cut of
// the benchmark sheet, a quarter of it keyed), and all of them share one
// load, as pictures of one file do.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/frame_timing.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"
#include "draw_bench_library.h"
#include "files/stage_data.h"
#include "play_bench_scene.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"

namespace {

constexpr int kTrail = 36000;  // ten minutes at 60 frames a second
constexpr int kPictureSize = 32;
constexpr int16_t kStageCells = 200;

// A stage ten screens wide with a floor, the player in its middle.
void BuildTrailStage() {
  const int16_t h = 15;
  ResetBenchStage(kStageCells, h, 2);
  for (int16_t c = 0; c < kStageCells; ++c) AddBlock(c, h - 1);
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = kStageCells / 2;
  player.m_sRow = h - 2;
  g_Stage.m_vecCharas.push_back(player);
  g_Stage.SetHitLevel(2);
  CopyStageSettings(g_StageCopy, g_Stage);
}

// The pictures of the trail, all of them drawing from one load, as the
// picture command leaves them: the hero walked back and forth over nWidth
// pixels around its place at 2.5 pixels a frame.
class cTrail {
 public:
  cTrail(cPlayState& play, const DDSURFACEDATA& sheet, int nWidth) : m_Play(play) {
    DDIMAGEDATA image;
    DDSetSurfaceName(image.szFileName, "trail.bmp");
    m_pLoaded = &play.Screen().m_PictureLoads.Add(image);
    DDCreateSurface(m_pLoaded, kPictureSize, kPictureSize, 1, 0, 0, 0, 0);
    DDBlt(m_pLoaded, 0, 0, kPictureSize, kPictureSize, const_cast<DDSURFACEDATA*>(&sheet), 40, 24,
          0);
    const cGameObj& hero = play.Objects().Player();
    const double dLeft = hero.m_dX - nWidth / 2.0;
    for (int i = 0; i < kTrail; ++i) {
      // A walk there and back: the position along it, folded.
      const double dAlong = i * 2.5;
      const double dLeg = static_cast<double>(nWidth);
      const double dFold = dAlong - 2 * dLeg * static_cast<int64_t>(dAlong / (2 * dLeg));
      const double x = dLeft + (dFold < dLeg ? dFold : 2 * dLeg - dFold);
      cPictureObj& picture = play.Screen().m_PictureList.emplace_back();
      picture.Setup(play, 1, x, hero.m_dY, kPictureSize, kPictureSize, 0, 1, 100, 1, 0, 0, 0, 0);
      picture.UseLoad(play.Screen().m_PictureLoads, m_pLoaded);
    }
  }
  ~cTrail() { ReleasePictures(m_Play); }
  cTrail(const cTrail&) = delete;
  cTrail& operator=(const cTrail&) = delete;

 private:
  cPlayState& m_Play;
  DDSURFACEDATA* m_pLoaded = nullptr;
};

void TrailFrames(benchmark::State& state, int nWidth, bool bPixels) {
  drawbench::cLibrary library(1, 32);
  if (!library.Ok(state)) return;
  BuildTrailStage();
  const bool bSavedPaced = AreFramesPaced();
  const int bSavedSkip = g_DD.bSkipRaster;
  SetFramesPaced(false);
  g_DD.bSkipRaster = bPixels ? 0 : 1;
  {
    cPlaying playing;
    cPlayScene& scene = playing.Scene();
    cTrail trail(scene.State(), library.m_Sheet, nWidth);
    for (auto _ : state) {
      DDBeginScene();
      scene.Run();
      DDPresent(60, 0, 0);
    }
    state.counters["pictures"] = static_cast<double>(scene.State().Screen().m_PictureList.size());
  }
  SetFramesPaced(bSavedPaced);
  g_DD.bSkipRaster = bSavedSkip;
}

void BM_PictureTrailAcrossTheStage(benchmark::State& state) {
  TrailFrames(state, kStageCells * 32 - 640, true);
}
BENCHMARK(BM_PictureTrailAcrossTheStage)->Unit(benchmark::kMillisecond);

void BM_PictureTrailOnOneScreen(benchmark::State& state) { TrailFrames(state, 600, true); }
BENCHMARK(BM_PictureTrailOnOneScreen)->Unit(benchmark::kMillisecond);

void BM_PictureTrailWithoutPixels(benchmark::State& state) {
  TrailFrames(state, kStageCells * 32 - 640, false);
}
BENCHMARK(BM_PictureTrailWithoutPixels)->Unit(benchmark::kMillisecond);

}  // namespace
