// The node pool: a list's nodes lie in memory in the order they were made,
// a block goes back once its last node has, and however the nodes come
// and go the blocks held stay within twice the live nodes and a block.
#include "base/node_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <random>
#include <vector>

namespace {

// A node of about a shot's size.
struct BIGNODE {
  char bytes[600] = {};
};

using POOLLIST = std::list<int64_t, cPoolAlloc<int64_t>>;

// What the blocks may hold when nPeak nodes lived at the most: twice the
// nodes, the block new ones go to, and a spare (a place: a node of a
// list of int64_t takes 32 bytes, a BIGNODE 640).
size_t BlockBound(size_t nPeak, size_t nPlaceBytes) {
  const size_t nPerBlock = (cNodePool::kBlockBytes - 64) / nPlaceBytes;
  return (2 * nPeak / nPerBlock + 3) * cNodePool::kBlockBytes;
}

TEST(NodePool, NodesLieInTheOrderTheyWereMadeOnWholeLines) {
  cNodePool pool;
  std::list<BIGNODE, cPoolAlloc<BIGNODE>> list{cPoolAlloc<BIGNODE>(&pool)};
  for (int i = 0; i < 300; ++i) list.emplace_back();
  uintptr_t nLast = 0;
  int nForward = 0;
  for (const BIGNODE& node : list) {
    const uintptr_t n = reinterpret_cast<uintptr_t>(&node);
    nForward += n > nLast;
    nLast = n;
  }
  // Forward within each block; a new block may lie anywhere.
  EXPECT_GE(nForward, 300 - 300 / 90);
  // A node never straddles more cache lines than its size needs: a small
  // one sits within one line.
  cNodePool small;
  POOLLIST ints{cPoolAlloc<int64_t>(&small)};
  for (int i = 0; i < 1000; ++i) ints.push_back(i);
  for (const int64_t& v : ints) {
    const uintptr_t n = reinterpret_cast<uintptr_t>(&v);
    EXPECT_EQ(n / 64, (n + sizeof(int64_t) - 1) / 64);
  }
  EXPECT_EQ(small.LiveNodes(), 1000u);
}

TEST(NodePool, EmptiedBlocksGoBackAndAFewLongLivedNodesKeepLittle) {
  cNodePool pool;
  POOLLIST list{cPoolAlloc<int64_t>(&pool)};
  // Made and ended in order, as shots in flight are: the blocks held stay
  // those of the nodes alive.
  for (int64_t i = 0; i < 200000; ++i) {
    list.push_back(i);
    if (list.size() > 1000) list.pop_front();
  }
  EXPECT_LE(pool.HeldBytes(), BlockBound(1001, 32));
  // One node in every hundred lives on: without taking freed places again
  // each would keep its block.
  list.clear();
  std::mt19937 rng(5);
  for (int64_t i = 0; i < 200000; ++i) {
    list.push_back(i);
    if (rng() % 100 != 0) list.pop_back();
  }
  EXPECT_GT(list.size(), 1000u);
  EXPECT_LE(pool.HeldBytes(), BlockBound(list.size(), 32));
  list.clear();
  EXPECT_EQ(pool.LiveNodes(), 0u);
  // The block new nodes go to and a spare.
  EXPECT_LE(pool.HeldBytes(), 2 * cNodePool::kBlockBytes);
}

TEST(NodePool, RandomComingsAndGoingsKeepEveryNodeAndTheBound) {
  cNodePool pool;
  std::list<BIGNODE, cPoolAlloc<BIGNODE>> list{cPoolAlloc<BIGNODE>(&pool)};
  std::vector<std::list<BIGNODE, cPoolAlloc<BIGNODE>>::iterator> nodes;
  std::mt19937 rng(11);
  size_t nPeak = 0;
  for (int i = 0; i < 100000; ++i) {
    if (nodes.empty() || rng() % 3 != 0) {
      list.emplace_back();
      list.back().bytes[0] = static_cast<char>(i);
      nodes.push_back(std::prev(list.end()));
    } else {
      const size_t k = rng() % nodes.size();
      list.erase(nodes[k]);
      nodes[k] = nodes.back();
      nodes.pop_back();
    }
    nPeak = std::max(nPeak, list.size());
    ASSERT_LE(pool.HeldBytes(), BlockBound(nPeak, 640)) << i;
  }
  EXPECT_EQ(pool.LiveNodes(), list.size());
}

TEST(NodePool, NodesOfAnotherSizeComeFromTheHeap) {
  cNodePool pool;
  cPoolAlloc<int64_t> alloc(&pool);
  int64_t* p = alloc.allocate(1);
  int64_t* pMany = alloc.allocate(3);
  EXPECT_EQ(pool.LiveNodes(), 1u);
  cPoolAlloc<BIGNODE> big(alloc);
  BIGNODE* pBig = big.allocate(1);
  EXPECT_EQ(pool.LiveNodes(), 1u);
  big.deallocate(pBig, 1);
  alloc.deallocate(pMany, 3);
  alloc.deallocate(p, 1);
  EXPECT_EQ(pool.LiveNodes(), 0u);
  // A list without a pool takes its nodes from the heap.
  POOLLIST plain;
  plain.push_back(1);
  EXPECT_EQ(plain.front(), 1);
}

}  // namespace
