// The lists of who points at an object: whatever pairs come and go, a list
// walks (forwards and backwards) as a plain vector of them in the order
// they came would, each pair once; short lists and long ones with their
// index and holes alike.
#include "stage/objects/back_refs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct BACKREFPAIR {
  int* p = nullptr;
  int32_t n = 0;
  bool operator==(const BACKREFPAIR& o) const { return p == o.p && n == o.n; }
};
using BACKREFLIST = cBackRefs<BACKREFPAIR, &BACKREFPAIR::p, &BACKREFPAIR::n>;

// The list as a vector walked forwards, and backwards.
std::vector<BACKREFPAIR> Forwards(const BACKREFLIST& list) { return {list.begin(), list.end()}; }
std::vector<BACKREFPAIR> Backwards(const BACKREFLIST& list) { return {list.rbegin(), list.rend()}; }

TEST(BackRefs, WalkAsTheVectorOfTheirPairsInOrder) {
  // Pools of 8 and of 300 objects: lists that stay short, and lists that
  // grow long, shrink to nothing and grow again.
  for (int nPool : {8, 300}) {
    SCOPED_TRACE(nPool);
    std::vector<int> objects(static_cast<size_t>(nPool));
    std::mt19937 rng(static_cast<uint32_t>(nPool));
    BACKREFLIST list;
    std::vector<BACKREFPAIR> model;
    for (int nStep = 0; nStep < 8000; ++nStep) {
      // Phases of mostly adding and of mostly taking out.
      const bool bGrowing = (nStep / 1000) % 2 == 0;
      const BACKREFPAIR ref{&objects[rng() % objects.size()], static_cast<int32_t>(rng() % 5)};
      const auto it = std::find(model.begin(), model.end(), ref);
      if (rng() % 4 != 0 ? bGrowing : !bGrowing) {
        EXPECT_EQ(list.Add(ref), it == model.end());
        if (it == model.end()) model.push_back(ref);
      } else {
        EXPECT_EQ(list.Remove(ref), it != model.end());
        if (it != model.end()) model.erase(it);
      }
      ASSERT_EQ(list.size(), model.size());
      EXPECT_EQ(list.Contains(ref), std::find(model.begin(), model.end(), ref) != model.end());
      if (nStep % 97 == 0 || model.size() < 40) {
        ASSERT_EQ(Forwards(list), model) << nStep;
        ASSERT_EQ(Backwards(list), std::vector<BACKREFPAIR>(model.rbegin(), model.rend()));
      }
    }
    // A list copied walks as its original; a cleared one is empty.
    const BACKREFLIST copy = list;
    EXPECT_EQ(Forwards(copy), model);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(Forwards(copy), model);
  }
}

TEST(BackRefs, TheOldestTakenOutLeavesTheRestInOrder) {
  // The first pairs of a long list go: the walks skip the holes at its
  // start, backwards too, down to the oldest pair left.
  std::vector<int> objects(100);
  BACKREFLIST list;
  for (int& o : objects) list.Add(BACKREFPAIR{&o, 0});
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(list.Remove(BACKREFPAIR{&objects[i], 0}));
  EXPECT_FALSE(list.Remove(BACKREFPAIR{&objects[0], 0}));
  EXPECT_FALSE(list.Add(BACKREFPAIR{&objects[40], 0}));
  EXPECT_TRUE(list.Add(BACKREFPAIR{&objects[40], 4}));
  std::vector<BACKREFPAIR> want;
  for (int i = 40; i < 100; ++i) want.push_back(BACKREFPAIR{&objects[i], 0});
  want.push_back(BACKREFPAIR{&objects[40], 4});
  EXPECT_EQ(Forwards(list), want);
  EXPECT_EQ(Backwards(list), std::vector<BACKREFPAIR>(want.rbegin(), want.rend()));
  // A null pointer is no pair.
  EXPECT_FALSE(list.Add(BACKREFPAIR{nullptr, 0}));
  EXPECT_EQ(list.size(), want.size());
}

}  // namespace
