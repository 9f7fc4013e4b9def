#include "stage/objects/flow_state.h"

#include <cstddef>
#include <cstring>

// The words that stay from one run of a command to the next lie together,
// from the first to the direction, with no gap between them: compared as
// bytes, they are compared to the bit. A word added to them must lie among
// them; one that a start (cmd Init, flow_run.cpp) does not set again must
// be one of them; and Clear sets every word.
static_assert(kKeptWordBytes == offsetof(CMDWORDS, m_cDir) + sizeof(uint8_t));
static_assert(offsetof(CMDWORDS, m_nIndex) >= kKeptWordBytes);
static_assert(sizeof(CMDWORDS) == 168, "a new word: is it kept from run to run, and cleared?");
// What the play's bound on run states counts on (flow_bounds.h).
static_assert(sizeof(cFlowState) <= 104, "a run state that has not begun is 104 bytes at most");

void CMDWORDS::Clear() {
  m_dSpeed = m_dVX = m_dVY = m_dSpeedCap = m_dPhaseX = m_dPhaseY = 0;
  m_nDuration = m_nDX = m_nDY = m_nAngle = m_nFaceResult = m_nPrevFacing = 0;
  m_nRadiusN = m_nStartPhase = m_nEndPhase = m_nHomingDelay = 0;
  m_cDir = 0;
  m_nIndex = -1;
  m_nDone = m_nRemain = m_nCount = m_nStarted = m_nJumpDone = 0;
  for (int32_t& n : m_anWork) n = 0;
  m_pCmd = nullptr;
}

void cCmdState::KeptWords(CMDKEPT& kept) const {
  std::memcpy(kept.data(), static_cast<const CMDWORDS*>(this), kKeptWordBytes);
}

bool cCmdState::SameAtStart(const CMDKEPT& fresh) const {
  return std::memcmp(static_cast<const CMDWORDS*>(this), fresh.data(), kKeptWordBytes) == 0 &&
         m_lstPositions.empty();
}

bool cCmdState::SameAtStart(const cCmdState& fresh) const {
  return std::memcmp(static_cast<const CMDWORDS*>(this), static_cast<const CMDWORDS*>(&fresh),
                     kKeptWordBytes) == 0 &&
         m_lstPositions.empty() && fresh.m_lstPositions.empty();
}

LIVECMD::LIVECMD(const LIVECMD& src)
    : nIndex(src.nIndex),
      nRemain(src.nRemain),
      nDone(src.nDone),
      pInst(src.pInst ? std::make_unique<cCmdState>(*src.pInst) : nullptr) {}

LIVECMD& LIVECMD::operator=(const LIVECMD& src) {
  if (this != &src) *this = LIVECMD(src);
  return *this;
}

std::unique_ptr<cCmdState> cCmdStatePool::Take() {
  if (m_vecFree.empty()) return std::make_unique<cCmdState>();
  std::unique_ptr<cCmdState> pInst = std::move(m_vecFree.back());
  m_vecFree.pop_back();
  pInst->Reset();
  return pInst;
}

void cCmdStatePool::Give(std::unique_ptr<cCmdState> pInst) {
  if (pInst && m_vecFree.size() < kMostKept) m_vecFree.push_back(std::move(pInst));
}

cFlowRun::cFlowRun(const cFlowRun& src)
    : m_vecLive(src.m_vecLive), m_lstBinds(src.m_lstBinds), m_Own(src.m_Own) {}

cFlowState::cFlowState(const cFlowState& src)
    : m_pFlow(src.m_pFlow),
      m_pRun(src.m_pRun ? std::make_unique<cFlowRun>(*src.m_pRun) : nullptr),
      m_One(src.m_One),
      m_nSerial(src.m_nSerial),
      m_nRunning(src.m_nRunning),
      m_nPaused(src.m_nPaused),
      m_nHalted(src.m_nHalted),
      m_nRemoval(src.m_nRemoval),
      m_nErased(src.m_nErased),
      m_nCurrent(src.m_nCurrent),
      m_nStepCount(src.m_nStepCount),
      m_nInputDir(src.m_nInputDir),
      m_nStarts(src.m_nStarts),
      m_nDoneBelow(src.m_nDoneBelow),
      // A copy is made between steps, never inside one.
      m_nInUse(0),
      m_cMessageShown(src.m_cMessageShown),
      m_cBreak(src.m_cBreak),
      m_cCondLatch(src.m_cCondLatch),
      m_cKeyMatched(src.m_cKeyMatched),
      m_cKeyHeld(src.m_cKeyHeld),
      m_cFiredThisFrame(src.m_cFiredThisFrame),
      m_cStartedThisFrame(src.m_cStartedThisFrame),
      m_Prep(src.m_Prep),
      m_nIndex(src.m_nIndex) {}

cFlowState& cFlowState::operator=(const cFlowState& src) {
  if (this != &src) *this = cFlowState(src);
  return *this;
}

void cFlowState::Relink(int32_t nIndex) {
  m_nIndex = nIndex;
  auto Aim = [this](LIVECMD& live) {
    if (live.pInst && live.nIndex >= 0 && live.nIndex < CmdCount())
      live.pInst->m_pCmd = &Cmd(live.nIndex);
  };
  Aim(m_One);
  if (m_pRun)
    for (LIVECMD& live : m_pRun->m_vecLive) Aim(live);
}

const cFlowCmd& cFlowState::CmdOfRun(int32_t j) const {
  if (const cFlowCmd* pOwn = m_pRun->m_Own.Find(j)) return *pOwn;
  return m_pFlow->Cmd(j);
}

cFlowRun& cFlowState::Run() {
  if (!m_pRun) m_pRun = std::make_unique<cFlowRun>();
  return *m_pRun;
}

std::list<cSafeVector<int32_t>>& cFlowState::Binds() { return Run().m_lstBinds; }
