#include "stage/commands/loop_unroll.h"

#include <algorithm>
#include <utility>

#include "flow/command_catalogue.h"
#include "stage/objects/command_param.h"

namespace {

bool IsLoopCmd(const cFlowCmd& cmd) {
  return (cmd.m_cCmdSet == 0 && cmd.m_cKind == CMD_LOOP) ||
         (cmd.m_cCmdSet == 1 && cmd.m_cKind == ItemCmdKind(CMD_LOOP));
}

int64_t CountCmds(const cFlowCmd* const* pOrder, size_t nCount) {
  return std::count_if(pOrder, pOrder + nCount, [](const cFlowCmd* p) { return !IsLoopCmd(*p); });
}

// Walks nCount commands by the nesting of their loops: onCmd for each
// command that is not a loop, onOpen(n) where a loop opens a block it
// repeats n times, onClose() where that block ends (the innermost first). A
// loop that repeats nothing (a count of 1 or less, an empty block, nothing
// after it) only goes, and its block is walked as the commands around it
// are. false, with the walk cut there, at a loop whose block reaches past
// the end of the block around it. The commands are a whole list
// (bWhole), whose end cuts a block short, or a block that a loop repeats,
// which no loop of theirs may reach past either (past the end of a copy is
// into the next copy).
template <typename ON_CMD, typename ON_OPEN, typename ON_CLOSE>
bool WalkNesting(const cFlowCmd* const* pOrder, size_t nCount, bool bWhole, ON_CMD onCmd,
                 ON_OPEN onOpen, ON_CLOSE onClose) {
  // The last place of each block open, the innermost last.
  std::vector<size_t> vecEnds;
  for (size_t i = 0; i < nCount; ++i) {
    while (!vecEnds.empty() && vecEnds.back() < i) {
      vecEnds.pop_back();
      onClose();
    }
    const cFlowCmd& cmd = *pOrder[i];
    if (!IsLoopCmd(cmd)) {
      onCmd(&cmd);
      continue;
    }
    const int64_t nRepeat = CmdParam(cmd, 0);
    const int64_t nBlock = CmdParam(cmd, 1);
    if (nRepeat <= 1 || nBlock <= 0) continue;
    const size_t nAfter = nCount - 1 - i;
    size_t nEnd;
    if (!vecEnds.empty()) {
      if (nBlock > static_cast<int64_t>(vecEnds.back() - i)) return false;
      nEnd = i + static_cast<size_t>(nBlock);
    } else if (bWhole) {
      if (nAfter == 0) continue;
      nEnd = i + static_cast<size_t>(std::min<int64_t>(nBlock, static_cast<int64_t>(nAfter)));
    } else {
      if (nBlock > static_cast<int64_t>(nAfter)) return false;
      nEnd = i + static_cast<size_t>(nBlock);
    }
    vecEnds.push_back(nEnd);
    onOpen(nRepeat);
  }
  while (!vecEnds.empty()) {
    vecEnds.pop_back();
    onClose();
  }
  return true;
}

constexpr int64_t kCrossing = -3;

// What commands whose loops nest unroll to, worked out before any of it is
// made: sizes past nCap are all too large alike (nCap). kCrossing when the
// loops do not nest.
int64_t NestedSize(const cFlowCmd* const* pOrder, size_t nCount, bool bWhole, int64_t nCap) {
  struct SIZED {
    int64_t nRepeat;
    int64_t nSize;
  };
  std::vector<SIZED> vecSized;
  int64_t nTotal = 0;
  auto Add = [&](int64_t n) {
    int64_t& nSize = vecSized.empty() ? nTotal : vecSized.back().nSize;
    nSize = std::min(nSize + n, nCap);
  };
  const bool bNested = WalkNesting(
      pOrder, nCount, bWhole, [&](const cFlowCmd*) { Add(1); },
      [&](int64_t nRepeat) {
        vecSized.push_back({nRepeat, 0});
      },
      [&] {
        const SIZED block = vecSized.back();
        vecSized.pop_back();
        Add(block.nSize != 0 && block.nRepeat > nCap / block.nSize ? nCap
                                                                   : block.nRepeat * block.nSize);
      });
  return bNested ? nTotal : kCrossing;
}

// The block that ends at the end of the order, from nFirst, made to occur
// nRepeat times in a row. The order has the room: the copies never move it.
void RepeatTail(CMDORDER& vecOut, size_t nFirst, int64_t nRepeat) {
  const size_t nLength = vecOut.size() - nFirst;
  if (nLength == 0 || nRepeat <= 1) return;
  const size_t nEnd = vecOut.size();
  // The new places are left unwritten until their copy writes them.
  vecOut.resize(nEnd + nLength * static_cast<size_t>(nRepeat - 1));
  for (size_t nAt = nEnd; nAt < vecOut.size(); nAt += nLength)
    std::copy_n(vecOut.begin() + static_cast<std::ptrdiff_t>(nFirst), nLength,
                vecOut.begin() + static_cast<std::ptrdiff_t>(nAt));
}

// Commands whose loops nest (NestedSize says so) unrolled from their
// nesting onto the end of vecOut: each block once, then copied as often as
// its loop repeats it.
void AppendNested(const cFlowCmd* const* pOrder, size_t nCount, bool bWhole, CMDORDER& vecOut) {
  std::vector<std::pair<int64_t, size_t>> vecOpen;  // repeat count, first place of the block
  WalkNesting(
      pOrder, nCount, bWhole, [&](const cFlowCmd* pCmd) { vecOut.push_back(pCmd); },
      [&](int64_t nRepeat) { vecOpen.emplace_back(nRepeat, vecOut.size()); },
      [&] {
        const auto [nRepeat, nFirst] = vecOpen.back();
        vecOpen.pop_back();
        RepeatTail(vecOut, nFirst, nRepeat);
      });
}

// A list whose loops nest, unrolled from its nesting, its size worked out
// first, so that a list too large is refused before any of it is made and
// the order is made at its size. kCrossing when the loops do not nest.
int64_t UnrollNested(CMDORDER& vecOrder, int64_t nMostAdded) {
  const int64_t nOriginal = static_cast<int64_t>(vecOrder.size());
  const int64_t nTotal =
      NestedSize(vecOrder.data(), vecOrder.size(), true, nOriginal + nMostAdded + 1);
  if (nTotal == kCrossing) return kCrossing;
  if (nTotal - nOriginal > nMostAdded) return kUnrollTooLarge;
  CMDORDER vecOut;
  vecOut.reserve(static_cast<size_t>(nTotal));
  AppendNested(vecOrder.data(), vecOrder.size(), true, vecOut);
  vecOrder.swap(vecOut);
  return std::max<int64_t>(nTotal - nOriginal, 0);
}

// Room for nSize entries, grown by half at least, so that many small growths
// cost as one.
template <typename VEC>
void GrowFor(VEC& vec, size_t nSize) {
  if (nSize > vec.capacity()) vec.reserve(std::max(nSize, vec.capacity() + vec.capacity() / 2));
}

// A list whose loops cross, unrolled one loop at a time. The list as the
// unrolling stands: the commands before the first loop in vecDone, the rest
// on a stack whose top is the next command. A loop puts its block back on
// the stack n - 1 more times and goes, which leaves the same list as
// inserting the copies in place and searching again from there, at the cost
// of the copies alone. A loop whose block holds loops that nest within it
// (the parts of the list that nest, however large) unrolls that block whole
// at once, at the cost of what it unrolls to, as a list without crossing
// does: only the loops whose blocks reach past the block around them take
// steps, one for each such loop and one for each loop among the copies they
// put back. The commands among those copies count against the room instead:
// each will be in the list at least once.
int64_t UnrollCrossing(CMDORDER& vecOrder, int64_t& nSteps, int64_t nMostAdded) {
  const int64_t nOriginal = static_cast<int64_t>(vecOrder.size());
  // The most commands the list may unroll to.
  const int64_t nMost = nOriginal + nMostAdded;
  CMDORDER vecDone;
  std::vector<const cFlowCmd*> vecRest(vecOrder.rbegin(), vecOrder.rend());
  // The commands on the stack (the loops not counted).
  int64_t nComing = CountCmds(vecOrder.data(), vecOrder.size());
  // A loop's block in the list's order.
  std::vector<const cFlowCmd*> vecBlock;
  // Taken from the caller's steps only once the list is whole.
  int64_t nLeft = nSteps;
  while (!vecRest.empty()) {
    const cFlowCmd* pCmd = vecRest.back();
    vecRest.pop_back();
    if (!IsLoopCmd(*pCmd)) {
      vecDone.push_back(pCmd);
      --nComing;
      continue;
    }
    const int64_t nRepeat = CmdParam(*pCmd, 0);
    const int64_t nBlock =
        std::min<int64_t>(CmdParam(*pCmd, 1), static_cast<int64_t>(vecRest.size()));
    if (nBlock <= 0 || nRepeat <= 1) continue;
    vecBlock.assign(vecRest.rbegin(), vecRest.rbegin() + nBlock);
    const int64_t nBlockCmds = CountCmds(vecBlock.data(), vecBlock.size());
    const int64_t nDone = static_cast<int64_t>(vecDone.size());
    // The room for what the block unrolls to, the other commands to come
    // kept theirs.
    const int64_t nRoom = nMost - nDone - (nComing - nBlockCmds);
    // Each copy of the block but the last is followed by the next: a loop
    // of the block that reaches past its end crosses, even at the list's.
    const int64_t nSize = NestedSize(vecBlock.data(), vecBlock.size(), false, nRoom + 1);
    if (nSize != kCrossing) {
      if (nSize > 0 && nRepeat > nRoom / nSize) return kUnrollTooLarge;
      vecRest.resize(vecRest.size() - static_cast<size_t>(nBlock));
      nComing -= nBlockCmds;
      GrowFor(vecDone, static_cast<size_t>(nDone + nSize * nRepeat));
      AppendNested(vecBlock.data(), vecBlock.size(), false, vecDone);
      RepeatTail(vecDone, static_cast<size_t>(nDone), nRepeat);
      continue;
    }
    // Each command put back will be in the list; each loop put back will
    // take its step.
    if (nDone + nComing + (nRepeat - 1) * nBlockCmds > nMost) return kUnrollTooLarge;
    const int64_t nCost = 1 + (nRepeat - 1) * (nBlock - nBlockCmds);
    if (nCost > nLeft) return kUnrollTooLong;
    nLeft -= nCost;
    nComing += (nRepeat - 1) * nBlockCmds;
    GrowFor(vecRest, vecRest.size() + static_cast<size_t>((nRepeat - 1) * nBlock));
    for (int64_t i = 1; i < nRepeat; ++i)
      vecRest.insert(vecRest.end(), vecBlock.rbegin(), vecBlock.rend());
  }
  nSteps = nLeft;
  // Held for as long as the list is: no more room than it takes.
  if (vecDone.capacity() > vecDone.size() + vecDone.size() / 4) vecDone.shrink_to_fit();
  vecOrder.swap(vecDone);
  return std::max<int64_t>(static_cast<int64_t>(vecOrder.size()) - nOriginal, 0);
}

}  // namespace

int64_t UnrollLoops(CMDORDER& vecOrder, int64_t& nSteps, int64_t nMostAdded) {
  if (std::none_of(vecOrder.begin(), vecOrder.end(),
                   [](const cFlowCmd* p) { return IsLoopCmd(*p); }))
    return 0;
  const int64_t nResult = UnrollNested(vecOrder, nMostAdded);
  if (nResult != kCrossing) return nResult;
  return UnrollCrossing(vecOrder, nSteps, nMostAdded);
}

int64_t ExpandLoopCmds(CMD_VECTOR& vecCmds, int64_t& nSteps, int64_t nMostAdded) {
  CMDORDER vecOrder;
  vecOrder.reserve(vecCmds.size());
  for (const cFlowCmd& cmd : vecCmds) vecOrder.push_back(&cmd);
  const int64_t nAdded = UnrollLoops(vecOrder, nSteps, nMostAdded);
  if (nAdded < 0) return nAdded;
  CMD_VECTOR vecOut;
  vecOut.reserve(vecOrder.size());
  for (const cFlowCmd* p : vecOrder) vecOut.push_back(*p);
  vecCmds.swap(vecOut);
  return nAdded;
}
