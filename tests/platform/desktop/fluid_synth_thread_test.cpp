// FluidSynth loaded on a thread of its own: the maker answers at once, the
// synthesiser sounds once loaded, a missing soundfont is still refused at
// once, a file that is no soundfont leaves it silent with the reason, and
// one let go while it loads ends cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/midi_synth.h"
#include "platform/desktop/fluid_synth.h"
#include "support/test_paths.h"

namespace plat::desktop {
namespace {

float LoudestOf(audio::cSynth& synth, int nFrames) {
  std::vector<float> v(static_cast<size_t>(nFrames) * 2);
  synth.MixInto(v.data(), nFrames);
  float f = 0;
  for (float x : v) f = std::max(f, std::abs(x));
  return f;
}

cFluidSynthOnThread* OnThread(const std::unique_ptr<audio::cSynth>& synth) {
  return dynamic_cast<cFluidSynthOnThread*>(synth.get());
}

class FluidSynthOnThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_regular_file(GetSoundFontPath()))
      GTEST_SKIP() << "no soundfont at " << GetSoundFontPath();
  }
  void TearDown() override { SetSoundFontPath(""); }
  cFluidSynthMaker m_Maker{eSynthMaking::OnThread};
};

TEST_F(FluidSynthOnThreadTest, SoundsOnceLoaded) {
  std::string strError;
  std::unique_ptr<audio::cSynth> synth = m_Maker.Make(48000, strError);
  ASSERT_TRUE(OnThread(synth)) << strError;
  ASSERT_TRUE(OnThread(synth)->WaitUntilMade(&strError)) << strError;
  EXPECT_TRUE(synth->IsReady());
  EXPECT_EQ(synth->GetRate(), 48000);
  synth->ShortMessage(0x90, 0x45, 0x64);
  EXPECT_GT(LoudestOf(*synth, 4800), 0.01f);
  EXPECT_TRUE(synth->IsSounding());
}

TEST_F(FluidSynthOnThreadTest, WhatCannotBeASoundFontIsToldAtOnceOrOnceLoaded) {
  const std::string strAbsent = "/nonexistent/brimvale/absent.sf2";
  SetSoundFontPath(strAbsent);
  std::string strError;
  EXPECT_FALSE(m_Maker.Make(48000, strError));
  EXPECT_EQ(strError, "soundfont not found: " + strAbsent);

  const std::string strNoFont = TestDataDir() + "/midi/LICENSE.md";  // a file, but no soundfont
  SetSoundFontPath(strNoFont);
  strError.clear();
  std::unique_ptr<audio::cSynth> synth = m_Maker.Make(48000, strError);
  ASSERT_TRUE(OnThread(synth)) << strError;
  EXPECT_FALSE(OnThread(synth)->WaitUntilMade(&strError));
  EXPECT_EQ(strError, "soundfont could not be loaded: " + strNoFont);
  // Silent for good, whatever it is told.
  EXPECT_FALSE(synth->IsReady());
  synth->ShortMessage(0x90, 0x45, 0x64);
  synth->SystemReset();
  EXPECT_EQ(LoudestOf(*synth, 480), 0.0f);
  EXPECT_FALSE(synth->IsSounding());
}

TEST_F(FluidSynthOnThreadTest, OneLetGoWhileItLoadsEndsItsThread) {
  for (int i = 0; i < 4; ++i) {
    std::string strError;
    std::unique_ptr<audio::cSynth> synth = m_Maker.Make(44100, strError);
    ASSERT_TRUE(synth) << strError;
    synth->ShortMessage(0x90, 0x45, 0x64);  // dropped or played, never a fault
  }
}

}  // namespace
}  // namespace plat::desktop
