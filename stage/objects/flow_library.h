// The flows and item command lists a play has built (stage/objects/
// play_flows.h), found again by what they were built from: every object
// made from one definition, or from another with the same flows (placed
// entries of one palette entry, summons of it, items of one kind), shares
// one built copy. A list is found by its content, byte for byte, so two
// lists share only when nothing of them differs. A stage holds finitely
// many definitions, so the library keeps what it built for the stage's
// life: a summoned character that is gone before the next summon of its
// kind leaves its lists for that summon, which builds nothing. Only when
// the lists the play holds leave no room for a new one do those that no
// object holds go (they count in the play's bounds while kept), and all go
// when the stage's objects do.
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

  // The built flows or list of that key, or null.
  std::shared_ptr<const cFlowSet> FindFlows(const std::string& strKey);
  std::shared_ptr<const cCmdSet> FindCmds(const std::string& strKey);
  void KeepFlows(std::string strKey, const std::shared_ptr<const cFlowSet>& pSet);
  void KeepCmds(std::string strKey, const std::shared_ptr<const cCmdSet>& pSet);

  // Lets go of the lists no object holds; whether there were any.
  bool ReleaseIdle();
  // The stage's objects are gone, or a stage is set up anew (what it
  // builds is built for its settings): every list goes.
  void Clear();
  // The lists kept now.
  size_t Held() const { return m_Flows.size() + m_Cmds.size(); }

 private:
  template <typename SET>
  using TABLE = std::unordered_map<std::string, std::shared_ptr<const SET>>;

  TABLE<cFlowSet> m_Flows;
  TABLE<cCmdSet> m_Cmds;
};
