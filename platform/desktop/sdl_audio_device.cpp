// The SDL audio device that pulls the mix.
#include "platform/desktop/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/mixer.h"
#include "platform/desktop/alsa_errors.h"

namespace plat::desktop {

namespace {

// SDL calls this for each buffer it needs; the bytes hold interleaved stereo floats, so 8192 bytes
// make 8192 / (2 × 4) = 1024 frames.
void SDLCALL PullMix(void*, Uint8* pStream, int nBytes) {
  audio::cMixer::Get().Render(reinterpret_cast<float*>(pStream),
                              nBytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

bool cSdlAudioDevice::Open(std::string& strReason) {
  if (m_nDevice != 0) return true;
  QuietAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    strReason = SDL_GetError();
    return false;
  }
  // Noted so that Close quits the audio subsystem only when Open started it.
  m_bSubsystem = true;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = PullMix;
  // The device keeps its own rate; the mixer follows it.
  m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m_nDevice == 0) {
    strReason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bSubsystem = false;
    return false;
  }
  // Set before unpausing, so the first pull already mixes at the rate the device took, which may
  // differ from the 48000 asked for.
  audio::cMixer::Get().SetRate(have.freq);
  SDL_PauseAudioDevice(m_nDevice, 0);
  return true;
}

void cSdlAudioDevice::Close() {
  // Harmless to call repeatedly or after a failed Open; the device closes before its subsystem
  // quits.
  if (m_nDevice != 0) {
    SDL_CloseAudioDevice(m_nDevice);
    m_nDevice = 0;
  }
  if (m_bSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bSubsystem = false;
  }
}

}  // namespace plat::desktop
