#include "base/node_pool.h"

#include <cstdlib>
#include <initializer_list>
#include <new>

namespace {

constexpr size_t kLine = 64;  // a cache line

}  // namespace

// A block's header, on the block's first cache line; the nodes follow. A
// block is aligned to its size, so a node finds its block by its address.
struct cNodePool::BLOCK {
  size_t nLive = 0;            // nodes in use
  size_t nBump = 0;            // places handed out from the front
  void* pFree = nullptr;       // freed places, a list through their first word
  BLOCK* pPrevHole = nullptr;  // in the list of blocks with freed places
  BLOCK* pNextHole = nullptr;
  bool bInHoles = false;
};

namespace {

constexpr size_t kHeader = kLine;

char* PlaceOf(void* pBlock, size_t nIndex, size_t nNodeBytes) {
  return static_cast<char*>(pBlock) + kHeader + nIndex * nNodeBytes;
}

}  // namespace

cNodePool::~cNodePool() {
  // The lists went first and gave every node back: what is left is the
  // block new nodes went to and the spare.
  for (BLOCK* p : {m_pTail, m_pSpare})
    if (p) std::free(p);
}

size_t cNodePool::HeldBytes() const { return (m_nBlocks + (m_pSpare ? 1 : 0)) * kBlockBytes; }

cNodePool::BLOCK* cNodePool::NewBlock() {
  void* pMemory = m_pSpare;
  m_pSpare = nullptr;
  if (!pMemory) pMemory = std::aligned_alloc(kBlockBytes, kBlockBytes);
  if (!pMemory) throw std::bad_alloc();
  ++m_nBlocks;
  return new (pMemory) BLOCK;
}

void cNodePool::Unhole(BLOCK* pBlock) noexcept {
  if (!pBlock->bInHoles) return;
  if (pBlock->pPrevHole)
    pBlock->pPrevHole->pNextHole = pBlock->pNextHole;
  else
    m_pHoles = pBlock->pNextHole;
  if (pBlock->pNextHole) pBlock->pNextHole->pPrevHole = pBlock->pPrevHole;
  pBlock->pPrevHole = pBlock->pNextHole = nullptr;
  pBlock->bInHoles = false;
}

void cNodePool::Release(BLOCK* pBlock) noexcept {
  Unhole(pBlock);
  --m_nBlocks;
  if (!m_pSpare) {
    pBlock->~BLOCK();
    m_pSpare = pBlock;
  } else {
    std::free(pBlock);
  }
}

void* cNodePool::Allocate(size_t nBytes) {
  if (m_nNodeBytes == 0) {
    // A node never straddles two cache lines: a small one takes a power of
    // two of at least 16 bytes, a large one whole lines.
    m_nNodeBytes = 16;
    while (m_nNodeBytes < nBytes && m_nNodeBytes < kLine) m_nNodeBytes *= 2;
    if (m_nNodeBytes < nBytes) m_nNodeBytes = (nBytes + kLine - 1) / kLine * kLine;
    m_nSlots = (kBlockBytes - kHeader) / m_nNodeBytes;
    m_nAskedBytes = nBytes;
  }
  if (nBytes != m_nAskedBytes || m_nSlots == 0) return ::operator new(nBytes);
  BLOCK* pBlock = m_pTail;
  void* p = nullptr;
  if (pBlock && pBlock->nBump < m_nSlots) {
    p = PlaceOf(pBlock, pBlock->nBump++, m_nNodeBytes);
  } else if (m_pHoles && m_nBlocks * m_nSlots >= 2 * m_nLive + m_nSlots) {
    // The blocks hold twice what lives: the freed places are taken again.
    pBlock = m_pHoles;
    p = pBlock->pFree;
    pBlock->pFree = *static_cast<void**>(p);
    if (!pBlock->pFree) Unhole(pBlock);
  } else {
    pBlock = NewBlock();
    m_pTail = pBlock;
    p = PlaceOf(pBlock, pBlock->nBump++, m_nNodeBytes);
  }
  ++pBlock->nLive;
  ++m_nLive;
  return p;
}

void cNodePool::Free(void* p, size_t nBytes) noexcept {
  if (!p) return;
  if (nBytes != m_nAskedBytes || m_nSlots == 0) {
    ::operator delete(p);
    return;
  }
  BLOCK* pBlock =
      reinterpret_cast<BLOCK*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kBlockBytes} - 1));
  --m_nLive;
  if (--pBlock->nLive == 0) {
    if (pBlock != m_pTail) {
      Release(pBlock);
      return;
    }
    // The block new nodes go to starts again at its front.
    Unhole(pBlock);
    pBlock->nBump = 0;
    pBlock->pFree = nullptr;
    return;
  }
  *static_cast<void**>(p) = pBlock->pFree;
  pBlock->pFree = p;
  if (!pBlock->bInHoles) {
    pBlock->bInHoles = true;
    pBlock->pPrevHole = nullptr;
    pBlock->pNextHole = m_pHoles;
    if (m_pHoles) m_pHoles->pPrevHole = pBlock;
    m_pHoles = pBlock;
  }
}
