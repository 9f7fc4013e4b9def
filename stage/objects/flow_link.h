// The flow engine as the code below it reaches it. The engine stands above
// the objects, beside the command bodies it runs (stage/commands/
// flow_engine.h), so the play state holds it through this interface: the
// engine implements it, and whoever builds a play state hands it over
// (stage/commands/flow_engine_link.h). The objects start flows on events,
// step the flows of a character that dies, build a character's run states,
// unroll an item's loops, run an item's commands and test block conditions
// through it.
#pragma once

#include <cstdint>

#include "flow/flow.h"
#include "stage/objects/command_rows.h"
#include "stage/objects/unroll_charge.h"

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
  // Run states for flows put into the character's list (or for the whole
  // list anew); the flows put in.
  virtual int InsertFlows(cPlayState& play, cGameObj& chara, FLOW_VECTOR& vecSource, bool bInsert,
                          int nIndex) const = 0;
  // A command list's loops unrolled within the play's bounds; the charge
  // counts what they added while its holder keeps it.
  virtual cUnrollCharge ExpandPlayLoopCmds(cPlayState& play, CMD_VECTOR& vecCmds) const = 0;
  // An item's commands run on the player: 0, 2 (the player's HP is gone) or
  // the first non-zero command result.
  virtual int RunItemCommands(cPlayState& play, cPlayerObj& player, CMD_VECTOR& vecCmds,
                              const cGameObj* pCurrentObj) const = 0;
  // The latched condition test of a block cell, for the player.
  virtual int CheckBlockCondition(cPlayState& play, int32_t nCell) const = 0;

 protected:
  ~cFlowLink() = default;

 private:
  const CMDTABLE& m_Commands;
};
