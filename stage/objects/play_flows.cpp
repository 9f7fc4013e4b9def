/*
 * Builds the lists the play runs and each object's private command copies, kept sorted by place so
 * reads find an object's copy first and fall back to the shared list.
 */
#include "stage/objects/play_flows.h"

#include <algorithm>

cPlayCmds::cPlayCmds(CMD_VECTOR vecCmds) : m_vecWritten(std::move(vecCmds)) {
  m_vecOrder.reserve(m_vecWritten.size());
  // Each entry points at an element of m_vecWritten; moving the vector keeps its buffer, so a
  // moved cPlayCmds stays valid.
  for (const cFlowCmd& cmd : m_vecWritten) m_vecOrder.push_back(&cmd);
}

cPlayFlow::cPlayFlow(cFlow flow) : m_Def(std::move(flow)) {
  m_Cmds = cPlayCmds(std::move(m_Def.m_vecCmds));
  m_Def.m_vecCmds.clear();
  m_bCued = std::any_of(m_Cmds.m_vecWritten.begin(), m_Cmds.m_vecWritten.end(),
                        [](const cFlowCmd& cmd) { return cmd.m_sAnime != 0; });
}

namespace {

bool PlaceBefore(const std::pair<int32_t, std::unique_ptr<cFlowCmd>>& e, int32_t j) {
  return e.first < j;
}

}  // namespace

cOwnCmds::cOwnCmds(const cOwnCmds& src) {
  m_vecCmds.reserve(src.m_vecCmds.size());
  for (const auto& [j, pCmd] : src.m_vecCmds)
    m_vecCmds.emplace_back(j, std::make_unique<cFlowCmd>(*pCmd));
}

cOwnCmds& cOwnCmds::operator=(const cOwnCmds& src) {
  // Copy-then-move gives this object its own deep copies of every command instead of sharing the
  // source's pointers.
  if (this != &src) *this = cOwnCmds(src);
  return *this;
}

const cFlowCmd* cOwnCmds::Find(int32_t j) const {
  // m_vecCmds stays sorted by place, as Own inserts at the lower bound: with places 2 and 5,
  // Find(4) lands on 5 and gives null.
  const auto it = std::lower_bound(m_vecCmds.begin(), m_vecCmds.end(), j, PlaceBefore);
  return it != m_vecCmds.end() && it->first == j ? it->second.get() : nullptr;
}

cFlowCmd& cOwnCmds::Own(int32_t j, const cFlowCmd& shared) {
  auto it = std::lower_bound(m_vecCmds.begin(), m_vecCmds.end(), j, PlaceBefore);
  if (it != m_vecCmds.end() && it->first == j) return *it->second;
  it = m_vecCmds.emplace(it, j, std::make_unique<cFlowCmd>(shared));
  return *it->second;
}

int32_t cItemCmds::Count() const {
  if (m_pInPlace) return static_cast<int32_t>(m_pInPlace->size());
  return m_pSet ? m_pSet->m_Cmds.Count() : 0;
}

const cFlowCmd& cItemCmds::At(int32_t j) const {
  // An in-place list has no shared set or own copies: j indexes it directly, and changes land in
  // it.
  if (m_pInPlace) return (*m_pInPlace)[static_cast<size_t>(j)];
  if (const cFlowCmd* pOwn = m_Own.Find(j)) return *pOwn;
  return m_pSet->m_Cmds.At(j);
}

cFlowCmd& cItemCmds::Own(int32_t j) {
  if (m_pInPlace) return (*m_pInPlace)[static_cast<size_t>(j)];
  return m_Own.Own(j, m_pSet->m_Cmds.At(j));
}
