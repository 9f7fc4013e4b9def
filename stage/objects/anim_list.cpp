#include "stage/objects/anim_list.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace {

// Whether the first of three instances of one cue can never be shown again:
// all three have run out, newer ones no nearer their end, and what stands
// between them can never be chosen in their place (the most frames left of
// those between the first and the second, and of those between the second
// and the third, INT32_MAX when another run's stand there).
bool Hidden(const cAnimPlay& first, const cAnimPlay& second, const cAnimPlay& third,
            int32_t nMostBefore, int32_t nMostBetween) {
  const int32_t r = third.m_nRemain;
  if (r > 0 || first.m_nRemain > second.m_nRemain || second.m_nRemain > r) return false;
  return nMostBefore < r && (second.m_nRemain < r || nMostBetween < r);
}

}  // namespace

cAnimList::cAnimList(const cAnimList& src) : m_List(src.m_List), m_nAdded(src.m_nAdded) {
  Rebuild();
}

cAnimList& cAnimList::operator=(const cAnimList& src) {
  if (this == &src) return *this;
  m_List = src.m_List;
  m_nAdded = src.m_nAdded;
  Rebuild();
  return *this;
}

void cAnimList::clear() {
  m_List.clear();
  m_Runs.clear();
  m_Commands.clear();
}

void cAnimList::Rebuild() {
  m_Runs.clear();
  m_Commands.clear();
  for (auto it = m_List.begin(); it != m_List.end(); ++it) Index(it);
}

void cAnimList::Index(iterator it) {
  std::vector<iterator>& run = m_Runs[it->m_nSerial];
  it->m_nRunSlot = static_cast<int32_t>(run.size());
  run.push_back(it);
  if (it->m_nCue != 0 || it->m_nAnime < 0) return;
  auto [found, bNew] = m_Commands.try_emplace(CommandKey(it->m_nSerial, it->m_nAnime), it);
  if (!bNew && found->second->m_nAdded < it->m_nAdded) found->second = it;
}

void cAnimList::Unindex(iterator it) {
  const auto run = m_Runs.find(it->m_nSerial);
  if (run != m_Runs.end()) {
    std::vector<iterator>& vec = run->second;
    const size_t nSlot = static_cast<size_t>(it->m_nRunSlot);
    if (nSlot < vec.size() && vec[nSlot] == it) {
      vec[nSlot] = vec.back();
      vec[nSlot]->m_nRunSlot = static_cast<int32_t>(nSlot);
      vec.pop_back();
    }
    if (vec.empty()) m_Runs.erase(run);
  }
  if (it->m_nCue != 0 || it->m_nAnime < 0) return;
  const auto found = m_Commands.find(CommandKey(it->m_nSerial, it->m_nAnime));
  if (found != m_Commands.end() && found->second == it) m_Commands.erase(found);
}

cAnimPlay& cAnimList::PushCommand(int32_t nSerial, int32_t nAnime, const ANIMESEQUENCE& seq) {
  const auto found = nAnime >= 0 ? m_Commands.find(CommandKey(nSerial, nAnime)) : m_Commands.end();
  if (found != m_Commands.end() && !found->second->m_nPaused && found->second->m_nRemain <= 0) {
    // The older one, hidden by the new one, becomes it: it already holds
    // the steps, and its run already knows it.
    const iterator it = found->second;
    m_List.splice(m_List.begin(), m_List, it);
    it->m_nRemain = 0;
    it->m_nCmdFrames = 0;
    it->m_nAdded = ++m_nAdded;
    it->m_Player.Set(0, 1);
    return *it;
  }
  const iterator it = m_List.emplace(m_List.begin());
  it->m_nSerial = nSerial;
  it->m_nAnime = nAnime;
  it->m_nAdded = ++m_nAdded;
  it->m_Player.m_vecAnims.assign(1, seq);
  it->m_Player.Set(0, 1);
  Index(it);
  return *it;
}

cAnimPlay& cAnimList::PushBack(cAnimPlay play) {
  const iterator it = m_List.insert(m_List.end(), std::move(play));
  it->m_nAdded = ++m_nAdded;
  Index(it);
  return *it;
}

cAnimList::iterator cAnimList::Erase(iterator it) {
  Unindex(it);
  return m_List.erase(it);
}

void cAnimList::EraseRun(int32_t nSerial) {
  const auto run = m_Runs.find(nSerial);
  if (run == m_Runs.end()) return;
  const std::vector<iterator> vec = std::move(run->second);
  m_Runs.erase(run);
  for (const iterator& it : vec) {
    if (it->m_nCue == 0 && it->m_nAnime >= 0) m_Commands.erase(CommandKey(nSerial, it->m_nAnime));
    m_List.erase(it);
  }
}

void cAnimList::SetRunPaused(int32_t nSerial, int32_t bPaused) {
  const auto run = m_Runs.find(nSerial);
  if (run == m_Runs.end()) return;
  for (const iterator& it : run->second) it->m_nPaused = bPaused;
  if (!bPaused) KeepNewestCommands(nSerial);
}

size_t cAnimList::RunSize(int32_t nSerial) const {
  const auto run = m_Runs.find(nSerial);
  return run == m_Runs.end() ? 0 : run->second.size();
}

void cAnimList::KeepNewestCommands(int32_t nSerial) {
  // A run resumed may hold instances of the animation command that were
  // added while its others were paused, and so played a different number of
  // frames: an instance is hidden by a newer one of the same animation that
  // has played no more frames than it.
  std::vector<iterator> vecCommands;
  for (const iterator& it : m_Runs[nSerial])
    if (it->m_nCue == 0 && it->m_nAnime >= 0) vecCommands.push_back(it);
  if (vecCommands.size() < 2) return;
  std::sort(vecCommands.begin(), vecCommands.end(), [](const iterator& a, const iterator& b) {
    return a->m_nAnime != b->m_nAnime ? a->m_nAnime < b->m_nAnime : a->m_nAdded > b->m_nAdded;
  });
  int32_t nAnime = -1;
  int32_t nMostRemain = INT32_MIN;
  for (const iterator& it : vecCommands) {
    if (it->m_nAnime != nAnime) {
      nAnime = it->m_nAnime;
      nMostRemain = it->m_nRemain;
      m_Commands[CommandKey(nSerial, nAnime)] = it;
      continue;
    }
    if (it->m_nRemain <= nMostRemain)
      Erase(it);
    else
      nMostRemain = it->m_nRemain;
  }
}

void cAnimList::Tick() {
  TickAnims(m_List, [this](iterator it) { return Erase(it); });
  DropHidden();
}

void cAnimList::DropHidden() {
  for (iterator it = m_List.begin(); it != m_List.end();) {
    if (it->m_nCue != 1 || it->m_nCueIndex < 0 || it->m_nRemain > 0) {
      ++it;
      continue;
    }
    // The next two of its cue: before the second only instances of its run
    // paused alike; between the second and the third any, told apart.
    iterator second = m_List.end();
    iterator third = m_List.end();
    int32_t nMostBefore = INT32_MIN;
    int32_t nMostBetween = INT32_MIN;
    bool bOthersBetween = false;
    int n = 0;
    for (iterator next = std::next(it); next != m_List.end() && n < kMostBetween; ++next, ++n) {
      const bool bRun =
          next->m_nCue == 1 && next->m_nSerial == it->m_nSerial && next->m_nPaused == it->m_nPaused;
      if (bRun && next->m_nCueIndex == it->m_nCueIndex && next->m_nAnime == it->m_nAnime) {
        if (second != m_List.end()) {
          third = next;
          break;
        }
        second = next;
      } else if (second == m_List.end()) {
        if (!bRun) break;
        nMostBefore = std::max(nMostBefore, next->m_nRemain);
      } else if (!bRun) {
        bOthersBetween = true;
      } else {
        nMostBetween = std::max(nMostBetween, next->m_nRemain);
      }
    }
    if (third != m_List.end() &&
        Hidden(*it, *second, *third, nMostBefore, bOthersBetween ? INT32_MAX : nMostBetween))
      it = Erase(it);
    else
      ++it;
  }
}
