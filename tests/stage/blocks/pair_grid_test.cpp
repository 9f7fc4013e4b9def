// The pairs of objects that may touch: the binned walk visits exactly the
// pairs the plain nested loops find overlapping, in their order, also when
// visits move objects or add new ones.
#include "stage/blocks/pair_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using PAIRS = std::vector<std::pair<int, int>>;

// Gives a box at a random spot in [0, dSpread) on both axes, 1 to 40 units wide and high, with
// right = left + w - 1 (left 10 and w 5 give right 14). Three draws in 100 give a 400-by-400
// giant. Kinds 3 to 6, one in 100 each, give a NaN left, swapped left and right, an infinite
// right, or a bottom 30 above the top, so both walks must agree on malformed boxes too.
PAIRBOX RandomBox(std::mt19937& rng, double dSpread) {
  std::uniform_real_distribution<double> pos(0, dSpread);
  std::uniform_int_distribution<int> size(1, 40);
  std::uniform_int_distribution<int> kind(0, 99);
  PAIRBOX b;
  b.dLeft = pos(rng);
  b.dTop = pos(rng);
  double w = size(rng), h = size(rng);
  const int k = kind(rng);
  if (k < 3) w = h = 400;  // a giant
  b.dRight = b.dLeft + w - 1;
  b.dBottom = b.dTop + h - 1;
  if (k == 3) b.dLeft = std::nan("");
  if (k == 4) std::swap(b.dLeft, b.dRight);  // a negative size
  if (k == 5) b.dRight = std::numeric_limits<double>::infinity();
  if (k == 6) b.dBottom = b.dTop - 30;
  return b;
}

// A visit that sometimes warps another object somewhere else and sometimes
// adds a new one; the same choices in both walks as long as they visit the
// same pairs.
struct MUTATOR {
  std::mt19937 rng;
  double dSpread;
  // Records the pair, then rolls 0 to 9. A 0 replaces a random box of the inner list, which is the
  // outer list itself when both walks pair one list with itself. A 1 appends a box while fewer
  // than 600 exist. A 2 shifts the outer box 50 to the left. It returns true only on those three
  // rolls.
  bool Visit(std::vector<PAIRBOX>& outer, std::vector<PAIRBOX>& inner, int i, int j, PAIRS& seen) {
    seen.emplace_back(i, j);
    std::uniform_int_distribution<int> roll(0, 9);
    const int r = roll(rng);
    if (r == 0) {
      std::uniform_int_distribution<size_t> pick(0, inner.size() - 1);
      inner[pick(rng)] = RandomBox(rng, dSpread);
      return true;
    }
    if (r == 1 && inner.size() < 600) {
      inner.push_back(RandomBox(rng, dSpread));
      return true;
    }
    if (r == 2) {
      outer[static_cast<size_t>(i)].dLeft -= 50;  // the outer object itself moves
      return true;
    }
    return false;
  }
};

// Reference walk: both vectors are taken by value so each walk mutates its own copies. The loop
// bounds reread in.size(), so appended boxes are reached, and every overlap test reads the boxes
// as they are now. With bSame only pairs i < j of one list are tried.
PAIRS Literal(std::vector<PAIRBOX> outer, std::vector<PAIRBOX> inner, bool bSame, MUTATOR m) {
  PAIRS seen;
  std::vector<PAIRBOX>& in = bSame ? outer : inner;
  for (int i = 0; i < static_cast<int>(outer.size()); ++i)
    for (int j = bSame ? i + 1 : 0; j < static_cast<int>(in.size()); ++j)
      if (BoxesOverlap(outer[static_cast<size_t>(i)], in[static_cast<size_t>(j)]))
        m.Visit(outer, in, i, j, seen);
  return seen;
}

// The same walk through VisitTouchingPairs: counts and boxes are read live through the callbacks,
// so the grid sees every change a visit makes, and each visit's result is handed back to it.
PAIRS Binned(std::vector<PAIRBOX> outer, std::vector<PAIRBOX> inner, bool bSame, MUTATOR m) {
  PAIRS seen;
  std::vector<PAIRBOX>& in = bSame ? outer : inner;
  cPairGrid grid;
  VisitTouchingPairs(
      grid, bSame, [&] { return static_cast<int>(outer.size()); },
      [&] { return static_cast<int>(in.size()); },
      [&](int i) { return outer[static_cast<size_t>(i)]; },
      [&](int j) { return in[static_cast<size_t>(j)]; },
      [&](int i, int j) { return m.Visit(outer, in, i, j, seen); });
  return seen;
}

TEST(PairGrid, TheBinnedWalkVisitsWhatTheNestedLoopsVisit) {
  std::mt19937 rng(12345);
  int nWithPairs = 0;
  for (int nRound = 0; nRound < 300; ++nRound) {
    // Each round uses 0 to 199 boxes per list, and one round in three packs them into a 200 spread
    // instead of 3000, giving crowded layouts.
    const int nOuter = static_cast<int>(rng() % 200);
    const int nInner = static_cast<int>(rng() % 200);
    const double dSpread = (rng() % 3 == 0) ? 200 : 3000;
    std::vector<PAIRBOX> outer, inner;
    for (int i = 0; i < nOuter; ++i) outer.push_back(RandomBox(rng, dSpread));
    for (int i = 0; i < nInner; ++i) inner.push_back(RandomBox(rng, dSpread));
    for (bool bSame : {true, false}) {
      // Seeded by the round and copied into each walk by value, so both draw the same rolls while
      // they visit the same pairs.
      const MUTATOR m{std::mt19937(static_cast<unsigned>(nRound)), dSpread};
      const PAIRS literal = Literal(outer, inner, bSame, m);
      EXPECT_EQ(Binned(outer, inner, bSame, m), literal) << "round " << nRound << " " << bSame;
      nWithPairs += !literal.empty();
    }
  }
  // Of the 600 walks, more than 400 must find at least one pair, so the comparison is not passed
  // by empty results.
  EXPECT_GT(nWithPairs, 400);
}

TEST(PairGrid, QueryGivesEachCandidateOnceInOrderAndNothingFarAway) {
  std::vector<PAIRBOX> boxes;
  for (int i = 0; i < 100; ++i) {
    const double x = (i % 10) * 100.0, y = (i / 10) * 100.0;
    // Boxes sit on a 10 by 10 lattice 100 apart, and index i is at column i % 10 and row i / 10.
    boxes.push_back({x, y, x + 150, y + 150});  // each covers several cells
  }
  cPairGrid grid;
  grid.Build(boxes);
  std::vector<int> out;
  // The point 250..260 lies in boxes 11, 12, 21 and 22 (box 11 spans 100..250 and touches at its
  // edge). Box 99 starts at 900 and must not appear, and no index may be repeated although boxes
  // span several cells.
  grid.Query({250, 250, 260, 260}, -1, out);
  EXPECT_TRUE(std::is_sorted(out.begin(), out.end()));
  EXPECT_TRUE(std::adjacent_find(out.begin(), out.end()) == out.end());
  for (int i : {22, 12, 21, 11}) EXPECT_NE(std::find(out.begin(), out.end(), i), out.end());
  EXPECT_EQ(std::find(out.begin(), out.end(), 99), out.end());
  // With 20 as the second argument, index 12, lower than 20, must be left out.
  grid.Query({250, 250, 260, 260}, 20, out);
  EXPECT_EQ(std::find(out.begin(), out.end(), 12), out.end());
  grid.Query({-1e9, -1e9, -1e9 + 5, -1e9 + 5}, -1, out);
  EXPECT_TRUE(out.empty());
  // Rebuilding from an empty list must leave nothing behind from the earlier build.
  grid.Build({});
  grid.Query({0, 0, 10, 10}, -1, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
