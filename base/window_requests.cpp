// The game side's requests to the window thread.
#include "base/window_requests.h"

#include "base/logs.h"
#include "base/program_state.h"
#include "platform/msg/window.h"

std::atomic<int> bNameDlgDone{0};
std::atomic<int> bFileRequestDone{0};
std::atomic<int> bFileRequestResult{0};

namespace {

// Longest sleep between two looks at a done flag; the window thread
// notifies when it sets one, so this only bounds a missed notice.
constexpr uint32_t kDoneWaitMs = 100;

// Waits for the window thread to finish a request; a closing program lets
// every waiter go.
bool WaitForDone(const std::atomic<int>& bDone) {
  for (;;) {
    const plat::WAITMARK mark = plat::GetWaitMark();
    if (bDone.load() != 0) return true;
    if (plat::IsQuitting()) return false;
    plat::WaitFromMarkFor(mark, kDoneWaitMs);
  }
}

// The requests that wait for the main window's thread.
cSoundRequestQueue& SoundRequests() {
  static cSoundRequestQueue queue;
  return queue;
}

// Hands a request to the main window's thread. On that thread the window
// procedure plays it at once, after whatever waited before it.
bool HandSoundRequest(const SOUNDREQUEST& request) {
  const plat::WndHandle hWnd = g_hMainWnd.load();
  if (!plat::IsWindow(hWnd)) return false;
  const bool bOwnThread = hWnd->owner == plat::GetCurrentThreadId();
  // Once closing has begun the window thread plays nothing more: the music
  // has been stopped for good.
  if (!bOwnThread && plat::IsQuitting()) return false;
  bool bFloodBegan = false;
  const bool bTell = SoundRequests().Add(hWnd, request, &bFloodBegan);
  if (bFloodBegan)
    ReportRepeatF(
        "sound requests: %zu wait for the window thread, which is behind; until it takes them, "
        "later ones join the latest of their sound or the latest music",
        cSoundRequestQueue::kOrderedRequests);
  if (bOwnThread) {
    plat::SendMessage(hWnd, WM_SOUNDREQUESTS, 0, 0);
  } else if (bTell && !plat::PostMessage(hWnd, WM_SOUNDREQUESTS, 0, 0)) {
    // The window went meanwhile: nothing will take what waits.
    SoundRequests().Drop(hWnd);
  }
  return true;
}

}  // namespace

int RequestNameDialog(std::string* pName) {
  bNameDlgDone = 0;
  plat::SendMessage(g_hMainWnd.load(), WM_NAMEDLG, 0, reinterpret_cast<intptr_t>(pName));
  return WaitForDone(bNameDlgDone) ? 1 : 0;
}

int RequestFile(uint32_t message, uintptr_t wParam) {
  bFileRequestDone = 0;
  plat::SendMessage(g_hMainWnd.load(), message, wParam, 0);
  if (!WaitForDone(bFileRequestDone)) return 0;
  return bFileRequestResult.load();
}

int RequestLoadReplay() { return RequestFile(WM_OPENREPLAY, 0); }

void PlaySE(int n) {
  SOUNDREQUEST request;
  request.nEntry = n;
  HandSoundRequest(request);
}

void PlayDatabaseSE(int n) {
  const int16_t nSound = static_cast<int16_t>(n);
  if (nSound == 0) return;
  PlaySE(nSound + kDatabaseSoundBase);
}

bool RequestMusic(int nTrack, int nMusic, int bLoop) {
  SOUNDREQUEST request;
  request.eWhat = SOUNDREQUEST::MUSIC;
  request.nEntry = nTrack;
  request.nMusic = nMusic;
  request.nLoop = bLoop;
  return HandSoundRequest(request);
}

void TakeSoundRequests(plat::WndHandle hWnd, std::vector<SOUNDREQUEST>& vOut) {
  SoundRequests().Take(hWnd, vOut);
}

void ForgetWindowRequests() {
  SoundRequests().DropAll();
  bNameDlgDone = 0;
  bFileRequestDone = 0;
  bFileRequestResult = 0;
}
