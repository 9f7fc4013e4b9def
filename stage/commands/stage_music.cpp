// The stage's music request.
#include "stage/commands/stage_music.h"

#include "base/program_state.h"
#include "base/window_requests.h"
#include "files/play_data.h"

std::atomic<int32_t> nStageMusic{0};
std::atomic<int32_t> bStageMusicLoop{0};

void PlayStageMusic(int nMusic, int bLoop) {
  bStageMusicLoop = bLoop;
  if (!RequestMusic(kStageMusicTrack, nMusic, bLoop)) return;
  // The play record says which stage music plays from the request on (a
  // restart compares with it), while the window thread may still be about
  // to start it.
  nStageMusic = nMusic;
  g_PlayData.m_nBgm = nMusic;
}

void PlayBgm(int nMusic, int nLoop) {
  g_PlayData.m_nBgmLoop = nLoop;
  PlayStageMusic(nMusic, nLoop);
}
