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

// Walks a list by the nesting of its loops: onCmd for each command that is
// not a loop, onOpen(n) where a loop opens a block it repeats n times,
// onClose() where that block ends (the innermost first). A loop that repeats
// nothing (a count of 1 or less, an empty block, nothing after it) only
// goes, and its block is walked as the commands around it are. false, with
// the walk cut there, at a loop whose block reaches past the end of the
// block around it: only the end of the list cuts a block short.
template <typename ON_CMD, typename ON_OPEN, typename ON_CLOSE>
bool WalkNesting(const std::vector<const cFlowCmd*>& vecOrder, ON_CMD onCmd, ON_OPEN onOpen,
                 ON_CLOSE onClose) {
  // The last place of each block open, the innermost last.
  std::vector<size_t> vecEnds;
  const size_t nCount = vecOrder.size();
  for (size_t i = 0; i < nCount; ++i) {
    while (!vecEnds.empty() && vecEnds.back() < i) {
      vecEnds.pop_back();
      onClose();
    }
    const cFlowCmd& cmd = *vecOrder[i];
    if (!IsLoopCmd(cmd)) {
      onCmd(&cmd);
      continue;
    }
    const int64_t nRepeat = CmdParam(cmd, 0);
    const int64_t nBlock = CmdParam(cmd, 1);
    if (nRepeat <= 1 || nBlock <= 0) continue;
    size_t nEnd;
    if (vecEnds.empty()) {
      const size_t nAfter = nCount - 1 - i;
      if (nAfter == 0) continue;
      nEnd = i + static_cast<size_t>(std::min<int64_t>(nBlock, static_cast<int64_t>(nAfter)));
    } else {
      if (nBlock > static_cast<int64_t>(vecEnds.back() - i)) return false;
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

// A list whose loops nest, unrolled from its nesting: each block once, then
// copied as often as its loop repeats it. The size is worked out first, so
// that a list too large is refused before any of it is made. kCrossing when
// the loops do not nest.
int64_t UnrollNested(std::vector<const cFlowCmd*>& vecOrder, int64_t nMostAdded) {
  const int64_t nOriginal = static_cast<int64_t>(vecOrder.size());
  // Sizes past the most the list may have are all too large alike.
  const int64_t nCap = nOriginal + nMostAdded + 1;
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
      vecOrder, [&](const cFlowCmd*) { Add(1); },
      [&](int64_t nRepeat) {
        vecSized.push_back({nRepeat, 0});
      },
      [&] {
        const SIZED block = vecSized.back();
        vecSized.pop_back();
        Add(block.nSize != 0 && block.nRepeat > nCap / block.nSize ? nCap
                                                                   : block.nRepeat * block.nSize);
      });
  if (!bNested) return kCrossing;
  if (nTotal - nOriginal > nMostAdded) return kUnrollTooLarge;
  std::vector<const cFlowCmd*> vecOut;
  vecOut.reserve(static_cast<size_t>(nTotal));
  std::vector<std::pair<int64_t, size_t>> vecOpen;  // repeat count, first place of the block
  WalkNesting(
      vecOrder, [&](const cFlowCmd* pCmd) { vecOut.push_back(pCmd); },
      [&](int64_t nRepeat) { vecOpen.emplace_back(nRepeat, vecOut.size()); },
      [&] {
        const auto [nRepeat, nFirst] = vecOpen.back();
        vecOpen.pop_back();
        const size_t nLength = vecOut.size() - nFirst;
        if (nLength == 0) return;
        const size_t nEnd = vecOut.size();
        // Within the room reserved: the copies never move the block.
        vecOut.resize(nEnd + nLength * static_cast<size_t>(nRepeat - 1));
        for (size_t nAt = nEnd; nAt < vecOut.size(); nAt += nLength)
          std::copy_n(vecOut.begin() + static_cast<std::ptrdiff_t>(nFirst), nLength,
                      vecOut.begin() + static_cast<std::ptrdiff_t>(nAt));
      });
  vecOrder.swap(vecOut);
  return std::max<int64_t>(nTotal - nOriginal, 0);
}

// Room for nSize entries, grown by half at least, so that many small growths
// cost as one.
void GrowFor(std::vector<const cFlowCmd*>& vec, size_t nSize) {
  if (nSize > vec.capacity()) vec.reserve(std::max(nSize, vec.capacity() + vec.capacity() / 2));
}

// A list whose loops cross, unrolled one loop at a time within nSteps.
int64_t UnrollCrossing(std::vector<const cFlowCmd*>& vecOrder, int64_t& nSteps,
                       int64_t nMostAdded) {
  // The list as the unrolling stands: the commands before the first loop in
  // vecDone, the rest on a stack whose top is the next command. A loop puts
  // its block back on the stack n - 1 more times and goes, which leaves the
  // same list as inserting the copies in place and searching again from
  // there, at the cost of the copies alone.
  std::vector<const cFlowCmd*> vecDone;
  std::vector<const cFlowCmd*> vecRest(vecOrder.rbegin(), vecOrder.rend());
  std::vector<const cFlowCmd*> vecBlock;
  const int64_t nOriginal = static_cast<int64_t>(vecOrder.size());
  // Taken from the caller's steps only once the list is whole.
  int64_t nLeft = nSteps;
  while (!vecRest.empty()) {
    const cFlowCmd* pCmd = vecRest.back();
    vecRest.pop_back();
    if (!IsLoopCmd(*pCmd)) {
      vecDone.push_back(pCmd);
      // What is done stays: the list is already longer than it may be.
      if (static_cast<int64_t>(vecDone.size()) - nOriginal > nMostAdded) return kUnrollTooLarge;
      continue;
    }
    if (nLeft <= 0) return kUnrollTooLong;
    --nLeft;
    const int64_t nRepeat = CmdParam(*pCmd, 0);
    const int64_t nBlock =
        std::min<int64_t>(CmdParam(*pCmd, 1), static_cast<int64_t>(vecRest.size()));
    if (nBlock <= 0 || nRepeat <= 1) continue;
    const int64_t nPut = (nRepeat - 1) * nBlock;
    if (nPut > nLeft) return kUnrollTooLong;
    vecBlock.assign(vecRest.end() - nBlock, vecRest.end());
    // Room for the copies at once, and for what the list then holds.
    GrowFor(vecRest, vecRest.size() + static_cast<size_t>(nPut));
    GrowFor(vecDone, vecDone.size() + vecRest.size());
    for (int64_t i = 1; i < nRepeat; ++i)
      vecRest.insert(vecRest.end(), vecBlock.begin(), vecBlock.end());
    nLeft -= nPut;
  }
  nSteps = nLeft;
  // Held for as long as the list is: no more room than it takes.
  if (vecDone.capacity() > vecDone.size() + vecDone.size() / 4) vecDone.shrink_to_fit();
  vecOrder.swap(vecDone);
  return std::max<int64_t>(static_cast<int64_t>(vecOrder.size()) - nOriginal, 0);
}

}  // namespace

int64_t UnrollLoops(std::vector<const cFlowCmd*>& vecOrder, int64_t& nSteps, int64_t nMostAdded) {
  if (std::none_of(vecOrder.begin(), vecOrder.end(),
                   [](const cFlowCmd* p) { return IsLoopCmd(*p); }))
    return 0;
  const int64_t nResult = UnrollNested(vecOrder, nMostAdded);
  if (nResult != kCrossing) return nResult;
  return UnrollCrossing(vecOrder, nSteps, nMostAdded);
}

int64_t ExpandLoopCmds(CMD_VECTOR& vecCmds, int64_t& nSteps, int64_t nMostAdded) {
  std::vector<const cFlowCmd*> vecOrder;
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
