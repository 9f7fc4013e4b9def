// The run's frame limit.
#include "base/frame_limit.h"

#include <atomic>

namespace {
int g_nFrameLimit = -1;
std::atomic<int> g_nFramesRun{0};
}  // namespace

void SetFrameLimit(int nFrames) { g_nFrameLimit = nFrames; }

int GetFrameLimit() { return g_nFrameLimit; }

// A negative limit means no limit. With a limit of 0 the check is already true before any frame is
// counted.
bool IsFrameLimitReached() { return g_nFrameLimit >= 0 && g_nFramesRun.load() >= g_nFrameLimit; }

void CountFrameRun() { ++g_nFramesRun; }

int GetFramesRun() { return g_nFramesRun.load(); }

void ResetFramesRun() { g_nFramesRun = 0; }
