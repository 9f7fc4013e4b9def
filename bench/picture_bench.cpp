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
//   screen costs what the empty one costs;
// - a walking trail: a 128 x 128 picture left at the place of a hero that
//   walks two pixels a frame, one record a frame (no copy joins another),
//   for 1, 5, 10 and 30 minutes, the hero at the screen's centre at its
//   end: the pictures' drawing of a frame ("frames_per_second" of that
//   drawing alone) and the heap the records hold ("heap_MB");
// - a walking trail played: the hero walks right two pixels a frame for ten
//   minutes, leaving the picture at every frame, and a warning is shown at
//   6:00; counters say whether the warning showed and in which frame, how
//   many pictures the trail kept, the frames' cost in the first and in the
//   tenth minute, and the process's peak memory (run it alone for that one
//   to be its own); the frames measured are those after the ten minutes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "base/frame_timing.h"
#include "database/database.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"
#include "draw_bench_library.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/ed_move.h"
#include "play_bench_scene.h"
#include "stage/commands/command_table.h"
#include "stage/draw/play_screen_draw.h"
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

// The heap in use, in bytes.
double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// The process's peak resident memory in MB, as the system counts it.
double PeakMemoryMB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char szLine[256];
  double dKB = 0;
  while (std::fgets(szLine, sizeof szLine, f))
    if (std::strncmp(szLine, "VmHWM:", 6) == 0) dKB = std::strtod(szLine + 6, nullptr);
  std::fclose(f);
  return dKB / 1024;
}

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

constexpr int kFramesAMinute = 3600;

// A trail of the minutes given, a record a frame two pixels apart, in
// layer 1, ending at the screen's centre; the pictures' drawing of both
// layers is measured.
void BM_PictureWalkingTrailDrawn(benchmark::State& state) {
  drawbench::cLibrary library(1, 32);
  if (!library.Ok(state)) return;
  BuildPictureStage();
  const bool bSavedPaced = AreFramesPaced();
  SetFramesPaced(false);
  {
    cPlaying playing;
    cPlayState& play = playing.Scene().State();
    DDSURFACEDATA* pTrail = OpaqueLoad(play, "trail.bmp", 128, 128);
    const int nRecords = static_cast<int>(state.range(0)) * kFramesAMinute;
    const double dEndX = play.Screen().CameraX() + 320 - 64;
    const double dY = play.Screen().CameraY() + 300;
    const double dHeapBefore = HeapInUse();
    for (int i = 0; i < nRecords; ++i)
      ShowCopies(play, pTrail, 1, dEndX - 2.0 * (nRecords - 1 - i), dY, 1);
    state.counters["heap_MB"] = (HeapInUse() - dHeapBefore) / (1 << 20);
    state.counters["records"] = static_cast<double>(play.Screen().m_PictureList.size());
    for (auto _ : state) {
      DDBeginScene();
      DrawPictures(play, &BackBuffer, 0, 0);
      DrawPictures(play, &BackBuffer, 1, 0);
      DDPresent(60, 0, 0);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ReleasePictures(play);
  }
  SetFramesPaced(bSavedPaced);
}
BENCHMARK(BM_PictureWalkingTrailDrawn)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);

// A stage of nColumns x 15 cells without a time limit, a floor, the hero
// on it: a flow of the hero's leaves picture 1 (128 x 128) at its place at
// every step until the stage ends, and another waits six minutes and
// shows picture 2 (200 x 60) at the screen's centre.
void BuildWalkingTrailStage(int16_t nColumns) {
  const int16_t h = 15;
  ResetBenchStage(nColumns, h, 1);
  g_Stage.m_bTimeLimit = 0;
  for (int16_t c = 0; c < nColumns; ++c) AddBlock(c, h - 1);
  cEdChara& player = g_Stage.m_vecCharas.emplace_back();
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = 3;
  player.m_sRow = h - 2;
  // Two pixels a frame to the right, for as long as the stage lasts.
  cFlow walk;
  cFlowCmd step = BenchCmd(CMD_MOVE_STRAIGHT, 30);
  step.m_pMove = std::make_unique<cEdMove>();
  step.m_pMove->m_cDirection = 3;
  step.m_pMove->m_sSpeed = 20;
  step.m_pMove->m_cTimeFromDist = 0;
  walk.m_vecCmds.push_back(std::move(step));
  player.m_vecFlows.push_back(std::move(walk));
  cFlow trail;
  cFlowCmd show = BenchCmd(CMD_PICTURE, 0);
  show.m_vecParams[0] = 1;
  show.m_vecParams[1] = 2;  // at the character
  show.m_vecParams[6] = 1;  // layer
  show.m_vecParams[7] = 100;
  show.m_vecParams[8] = 1;  // until the stage ends
  trail.m_vecCmds.push_back(std::move(show));
  player.m_vecFlows.push_back(std::move(trail));
  cFlow warning;
  warning.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 3600));  // tenths of a second
  cFlowCmd late = BenchCmd(CMD_PICTURE, 0);
  late.m_vecParams[0] = 2;
  late.m_vecParams[6] = 1;
  late.m_vecParams[7] = 100;
  late.m_vecParams[8] = 1;
  warning.m_vecCmds.push_back(std::move(late));
  warning.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 32767));
  player.m_vecFlows.push_back(std::move(warning));
  CopyStageSettings(g_StageCopy, g_Stage);
}

bool WarningShown(const cPlayState& play) {
  for (const cPictureObj& p : play.Screen().m_PictureList)
    if (p.m_nPicture == 2) return true;
  return false;
}

void BM_PictureWalkingTrailPlayed(benchmark::State& state) {
  drawbench::cLibrary library(1, 32);
  if (!library.Ok(state)) return;
  BuildWalkingTrailStage(4000);
  Database.m_vecPicture.resize(3);
  Database.m_vecPicture[1].m_strFile = "trail.bmp";
  Database.m_vecPicture[2].m_strFile = "warning.bmp";
  const bool bSavedPaced = AreFramesPaced();
  SetFramesPaced(false);
  {
    cPlaying playing;
    cPlayScene& scene = playing.Scene();
    cPlayState& play = scene.State();
    // The loads the flows' pictures find (a first picture of each holds it).
    g_DD.lpImageTable = g_ImageTable;
    OpaqueLoad(play, "trail.bmp", 128, 128);
    OpaqueLoad(play, "warning.bmp", 200, 60);
    const double dHeapBefore = HeapInUse();
    auto Frame = [&] {
      DDBeginScene();
      scene.Run();
      DDPresent(60, 0, 0);
    };
    double dFirst = 0, dTenth = 0, dSlowest = 0;
    int nShownAt = 0;
    for (int nFrame = 1; nFrame <= 10 * kFramesAMinute; ++nFrame) {
      const double t0 = NowMs();
      Frame();
      const double dMs = NowMs() - t0;
      dSlowest = std::max(dSlowest, dMs);
      if (nFrame <= kFramesAMinute) dFirst += dMs;
      if (nFrame > 9 * kFramesAMinute) dTenth += dMs;
      if (!nShownAt && WarningShown(play)) nShownAt = nFrame;
    }
    const cPictureList& pictures = play.Screen().m_PictureList;
    state.counters["warning_shown_at_frame"] = nShownAt;
    state.counters["records"] = static_cast<double>(pictures.size());
    state.counters["copies"] = static_cast<double>(pictures.Copies());
    state.counters["first_minute_frame_ms"] = dFirst / kFramesAMinute;
    state.counters["tenth_minute_frame_ms"] = dTenth / kFramesAMinute;
    state.counters["slowest_frame_ms"] = dSlowest;
    state.counters["heap_MB"] = (HeapInUse() - dHeapBefore) / (1 << 20);
    for (auto _ : state) Frame();
    state.counters["peak_MB"] = PeakMemoryMB();
    ReleasePictures(play);
    g_DD.lpImageTable = nullptr;
  }
  Database.m_vecPicture.resize(1);
  SetFramesPaced(bSavedPaced);
}
// Ten minutes are played once: the frames measured are the 600 after them.
BENCHMARK(BM_PictureWalkingTrailPlayed)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
