// The flow engine behind the play state's link: each call of the code below
// the engine goes straight to the engine's own function.
#include "stage/commands/flow_engine_link.h"

#include <utility>

#include "stage/commands/command_table.h"
#include "stage/commands/conditions.h"
#include "stage/commands/flow_engine.h"

namespace {

// Holds no members beyond its cFlowLink base, so the single const instance below can be shared by
// every play state at once.
class cFlowEngineLink final : public cFlowLink {
 public:
  // The base receives g_CommandTable, so the link carries that one global table of command kinds
  // rather than a table of its own.
  cFlowEngineLink() : cFlowLink(g_CommandTable) {}

  void FireFlows(cPlayState& play, cGameObj& chara, int8_t cKind, cGameObj* pPartner,
                 int8_t cKey) const override {
    ::FireFlows(play, chara, cKind, pPartner, cKey);
  }
  int RunFlows(cPlayState& play, cGameObj& chara, int bDeathOnly) const override {
    return ::RunFlows(play, chara, bDeathOnly);
  }
  std::shared_ptr<const cFlowSet> SharedFlows(cPlayState& play, FLOW_VECTOR vecFlows,
                                              uint8_t bOperated,
                                              const std::string& strName) const override {
    // vecFlows is taken by value and moved onward, so a caller passing a temporary vector pays no
    // copy on the way through.
    return ::SharedFlows(play, std::move(vecFlows), bOperated, strName);
  }
  std::shared_ptr<const cCmdSet> SharedCmds(cPlayState& play, CMD_VECTOR vecCmds,
                                            const std::string& strName) const override {
    // Like vecFlows above, vecCmds is moved on, not copied.
    return ::SharedCmds(play, std::move(vecCmds), strName);
  }
  int InsertFlows(cPlayState& play, cGameObj& chara, const std::shared_ptr<const cFlowSet>& pSet,
                  bool bInsert, int nIndex) const override {
    return ::InsertFlows(play, chara, pSet, bInsert, nIndex);
  }
  int RunItemCommands(cPlayState& play, cPlayerObj& player, cItemCmds& cmds,
                      const cGameObj* pCurrentObj) const override {
    return ::RunItemCommands(play, player, cmds, pCurrentObj);
  }
  int CheckBlockCondition(cPlayState& play, int32_t nCell) const override {
    return ::CheckBlockCondition(play, nCell);
  }
};

}  // namespace

const cFlowLink& FlowEngineLink() {
  // A function-local static is built on the first call (initialization is thread-safe since C++11)
  // and lives until program exit, so every caller shares this object and the returned reference
  // stays valid.
  static const cFlowEngineLink s_Link;
  return s_Link;
}
