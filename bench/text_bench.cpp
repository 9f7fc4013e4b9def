// Speed of text as the game draws it: one line of 40 characters, half-width
// and full-width mixed, with the main font from its glyph sheets (every
// character already in a sheet, as after the first frames), and the same
// line rendered on the spot (Direct3D's default, without the glyph cache);
// in 32-bit Direct3D and 16-bit DirectDraw. Glyphs come from the installed
// Japanese font.
//
// And the texts of a whole play: a label left above the hero at every step
// for an hour (216,000 frames at 60 a second, on a stage without a time
// limit; the frames played without pixels, as a run without a window), then
// a timed message at the screen's centre; the frames after it are measured
// with their pixels (32-bit Direct3D). Counters: whether the message showed,
// the texts on the screen, the slowest frame of the hour and the process's
// peak memory (run the benchmark alone for that one to be its own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/frame_timing.h"
#include "base/text_helpers.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/font.h"
#include "draw/font_tables.h"
#include "draw/scene_batch.h"
#include "draw/surfaces.h"
#include "draw_bench_library.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "platform/gfx/display_config.h"
#include "platform/gfx/fault_hooks.h"
#include "play_bench_scene.h"
#include "scenes/message_surfaces.h"
#include "stage/commands/flow_engine_link.h"
#include "stage/draw/object_paint.h"
#include "stage/objects/play_state.h"
#include "stage/objects/text_obj.h"

namespace {

// 20 half-width and 20 full-width characters.
constexpr const char* kLine = "Score 012345 Lv9 ok!ステージ１－３　残り時間★ＨＰ満タン！！";

class cTextBench {
 public:
  cTextBench(int bDirect3D, int nBpp, int nFontCache) {
    plat::gfx::ClearAllFaults();
    plat::gfx::GFXDISPLAYCONFIG display = plat::gfx::GetDisplayConfig();
    display.nDesktopBpp = nBpp;
    plat::gfx::SetDisplayConfig(display);
    m_bOk = DDInit(bDirect3D, nullptr, 640, 480, nBpp, 0, 0, 1, 60, 0, nullptr, nullptr, 0, 0);
    if (!m_bOk) return;
    g_DD.ProgramPalette[241] = {255, 255, 255, 0};
    g_DD.DisplayPalette = g_DD.ProgramPalette;
    const DDFONTDATA& d = g_FontSpec[1];
    m_Font.Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum, nullptr,
                  d.nFrameThickness, d.nFrameColor, nullptr, nFontCache);
    m_bOk = m_Font.GetGlyphSource() != nullptr && CountChars(kLine) == 40;
    // The sheets take the characters they lack on the first line drawn.
    m_Font.DrawText(&BackBuffer, 8, 200, kLine);
  }
  ~cTextBench() {
    m_Font.Release();
    DDReleaseAll();
    for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &VirBackBuffer, &WorkSD, &SystemWorkSD})
      DDZeroSurface(sd);
    g_DD.bInitialized = 0;
  }
  bool Ok(benchmark::State& state) const {
    if (!m_bOk) state.SkipWithError("no drawing library, no Japanese font, or a wrong line");
    return m_bOk;
  }
  Font m_Font;

 private:
  bool m_bOk = false;
};

template <int D3D, int BPP, int CACHE>
void BM_TextLine40(benchmark::State& state) {
  cTextBench bench(D3D, BPP, CACHE);
  if (!bench.Ok(state)) return;
  for (auto _ : state) {
    bench.m_Font.DrawText(&BackBuffer, 8, 200, kLine);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_TextLine40<1, 32, 1>)
    ->Name("Text_D3D32_Line40FromSheets")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLine40<0, 16, 1>)
    ->Name("Text_DD16_Line40FromSheets")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLine40<1, 32, 0>)
    ->Name("Text_D3D32_Line40OnTheSpot")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLine40<0, 16, 0>)
    ->Name("Text_DD16_Line40OnTheSpot")
    ->Unit(benchmark::kMicrosecond);

// The game's message font (font 1) in white, on the installed Japanese
// font, as start-up makes it (Direct3D's default: no glyph sheets).
class cMessageFont {
 public:
  cMessageFont() {
    g_DD.ProgramPalette[241] = {255, 255, 255, 0};
    g_DD.DisplayPalette = g_DD.ProgramPalette;
    const DDFONTDATA& d = g_FontSpec[1];
    g_Font[1].Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum, nullptr,
                     d.nFrameThickness, d.nFrameColor, nullptr, 0);
  }
  ~cMessageFont() { g_Font[1].Release(); }
  cMessageFont(const cMessageFont&) = delete;
  cMessageFont& operator=(const cMessageFont&) = delete;
  bool Ok(benchmark::State& state) const {
    if (g_Font[1].GetGlyphSource()) return true;
    state.SkipWithError("no Japanese font");
    return false;
  }
};

constexpr int kHour = 216000;
constexpr const char* kLate = "The message after an hour";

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

// A stage of 20 x 15 cells without a time limit, the hero on its floor: a
// flow of the hero's shows a label above it at every step until the stage
// ends, and another waits an hour and shows a message for five seconds.
void BuildLabelStage() {
  SmallBenchStage(1, 50);
  g_Stage.m_bTimeLimit = 0;
  cEdChara& player = g_Stage.m_vecCharas.back();
  cFlow label;
  cFlowCmd show = BenchCmd(CMD_MESSAGE, 0);
  show.m_vecParams[0] = TEXTPOS_ABOVE_PLAYER;
  show.m_vecParams[6] = TEXTSHOW_UNTIL_STAGE_END;
  show.m_strText = "HERO";
  label.m_vecCmds.push_back(std::move(show));
  player.m_vecFlows.push_back(std::move(label));
  cFlow late;
  late.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 18000));  // tenths of a second
  late.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 18000));
  cFlowCmd message = BenchCmd(CMD_MESSAGE, 0);
  message.m_vecParams[6] = TEXTSHOW_TIMED;
  message.m_vecParams[7] = 50;
  message.m_strText = kLate;
  late.m_vecCmds.push_back(std::move(message));
  late.m_vecCmds.push_back(BenchCmd(CMD_WAIT, 32767));
  player.m_vecFlows.push_back(std::move(late));
  g_Stage.SetHitLevel(1);
  CopyStageSettings(g_StageCopy, g_Stage);
}

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

bool LateShown(cPlayState& play) {
  for (const cTextObj& text : play.Screen().m_TextList)
    if (text.m_strText == kLate) return true;
  return false;
}

void BM_LabelForAnHourThenAMessage(benchmark::State& state) {
  drawbench::cLibrary library(1, 32);
  if (!library.Ok(state)) return;
  const cMessageFont font;
  if (!font.Ok(state)) return;
  BuildLabelStage();
  const bool bSavedPaced = AreFramesPaced();
  SetFramesPaced(false);
  {
    cPlaying playing;
    cPlayScene& scene = playing.Scene();
    cPlayState& play = scene.State();
    g_DD.bSkipRaster = 1;
    double dSlowest = 0;
    int nFrame = 0;
    for (; nFrame < kHour + 60 && !LateShown(play); ++nFrame) {
      // Pixels again for the last frames before the message.
      if (nFrame == kHour - 10) g_DD.bSkipRaster = 0;
      const double t0 = NowMs();
      DDBeginScene();
      scene.Run();
      DDPresent(60, 0, 0);
      dSlowest = std::max(dSlowest, NowMs() - t0);
    }
    g_DD.bSkipRaster = 0;
    state.counters["shown_at_frame"] = nFrame;
    state.counters["slowest_hour_frame_ms"] = dSlowest;
    for (auto _ : state) {
      DDBeginScene();
      scene.Run();
      DDPresent(60, 0, 0);
    }
    state.counters["late_shown"] = LateShown(play) ? 1 : 0;
    state.counters["texts"] = static_cast<double>(play.Screen().m_TextList.size());
    state.counters["peak_MB"] = PeakMemoryMB();
  }
  SetFramesPaced(bSavedPaced);
}
// One hour is played once: the frames measured are the 240 after it.
BENCHMARK(BM_LabelForAnHourThenAMessage)->Iterations(240)->Unit(benchmark::kMillisecond);

// Lines of 15 letters.
std::string RollWriting(int nLines) {
  std::string str;
  str.reserve(static_cast<size_t>(nLines) * 16);
  for (int i = 0; i < nLines; ++i) {
    if (i) str += '\n';
    str.append(15, static_cast<char>('A' + i % 26));
  }
  return str;
}

template <int LINES>
void BM_RollFrames(benchmark::State& state) {
  drawbench::cLibrary library(1, 32);
  if (!library.Ok(state)) return;
  const cMessageFont font;
  if (!font.Ok(state)) return;
  const bool bSavedPaced = AreFramesPaced();
  SetFramesPaced(false);
  {
    cPlayState play(g_Stage, FlowEngineLink());
    cTextObj text;
    const std::string strText = RollWriting(LINES);
    text.Setup(play, TEXTKIND_TEXT, strText.c_str(), 0, 0, 0, TEXTPOS_SCREEN_CELL, 0, 0, 40, 0, 0,
               1, TEXTSHOW_UNTIL_STAGE_END, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    // From 2,000 lines before its end (all of a roll of 2,000).
    const int32_t nFirst = -std::max(0, text.m_nHeight - 2000 * 16 - 480);
    text.m_nOffsetY = nFirst;
    // The frames whose band moved (drawn again from the lines), apart.
    double dBandMs = 0;
    int nBandFrames = 0;
    for (auto _ : state) {
      const int32_t nBand = text.BandY();
      const double t0 = NowMs();
      DDBeginScene();
      DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
      Draw(play, text, &BackBuffer, 0);
      DDPresent(60, 0, 0);
      if (text.BandY() != nBand) {
        dBandMs += NowMs() - t0;
        ++nBandFrames;
      }
      text.m_nOffsetY -= 16;
      if (text.m_nOffsetY + text.m_nHeight < 0) text.m_nOffsetY = nFirst;
    }
    state.counters["band_frame_ms"] = nBandFrames ? dBandMs / nBandFrames : 0;
    state.counters["band_frames"] = nBandFrames;
    state.counters["surface_pixels"] = static_cast<double>(text.RoomPixels());
  }
  SetFramesPaced(bSavedPaced);
  Off_Msg.clear();
  g_MsgImages.clear();
}
BENCHMARK(BM_RollFrames<2000>)->Name("Text_RollOf2000Lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollFrames<524288>)->Name("Text_RollOf8MB")->Unit(benchmark::kMillisecond);

}  // namespace
