// Flows: the project's choice to keep disabled flows, and the command
// parameter table start-up builds.
#include "flow/flow.h"

#include "flow/cmd_param_info.h"
#include "support/between_tests.h"

namespace {

void FreshFlow() {
  SetSystemKeepsDisabledFlows(0);
  g_CmdParamInfo.clear();
}

const cFreshStateStep kFreshFlow(4, &FreshFlow);

}  // namespace
