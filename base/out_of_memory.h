// Running out of memory is reported, never an abort: the frame, the thread
// or the start-up that was running catches it (std::bad_alloc, and
// std::length_error for a size no memory could hold) and closes the program
// with OutOfMemoryClose, saying what it was doing.
#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/logs.h"

// An allocation that failed where the program knows what it was for (the
// bitmap being loaded): thrown on in place of the library's exception, so
// whoever catches it can say so.
class cOutOfMemory : public std::bad_alloc {
 public:
  explicit cOutOfMemory(std::string strDoing) : m_strDoing(std::move(strDoing)) {}
  const char* what() const noexcept override { return m_strDoing.c_str(); }

 private:
  std::string m_strDoing;
};

// What was being done when e was thrown: szDoing ("playing the stage"), and
// what the exception itself names ("loading the bitmap bmp\x.bmp", or the
// library's own words).
std::string OutOfMemoryWhile(const char* szDoing, const std::exception& e);

// Runs fn; memory running out in it closes the program as OutOfMemoryClose
// does, saying szDoing. False then.
template <class FN>
bool RunOrCloseOutOfMemory(const char* szDoing, FN&& fn) {
  try {
    std::forward<FN>(fn)();
    return true;
  } catch (const std::bad_alloc& e) {
    OutOfMemoryClose(OutOfMemoryWhile(szDoing, e));
  } catch (const std::length_error& e) {
    OutOfMemoryClose(OutOfMemoryWhile(szDoing, e));
  }
  return false;
}
