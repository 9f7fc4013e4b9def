// The steps that put the process back between tests, and the listener that
// runs them.
#include "support/between_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct FRESHSTATESTEP {
  int nFloor = 0;
  void (*pfnPut)() = nullptr;
  void (*pfnTake)() = nullptr;
};

// Filled while the program's objects are built, before main.
std::vector<FRESHSTATESTEP>& FreshStateSteps() {
  static std::vector<FRESHSTATESTEP> v;
  return v;
}

class cFreshStateListener : public testing::EmptyTestEventListener {
 public:
  cFreshStateListener() {
    m_vSteps = FreshStateSteps();
    std::stable_sort(
        m_vSteps.begin(), m_vSteps.end(),
        [](const FRESHSTATESTEP& a, const FRESHSTATESTEP& b) { return a.nFloor > b.nFloor; });
    // In main, once the program's objects are built and before any test.
    for (const FRESHSTATESTEP& step : m_vSteps)
      if (step.pfnTake) step.pfnTake();
  }

 private:
  // After the fixture is gone: nothing of the test looks at the state any
  // more.
  void OnTestEnd(const testing::TestInfo&) override {
    for (const FRESHSTATESTEP& step : m_vSteps) step.pfnPut();
  }

  std::vector<FRESHSTATESTEP> m_vSteps;
};

}  // namespace

cFreshStateStep::cFreshStateStep(int nFloor, void (*pfnPut)(), void (*pfnTake)()) {
  FreshStateSteps().push_back(FRESHSTATESTEP{nFloor, pfnPut, pfnTake});
}

testing::TestEventListener* NewFreshStateListener() { return new cFreshStateListener; }

void PutFreshState() {
  for (const FRESHSTATESTEP& step : FreshStateSteps()) step.pfnPut();
}
