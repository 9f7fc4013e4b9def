// The SDL sound device behind the sound output: it opens on a driver that
// works, and without one the output runs silent with SDL's reason, leaving
// standard error to the program.
#include "platform/desktop/sdl_audio_device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_output.h"
#include "support/temp_folder.h"

namespace plat::desktop {

TEST(SdlAudioDevice, OpensOnAWorkingDriverAndRunsSilentWithoutOne) {
  audio::CloseOutput();
  if (audio::OpenOutput(false) != audio::OUTPUTKIND::Device) {
    const std::string strReason = audio::GetSilentReason();
    audio::CloseOutput();
    GTEST_SKIP() << "SDL's dummy sound driver does not start here: " << strReason;
  }
  EXPECT_EQ(audio::GetSilentReason(), "");
  // Opening again keeps the open device.
  EXPECT_EQ(audio::OpenOutput(false), audio::OUTPUTKIND::Device);
  audio::CloseOutput();
  EXPECT_EQ(audio::GetOutputKind(), audio::OUTPUTKIND::None);

  setenv("SDL_AUDIODRIVER", "brimvale-no-such-driver", 1);
  EXPECT_EQ(audio::OpenOutput(false), audio::OUTPUTKIND::Silent);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(audio::GetSilentReason(), "");
  audio::CloseOutput();

  // A requested silence never asks for a device.
  EXPECT_EQ(audio::OpenOutput(true), audio::OUTPUTKIND::Silent);
  EXPECT_EQ(audio::GetSilentReason(), "silent output requested");
  audio::CloseOutput();
}

// A machine without a sound card: ALSA finds no device to open (here its
// configuration names none, so the test holds on any machine). The output
// runs silent with SDL's reason, and nothing of ALSA's own reaches standard
// error.
TEST(SdlAudioDevice, AFailedAlsaOpenLeavesStandardErrorAlone) {
  audio::CloseOutput();
  cTempFolder dir;
  dir.Write("empty.conf", "");
  setenv("ALSA_CONFIG_PATH", (dir / "empty.conf").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  std::fflush(stderr);
  const int nSavedErr = dup(2);
  std::FILE* pCaught = std::tmpfile();
  ASSERT_NE(pCaught, nullptr);
  dup2(fileno(pCaught), 2);
  const audio::OUTPUTKIND kind = audio::OpenOutput(false);
  std::fflush(stderr);
  dup2(nSavedErr, 2);
  close(nSavedErr);
  const std::string strReason = audio::GetSilentReason();
  audio::CloseOutput();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("ALSA_CONFIG_PATH");
  std::string strErr;
  std::rewind(pCaught);
  for (int c; (c = std::fgetc(pCaught)) != EOF;) strErr += static_cast<char>(c);
  std::fclose(pCaught);

  if (strReason.find("ALSA") == std::string::npos)
    GTEST_SKIP() << "SDL's ALSA driver is not there to try: " << strReason;
  EXPECT_EQ(kind, audio::OUTPUTKIND::Silent);
  EXPECT_EQ(strErr, "");
}

}  // namespace plat::desktop
