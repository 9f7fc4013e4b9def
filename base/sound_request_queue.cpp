// The queue of sound and music requests between the game side and the
// window thread.
#include "base/sound_request_queue.h"

bool cSoundRequestQueue::Add(plat::WndHandle hWnd, const SOUNDREQUEST& request, bool* pFloodBegan) {
  if (pFloodBegan) *pFloodBegan = false;
  std::lock_guard<std::mutex> lock(m_Lock);
  if (hWnd != m_hWnd) {
    Clear();
    m_hWnd = hWnd;
  }
  const bool bTell = m_vWaiting.empty();
  if (!bTell && m_vWaiting.back().IsLike(request)) {
    ++m_vWaiting.back().nCount;
    return false;
  }
  if (m_vWaiting.size() >= kOrderedRequests) {
    SOUNDREQUEST* pJoined = nullptr;
    if (request.eWhat == SOUNDREQUEST::SOUND) {
      const auto it = m_LatestOfEntry.find(request.nEntry);
      if (it != m_LatestOfEntry.end()) {
        pJoined = &m_vWaiting[it->second];
        ++pJoined->nCount;
      }
    } else if (m_nLatestMusic != kNone) {
      // Only the last of the music requests that wait is heard.
      pJoined = &m_vWaiting[m_nLatestMusic];
      if (pJoined->IsLike(request)) {
        ++pJoined->nCount;
      } else {
        *pJoined = request;
        pJoined->nCount = 1;
      }
    }
    if (pJoined) {
      if (pFloodBegan) *pFloodBegan = !m_bFlooded;
      m_bFlooded = true;
      return false;
    }
  }
  m_vWaiting.push_back(request);
  m_vWaiting.back().nCount = 1;
  const size_t nAt = m_vWaiting.size() - 1;
  if (request.eWhat == SOUNDREQUEST::SOUND)
    m_LatestOfEntry[request.nEntry] = nAt;
  else
    m_nLatestMusic = nAt;
  return bTell;
}

void cSoundRequestQueue::Take(plat::WndHandle hWnd, std::vector<SOUNDREQUEST>& vOut) {
  vOut.clear();
  std::lock_guard<std::mutex> lock(m_Lock);
  if (hWnd != m_hWnd) return;
  // vOut takes the waiting records' storage whole, without a copy.
  vOut.swap(m_vWaiting);
  Clear();
}

void cSoundRequestQueue::Drop(plat::WndHandle hWnd) {
  std::lock_guard<std::mutex> lock(m_Lock);
  if (hWnd == m_hWnd) Clear();
}

void cSoundRequestQueue::DropAll() {
  std::lock_guard<std::mutex> lock(m_Lock);
  Clear();
  m_hWnd = nullptr;
}

size_t cSoundRequestQueue::Records() {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_vWaiting.size();
}

void cSoundRequestQueue::Clear() {
  m_vWaiting.clear();
  m_LatestOfEntry.clear();
  m_nLatestMusic = kNone;
  m_bFlooded = false;
}
