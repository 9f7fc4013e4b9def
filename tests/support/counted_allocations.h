// Counts the heap blocks a test program takes and gives back while counting
// is on. Without the address sanitizer the program's allocation functions
// are replaced by counting ones (they pair malloc with free on purpose; the
// compiler cannot tell), so only one test file of a program may include
// this; the sanitizer keeps its own functions and reports to hooks, which
// also see the C library's malloc and free.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace counted_allocations {

inline std::atomic<bool> g_bCounting{false};
inline std::atomic<long> g_nTaken{0};
inline std::atomic<long> g_nGiven{0};

inline void Start() {
  g_nTaken = 0;
  g_nGiven = 0;
  g_bCounting = true;
}
inline void Stop() { g_bCounting = false; }

inline void CountTaken() {
  if (g_bCounting.load(std::memory_order_relaxed)) ++g_nTaken;
}
inline void CountGiven(const volatile void* p) {
  if (p && g_bCounting.load(std::memory_order_relaxed)) ++g_nGiven;
}

}  // namespace counted_allocations

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's runtime has it; the compiler's headers do not declare it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*pfnMalloc)(const volatile void*,
                                                                           std::size_t),
                                                         void (*pfnFree)(const volatile void*));

namespace counted_allocations {
inline const bool g_bHooked = __sanitizer_install_malloc_and_free_hooks(
                                  [](const volatile void*, std::size_t) { CountTaken(); },
                                  [](const volatile void* p) { CountGiven(p); }) != 0;
}  // namespace counted_allocations
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  counted_allocations::CountTaken();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  counted_allocations::CountGiven(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
#endif
