// The null back end: its synthesisers keep no calls.
#include "platform/null/null_synth.h"
#include "support/between_tests.h"

namespace {

void FreshNullBackend() { plat::null::RecordSynthCalls(false); }

const cFreshStateStep kFreshNullBackend(1, &FreshNullBackend);

}  // namespace
