// A test's main window told of sound and music requests (WM_SOUNDREQUESTS):
// each request that waits for it, once for every time it was made, in order.
#pragma once

#include <cstdint>
#include <vector>

#include "base/window_requests.h"

template <typename FN>
void TakeEachSoundRequest(plat::WndHandle hWnd, FN fnEach) {
  std::vector<SOUNDREQUEST> vRequests;
  TakeSoundRequests(hWnd, vRequests);
  for (const SOUNDREQUEST& request : vRequests)
    for (int64_t i = 0; i < request.nCount; ++i) fnEach(request);
}
