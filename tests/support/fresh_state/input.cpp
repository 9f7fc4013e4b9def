// Input: the players' input records, the key configuration and the source
// keys and pads are read from.
#include "input/input.h"

#include "input/input_source.h"
#include "input/key_config.h"
#include "support/between_tests.h"

namespace {

void FreshInput() {
  g_Input = cSafeVector<cInput>(1);
  g_KeyConfig = KEYCONFIGDATA{};
  SetInputSource(nullptr);
}

const cFreshStateStep kFreshInput(3, &FreshInput);

}  // namespace
