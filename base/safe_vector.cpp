// The bad-index report of the checked accessors.
#include "base/safe_vector.h"

#include <mutex>
#include <string>
#include <vector>

#include "base/logs.h"
#include "base/text_helpers.h"

namespace {

struct cFallbackResets {
  std::mutex lock;
  std::vector<void (*)()> vResets;
};

cFallbackResets& FallbackResets() {
  static cFallbackResets resets;
  return resets;
}

}  // namespace

void NoteSafeFallbackElement(void (*pfnReset)()) {
  cFallbackResets& r = FallbackResets();
  std::lock_guard<std::mutex> hold(r.lock);
  r.vResets.push_back(pfnReset);
}

void ResetSafeFallbackElements() {
  std::vector<void (*)()> vResets;
  {
    cFallbackResets& r = FallbackResets();
    std::lock_guard<std::mutex> hold(r.lock);
    vResets = r.vResets;
  }
  // A default element may be made of others, met for the first time here.
  for (void (*pfnReset)() : vResets) pfnReset();
}

void ReportBadIndex(char chKind, int nIndex, int nCount, int nElemSize) {
  static const char kList[] = "err L[%d] ( %d , %d )";
  static const char kVector[] = "err V[%d] ( %d , %d )";
  const char* szFormat = chKind == 'L' ? kList : kVector;
  std::string strMes;
  FormatString(strMes, szFormat, nIndex, nCount, nElemSize);
  DebugLog(strMes.c_str());
  // A loop over damaged data can miss a list on every turn before the close
  // lands: a few lines, then a count.
  ReportRepeatF(szFormat, nIndex, nCount, nElemSize);
  // The game ends on it: whoever started it hears why, once.
  FailedClose("the game read past the end of a list (" + strMes + ")", "");
}
