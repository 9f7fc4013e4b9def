// What a test program needs when its tests run together in one process (or
// in a shard of them, GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX) rather than
// one process each: a test that hangs is cut off on its own, and a
// shuffled order says how to run it again.
//
// BRIMVALE_TEST_TIME_LIMIT=N (seconds): a test still running N seconds after
// it began is named on standard error and the process ends with status 1.
// With --gtest_shuffle, the first line names the seed and the shard, as a
// command that runs the same tests in the same order.
#pragma once

namespace testing {
class TestEventListener;
}  // namespace testing

// The listener every test program appends once, in its main; szProgram is
// the program's argv[0].
testing::TestEventListener* NewWholeRunListener(const char* szProgram);
