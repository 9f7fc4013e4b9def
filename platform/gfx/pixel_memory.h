// Memory for pixels: the stores of images and of decoded bitmaps. A picture
// may hold tens of millions of pixels; its memory should cost one touch, by
// the code that writes it. Large blocks therefore come straight from the
// kernel, which hands them out zeroed without a pass of ours, aligned to the
// huge-page size and marked for huge pages, so that writing 256 MiB takes a
// hundred-odd page faults instead of 65,536 (and as few TLB entries); a
// block about to be written whole has its pages made in one call instead.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace plat::gfx {

// nBytes of memory, zeroed when bZeroed is set (large blocks always are);
// nullptr when there is none to be had. Free it with FreePixelMemory and
// the same size.
void* AllocatePixelMemory(size_t nBytes, bool bZeroed);
void FreePixelMemory(void* p, size_t nBytes);

// For a block about to be written whole: a large one has all its pages made
// at once, in one call, rather than a fault at a time as the writes reach
// them (which costs more, on virtual machines several times more). Small
// blocks are left alone.
void PreparePixelMemoryForWriting(void* p, size_t nBytes);

// Frees a block of nBytes: the deleter of a unique_ptr that owns one.
class cFreePixelMemory {
 public:
  explicit cFreePixelMemory(size_t nBytes = 0) : m_nBytes(nBytes) {}
  void operator()(void* p) const { FreePixelMemory(p, m_nBytes); }

 private:
  size_t m_nBytes;
};

// Whether a block of nBytes comes from the kernel (zeroed, huge pages).
bool IsLargePixelBlock(size_t nBytes);

// An allocator for vectors of pixels: memory from AllocatePixelMemory, and
// elements that resize() adds are left unwritten (the caller is about to
// write them), as new T would leave them. A vector's memory is written
// before it is read, so a large block is prepared for writing.
template <class T>
class cPixelAllocator {
 public:
  static_assert(std::is_trivial_v<T>);
  using value_type = T;
  cPixelAllocator() = default;
  template <class U>
  cPixelAllocator(const cPixelAllocator<U>&) {}

  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = AllocatePixelMemory(n * sizeof(T), false);
    if (!p) throw std::bad_alloc();
    PreparePixelMemoryForWriting(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) { FreePixelMemory(p, n * sizeof(T)); }

  // Value-initialisation (resize, the sized constructor) writes nothing.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... ARGS>
  void construct(U* p, ARGS&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<ARGS&&>(args)...);
  }

  friend bool operator==(const cPixelAllocator&, const cPixelAllocator&) { return true; }
};

template <class T>
using cPixelVector = std::vector<T, cPixelAllocator<T>>;

}  // namespace plat::gfx
