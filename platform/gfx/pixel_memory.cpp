// Pixel memory: small blocks from the C heap, large ones mapped from the
// kernel on a huge-page boundary.
#include "platform/gfx/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plat::gfx {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From two huge pages on; a screen-sized image (1.2 MB at 32 bits) stays on
// the heap, where its memory is reused as images come and go.
constexpr size_t kLargeBlock = size_t(4) << 20;

// The address sanitizer checks only the heap's blocks: under it every
// block comes from the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif

size_t MappedBytes(size_t nBytes) {
  static const size_t nPage = [] {
    const long n = ::sysconf(_SC_PAGESIZE);
    return n > 0 ? size_t(n) : size_t(4096);
  }();
  return (nBytes + nPage - 1) / nPage * nPage;
}

void* MapLarge(size_t nBytes) {
  const size_t nMapped = MappedBytes(nBytes);
  if (nMapped < nBytes || nMapped > size_t(-1) - kHugePage) return nullptr;
  // Mapped one huge page longer, then cut to the boundary at both ends.
  const size_t nAsked = nMapped + kHugePage;
  void* p = ::mmap(nullptr, nAsked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t nStart = reinterpret_cast<uintptr_t>(p);
  const uintptr_t nAligned = (nStart + kHugePage - 1) / kHugePage * kHugePage;
  if (nAligned > nStart) ::munmap(p, nAligned - nStart);
  const uintptr_t nEnd = nAligned + nMapped;
  if (nStart + nAsked > nEnd) ::munmap(reinterpret_cast<void*>(nEnd), nStart + nAsked - nEnd);
  // Only advice: where the kernel has no huge page free the block is made
  // of small pages, as any other. The part of the last huge page past the
  // block's end is not mapped, so that page is made of small pages too.
  ::madvise(reinterpret_cast<void*>(nAligned), nMapped, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(nAligned);
}

}  // namespace

bool IsLargePixelBlock(size_t nBytes) { return kMapLargeBlocks && nBytes >= kLargeBlock; }

void* AllocatePixelMemory(size_t nBytes, bool bZeroed) {
  if (IsLargePixelBlock(nBytes)) return MapLarge(nBytes);
  if (nBytes == 0) nBytes = 1;
  return bZeroed ? std::calloc(nBytes, 1) : std::malloc(nBytes);
}

void PreparePixelMemoryForWriting(void* p, size_t nBytes) {
#if defined(MADV_POPULATE_WRITE)
  // Only advice, as above: a kernel without it makes the pages as they are
  // written.
  if (p && IsLargePixelBlock(nBytes)) ::madvise(p, MappedBytes(nBytes), MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)nBytes;
#endif
}

void FreePixelMemory(void* p, size_t nBytes) {
  if (!p) return;
  if (IsLargePixelBlock(nBytes))
    ::munmap(p, MappedBytes(nBytes));
  else
    std::free(p);
}

}  // namespace plat::gfx
