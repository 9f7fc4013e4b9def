// libFuzzer entry for the readers of stage files, replays, the world map and
// play records (built by scripts/fuzz).
#include "tools/fuzz/files_fuzz_input.h"
#include "tools/fuzz/fuzz_backend.h"

// Runs on the null back end: a box a loader shows is answered at once, quietly.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallFuzzBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  files_fuzz::FuzzFilesInput(pData, nSize);
  return 0;
}
