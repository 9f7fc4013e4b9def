#include "stage/objects/anim_player.h"

#include <algorithm>

namespace {

const ANIMESTEP kItemAnim[] = {{0, 15, 1}, {1, 15, 1}, {ANIMESTEP_LOOP, 0, 1}};
const ANIMESTEP kShotBurst[] = {{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {ANIMESTEP_END, 0, 0}};
const ANIMESTEP kShotLoop[] = {{0, 8, 0}, {1, 8, 0}, {ANIMESTEP_LOOP, 0, 0}};

}  // namespace

const ANIMESTEP* const g_ItemAnimTables[] = {kItemAnim, nullptr};
const ANIMESTEP* const g_ShotAnimTables[] = {kShotBurst, kShotLoop, nullptr};

namespace {

// One sequence per array of the list, each read up to and including its
// first negative cell.
cSafeVector<ANIMESEQUENCE> BuildSequences(const ANIMESTEP* const* ppTables) {
  cSafeVector<ANIMESEQUENCE> vecAnims;
  for (; *ppTables; ++ppTables) {
    ANIMESEQUENCE seq;
    for (const ANIMESTEP* p = *ppTables;; ++p) {
      seq.push_back({p->nCell, p->nTicks, static_cast<int32_t>(static_cast<uint8_t>(p->bLock))});
      if (p->nCell < 0) break;
    }
    vecAnims.push_back(std::move(seq));
  }
  return vecAnims;
}

// The items' and the shots' sequences, built once; null for other lists.
const cSafeVector<ANIMESEQUENCE>* SharedSequences(const ANIMESTEP* const* ppTables) {
  if (ppTables == g_ItemAnimTables) {
    static const cSafeVector<ANIMESEQUENCE> items = BuildSequences(g_ItemAnimTables);
    return &items;
  }
  if (ppTables == g_ShotAnimTables) {
    static const cSafeVector<ANIMESEQUENCE> shots = BuildSequences(g_ShotAnimTables);
    return &shots;
  }
  return nullptr;
}

}  // namespace

void cAnimPlayer::SetTables(const ANIMESTEP* const* ppTables) {
  if (!ppTables) return;
  m_vecAnims.clear();
  m_nAnim = m_nFrame = m_nTick = 0;
  m_pShared = SharedSequences(ppTables);
  if (!m_pShared) m_vecAnims = BuildSequences(ppTables);
}

int32_t cAnimPlayer::Nearest(int32_t n) const {
  const int32_t nLast = static_cast<int32_t>(Anims().size()) - 1;
  return nLast < 0 ? 0 : std::clamp(n, 0, nLast);
}

int cAnimPlayer::Set(int32_t n, int bForce) {
  if (!bForce && !Anims().empty() && Anims().At(Nearest(m_nAnim)).At(m_nFrame).bLock) return 0;
  m_nAnim = Nearest(n);
  m_nFrame = 0;
  m_nTick = 0;
  return 1;
}

int cAnimPlayer::Change(int32_t n, int bForce) {
  if (Nearest(n) == m_nAnim) return 1;
  return Set(n, bForce);
}

void cAnimPlayer::ApplyCode(const ANIMESEQUENCE& seq) {
  const int32_t nSize = static_cast<int32_t>(seq.size());
  if (nSize == 0) {
    m_nFrame = 0;
    return;
  }
  if (m_nFrame >= nSize) {
    // Stepped past the closing step (a sequence that is nothing but its
    // closing step does this on its first tick): the closing step decides,
    // as if the sequence had just stepped onto it.
    const ANIMESTEP& last = seq[nSize - 1];
    switch (last.nCell) {
      case ANIMESTEP_SWITCH:
        Set(last.nTicks, 1);
        return;
      case ANIMESTEP_LOOP:
        m_nFrame = 0;
        return;
      case ANIMESTEP_STAY:
        m_nFrame = nSize >= 2 ? nSize - 2 : 0;
        return;
      default:  // an end, or a table without a closing step: stay on the last
        m_nFrame = nSize - 1;
        return;
    }
  }
  const ANIMESTEP& step = seq[m_nFrame];
  switch (step.nCell) {
    case ANIMESTEP_SWITCH:
      Set(step.nTicks, 1);
      break;
    case ANIMESTEP_LOOP:
      m_nFrame = 0;
      break;
    case ANIMESTEP_STAY:
      m_nFrame -= 1;
      break;
    default:
      break;
  }
}

int32_t cAnimPlayer::Tick() {
  const cSafeVector<ANIMESEQUENCE>& vecAnims = Anims();
  if (vecAnims.empty()) return 0;
  // Sequences swapped under it (another animation set) may hold fewer.
  m_nAnim = Nearest(m_nAnim);
  m_nTick += 1;
  const ANIMESEQUENCE& seq = vecAnims.At(m_nAnim);
  if (m_nTick >= seq.At(m_nFrame).nTicks) {
    m_nTick = 0;
    m_nFrame += 1;
    ApplyCode(seq);
  }
  return GetCell();
}

int32_t cAnimPlayer::GetCell() {
  const cSafeVector<ANIMESEQUENCE>& vecAnims = Anims();
  if (vecAnims.empty()) return 0;
  return vecAnims.At(Nearest(m_nAnim)).At(m_nFrame).nCell;
}
