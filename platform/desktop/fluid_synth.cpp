// FluidSynth behind the synthesiser interface, opened by its soname when the
// first synthesiser is made.
#include "platform/desktop/fluid_synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace plat::desktop {

namespace {

// Debian's soundfonts, the one the game is tuned to first: TimGM6mb
// (timgm6mb-soundfont), then whichever General MIDI soundfont the system
// names as its default (fluid-soundfont-gm, or TimGM6mb again).
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                   "/usr/share/sounds/sf2/default-GM.sf2"};
// Loudness against Ogg music at full scale.
constexpr double kSynthGain = 0.4;
// How long reverb and chorus go on after the last voice has ended.
constexpr int kTailSeconds = 2;

std::mutex g_PathLock;
std::string g_strSoundFont;

// The functions of FluidSynth the synthesiser calls: the library is not
// linked, so a start that plays no MIDI music never maps it (nor the sound
// servers and codecs it brings along).
// clang-format off
#define BRIMVALE_FLUID_FUNCTIONS(X)                                                  \
  X(fluid_set_log_function)                                                          \
  X(new_fluid_settings) X(delete_fluid_settings)                                     \
  X(fluid_settings_setnum) X(fluid_settings_setstr) X(fluid_settings_setint)         \
  X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)                     \
  X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_key_pressure)           \
  X(fluid_synth_cc) X(fluid_synth_program_change) X(fluid_synth_channel_pressure)    \
  X(fluid_synth_pitch_bend) X(fluid_synth_sysex)                                     \
  X(fluid_synth_all_notes_off) X(fluid_synth_all_sounds_off)                         \
  X(fluid_synth_system_reset) X(fluid_synth_write_float)                             \
  X(fluid_synth_get_active_voice_count)
// clang-format on

struct FLUIDAPI {
#define BRIMVALE_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
  BRIMVALE_FLUID_FUNCTIONS(BRIMVALE_FLUID_MEMBER)
#undef BRIMVALE_FLUID_MEMBER
  // The OpenMP runtime FluidSynth loads samples with, when it has one.
  void (*omp_set_num_threads)(int) = nullptr;
};

// The library's functions, taken once for the process (the library stays
// loaded); null with the reason, the same reason every time, when it cannot
// be opened.
const FLUIDAPI* LoadFluidSynth(std::string& strError) {
  static std::mutex s_Lock;
  static const FLUIDAPI* s_pApi = nullptr;
  static std::string s_strError;
  std::lock_guard<std::mutex> lock(s_Lock);
  if (s_pApi || !s_strError.empty()) {
    strError = s_strError;
    return s_pApi;
  }
  void* pLib = dlopen(BRIMVALE_FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!pLib) {
    const char* szWhy = dlerror();
    s_strError = std::string("synthesiser library could not be loaded: ") +
                 (szWhy ? szWhy : BRIMVALE_FLUIDSYNTH_SONAME);
    strError = s_strError;
    return nullptr;
  }
  auto* pApi = new FLUIDAPI;
#define BRIMVALE_FLUID_TAKE(name)                                       \
  pApi->name = reinterpret_cast<decltype(&::name)>(dlsym(pLib, #name)); \
  if (!pApi->name && s_strError.empty())                                \
    s_strError = std::string("synthesiser library " BRIMVALE_FLUIDSYNTH_SONAME " lacks ") + #name;
  BRIMVALE_FLUID_FUNCTIONS(BRIMVALE_FLUID_TAKE)
#undef BRIMVALE_FLUID_TAKE
  // Searched in the library's own dependencies.
  pApi->omp_set_num_threads = reinterpret_cast<void (*)(int)>(dlsym(pLib, "omp_set_num_threads"));
  if (!s_strError.empty()) {
    delete pApi;
    strError = s_strError;
    return nullptr;
  }
  // FluidSynth talks on stderr about every odd soundfont detail; the game's
  // own logs say what matters.
  for (int nLevel : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
    pApi->fluid_set_log_function(
        nLevel, [](int, const char*, void*) {}, nullptr);
  s_pApi = pApi;
  return s_pApi;
}

class cFluidSynth : public audio::cSynth {
 public:
  cFluidSynth(const FLUIDAPI& api, int nRate) : cSynth(nRate), m_Api(api) {}
  ~cFluidSynth() override;

  // False, with the reason, when FluidSynth or the soundfont fails; false
  // without one when *pStop (if given) asks to stop before the soundfont.
  bool Load(const std::string& strFont, std::string& strError, const std::atomic<bool>* pStop);

  void ShortMessage(uint8_t byStatus, uint8_t byData1, uint8_t byData2) override;
  void SysEx(const uint8_t* pData, size_t nBytes) override;
  void AllNotesOff() override;
  void AllSoundsOff() override;
  void SystemReset() override;
  bool IsSounding() override;
  void MixInto(float* pOut, int nFrames) override;

 private:
  const FLUIDAPI& m_Api;
  fluid_settings_t* m_pSettings = nullptr;
  fluid_synth_t* m_pSynth = nullptr;
  std::vector<float> m_vScratch;
  int64_t m_nTailFrames = 0;  // effect tail left to render after the last voice
};

bool cFluidSynth::Load(const std::string& strFont, std::string& strError,
                       const std::atomic<bool>* pStop) {
  m_pSettings = m_Api.new_fluid_settings();
  if (!m_pSettings) {
    strError = "synthesiser settings could not be made";
    return false;
  }
  m_Api.fluid_settings_setnum(m_pSettings, "synth.sample-rate", GetRate());
  m_Api.fluid_settings_setnum(m_pSettings, "synth.gain", kSynthGain);
  // Bank selection as the common GS sets do it: controller 0 picks the bank.
  m_Api.fluid_settings_setstr(m_pSettings, "synth.midi-bank-select", "gs");
  m_Api.fluid_settings_setint(m_pSettings, "synth.cpu-cores", 1);
  m_pSynth = m_Api.new_fluid_synth(m_pSettings);
  if (!m_pSynth) {
    strError = "synthesiser could not be made";
    return false;
  }
  // FluidSynth reads a soundfont's samples with OpenMP, by default on a
  // thread a core; the threads spin while they wait for work, which costs
  // several times the processor time of one thread reading the samples
  // alone. This thread alone reads them (the setting is the calling
  // thread's own).
  if (m_Api.omp_set_num_threads) m_Api.omp_set_num_threads(1);
  if (pStop && pStop->load()) return false;
  if (m_Api.fluid_synth_sfload(m_pSynth, strFont.c_str(), 1) == FLUID_FAILED) {
    strError = "soundfont could not be loaded: " + strFont;
    return false;
  }
  return true;
}

cFluidSynth::~cFluidSynth() {
  if (m_pSynth) m_Api.delete_fluid_synth(m_pSynth);
  if (m_pSettings) m_Api.delete_fluid_settings(m_pSettings);
}

void cFluidSynth::ShortMessage(uint8_t byStatus, uint8_t byData1, uint8_t byData2) {
  fluid_synth_t* s = m_pSynth;
  const int nChan = byStatus & 0x0F;
  const int d1 = byData1 & 0x7F;
  const int d2 = byData2 & 0x7F;
  switch (byStatus & 0xF0) {
    case 0x80:
      m_Api.fluid_synth_noteoff(s, nChan, d1);
      break;
    case 0x90:
      if (d2 == 0)
        m_Api.fluid_synth_noteoff(s, nChan, d1);
      else
        m_Api.fluid_synth_noteon(s, nChan, d1, d2);
      break;
    case 0xA0:
      m_Api.fluid_synth_key_pressure(s, nChan, d1, d2);
      break;
    case 0xB0:
      m_Api.fluid_synth_cc(s, nChan, d1, d2);
      break;
    case 0xC0:
      m_Api.fluid_synth_program_change(s, nChan, d1);
      break;
    case 0xD0:
      m_Api.fluid_synth_channel_pressure(s, nChan, d1);
      break;
    case 0xE0:
      m_Api.fluid_synth_pitch_bend(s, nChan, d1 | (d2 << 7));
      break;
    default:
      break;
  }
}

void cFluidSynth::SysEx(const uint8_t* pData, size_t nBytes) {
  if (nBytes == 0 || nBytes > 0x7FFFFFFF) return;
  m_Api.fluid_synth_sysex(m_pSynth, reinterpret_cast<const char*>(pData), static_cast<int>(nBytes),
                          nullptr, nullptr, nullptr, 0);
}

void cFluidSynth::AllNotesOff() {
  for (int ch = 0; ch < 16; ++ch) m_Api.fluid_synth_all_notes_off(m_pSynth, ch);
}

void cFluidSynth::AllSoundsOff() {
  for (int ch = 0; ch < 16; ++ch) m_Api.fluid_synth_all_sounds_off(m_pSynth, ch);
}

void cFluidSynth::SystemReset() {
  m_Api.fluid_synth_system_reset(m_pSynth);
  // A piece cut off while its reverb still rang would otherwise open the
  // next one with that ring: it is played out into nothing.
  std::vector<float>& buf = m_vScratch;
  constexpr int kChunk = 1024;
  if (buf.size() < kChunk * 2) buf.resize(kChunk * 2);
  while (m_nTailFrames > 0) {
    m_Api.fluid_synth_write_float(m_pSynth, kChunk, buf.data(), 0, 2, buf.data(), 1, 2);
    m_nTailFrames -= kChunk;
  }
  m_nTailFrames = 0;
}

bool cFluidSynth::IsSounding() {
  return m_nTailFrames > 0 || m_Api.fluid_synth_get_active_voice_count(m_pSynth) > 0;
}

void cFluidSynth::MixInto(float* pOut, int nFrames) {
  if (nFrames <= 0) return;
  std::vector<float>& buf = m_vScratch;
  if (buf.size() < static_cast<size_t>(nFrames) * 2) buf.resize(static_cast<size_t>(nFrames) * 2);
  m_Api.fluid_synth_write_float(m_pSynth, nFrames, buf.data(), 0, 2, buf.data(), 1, 2);
  for (size_t i = 0; i < static_cast<size_t>(nFrames) * 2; ++i) pOut[i] += buf[i];
  if (m_Api.fluid_synth_get_active_voice_count(m_pSynth) > 0) {
    m_nTailFrames = static_cast<int64_t>(GetRate()) * kTailSeconds;
  } else {
    m_nTailFrames = std::max<int64_t>(0, m_nTailFrames - nFrames);
  }
}

// The library and the soundfont, loaded on the calling thread; null with
// the reason. *pStop, when given, is looked at between the steps: a making
// told to stop ends at the next one, with no reason.
std::unique_ptr<audio::cSynth> MakeFluidSynth(int nRate, const std::string& strFont,
                                              std::string& strError,
                                              const std::atomic<bool>* pStop = nullptr) {
  if (pStop && pStop->load()) return nullptr;
  const FLUIDAPI* pApi = LoadFluidSynth(strError);
  if (!pApi || (pStop && pStop->load())) return nullptr;
  auto synth = std::make_unique<cFluidSynth>(*pApi, nRate);
  if (!synth->Load(strFont, strError, pStop)) return nullptr;
  return synth;
}

}  // namespace

std::string ChooseSoundFont(const char* szEnvironment, const std::vector<std::string>& candidates) {
  if (szEnvironment && *szEnvironment) return szEnvironment;
  std::error_code ec;
  for (const std::string& strPath : candidates)
    if (std::filesystem::is_regular_file(strPath, ec)) return strPath;
  // None there: the first is the one a missing-soundfont message names.
  return candidates.empty() ? std::string() : candidates.front();
}

std::string GetSoundFontPath() {
  std::lock_guard<std::mutex> lock(g_PathLock);
  if (!g_strSoundFont.empty()) return g_strSoundFont;
  return ChooseSoundFont(std::getenv("BRIMVALE_SOUNDFONT"),
                         std::vector<std::string>(std::begin(kSoundFonts), std::end(kSoundFonts)));
}

void SetSoundFontPath(const std::string& strPath) {
  {
    std::lock_guard<std::mutex> lock(g_PathLock);
    g_strSoundFont = strPath;
  }
  audio::cSynth::Release();
}

// ---- Made on a thread of its own ----

// Threads still making a synthesiser when the process ends are told to stop
// at their next step and joined before the libraries they run in are
// unloaded.
class cFluidSynthOnThread::cThreads {
 public:
  static cThreads& Process() {
    static cThreads s_Threads;
    return s_Threads;
  }
  ~cThreads() {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (cFluidSynthOnThread* p : m_vRunning) p->m_bStop = true;
    for (cFluidSynthOnThread* p : m_vRunning) p->m_Thread.join();
    m_vRunning.clear();
  }
  void Add(cFluidSynthOnThread* p) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_vRunning.push_back(p);
  }
  // Joins the synthesiser's thread unless the end of the process did.
  void Join(cFluidSynthOnThread* p) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = std::find(m_vRunning.begin(), m_vRunning.end(), p);
    if (it == m_vRunning.end()) return;
    m_vRunning.erase(it);
    p->m_Thread.join();
  }

 private:
  std::mutex m_Lock;
  std::vector<cFluidSynthOnThread*> m_vRunning;
};

cFluidSynthOnThread::cFluidSynthOnThread(int nRate, std::string strFont)
    : cSynth(nRate), m_strFont(std::move(strFont)) {
  cThreads& threads = cThreads::Process();
  m_Thread = std::thread([this] { Make(); });
  threads.Add(this);
}

cFluidSynthOnThread::~cFluidSynthOnThread() {
  m_bStop = true;
  cThreads::Process().Join(this);
}

void cFluidSynthOnThread::Make() {
  std::string strError;
  std::unique_ptr<audio::cSynth> synth = MakeFluidSynth(GetRate(), m_strFont, strError, &m_bStop);
  std::lock_guard<std::mutex> lock(m_DoneLock);
  if (synth) {
    m_pSynth = std::move(synth);
    m_bReady.store(true, std::memory_order_release);
  } else if (!m_bStop) {
    // Nobody waits for the answer: the music stays silent, and says why.
    m_strError = strError;
    std::fprintf(stderr, "brimvale: MIDI music is silent: %s\n", strError.c_str());
  }
  m_bDone = true;
  m_DoneCondition.notify_all();
}

bool cFluidSynthOnThread::WaitUntilMade(std::string* pError) {
  std::unique_lock<std::mutex> lock(m_DoneLock);
  m_DoneCondition.wait(lock, [this] { return m_bDone; });
  if (pError) *pError = m_strError;
  return m_bReady.load(std::memory_order_acquire);
}

void cFluidSynthOnThread::ShortMessage(uint8_t byStatus, uint8_t byData1, uint8_t byData2) {
  if (IsReady()) m_pSynth->ShortMessage(byStatus, byData1, byData2);
}

void cFluidSynthOnThread::SysEx(const uint8_t* pData, size_t nBytes) {
  if (IsReady()) m_pSynth->SysEx(pData, nBytes);
}

void cFluidSynthOnThread::AllNotesOff() {
  if (IsReady()) m_pSynth->AllNotesOff();
}

void cFluidSynthOnThread::AllSoundsOff() {
  if (IsReady()) m_pSynth->AllSoundsOff();
}

void cFluidSynthOnThread::SystemReset() {
  if (IsReady()) m_pSynth->SystemReset();
}

bool cFluidSynthOnThread::IsSounding() { return IsReady() && m_pSynth->IsSounding(); }

void cFluidSynthOnThread::MixInto(float* pOut, int nFrames) {
  if (IsReady()) m_pSynth->MixInto(pOut, nFrames);
}

// ---- The maker ----

std::unique_ptr<audio::cSynth> cFluidSynthMaker::Make(int nRate, std::string& strError) {
  const std::string strFont = GetSoundFontPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(strFont, ec)) {
    strError = "soundfont not found: " + strFont;
    return nullptr;
  }
  if (m_Making == eSynthMaking::OnThread)
    return std::make_unique<cFluidSynthOnThread>(nRate, strFont);
  return MakeFluidSynth(nRate, strFont, strError);
}

}  // namespace plat::desktop
