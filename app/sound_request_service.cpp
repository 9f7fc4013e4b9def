// The window thread's side of the sound and music requests.
#include "app/sound_request_service.h"

#include "app/music_request.h"
#include "base/window_requests.h"
#include "sound/sound_effects.h"

namespace {

void PlayRequestedSound(int nEntry, int64_t nCount) {
  if (nEntry >= 0 && nEntry < static_cast<int>(g_SoundList.size())) {
    DSPlayRepeated(g_SoundList.At(nEntry), 0, nCount);
    return;
  }
  // Each request for an entry outside the table is reported by the checked
  // access, as it would be alone (which also closes the program); entry 0
  // plays meanwhile.
  for (int64_t i = 0; i < nCount; ++i) DSPlay(g_SoundList.At(nEntry), 0);
}

}  // namespace

void PlaySoundRequests(const std::vector<SOUNDREQUEST>& vRequests) {
  size_t nLastMusic = vRequests.size();
  for (size_t i = 0; i < vRequests.size(); ++i)
    if (vRequests[i].eWhat == SOUNDREQUEST::MUSIC) nLastMusic = i;
  for (size_t i = 0; i < vRequests.size(); ++i) {
    const SOUNDREQUEST& r = vRequests[i];
    if (r.eWhat == SOUNDREQUEST::SOUND)
      PlayRequestedSound(r.nEntry, r.nCount);
    else
      ServeMusicRequest(r.nEntry, r.nMusic, r.nLoop, r.nCount, i == nLastMusic);
  }
}

void ServeSoundRequests(plat::WndHandle hWnd) {
  std::vector<SOUNDREQUEST> vRequests;
  TakeSoundRequests(hWnd, vRequests);
  if (plat::IsQuitting()) return;
  PlaySoundRequests(vRequests);
}
