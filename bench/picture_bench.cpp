// Pictures that repeat, and pictures found by their ID (Direct3D 32-bit,
// whole frames of the play drawn and presented, as in the screen's objects
// benchmark):
// - twenty opaque panels of the screen's size stacked one over another, each
//   shown by a command that lasted a tenth of a second at ten update steps
//   a frame (sixty copies each, as the command leaves them), beside one
//   panel alone: the stack costs what the one panel costs;
// - a 128 x 128 picture left at the standing hero at every frame for an
//   hour (216,000 copies), beside one copy of it: the hour costs what one
//   costs;
// - the picture command showing a picture by its ID, in the place of the
//   one with that ID, with the screen holding 65,535 other pictures (the ID
//   in the middle of them) and with the screen holding no other: the full
//   screen costs what the empty one costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/frame_timing.h"
#include "database/database.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"
#include "draw_bench_library.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "play_bench_scene.h"
#include "stage/commands/command_table.h"
#include "stage/objects/command_context.h"
#include "stage/objects/picture_list.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"

namespace {

// A stage of two screens with a floor, the player standing on it.
void BuildPictureStage() {
  const int16_t w = 40, h = 15;
  ResetBenchStage(w, h, 10);
  for (int16_t c = 0; c < w; ++c) AddBlock(c, h - 1);
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = 5;
  player.m_sRow = h - 2;
  g_Stage.m_vecCharas.push_back(player);
  CopyStageSettings(g_StageCopy, g_Stage);
}

// A load of nWidth x nHeight filled with one opaque colour, as a picture
// file without a key colour in it loads.
DDSURFACEDATA* OpaqueLoad(cPlayState& play, const char* szName, int nWidth, int nHeight) {
  DDIMAGEDATA image;
  DDSetSurfaceName(image.szFileName, szName);
  DDSURFACEDATA* pLoad = &play.Screen().m_PictureLoads.Add(image);
  DDCreateSurface(pLoad, nWidth, nHeight, 1, 0, 0, 0, 0);
  DDFillSurfaceColor(pLoad, 0xFF336699u);
  play.Screen().m_PictureLoads.Loaded(pLoad);
  return pLoad;
}

// nCopies copies of picture nPicture shown one after another at (x, y) of
// the stage, as the command leaves them (one record).
void ShowCopies(cPlayState& play, DDSURFACEDATA* pLoad, int32_t nPicture, double x, double y,
                int64_t nCopies) {
  cPictureList& pictures = play.Screen().m_PictureList;
  for (int64_t i = 0; i < nCopies; ++i) {
    cPictureList::LIST one(1);
    one.front().Setup(play, nPicture, x, y, pLoad->nWidth, pLoad->nHeight, 0, 1, 100, 1, 0, 0, 0,
                      0);
    one.front().UseLoad(play.Screen().m_PictureLoads, pLoad);
    pictures.Show(std::move(one), pictures.end());
  }
}

enum eScreen { PANELS_STACKED, PANEL_ALONE, TRAIL_AN_HOUR, TRAIL_ONE_COPY };

void PictureFrames(benchmark::State& state, eScreen eKind) {
  drawbench::cLibrary library(1, 32);
  if (!library.Ok(state)) return;
  BuildPictureStage();
  const bool bSavedPaced = AreFramesPaced();
  SetFramesPaced(false);
  {
    cPlaying playing;
    cPlayState& play = playing.Scene().State();
    const double dCamX = play.Screen().CameraX(), dCamY = play.Screen().CameraY();
    if (eKind == PANELS_STACKED || eKind == PANEL_ALONE) {
      DDSURFACEDATA* pPanel = OpaqueLoad(play, "panel.bmp", 640, 480);
      const int nPanels = eKind == PANELS_STACKED ? 20 : 1;
      for (int i = 0; i < nPanels; ++i) ShowCopies(play, pPanel, 3 + i, dCamX, dCamY, 60);
    } else {
      DDSURFACEDATA* pTrail = OpaqueLoad(play, "trail.bmp", 128, 128);
      const cPlayerObj& hero = play.Objects().Player();
      ShowCopies(play, pTrail, 1, hero.m_dX, hero.m_dY, eKind == TRAIL_AN_HOUR ? 216000 : 1);
    }
    for (auto _ : state) {
      DDBeginScene();
      playing.Scene().Run();
      DDPresent(60, 0, 0);
    }
    state.counters["copies"] = static_cast<double>(play.Screen().m_PictureList.Copies());
    ReleasePictures(play);
  }
  SetFramesPaced(bSavedPaced);
}

void BM_PicturePanelsStacked(benchmark::State& state) { PictureFrames(state, PANELS_STACKED); }
BENCHMARK(BM_PicturePanelsStacked)->Unit(benchmark::kMillisecond);
void BM_PicturePanelAlone(benchmark::State& state) { PictureFrames(state, PANEL_ALONE); }
BENCHMARK(BM_PicturePanelAlone)->Unit(benchmark::kMillisecond);
void BM_PictureTrailAnHour(benchmark::State& state) { PictureFrames(state, TRAIL_AN_HOUR); }
BENCHMARK(BM_PictureTrailAnHour)->Unit(benchmark::kMillisecond);
void BM_PictureTrailOneCopy(benchmark::State& state) { PictureFrames(state, TRAIL_ONE_COPY); }
BENCHMARK(BM_PictureTrailOneCopy)->Unit(benchmark::kMillisecond);

// The picture command showing picture 1 by ID 77, over and over, with
// nOthers other pictures on the screen (the ID's picture in their middle).
// No drawing context: what is measured is the finding and the placing.
void PictureById(benchmark::State& state, int nOthers) {
  BuildPictureStage();
  Database.m_vecPicture.resize(2);
  {
    cPlaying playing;
    cPlayState& play = playing.Scene().State();
    cPictureList& pictures = play.Screen().m_PictureList;
    auto Other = [&](int i) {
      cPictureList::LIST one(1);
      one.front().Setup(play, 1, i, 0, 0, 0, 0, 1, 100, 1, 0, 0, 0, 0);
      pictures.Show(std::move(one), pictures.end());
    };
    for (int i = 0; i < nOthers / 2; ++i) Other(i);
    cPictureList::LIST first(1);
    first.front().Setup(play, 1, -1, 0, 0, 0, 0, 1, 100, 1, 0, 0, 1, 77);
    pictures.Show(std::move(first), pictures.end());
    for (int i = nOthers / 2; i < nOthers; ++i) Other(i);
    cFlowCmd cmd;
    cmd.m_cKind = CMD_PICTURE;
    cmd.m_vecParams.assign(15, 0);
    cmd.m_vecParams[0] = 1;
    cmd.m_vecParams[6] = 1;
    cmd.m_vecParams[7] = 100;
    cmd.m_vecParams[8] = 1;
    cmd.m_vecParams[12] = 1;
    cmd.m_vecParams[13] = 77;
    cGameObj& hero = play.Objects().Player();
    for (auto _ : state)
      g_CmdTable[CMD_PICTURE].pfnBody(CMDCONTEXT{hero, nullptr, nullptr, cmd, play, &hero});
    state.counters["pictures"] = static_cast<double>(pictures.size());
    ReleasePictures(play);
  }
  Database.m_vecPicture.resize(1);
}

void BM_PictureByIdScreenEmpty(benchmark::State& state) { PictureById(state, 0); }
BENCHMARK(BM_PictureByIdScreenEmpty);
void BM_PictureByIdScreenFull(benchmark::State& state) { PictureById(state, 65535); }
BENCHMARK(BM_PictureByIdScreenFull);

}  // namespace
