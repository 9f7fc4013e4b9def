// The desktop's synthesiser: FluidSynth used as a library with one
// soundfont. Its own audio driver and file player are never used: the
// sequencer is ours and the mixer owns the only device. The library is not
// linked: it is opened by its soname when the first synthesiser is made,
// so a run without MIDI music never maps it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/midi_synth.h"

namespace plat::desktop {

// Where the soundfont is looked for: BRIMVALE_SOUNDFONT in the environment,
// else the first of Debian's soundfonts that is there (TimGM6mb, then the
// system's default General MIDI soundfont).
std::string GetSoundFontPath();
// The choice itself: the environment's file when it names one, else the
// first candidate that exists, else the first candidate.
std::string ChooseSoundFont(const char* szEnvironment, const std::vector<std::string>& candidates);
// For tests and settings: a different soundfont file; the process's
// synthesiser is made again on its next use.
void SetSoundFontPath(const std::string& strPath);

// A FluidSynth synthesiser whose library and soundfont are loaded on a
// thread of its own, so whoever asks for music does not wait for them. It
// is not ready until then, and never when the loading fails (which is told
// on standard error): till then it takes no messages and renders nothing.
class cFluidSynthOnThread final : public audio::cSynth {
 public:
  cFluidSynthOnThread(int nRate, std::string strFont);
  // Tells the loading to stop at its next step, and waits for it.
  ~cFluidSynthOnThread() override;

  bool IsReady() override { return m_bReady.load(std::memory_order_acquire); }
  void ShortMessage(uint8_t byStatus, uint8_t byData1, uint8_t byData2) override;
  void SysEx(const uint8_t* pData, size_t nBytes) override;
  void AllNotesOff() override;
  void AllSoundsOff() override;
  void SystemReset() override;
  bool IsSounding() override;
  void MixInto(float* pOut, int nFrames) override;

  // Waits until the loading has ended; whether it made the synthesiser,
  // and if not, why.
  bool WaitUntilMade(std::string* pError);

 private:
  class cThreads;
  void Make();  // on the thread

  const std::string m_strFont;
  std::unique_ptr<audio::cSynth> m_pSynth;  // set by the thread before m_bReady
  std::atomic<bool> m_bReady{false};
  std::atomic<bool> m_bStop{false};
  std::mutex m_DoneLock;
  std::condition_variable m_DoneCondition;
  bool m_bDone = false;
  std::string m_strError;
  std::thread m_Thread;
};

enum class eSynthMaking {
  Now,       // the library and soundfont are loaded before Make returns
  OnThread,  // Make returns a cFluidSynthOnThread at once
};

class cFluidSynthMaker : public audio::cSynthMaker {
 public:
  explicit cFluidSynthMaker(eSynthMaking making = eSynthMaking::Now) : m_Making(making) {}
  // Null when the soundfont is missing, or (made now) when the library or
  // the soundfont will not load.
  std::unique_ptr<audio::cSynth> Make(int nRate, std::string& strError) override;

 private:
  eSynthMaking m_Making;
};

}  // namespace plat::desktop
