// The flow engine as the code below it reaches it. The engine stands above
// the objects, beside the command bodies it runs (stage/commands/
// flow_engine.h), so the play state holds it through this interface: the
// engine implements it, and whoever builds a play state hands it over
// (stage/commands/flow_engine_link.h). The objects start flows on events,
// step the flows of a character that dies, have a definition's flows and an
// item's commands built (or found built), build a character's run states,
// run an item's commands and test block conditions through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "flow/flow.h"
#include "stage/objects/command_rows.h"
#include "stage/objects/play_flows.h"

class cGameObj;
class cPlayState;
class cPlayerObj;

class cFlowLink {
 public:
  // The table of command kinds the flows run by.
  explicit cFlowLink(const CMDTABLE& commands) : m_Commands(commands) {}
  cFlowLink(const cFlowLink&) = delete;
  cFlowLink& operator=(const cFlowLink&) = delete;

  const CMDTABLE& Commands() const { return m_Commands; }

  // The flows of a trigger kind that may start do (pPartner: the character
  // stored as the partner; cKey >= 1: only flows of that ID).
  virtual void FireFlows(cPlayState& play, cGameObj& chara, int8_t cKind, cGameObj* pPartner,
                         int8_t cKey) const = 0;
  // A character's flows of one update step; 1 when they defeated it.
  virtual int RunFlows(cPlayState& play, cGameObj& chara, int bDeathOnly) const = 0;
  // A definition's flows as the play runs them: built from vecFlows (a copy
  // the call may take apart), or found built from flows that are the same;
  // bOperated: a player operates the characters that run them. strName (the
  // definition's) names the flows in the line that refuses flows whose
  // loops do not fit (the play then ends; the flows run as written
  // meanwhile).
  virtual std::shared_ptr<const cFlowSet> SharedFlows(cPlayState& play, FLOW_VECTOR vecFlows,
                                                      uint8_t bOperated,
                                                      const std::string& strName) const = 0;
  // The same for an item's commands.
  virtual std::shared_ptr<const cCmdSet> SharedCmds(cPlayState& play, CMD_VECTOR vecCmds,
                                                    const std::string& strName) const = 0;
  // Run states for the flows of a set put into the character's list (or for
  // the whole list anew); the flows put in.
  virtual int InsertFlows(cPlayState& play, cGameObj& chara,
                          const std::shared_ptr<const cFlowSet>& pSet, bool bInsert,
                          int nIndex) const = 0;
  // An item's commands run on the player: 0, 2 (the player's HP is gone) or
  // the first non-zero command result.
  virtual int RunItemCommands(cPlayState& play, cPlayerObj& player, cItemCmds& cmds,
                              const cGameObj* pCurrentObj) const = 0;
  // The latched condition test of a block cell, for the player.
  virtual int CheckBlockCondition(cPlayState& play, int32_t nCell) const = 0;

 protected:
  ~cFlowLink() = default;

 private:
  const CMDTABLE& m_Commands;
};
