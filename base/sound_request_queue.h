// The game side's sound and music requests on their way to the window
// thread, which plays them when it next looks: the game side never waits for
// it. Requests keep their order, and a request like the one before it only
// counts one more. Once kOrderedRequests records wait (the window thread
// cannot keep up), a sound joins the latest record of its entry and a music
// request takes the place of the latest music record, wherever they stand:
// those requests would all sound at one moment anyway (a music request
// unlike the one it replaces counts afresh: only the last is heard, and only
// it is decided). So a flood holds at most kOrderedRequests records, one
// more for each sound entry, and one music record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/msg/messages.h"

// nCount like requests in a row.
struct SOUNDREQUEST {
  enum eKind : int32_t { SOUND, MUSIC };
  eKind eWhat = SOUND;
  // SOUND: the sound-table entry. MUSIC: the track, 0 to 3 a menu scene's
  // (its music comes from the system data), 4 the stage's.
  int32_t nEntry = 0;
  int32_t nMusic = 0;  // MUSIC on track 4: the database music, 0 to stop
  int32_t nLoop = 0;   // MUSIC on track 4: the loop flag
  int64_t nCount = 1;

  bool IsLike(const SOUNDREQUEST& other) const {
    return eWhat == other.eWhat && nEntry == other.nEntry && nMusic == other.nMusic &&
           nLoop == other.nLoop;
  }
};

class cSoundRequestQueue {
 public:
  static constexpr size_t kOrderedRequests = 4096;

  // Adds one request (its count is taken as 1) for the window hWnd. True
  // when the window must be told: nothing waited for it before. Requests
  // still waiting for another window are forgotten: that window has gone.
  // *pFloodBegan (when given) is set true when this request is the first
  // to join an earlier record because kOrderedRequests wait, since the
  // window last took them.
  bool Add(plat::WndHandle hWnd, const SOUNDREQUEST& request, bool* pFloodBegan = nullptr);
  // Moves what waits for hWnd into vOut, oldest first (vOut is emptied
  // first); the next request tells the window again.
  void Take(plat::WndHandle hWnd, std::vector<SOUNDREQUEST>& vOut);
  // Forgets what waits for hWnd: the window cannot be told.
  void Drop(plat::WndHandle hWnd);
  // Forgets what waits, whichever window it waits for.
  void DropAll();
  // The records waiting now.
  size_t Records();

 private:
  void Clear();

  std::mutex m_Lock;
  plat::WndHandle m_hWnd = nullptr;
  std::vector<SOUNDREQUEST> m_vWaiting;
  // Where each sound entry's latest record stands, and the latest music
  // record (kNone: none waits).
  std::map<int32_t, size_t> m_LatestOfEntry;
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t m_nLatestMusic = kNone;
  bool m_bFlooded = false;
};
