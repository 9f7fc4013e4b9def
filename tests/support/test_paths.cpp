/*
 * Returns, as strings, the four paths that the build defines as macros.
 */
#include "support/test_paths.h"

std::string TestDataDir() { return BRIMVALE_TEST_DATA; }

std::string ProgramPath() { return BRIMVALE_EXE; }

std::string ProgramBinaryPath() { return BRIMVALE_BIN; }

std::string HoldAtLoadLibraryPath() { return BRIMVALE_HOLD_AT_LOAD; }
