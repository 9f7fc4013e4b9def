#include "stage/objects/anim_play.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

bool SameSteps(const ANIMESTEP& a, const ANIMESTEP& b) {
  return a.nCell == b.nCell && a.nTicks == b.nTicks && a.bLock == b.bLock;
}

// Two instances of the animation command that play the same animation: the
// command starts each at its first step.
bool SameAnimation(const cAnimPlay& a, const cAnimPlay& b) {
  const cSafeVector<ANIMESEQUENCE>& x = a.m_Player.m_vecAnims;
  const cSafeVector<ANIMESEQUENCE>& y = b.m_Player.m_vecAnims;
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (!std::equal(x[i].begin(), x[i].end(), y[i].begin(), y[i].end(), SameSteps)) return false;
  return true;
}

// The first and the last instance of one cue met in the list.
struct CUEGROUP {
  int32_t nSerial;
  int32_t nIndex;
  int32_t nPaused;
  std::list<cAnimPlay>::iterator oldest;
  std::list<cAnimPlay>::iterator newest;
};

}  // namespace

void DropHiddenAnims(std::list<cAnimPlay>& anims) {
  if (anims.size() < 2) return;
  // The frames an instance has played count down its remain: of two that
  // play the same animation from the same start, the one whose remain is
  // higher is behind the other.
  for (auto it = anims.begin(); it != anims.end(); ++it) {
    if (it->m_nCue != 0) continue;
    for (auto older = std::next(it); older != anims.end();) {
      if (older->m_nCue == 0 && older->m_nSerial == it->m_nSerial &&
          older->m_nPaused == it->m_nPaused && older->m_nRemain <= it->m_nRemain &&
          SameAnimation(*older, *it))
        older = anims.erase(older);
      else
        ++older;
    }
  }
  std::vector<CUEGROUP> groups;
  for (auto it = anims.begin(); it != anims.end(); ++it) {
    if (it->m_nCue != 1) continue;
    auto found = std::find_if(groups.begin(), groups.end(), [&](const CUEGROUP& g) {
      return g.nSerial == it->m_nSerial && g.nIndex == it->m_nCueIndex &&
             g.nPaused == it->m_nPaused;
    });
    if (found == groups.end())
      groups.push_back({it->m_nSerial, it->m_nCueIndex, it->m_nPaused, it, it});
    else
      found->newest = it;
  }
  for (const CUEGROUP& g : groups) {
    const int32_t nNewest = g.newest->m_nRemain;
    if (g.newest == g.oldest || nNewest > 0 || g.oldest->m_nRemain > 0) continue;
    for (auto it = std::next(g.oldest); it != g.newest;) {
      if (it->m_nCue == 1 && it->m_nSerial == g.nSerial && it->m_nCueIndex == g.nIndex &&
          it->m_nPaused == g.nPaused && it->m_nRemain <= nNewest)
        it = anims.erase(it);
      else
        ++it;
    }
  }
}
