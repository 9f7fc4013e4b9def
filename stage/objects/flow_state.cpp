#include "stage/objects/flow_state.h"

#include <cstring>

namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// A word added to the instance must be compared here unless the start sets
// it again (flow_run.cpp, cmd Init): an instance that differed in it would
// otherwise be dropped, and its next start would not find what its body
// left.
static_assert(sizeof(cCmdState) == 208, "compare the new word in SameAtStart");

bool cCmdState::SameAtStart(const cCmdState& fresh) const {
  return m_nDuration == fresh.m_nDuration && m_cDir == fresh.m_cDir && m_nDX == fresh.m_nDX &&
         m_nDY == fresh.m_nDY && SameBits(m_dSpeed, fresh.m_dSpeed) && m_nAngle == fresh.m_nAngle &&
         SameBits(m_dVX, fresh.m_dVX) && SameBits(m_dVY, fresh.m_dVY) &&
         m_nFaceResult == fresh.m_nFaceResult && SameBits(m_dSpeedCap, fresh.m_dSpeedCap) &&
         m_nPrevFacing == fresh.m_nPrevFacing && m_lstPositions.empty() &&
         fresh.m_lstPositions.empty() && m_nRadiusN == fresh.m_nRadiusN &&
         m_nStartPhase == fresh.m_nStartPhase && m_nEndPhase == fresh.m_nEndPhase &&
         m_nHomingDelay == fresh.m_nHomingDelay && SameBits(m_dPhaseX, fresh.m_dPhaseX) &&
         SameBits(m_dPhaseY, fresh.m_dPhaseY);
}

cFlowRun::cFlowRun(const cFlowRun& src) : m_lstBinds(src.m_lstBinds), m_Own(src.m_Own) {
  m_vecLive.reserve(src.m_vecLive.size());
  for (const LIVECMD& live : src.m_vecLive) {
    LIVECMD& copy = m_vecLive.emplace_back();
    copy.nIndex = live.nIndex;
    copy.nRemain = live.nRemain;
    copy.nDone = live.nDone;
    if (live.pInst) {
      copy.pInst = std::make_unique<cCmdState>(*live.pInst);
      // The copy's own command, when the run has one, is the copy's.
      if (const cFlowCmd* pOwn = m_Own.Find(live.nIndex)) copy.pInst->m_pCmd = pOwn;
    }
  }
}

cFlowState::cFlowState(const cFlowState& src)
    : m_pFlow(src.m_pFlow),
      m_pRun(src.m_pRun ? std::make_unique<cFlowRun>(*src.m_pRun) : nullptr),
      m_nSerial(src.m_nSerial),
      m_nRunning(src.m_nRunning),
      m_nPaused(src.m_nPaused),
      m_nHalted(src.m_nHalted),
      m_nRemoval(src.m_nRemoval),
      m_nErased(src.m_nErased),
      m_nCurrent(src.m_nCurrent),
      m_nStepCount(src.m_nStepCount),
      m_nInputDir(src.m_nInputDir),
      m_nMessageShown(src.m_nMessageShown),
      m_nBreak(src.m_nBreak),
      m_nStarts(src.m_nStarts),
      m_nDoneBelow(src.m_nDoneBelow),
      // A copy is made between steps, never inside one.
      m_nInUse(0),
      m_nLightAt(src.m_nLightAt),
      m_nLightRemain(src.m_nLightRemain),
      m_cLightDone(src.m_cLightDone),
      m_cCondLatch(src.m_cCondLatch),
      m_cKeyMatched(src.m_cKeyMatched),
      m_cKeyHeld(src.m_cKeyHeld),
      m_cFiredThisFrame(src.m_cFiredThisFrame),
      m_cStartedThisFrame(src.m_cStartedThisFrame),
      m_Prep(src.m_Prep) {}

cFlowState& cFlowState::operator=(const cFlowState& src) {
  if (this != &src) *this = cFlowState(src);
  return *this;
}

const cFlowCmd& cFlowState::Cmd(int32_t j) const {
  if (m_pRun)
    if (const cFlowCmd* pOwn = m_pRun->m_Own.Find(j)) return *pOwn;
  return m_pFlow->Cmd(j);
}

cFlowRun& cFlowState::Run() {
  if (!m_pRun) m_pRun = std::make_unique<cFlowRun>();
  return *m_pRun;
}

std::list<cSafeVector<int32_t>>& cFlowState::Binds() { return Run().m_lstBinds; }
