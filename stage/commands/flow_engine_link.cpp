// The flow engine behind the play state's link: each call of the code below
// the engine goes straight to the engine's own function.
#include "stage/commands/flow_engine_link.h"

#include "stage/commands/command_table.h"
#include "stage/commands/conditions.h"
#include "stage/commands/flow_engine.h"

namespace {

class cFlowEngineLink final : public cFlowLink {
 public:
  cFlowEngineLink() : cFlowLink(g_CommandTable) {}

  void FireFlows(cPlayState& play, cGameObj& chara, int8_t cKind, cGameObj* pPartner,
                 int8_t cKey) const override {
    ::FireFlows(play, chara, cKind, pPartner, cKey);
  }
  int RunFlows(cPlayState& play, cGameObj& chara, int bDeathOnly) const override {
    return ::RunFlows(play, chara, bDeathOnly);
  }
  int InsertFlows(cPlayState& play, cGameObj& chara, FLOW_VECTOR& vecSource, bool bInsert,
                  int nIndex) const override {
    return ::InsertFlows(play, chara, vecSource, bInsert, nIndex);
  }
  cUnrollCharge ExpandPlayLoopCmds(cPlayState& play, CMD_VECTOR& vecCmds) const override {
    return ::ExpandPlayLoopCmds(play, vecCmds);
  }
  int RunItemCommands(cPlayState& play, cPlayerObj& player, CMD_VECTOR& vecCmds,
                      const cGameObj* pCurrentObj) const override {
    return ::RunItemCommands(play, player, vecCmds, pCurrentObj);
  }
  int CheckBlockCondition(cPlayState& play, int32_t nCell) const override {
    return ::CheckBlockCondition(play, nCell);
  }
};

}  // namespace

const cFlowLink& FlowEngineLink() {
  static const cFlowEngineLink s_Link;
  return s_Link;
}
