// The order a command list runs in once its loops are unrolled: each entry
// one of the list's commands. An order of millions is built by copying its
// blocks into room just made for them, so the room is made unwritten: every
// place of the order is written once, by its copy, never first with zeros
// (which would touch each new page of memory twice).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "flow/flow.h"

// An allocator whose value-less construction leaves the place unwritten (a
// plain record only; the place is written before it is read).
template <typename T>
class cUnwrittenAlloc {
 public:
  using value_type = T;

  cUnwrittenAlloc() = default;
  // The same allocator for another kind, as the containers ask.
  template <typename U>
  cUnwrittenAlloc(const cUnwrittenAlloc<U>&) noexcept {}

  T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... ARGS>
  void construct(U* p, ARGS&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<ARGS>(args)...);
  }
  friend bool operator==(const cUnwrittenAlloc&, const cUnwrittenAlloc&) { return true; }
};

using CMDORDER = std::vector<const cFlowCmd*, cUnwrittenAlloc<const cFlowCmd*>>;
