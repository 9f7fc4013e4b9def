// The flows and item command lists a play has built (stage/objects/
// play_flows.h), found again by what they were built from: every object
// made from one definition, or from another with the same flows (placed
// entries of one palette entry, summons of it, items of one kind), shares
// one built copy. A list is found by its content, byte for byte, so two
// lists share only when nothing of them differs; and it stays in the
// library only while an object holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "flow/flow.h"
#include "stage/objects/play_flows.h"

class cFlowLibrary {
 public:
  // What a list is found by: its content, every field of every command,
  // condition and key step, and nested flows, in the order a file holds
  // them (strings whole); and for flows whether a player operates them
  // (their jumps are prepared for it).
  static std::string FlowsKey(FLOW_VECTOR& vecFlows, uint8_t bOperated);
  static std::string CmdsKey(CMD_VECTOR& vecCmds);

  // The built flows or list of that key while some object holds them, or
  // null.
  std::shared_ptr<const cFlowSet> FindFlows(const std::string& strKey);
  std::shared_ptr<const cCmdSet> FindCmds(const std::string& strKey);
  void KeepFlows(std::string strKey, const std::shared_ptr<const cFlowSet>& pSet);
  void KeepCmds(std::string strKey, const std::shared_ptr<const cCmdSet>& pSet);

  // A stage is set up anew: what it builds is built for its settings.
  void NewStage();
  // The lists held now (those no object holds any more not counted).
  size_t Held() const;

 private:
  template <typename SET>
  using TABLE = std::unordered_map<std::string, std::weak_ptr<const SET>>;
  // Forgets the lists no object holds, once the tables have grown.
  void Sweep();

  TABLE<cFlowSet> m_Flows;
  TABLE<cCmdSet> m_Cmds;
  size_t m_nSweepAt = 64;
};
