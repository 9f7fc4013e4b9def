// Condition lists (all or any, with the once latch) of blocks, characters,
// items and flows, and the conditions on variables. The conditions on
// statuses, flags, states and distances are the flow engine's.
#include "base/trunc_int.h"
#include "files/play_data.h"
#include "stage/commands/conditions.h"
#include "stage/objects/play_state.h"

int32_t PercentOf(int32_t a, int32_t b) {
  const int32_t nProduct =
      static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  double d = nProduct * 0.01;
  d += d >= 0 ? 0.5 : -0.5;
  return TruncI32(d);
}

namespace {

// The latched test: an empty list holds; a list that held once holds
// without evaluation when its once byte is set.
template <typename LATCH>
int LatchedTest(cPlayState& play, const COND_VECTOR& vecConds, int nMode, int bOnce, LATCH& latch,
                cGameObj* pSubject) {
  if (vecConds.empty()) return 1;
  if (bOnce && latch) return 1;
  if (!CheckConditionList(play, vecConds, nMode, pSubject)) return 0;
  latch = 1;
  return 1;
}

cGameObj* Player(cPlayState& play) {
  return play.Objects().m_Players.empty() ? nullptr : &play.Objects().m_Players[0];
}

}  // namespace

int CheckConditionList(cPlayState& play, const COND_VECTOR& vecConds, int nMode, cGameObj* pChara) {
  if (nMode == 0) {
    for (const cCond& cond : vecConds)
      if (!EvalCondition(play, cond, pChara)) return 0;
    return 1;
  }
  if (nMode == 1) {
    for (const cCond& cond : vecConds)
      if (EvalCondition(play, cond, pChara)) return 1;
    return 0;
  }
  return 0;
}

int EvalCondition(cPlayState& play, const cCond& cond, cGameObj* pChara) {
  switch (cond.m_cKind) {
    case 1:
      return CompareValues(g_PlayData.m_vVars.At(cond.m_sVarNum), cond.m_nConstant,
                           cond.m_cCompare);
    case 2:
      return CompareValues(play.Work().m_StageVar.At(cond.m_sVarNum), cond.m_nConstant,
                           cond.m_cCompare);
    case 3:
      // A character variable of no character does not hold.
      if (!pChara) return 0;
      return CompareValues(pChara->m_vecCharaVar.At(cond.m_sVarNum), cond.m_nConstant,
                           cond.m_cCompare);
    case 4:
      return EvalStatusCond(play, cond, pChara);
    case 5:
      return EvalFlagCond(play, cond, pChara);
    case 6:
      return EvalStateCond(play, cond, pChara);
    case 7:
      return EvalDistanceCond(play, cond, pChara);
    default:
      return 0;
  }
}

int CheckBlockCondition(cPlayState& play, int32_t nCell) {
  const BLOCKCELL& cell = play.Blocks().Cell(nCell);
  const cEdBlock& def = play.Blocks().Def(cell);
  uint8_t cLatch = cell.cLatch;
  const int nHolds =
      LatchedTest(play, def.m_vecConds, def.m_cCondMode, def.m_cLatch, cLatch, Player(play));
  // Only a latch that changes is written: a test that changes nothing
  // leaves the grid as it was.
  if (cLatch != cell.cLatch) play.Blocks().SetLatch(nCell, cLatch);
  return nHolds;
}

int CheckCharaActive(cPlayState& play, cCharaObj& chara) {
  const cEdChara& def = chara.m_Def;
  return LatchedTest(play, def.m_vecConds, def.m_cCondMode, def.m_cLatch, chara.m_cCondLatch,
                     &chara);
}

int CheckItemActive(cPlayState& play, cItemObj& item) {
  const cEdItem& def = item.m_Def;
  return LatchedTest(play, def.m_vecConds, def.m_cCondMode, def.m_cLatch, item.m_cCondLatch,
                     Player(play));
}

int CheckFlowCondition(cPlayState& play, cFlowState& state, cGameObj& chara) {
  if (!state.m_pFlow) return 1;
  const cFlow& flow = state.m_pFlow->Def();
  return LatchedTest(play, flow.m_vecConds, flow.m_cCondRule, flow.m_cLatch, state.m_cCondLatch,
                     &chara);
}
