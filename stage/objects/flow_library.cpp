/*
 * Turns flow and command lists into byte keys and keeps the built sets under them. AddFlow,
 * AddCmd, AddConds and AddFields write every registered field depth first, with each count before
 * its items and a presence byte before each optional part, so two lists share a key only when
 * every byte matches. cFlowLibrary holds two tables of shared pointers. Find gives null on a miss,
 * Keep replaces any set already under that key, and ReleaseIdle drops the entries that only the
 * table still holds.
 */
#include "stage/objects/flow_library.h"

#include <utility>

#include "records/data_stream.h"

namespace {

// Every registered field of a record as it stands: numbers as their bytes,
// strings with their length (a file stops a string at its first 0; a key
// must not).
void AddFields(cRecord& rec, cDataWriter& w) {
  const FIELDTABLE t = rec.GetFieldTable(kCurrentDataVersion);
  // Counts come before the fields and before the strings, so a field moving between the two lists,
  // or one string's bytes running into the next, cannot produce the same key.
  w.U32(static_cast<uint32_t>(t.vFields.size()));
  for (const FIELDDATA& f : t.vFields)
    w.Bytes(f.data, static_cast<size_t>(f.count) * static_cast<size_t>(f.size));
  w.U32(static_cast<uint32_t>(t.vStrings.size()));
  for (const STRFIELDDATA& s : t.vStrings) {
    w.U32(static_cast<uint32_t>(s.string->size()));
    w.Bytes(s.string->data(), s.string->size());
  }
}

void AddConds(COND_VECTOR& vecConds, cDataWriter& w) {
  w.U32(static_cast<uint32_t>(vecConds.size()));
  for (cCond& cond : vecConds) AddFields(cond, w);
}

// Declared ahead because commands hold nested flows, which hold commands again, so AddCmd and
// AddFlow call each other.
void AddFlow(cFlow& flow, cDataWriter& w);

void AddCmd(cFlowCmd& cmd, cDataWriter& w) {
  AddFields(cmd, w);
  // The presence byte keeps a command without a move part apart from one whose move part comes
  // next in the bytes.
  w.U8(cmd.m_pMove ? 1 : 0);
  if (cmd.m_pMove) AddFields(*cmd.m_pMove, w);
  w.U8(cmd.m_pShot ? 1 : 0);
  if (cmd.m_pShot) AddFields(*cmd.m_pShot, w);
  w.U8(cmd.m_pCondList ? 1 : 0);
  if (cmd.m_pCondList) {
    AddFields(*cmd.m_pCondList, w);
    AddConds(cmd.m_pCondList->m_vecConds, w);
  }
  w.U32(static_cast<uint32_t>(cmd.m_vecFlows.size()));
  for (cFlow& nested : cmd.m_vecFlows) AddFlow(nested, w);
  w.U32(static_cast<uint32_t>(cmd.m_vecParams.size()));
  for (int32_t n : cmd.m_vecParams) w.I32(n);
}

void AddCmds(CMD_VECTOR& vecCmds, cDataWriter& w) {
  w.U32(static_cast<uint32_t>(vecCmds.size()));
  for (cFlowCmd& cmd : vecCmds) AddCmd(cmd, w);
}

void AddFlow(cFlow& flow, cDataWriter& w) {
  AddFields(flow, w);
  AddConds(flow.m_vecConds, w);
  w.U32(static_cast<uint32_t>(flow.m_vecKeys.size()));
  for (cKeyCond& key : flow.m_vecKeys) {
    AddFields(key, w);
    w.U32(static_cast<uint32_t>(key.m_vecKeys.size()));
    w.Bytes(key.m_vecKeys.data(), key.m_vecKeys.size());
  }
  AddCmds(flow.m_vecCmds, w);
}

std::string KeyOf(const cDataWriter& w) {
  const std::vector<uint8_t>& bytes = w.Data();
  return std::string(bytes.begin(), bytes.end());
}

template <typename SET>
std::shared_ptr<const SET> Find(
    const std::unordered_map<std::string, std::shared_ptr<const SET>>& table,
    const std::string& strKey) {
  const auto it = table.find(strKey);
  return it == table.end() ? nullptr : it->second;
}

template <typename SET>
size_t EraseIdle(std::unordered_map<std::string, std::shared_ptr<const SET>>& table) {
  // A use count of 1 means the table's pointer is the only holder of the set, so no other shared
  // pointer still uses it.
  return std::erase_if(table, [](const auto& e) { return e.second.use_count() == 1; });
}

}  // namespace

std::string cFlowLibrary::FlowsKey(FLOW_VECTOR& vecFlows, uint8_t bOperated) {
  cDataWriter w;
  w.U8(bOperated);
  w.U32(static_cast<uint32_t>(vecFlows.size()));
  for (cFlow& flow : vecFlows) AddFlow(flow, w);
  return KeyOf(w);
}

std::string cFlowLibrary::CmdsKey(CMD_VECTOR& vecCmds) {
  cDataWriter w;
  AddCmds(vecCmds, w);
  return KeyOf(w);
}

std::shared_ptr<const cFlowSet> cFlowLibrary::FindFlows(const std::string& strKey) {
  return Find(m_Flows, strKey);
}

std::shared_ptr<const cCmdSet> cFlowLibrary::FindCmds(const std::string& strKey) {
  return Find(m_Cmds, strKey);
}

void cFlowLibrary::KeepFlows(std::string strKey, const std::shared_ptr<const cFlowSet>& pSet) {
  m_Flows[std::move(strKey)] = pSet;
}

void cFlowLibrary::KeepCmds(std::string strKey, const std::shared_ptr<const cCmdSet>& pSet) {
  m_Cmds[std::move(strKey)] = pSet;
}

bool cFlowLibrary::ReleaseIdle() {
  const size_t nFlows = EraseIdle(m_Flows);
  // The sum makes both tables get swept; a short-circuit test would skip the command table
  // whenever the flow table freed anything.
  return nFlows + EraseIdle(m_Cmds) > 0;
}

void cFlowLibrary::Clear() {
  m_Flows.clear();
  m_Cmds.clear();
}
