// The play screen's objects at the most a stage holds of them. A whole frame
// of the play (the update, the drawing and the present; Direct3D 32-bit)
// on a stage ten screens wide, the objects spread over it (most of them off
// the screen) or gathered on one screen (in DirectDraw 32-bit as well), and
// the first again with the pixels left out, as a run without a window plays
// it:
// - a trail of pictures: a flow that leaves a small picture at the hero's
//   place every frame until the stage ends, played for ten minutes at 60
//   frames a second, holds 36,000 of them, all drawn from one load as
//   pictures of one file are;
// - effects at their bound: 98,304 effects of minutes alive, as a crowd
//   that starts effects faster than they end leaves them.
// The pictures and the effects are real ones (32 x 32 cuts of the benchmark
// sheet, a quarter of them keyed).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "base/frame_timing.h"
#include "database/database.h"
#include "database/post_load_tables.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"
#include "draw_bench_library.h"
#include "files/stage_data.h"
#include "play_bench_scene.h"
#include "scenes/play_surfaces.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"

namespace {

constexpr int kTrail = 36000;  // ten minutes at 60 frames a second
constexpr int kCell = 32;
constexpr int16_t kStageCells = 200;
// The widths the objects are spread over: the stage, or one screen.
constexpr int kAcrossTheStage = kStageCells * 32 - 640;
constexpr int kOnOneScreen = 600;

// A stage ten screens wide with a floor, the player in its middle.
void BuildWideStage() {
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

// Object i's place along a walk there and back over nWidth pixels, centred
// on the hero, at 2.5 pixels a frame.
double WalkedX(const cPlayState& play, int i, int nWidth) {
  const double dAlong = i * 2.5;
  const double dLeg = static_cast<double>(nWidth);
  const double dFold =
      dAlong - 2 * dLeg * static_cast<double>(static_cast<int64_t>(dAlong / (2 * dLeg)));
  return play.Objects().Player().m_dX - nWidth / 2.0 + (dFold < dLeg ? dFold : 2 * dLeg - dFold);
}

// A cell of the benchmark sheet painted over the whole of a surface.
void PaintCells(DDSURFACEDATA* lpSD, const DDSURFACEDATA& sheet) {
  for (int x = 0; x < lpSD->nWidth; x += kCell)
    DDBlt(lpSD, x, 0, kCell, kCell, const_cast<DDSURFACEDATA*>(&sheet), 40 + x % 64, 24, 0);
}

// The pictures of the trail, all of them drawing from one load, as the
// picture command leaves them.
class cTrail {
 public:
  cTrail(cPlayState& play, const DDSURFACEDATA& sheet, int nWidth) : m_Play(play) {
    DDIMAGEDATA image;
    DDSetSurfaceName(image.szFileName, "trail.bmp");
    DDSURFACEDATA* pLoaded = &play.Screen().m_PictureLoads.Add(image);
    DDCreateSurface(pLoaded, kCell, kCell, 1, 0, 0, 0, 0);
    PaintCells(pLoaded, sheet);
    play.Screen().m_PictureLoads.Loaded(pLoaded);
    cPictureList& pictures = play.Screen().m_PictureList;
    for (int i = 0; i < kTrail; ++i) {
      cPictureList::LIST one(1);
      one.front().Setup(play, 1, WalkedX(play, i, nWidth), play.Objects().Player().m_dY, kCell,
                        kCell, 0, 1, 100, 1, 0, 0, 0, 0);
      one.front().UseLoad(play.Screen().m_PictureLoads, pLoaded);
      pictures.Show(std::move(one), pictures.end());
    }
  }
  ~cTrail() { ReleasePictures(m_Play); }
  cTrail(const cTrail&) = delete;
  cTrail& operator=(const cTrail&) = delete;

 private:
  cPlayState& m_Play;
};

// Effect 1 of four cells of ten minutes each, its two load forms painted,
// in place of the database's for as long as it lives; and as many of it
// alive as the screen takes, each begun one frame after the one before.
class cEffectsAtTheirBound {
 public:
  cEffectsAtTheirBound(cPlayState& play, const DDSURFACEDATA& sheet, int nWidth)
      : m_Play(play), m_Saved(Database.m_vecEffect) {
    Database.m_vecEffect.resize(2);
    cEdEffect& entry = Database.m_vecEffect.At(1);
    entry.m_nCellW = entry.m_nCellH = kCell;
    entry.m_bScale = 0;
    entry.m_vecFrame.assign(4, cEdEffectFrame());
    for (int32_t c = 0; c < 4; ++c) {
      entry.m_vecFrame.At(c).m_nCell = c;
      entry.m_vecFrame.At(c).m_nTime = 6000;
    }
    BuildEffectFrameTable(g_EffectFrameTable);
    Release();
    for (int i = 0; i < 2; ++i) {
      DDPushSurface(g_EffectSurfaces, g_EffectImages, 4 * kCell, kCell, 1, i, i, 0);
      PaintCells(&g_EffectSurfaces.back(), sheet);
    }
    for (size_t i = 0; i < kMostEffects; ++i)
      play.Screen().m_EffectList.emplace_back().Init(1, WalkedX(play, static_cast<int>(i), nWidth),
                                                     play.Objects().Player().m_dY, kCell, kCell, 0);
  }
  ~cEffectsAtTheirBound() {
    m_Play.Screen().m_EffectList.clear();
    Release();
    Database.m_vecEffect = m_Saved;
    BuildEffectFrameTable(g_EffectFrameTable);
  }
  cEffectsAtTheirBound(const cEffectsAtTheirBound&) = delete;
  cEffectsAtTheirBound& operator=(const cEffectsAtTheirBound&) = delete;

 private:
  static void Release() {
    DDReleaseSurfaceVector(g_EffectSurfaces);
    g_EffectSurfaces.clear();
    g_EffectImages.clear();
  }

  cPlayState& m_Play;
  cSafeVector<cEdEffect> m_Saved;
};

enum eObjects { OBJECTS_TRAIL, OBJECTS_EFFECTS };

void ObjectFrames(benchmark::State& state, eObjects eKind, int nWidth, bool bPixels,
                  int bDirect3D = 1) {
  drawbench::cLibrary library(bDirect3D, 32);
  if (!library.Ok(state)) return;
  BuildWideStage();
  const bool bSavedPaced = AreFramesPaced();
  const int bSavedSkip = g_DD.bSkipRaster;
  SetFramesPaced(false);
  g_DD.bSkipRaster = bPixels ? 0 : 1;
  {
    cPlaying playing;
    cPlayScene& scene = playing.Scene();
    std::optional<cTrail> trail;
    std::optional<cEffectsAtTheirBound> effects;
    if (eKind == OBJECTS_TRAIL)
      trail.emplace(scene.State(), library.m_Sheet, nWidth);
    else
      effects.emplace(scene.State(), library.m_Sheet, nWidth);
    for (auto _ : state) {
      DDBeginScene();
      scene.Run();
      DDPresent(60, 0, 0);
    }
    state.counters["pictures"] = static_cast<double>(scene.State().Screen().m_PictureList.size());
    state.counters["effects"] = static_cast<double>(scene.State().Screen().m_EffectList.size());
  }
  SetFramesPaced(bSavedPaced);
  g_DD.bSkipRaster = bSavedSkip;
}

void BM_PictureTrailAcrossTheStage(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_TRAIL, kAcrossTheStage, true);
}
BENCHMARK(BM_PictureTrailAcrossTheStage)->Unit(benchmark::kMillisecond);

void BM_PictureTrailOnOneScreen(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_TRAIL, kOnOneScreen, true);
}
BENCHMARK(BM_PictureTrailOnOneScreen)->Unit(benchmark::kMillisecond);

void BM_PictureTrailOnOneScreenDirectDraw(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_TRAIL, kOnOneScreen, true, 0);
}
BENCHMARK(BM_PictureTrailOnOneScreenDirectDraw)->Unit(benchmark::kMillisecond);

void BM_PictureTrailWithoutPixels(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_TRAIL, kAcrossTheStage, false);
}
BENCHMARK(BM_PictureTrailWithoutPixels)->Unit(benchmark::kMillisecond);

void BM_EffectsAtTheirBoundAcrossTheStage(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_EFFECTS, kAcrossTheStage, true);
}
BENCHMARK(BM_EffectsAtTheirBoundAcrossTheStage)->Unit(benchmark::kMillisecond);

void BM_EffectsAtTheirBoundOnOneScreen(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_EFFECTS, kOnOneScreen, true);
}
BENCHMARK(BM_EffectsAtTheirBoundOnOneScreen)->Unit(benchmark::kMillisecond);

void BM_EffectsAtTheirBoundOnOneScreenDirectDraw(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_EFFECTS, kOnOneScreen, true, 0);
}
BENCHMARK(BM_EffectsAtTheirBoundOnOneScreenDirectDraw)->Unit(benchmark::kMillisecond);

void BM_EffectsAtTheirBoundWithoutPixels(benchmark::State& state) {
  ObjectFrames(state, OBJECTS_EFFECTS, kAcrossTheStage, false);
}
BENCHMARK(BM_EffectsAtTheirBoundWithoutPixels)->Unit(benchmark::kMillisecond);

}  // namespace
