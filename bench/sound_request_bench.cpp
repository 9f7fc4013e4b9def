// Sound and music requests from a crowd: 1,024 characters (four placed
// characters of 256 copies) whose always-running flow plays a sound, or asks
// for the stage's music, at every update step. Each iteration plays 600
// frames (ten seconds of play) and waits until the main window, served on a
// thread of its own by the program's window procedure, has played every
// request; the target is under 3 s. The quiet crowd gives the same flows no
// sound (database sound 0), for the frames' own cost. The sound has four
// buffers of a short wave, the music is a MIDI piece played by the real
// synthesiser, both through the offline mix.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "base/program_state.h"
#include "bench_sounds.h"
#include "database/database.h"
#include "files/stage_data.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "platform/clock/clock.h"
#include "platform/msg/window.h"
#include "play_bench_scene.h"
#include "sound/bgm.h"
#include "sound/sound_effects.h"

namespace {

constexpr int kFrames = 600;
constexpr int kCrowdColumns[] = {6, 9, 12, 15};

// A 20 x 15-cell stage with a floor, the player, and the crowd of four
// placed characters of 256 copies each, every one giving the command once
// at every step of its always-running flow.
void BuildStepCrowd(uint8_t cKind, std::vector<int32_t> params) {
  ResetBenchStage(20, 15, 1);
  for (int16_t c = 0; c < 20; ++c) AddBlock(c, 14);
  cEdChara player;
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_nMaxHP = 10;
  player.m_sColumn = 3;
  player.m_sRow = 13;
  g_Stage.m_vecCharas.push_back(player);
  for (int nColumn : kCrowdColumns) {
    cEdChara def;
    def.m_nCarriedItem = -1;
    def.m_nMaxHP = 10;
    def.m_sColumn = static_cast<int16_t>(nColumn);
    def.m_sRow = 13;
    def.m_cExtraCopies = 255;
    cFlowCmd cmd = BenchCmd(cKind, 0);
    for (size_t i = 0; i < params.size() && i < cmd.m_vecParams.size(); ++i)
      cmd.m_vecParams[i] = params[i];
    cFlow flow;
    flow.m_cTrigger = 0;  // always
    flow.m_vecCmds.push_back(std::move(cmd));
    def.m_vecFlows.push_back(std::move(flow));
    g_Stage.m_vecCharas.push_back(std::move(def));
  }
  g_Stage.SetHitLevel(1);
  CopyStageSettings(g_StageCopy, g_Stage);
}

// The main window on a thread of its own, its messages served by the
// program's window procedure as the window thread serves them.
class cServedMainWindow {
 public:
  cServedMainWindow() {
    m_Thread = std::thread([this] {
      m_hWnd = plat::CreateWnd(&Proc, &g_MainWindow);
      m_bReady = true;
      while (!m_bStop) {
        plat::MSG msg;
        if (plat::PeekMessage(msg, true))
          plat::DispatchMessage(msg);
        else
          plat::WaitMessageFor(5);
      }
      plat::DestroyWnd(m_hWnd);
    });
    while (!m_bReady) plat::SleepMs(1);
    g_hMainWnd = m_hWnd.load();
  }
  ~cServedMainWindow() {
    g_hMainWnd = nullptr;
    m_bStop = true;
    m_Thread.join();
  }
  // Returns once the window's thread has served every request made before.
  void Settle() {
    const int nMark = ++m_nMarks;
    plat::PostMessage(m_hWnd, kSettleMessage, static_cast<uintptr_t>(nMark), 0);
    while (Settled().load() < nMark) std::this_thread::yield();
  }

 private:
  static constexpr uint32_t kSettleMessage = plat::WM_APP + 0x101;
  static std::atomic<int>& Settled() {
    static std::atomic<int> n{0};
    return n;
  }
  static intptr_t Proc(plat::WndHandle hWnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kSettleMessage) {
      Settled() = static_cast<int>(wParam);
      return 0;
    }
    return MainWndProc(hWnd, message, wParam, lParam);
  }

  std::thread m_Thread;
  std::atomic<plat::WndHandle> m_hWnd{nullptr};
  std::atomic<bool> m_bReady{false};
  std::atomic<bool> m_bStop{false};
  int m_nMarks = 0;
};

// The sound table with database sound 1 (entry 17) and the database's music
// 1, written into a folder of the benchmark's own, the mix offline.
class cBenchSounds {
 public:
  cBenchSounds() {
    m_strDir = "/tmp/brimvale_bench_requests_" + std::to_string(::getpid());
    std::string strMkdir = m_strDir;
    ::mkdir(strMkdir.c_str(), 0700);
    m_strWave = m_strDir + "/step.wav";
    m_strMidi = m_strDir + "/tune.mid";
    benchsounds::WriteFile(m_strWave, benchsounds::BuildWave(2205));
    benchsounds::WriteFile(m_strMidi, benchsounds::BuildPiece());
    plat::audio::OpenOfflineOutput(48000);
    DS_Init(nullptr, 22050, 8, 1);
    g_SoundList.assign(18, DSSOUNDDATA{});
    DSCreateSound(g_SoundList.At(17), m_strWave.c_str(), 4, 0);
    Database.m_vecBgm.resize(2);
    Database.m_vecBgm.At(1).m_strFile = m_strMidi;
    g_Bgm.Init(1, g_Bgm.m_strOggTable, g_Bgm.m_strMidTable, kBgmTrackCount);
  }
  ~cBenchSounds() {
    g_Bgm.Release();
    DSRelease();
    g_SoundList.clear();
    Database.m_vecBgm.clear();
    std::remove(m_strWave.c_str());
    std::remove(m_strMidi.c_str());
    ::rmdir(m_strDir.c_str());
  }

 private:
  std::string m_strDir, m_strWave, m_strMidi;
};

void RunStepCrowd(benchmark::State& state, uint8_t cKind, std::vector<int32_t> params) {
  cBenchSounds sounds;
  BuildStepCrowd(cKind, std::move(params));
  cServedMainWindow window;
  cPlaying playing;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) playing.Scene().Run();
    window.Settle();
  }
  state.counters["characters"] =
      static_cast<double>(playing.Scene().State().Objects().m_CharaList.size());
  // What sounds at the end: the step's buffers, and the music's player.
  int nVoices = 0;
  for (plat::audio::VoiceId voice : g_SoundList.At(17).vBuffers)
    nVoices += plat::audio::cMixer::Get().IsVoicePlaying(voice);
  state.counters["step_voices"] = nVoices;
  state.counters["music"] = g_Bgm.m_vPlayerState.empty() ? 0 : g_Bgm.m_vPlayerState.At(0);
}

void BM_StepCrowdQuiet(benchmark::State& state) { RunStepCrowd(state, CMD_SOUND, {0}); }
void BM_StepCrowdSounds(benchmark::State& state) { RunStepCrowd(state, CMD_SOUND, {1}); }
void BM_StepCrowdMusic(benchmark::State& state) { RunStepCrowd(state, CMD_BGM, {1, 1}); }

BENCHMARK(BM_StepCrowdQuiet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StepCrowdSounds)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StepCrowdMusic)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
