// Entry point of every test program on the null back end: GoogleTest with
// its own arguments, and no display, sound card or font needed.
#include <gtest/gtest.h>

#include "platform/msg/messages.h"
#include "platform/null/null_backend.h"

namespace {

// Every test runs on this thread, and a test run alone starts with its
// queue empty: so does every test of a whole run. A window destroyed here
// posts WM_QUIT to it, and what a test posts and does not read stays;
// left there, it would end the next test's modal loop or answer its peek.
class cEmptyQueueBetweenTests : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    plat::MSG msg;
    while (plat::PeekMessage(msg, true)) {
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  plat::null::InstallNullBackend();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new cEmptyQueueBetweenTests);
  return RUN_ALL_TESTS();
}
