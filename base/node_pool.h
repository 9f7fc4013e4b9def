// Memory for the nodes of lists whose entries are many, made in quick
// succession and mostly ended in the order they were made (the shots in
// flight): nodes come from blocks in the order they are asked for, so a
// walk over such a list reads its memory front to back instead of jumping
// to wherever the heap put each node. A block goes back once the last node
// in it has gone. A freed node's place waits for its block to empty while
// the blocks hold less than twice the live nodes (and a block); past that,
// new nodes fill freed places, so a few long-lived nodes never keep more
// than that much memory.
#pragma once

#include <cstddef>
#include <cstdint>

class cNodePool {
 public:
  cNodePool() = default;
  ~cNodePool();
  cNodePool(const cNodePool&) = delete;
  cNodePool& operator=(const cNodePool&) = delete;

  // One node of nBytes (every node of a pool has the size of its first;
  // another size comes from the heap). Throws std::bad_alloc when memory
  // runs out, as new does.
  void* Allocate(size_t nBytes);
  void Free(void* p, size_t nBytes) noexcept;

  size_t LiveNodes() const { return m_nLive; }
  // The bytes of the blocks held (an emptied spare among them).
  size_t HeldBytes() const;

  static constexpr size_t kBlockBytes = 64 * 1024;

 private:
  struct BLOCK;
  BLOCK* NewBlock();
  void Unhole(BLOCK* pBlock) noexcept;
  void Release(BLOCK* pBlock) noexcept;

  size_t m_nAskedBytes = 0;  // the size of the nodes the pool holds
  size_t m_nNodeBytes = 0;   // their places
  size_t m_nSlots = 0;       // slots a block holds
  size_t m_nLive = 0;
  size_t m_nBlocks = 0;       // blocks in use (the spare not counted)
  BLOCK* m_pTail = nullptr;   // the block new nodes go to
  BLOCK* m_pHoles = nullptr;  // blocks with freed places, most recent first
  BLOCK* m_pSpare = nullptr;  // one emptied block kept for the next
};

// The allocator of a list whose nodes come from a pool; without one (a
// default-made list) they come from the heap.
template <class T>
class cPoolAlloc {
 public:
  using value_type = T;

  cPoolAlloc() noexcept = default;
  explicit cPoolAlloc(cNodePool* pPool) noexcept : m_pPool(pPool) {}
  template <class U>
  cPoolAlloc(const cPoolAlloc<U>& other) noexcept : m_pPool(other.m_pPool) {}

  T* allocate(size_t n) {
    if (m_pPool && n == 1) return static_cast<T*>(m_pPool->Allocate(sizeof(T)));
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (m_pPool && n == 1)
      m_pPool->Free(p, sizeof(T));
    else
      ::operator delete(p);
  }

  template <class U>
  bool operator==(const cPoolAlloc<U>& other) const noexcept {
    return m_pPool == other.m_pPool;
  }

  cNodePool* m_pPool = nullptr;
};
