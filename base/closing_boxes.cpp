/*
 * Holds back error boxes once a fatal close is posted and folds them into one report line.
 * NoteFatalClosePosted sets the flag, HoldBackErrorBox then counts each box and keeps the first
 * text, and BeginBoxFrame writes the line and clears the flag. FlushHeldBackBoxes writes the line
 * but leaves the flag set, and ForgetHeldBackBoxes drops everything unwritten. A single
 * function-local static is shared by all threads, and every access is made under its mutex.
 */
#include "base/closing_boxes.h"

#include <cstdint>
#include <mutex>

#include "base/logs.h"

namespace {

// Boxes come from every thread of the game; none may be lost or counted
// twice.
struct cHeldBoxes {
  std::mutex lock;
  bool bClosing = false;
  int64_t nHeld = 0;
  std::string strFirst;
};

cHeldBoxes& Held() {
  static cHeldBoxes held;
  return held;
}

void WriteHeldLine(cHeldBoxes& held) {
  if (held.nHeld == 0) return;
  const char* szHead = "error box not shown, the game closing";
  if (held.nHeld == 1)
    ReportF("%s: %s", szHead, held.strFirst.c_str());
  else
    ReportF("%s: %s (and %lld more like it)", szHead, held.strFirst.c_str(),
            static_cast<long long>(held.nHeld - 1));
  held.nHeld = 0;
  held.strFirst.clear();
}

}  // namespace

void NoteFatalClosePosted() {
  cHeldBoxes& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  held.bClosing = true;
}

bool HoldBackErrorBox(const std::string& strText) {
  cHeldBoxes& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  if (!held.bClosing) return false;
  // The post-increment tests the old count, so only the first box held back sets strFirst.
  if (held.nHeld++ == 0) held.strFirst = strText;
  return true;
}

void BeginBoxFrame() {
  cHeldBoxes& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  WriteHeldLine(held);
  held.bClosing = false;
}

void FlushHeldBackBoxes() {
  cHeldBoxes& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  WriteHeldLine(held);
}

void ForgetHeldBackBoxes() {
  cHeldBoxes& held = Held();
  std::lock_guard<std::mutex> hold(held.lock);
  held.bClosing = false;
  held.nHeld = 0;
  held.strFirst.clear();
}
