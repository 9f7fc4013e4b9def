// What a test leaves behind in the process is put back once it ends: the
// program-wide objects, flags, hooks and scripted answers, the clock, the
// current folder. Every test then starts as it would alone in a process of
// its own, so the tests pass in any order (--gtest_shuffle) and each alone.
//
// Each library's file under support/fresh_state/ puts back what that
// library holds, and registers itself with a cFreshStateStep; a test
// program is given the files of the libraries it links. Steps run from the
// highest floor down, so what stands on a library lets go of it before the
// library itself starts over. What the program's own objects install as
// they are built (a hook a higher floor gives a lower one) is taken before
// the first test and put back as it was.
#pragma once

namespace testing {
class TestEventListener;
}  // namespace testing

class cFreshStateStep {
 public:
  // nFloor: the library's floor (cmake/floors.txt). pfnTake (may be null)
  // runs once before the first test, pfnPut after every test.
  cFreshStateStep(int nFloor, void (*pfnPut)(), void (*pfnTake)() = nullptr);
};

// The listener every test program appends once, in its main: it takes what
// the program's objects installed, and puts everything back after each
// test.
testing::TestEventListener* NewFreshStateListener();
// What the listener does after each test (its tests call it themselves).
void PutFreshState();
