#include "stage/objects/frame_work_watch.h"

#include <cinttypes>
#include <utility>

#include "base/logs.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/object_names.h"

namespace {

// A run of a character's own flow is named by the flow's place in its
// list; a flow operation may also start another character's flow, which
// then runs as the character that started it.
std::string FlowName(const cFlowState& run, const cGameObj& chara) {
  const auto& runs = chara.m_vecFlowStates;
  if (run.m_nIndex >= 0 && static_cast<size_t>(run.m_nIndex) < runs.size() &&
      &runs[static_cast<size_t>(run.m_nIndex)] == &run)
    return "flow " + std::to_string(run.m_nIndex + 1) + " of " + CharaName(chara.m_Def.m_strName);
  return "a flow of another character, started by " + CharaName(chara.m_Def.m_strName);
}

}  // namespace

void cFrameWorkWatch::BeginFrame(uint32_t nNowMs) {
  // 0 stands for no frame: a count of frame 0 is never taken for this one.
  if (++m_nFrame == 0) m_nFrame = 1;
  m_bInFrame = true;
  m_nStartMs = nNowMs;
  m_nLeftOutMs = 0;
  m_nFrameCmds = 0;
  m_pLead = nullptr;
  m_nLeadCmds = 0;
  m_strLead.clear();
}

void cFrameWorkWatch::LeaveOut(uint32_t nMs) { m_nLeftOutMs += nMs; }

bool cFrameWorkWatch::EndFrame(int32_t nFrame, uint32_t nNowMs) {
  if (!m_bInFrame) return false;
  m_bInFrame = false;
  // The clock wraps after 49.7 days: a signed difference.
  const int32_t nMs = static_cast<int32_t>(nNowMs - m_nStartMs - m_nLeftOutMs);
  if (m_bNamed || nMs < kFarPastMs || m_nLeadCmds < kBusyCmds) return false;
  m_bNamed = true;
  ReportF("frame %d ran %d ms, far past its time: %s ran %" PRId64
          " commands in it, of the %" PRId64 " that the flows and items ran",
          nFrame, nMs, m_strLead.c_str(), m_nLeadCmds, m_nFrameCmds);
  return true;
}

void cFrameWorkWatch::NewStage(const std::string& strStage) {
  m_bInFrame = false;
  if (strStage == m_strStage) return;
  m_strStage = strStage;
  m_bNamed = false;
}

int64_t cFrameWorkWatch::Add(WORKTALLY& tally, int64_t nCmds) {
  m_nFrameCmds += nCmds;
  if (tally.nFrame != m_nFrame) {
    tally.nFrame = m_nFrame;
    tally.nCmds = 0;
  }
  tally.nCmds += nCmds;
  return tally.nCmds;
}

void cFrameWorkWatch::NoteFlow(const cPlayFlow& flow, const cFlowState& run, const cGameObj& chara,
                               int64_t nCmds) {
  const int64_t nTotal = Add(flow.m_Work, nCmds);
  if (!Leads(nTotal)) return;
  if (m_pLead != &flow) m_strLead = FlowName(run, chara);
  m_pLead = &flow;
  m_nLeadCmds = nTotal;
}

void cFrameWorkWatch::NoteItem(const cCmdSet* pSet, int64_t nCmds) {
  // A palette's item counts each run by itself.
  if (!pSet) m_Loose = WORKTALLY{};
  const int64_t nTotal = Add(pSet ? pSet->m_Work : m_Loose, nCmds);
  if (!Leads(nTotal)) return;
  if (!pSet || m_pLead != pSet) {
    m_strLead = "the commands of " +
                (m_pItemRun ? ItemName(m_pItemRun->m_strName) : std::string("an item"));
  }
  m_pLead = pSet ? static_cast<const void*>(pSet) : &m_Loose;
  m_nLeadCmds = nTotal;
}

cFrameWorkWatch::cItemRun::cItemRun(cFrameWorkWatch& watch, std::string strName)
    : m_Watch(watch), m_strName(std::move(strName)), m_pOuter(watch.m_pItemRun) {
  watch.m_pItemRun = this;
}

cFrameWorkWatch::cItemRun::~cItemRun() { m_Watch.m_pItemRun = m_pOuter; }
