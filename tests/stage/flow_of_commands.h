// A flow of the stage's definitions as the tests build one: a trigger and
// its commands, nothing else set.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "flow/flow.h"
#include "flow/flow_cmd.h"

inline cFlow FlowOfCommands(uint8_t cTrigger, std::vector<cFlowCmd> cmds) {
  cFlow flow;
  flow.m_cTrigger = cTrigger;
  for (cFlowCmd& c : cmds) flow.m_vecCmds.push_back(std::move(c));
  return flow;
}
