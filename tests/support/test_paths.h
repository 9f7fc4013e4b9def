// Where the tests find their data files and the programs they run. The
// paths are compiled into one file only, so the rest of the tests build the
// same wherever the source tree lies.
#pragma once

#include <string>

// The folder of the tests' data files (tests/data in the source tree).
std::string TestDataDir();

// The built program; the tools are found beside it.
std::string ProgramPath();
// The program proper, which the brimvale command runs from its own folder.
std::string ProgramBinaryPath();

// A library that, preloaded into the program, holds it while its libraries
// load (before any code of its own runs) until a byte is written to the
// pipe its environment's BRIMVALE_TEST_HOLD_FIFO names.
std::string HoldAtLoadLibraryPath();
