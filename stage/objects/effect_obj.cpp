#include "stage/objects/effect_obj.h"

#include <algorithm>

#include "base/logs.h"
#include "base/safe_vector.h"
#include "base/trunc_int.h"
#include "database/database.h"
#include "database/post_load_tables.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

namespace {

// Bit 15 marks a number that names no effect.
constexpr int32_t kNoEffectBit = 0x8000;
constexpr int kJitter = 4;

}  // namespace

void cEffectSteps::Start(int32_t nEntry) {
  m_nEntry = nEntry >= 0 && nEntry < static_cast<int32_t>(g_EffectFrameTable.size()) ? nEntry : -1;
  m_nAnim = m_nFrame = m_nTick = 0;
}

bool cEffectSteps::HasSteps() const {
  return m_nEntry >= 0 && g_EffectFrameTable.At(m_nEntry).size() > 1;
}

const ANIMESEQUENCE& cEffectSteps::Sequence() const { return g_EffectFrameTable.At(m_nEntry); }

int32_t cEffectSteps::Tick() {
  if (m_nEntry < 0) return 0;
  m_nTick += 1;
  const ANIMESEQUENCE& seq = Sequence();
  if (m_nTick >= seq.At(m_nFrame).nTicks) {
    m_nTick = 0;
    m_nFrame += 1;
    ApplyCode(seq);
  }
  return GetCell();
}

int32_t cEffectSteps::GetCell() const {
  if (m_nEntry < 0) return 0;
  return Sequence().At(m_nFrame).nCell;
}

void cEffectSteps::ApplyCode(const ANIMESEQUENCE& seq) {
  const int32_t nSize = static_cast<int32_t>(seq.size());
  if (nSize == 0) {
    m_nFrame = 0;
    return;
  }
  // Stepped past the closing step: the closing step decides, as if the
  // sequence had just stepped onto it.
  const ANIMESTEP& step = m_nFrame >= nSize ? seq[nSize - 1] : seq[m_nFrame];
  const bool bPast = m_nFrame >= nSize;
  switch (step.nCell) {
    case ANIMESTEP_SWITCH:
      // An effect holds one sequence: a switch to any number is the switch
      // to the nearest one it holds, its own, which starts it again (the
      // database's check told the report log at start-up).
      m_nAnim = 0;
      m_nFrame = m_nTick = 0;
      return;
    case ANIMESTEP_LOOP:
      m_nFrame = 0;
      return;
    case ANIMESTEP_STAY:
      m_nFrame = bPast ? (nSize >= 2 ? nSize - 2 : 0) : m_nFrame - 1;
      return;
    default:
      // An end, or a table without a closing step: stay on the last.
      if (bPast) m_nFrame = nSize - 1;
      return;
  }
}

int32_t cEffectObj::Validate(int32_t nEffect) {
  const int32_t nIndex = nEffect & 0xFFFF;
  const int nCount = static_cast<int>(Database.m_vecEffect.size());
  if ((nEffect & kNoEffectBit) == 0 && nIndex < nCount) return nIndex;
  ReportRepeatF("effect %d is not in the database's list of %d; none is shown", nIndex, nCount);
  return -1;
}

void cEffectObj::Init(int32_t nEffect, double x, double y, int32_t nWidth, int32_t nHeight,
                      int32_t bRunWhenStill) {
  m_dX = x;
  m_dY = y;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_bRunWhenStill = bRunWhenStill;
  m_nEffect = Validate(nEffect);
  m_bScaled = m_nEffect >= 0 && Database.m_vecEffect.At(m_nEffect).m_nCellW != nWidth;
  BuildFrames(m_nEffect);
}

void cEffectObj::InitScaled(cPlayState& play, int32_t nEffect, const RECTD& a, const RECTD& b,
                            int32_t nScale) {
  m_nEffect = Validate(nEffect);
  m_bRunWhenStill = 0;
  int32_t j = 1;
  m_nWidth = m_nHeight = 0;
  m_bScaled = 0;
  if (m_nEffect >= 0) {
    const cEdEffect& entry = Database.m_vecEffect.At(m_nEffect);
    if (entry.m_bScale) j = nScale;
    m_bScaled = entry.m_bScale && nScale > 1;
    m_nWidth = m_bScaled ? entry.m_nCellW * nScale : entry.m_nCellW;
    m_nHeight = m_bScaled ? entry.m_nCellH * nScale : entry.m_nCellH;
  }
  double dLeft = 0, dTop = 0, dRight = 0, dBottom = 0;
  if (a.dX <= b.dRight && b.dX <= a.dRight && a.dY <= b.dBottom && b.dY <= a.dBottom) {
    dLeft = std::max(a.dX, b.dX);
    dTop = std::max(a.dY, b.dY);
    dRight = std::min(a.dRight, b.dRight);
    dBottom = std::min(a.dBottom, b.dBottom);
  }
  m_dX = dLeft + (TruncI32(dRight - dLeft + 1) >> 1) - (m_nWidth >> 1);
  m_dY = dTop + (TruncI32(dBottom - dTop + 1) >> 1) - (m_nHeight >> 1);
  // Both draws come from the play's own sequence: hits happen in steps.
  m_dX += RandRange(play.Work().m_Rand, -kJitter * j, kJitter * j);
  m_dY += RandRange(play.Work().m_Rand, -kJitter * j, kJitter * j);
  BuildFrames(m_nEffect);
}

void cEffectObj::BuildFrames(int32_t nEffect) { m_Anim.Start(nEffect); }

void AddEffect(std::list<cEffectObj>& effects, const cEffectObj& effect) {
  if (effects.size() >= kMostEffects) {
    ReportRepeatF("effect %d left out: %zu effects are alive already", effect.m_nEffect,
                  kMostEffects);
    return;
  }
  effects.push_back(effect);
}
