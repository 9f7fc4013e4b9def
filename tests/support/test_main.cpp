// Entry point of every test program on the null back end: GoogleTest with
// its own arguments, and no display, sound card or font needed. What a test
// leaves in the process is put back before the next (support/between_tests.h).
#include <gtest/gtest.h>

#include "platform/null/null_backend.h"
#include "support/between_tests.h"
#include "support/whole_run.h"

int main(int argc, char** argv) {
  plat::null::InstallNullBackend();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(NewFreshStateListener());
  testing::UnitTest::GetInstance()->listeners().Append(NewWholeRunListener(argv[0]));
  return RUN_ALL_TESTS();
}
