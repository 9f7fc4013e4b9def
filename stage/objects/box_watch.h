// A count that an object's collision rectangle bumps whenever it changes,
// for whoever keeps rectangles at hand between changes (the block
// characters' bins for the contacts of the others). Only the object the
// watch was set on bumps it: a copy of the object starts unwatched, and an
// assignment to a watched object keeps its watch.
#pragma once

#include <cstdint>

class cBoxWatch {
 public:
  cBoxWatch() = default;
  cBoxWatch(const cBoxWatch&) {}
  cBoxWatch& operator=(const cBoxWatch&) { return *this; }

  void Watch(int64_t* pCount) { m_pCount = pCount; }
  void Moved() const {
    if (m_pCount) ++*m_pCount;
  }

 private:
  int64_t* m_pCount = nullptr;
};
