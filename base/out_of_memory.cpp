// What ran out, and when.
#include "base/out_of_memory.h"

std::string OutOfMemoryWhile(const char* szDoing, const std::exception& e) {
  // A cOutOfMemory already names its task, so it follows after a comma; other exceptions' words go
  // in parentheses.
  if (dynamic_cast<const cOutOfMemory*>(&e)) return std::string(szDoing) + ", " + e.what();
  return std::string(szDoing) + " (" + e.what() + ")";
}
