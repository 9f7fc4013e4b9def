// The flow engine as a play state takes it (stage/objects/flow_link.h), with
// the table of command kinds: the play scene and every test that builds a
// play state hand this one over.
#pragma once

#include "stage/objects/flow_link.h"

const cFlowLink& FlowEngineLink();
