// A time limit for each test of a run, and the line that repeats its order.
#include "support/whole_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class cWholeRunListener : public testing::EmptyTestEventListener {
 public:
  // A limit that is unset, zero, negative or not a number (atoi gives 0) starts no watcher thread,
  // so no test is ever cut off.
  explicit cWholeRunListener(const char* szProgram) : m_strProgram(szProgram ? szProgram : "") {
    const char* szLimit = std::getenv("BRIMVALE_TEST_TIME_LIMIT");
    m_nLimitSeconds = szLimit ? std::atoi(szLimit) : 0;
    if (m_nLimitSeconds > 0) m_Watch = std::thread([this] { Watch(); });
  }
  ~cWholeRunListener() override { StopWatch(); }

 private:
  // Prints only under --gtest_shuffle, with the shard variables in front only when both are set,
  // e.g. "GTEST_TOTAL_SHARDS=4 GTEST_SHARD_INDEX=1 ./prog --gtest_shuffle --gtest_random_seed=42".
  void OnTestIterationStart(const testing::UnitTest& unit, int) override {
    if (!GTEST_FLAG_GET(shuffle)) return;
    std::string strShard;
    const char* szTotal = std::getenv("GTEST_TOTAL_SHARDS");
    const char* szIndex = std::getenv("GTEST_SHARD_INDEX");
    if (szTotal && szIndex)
      strShard =
          std::string("GTEST_TOTAL_SHARDS=") + szTotal + " GTEST_SHARD_INDEX=" + szIndex + " ";
    std::printf("This order again: %s%s --gtest_shuffle --gtest_random_seed=%d\n", strShard.c_str(),
                m_strProgram.c_str(), unit.random_seed());
    std::fflush(stdout);
  }

  // Each test gets a fresh deadline, and the notify makes the watcher wait again on it rather than
  // on the last test's.
  void OnTestStart(const testing::TestInfo& info) override {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_strRunning = std::string(info.test_suite_name()) + "." + info.name();
    m_Due = std::chrono::steady_clock::now() + std::chrono::seconds(m_nLimitSeconds);
    m_bRunning = true;
    m_Wake.notify_all();
  }

  void OnTestEnd(const testing::TestInfo&) override {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bRunning = false;
    m_Wake.notify_all();
  }

  void OnTestProgramEnd(const testing::UnitTest&) override { StopWatch(); }

  // Runs both at the program's end and from the destructor; on the second call the thread is no
  // longer joinable. The join stays outside the lock so that Watch can take the lock and see
  // m_bStop.
  void StopWatch() {
    {
      std::lock_guard<std::mutex> hold(m_Lock);
      m_bStop = true;
      m_Wake.notify_all();
    }
    if (m_Watch.joinable()) m_Watch.join();
  }

  void Watch() {
    std::unique_lock<std::mutex> hold(m_Lock);
    while (!m_bStop) {
      if (!m_bRunning) {
        m_Wake.wait(hold);
        continue;
      }
      if (m_Wake.wait_until(hold, m_Due) != std::cv_status::timeout) continue;
      // A timeout can race a test that just ended or a new one whose deadline lies later, so all
      // three are checked again under the lock.
      if (m_bStop || !m_bRunning || std::chrono::steady_clock::now() < m_Due) continue;
      std::fprintf(stderr, "%s: still running %d s after it began: cut off\n", m_strRunning.c_str(),
                   m_nLimitSeconds);
      std::fflush(stderr);
      std::fflush(stdout);
      // Whatever hangs may hold what an orderly exit would wait for.
      std::_Exit(1);
    }
  }

  std::string m_strProgram;
  int m_nLimitSeconds = 0;
  std::mutex m_Lock;
  std::condition_variable m_Wake;
  bool m_bRunning = false;
  bool m_bStop = false;
  std::string m_strRunning;
  std::chrono::steady_clock::time_point m_Due;
  std::thread m_Watch;
};

}  // namespace

// GoogleTest's listener list takes ownership once the listener is appended.
testing::TestEventListener* NewWholeRunListener(const char* szProgram) {
  return new cWholeRunListener(szProgram);
}
