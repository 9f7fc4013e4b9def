// How much the flow operation may start in one round (a play frame, or the
// stage's set-up). A start resets every command of the flow it starts, and
// a flow of the stage's start runs its commands inside its start, so flows
// that start each other nest in a tree that widens at every level. Each
// character has a room of its own for the starts it makes in a round,
// nested ones included, so that what one character may do never depends on
// how many characters came before it in the list; what goes past a
// character's own room comes from one room that the round's characters
// share, and a start that finds neither is left out. Both rooms, and how
// deep starts may nest, lie far above what a game an author makes asks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>

class cStartBounds {
 public:
  // Each start counts 1 and the commands of the flow it starts. A
  // character's own room takes a subroutine of 800 commands called at
  // every one of the ten update steps a frame has at the most (sixteen
  // calls of 500), so that a crowd of such callers keeps every call whatever
  // its size; the shared room is what the whole stage had once.
  static constexpr int64_t kOwnWork = int64_t{1} << 13;
  static constexpr int64_t kSharedWork = int64_t{1} << 16;
  // How deep starts may nest inside each other (each level a few hundred
  // bytes of the game thread's stack).
  static constexpr int kMaxDepth = 32;

  // A stage is set up anew: the rooms of a round are full again from its
  // first use.
  void NewStage() { m_nFrame = kNoRound; }
  // Takes the room for a start of nWork made by character nChara (its
  // serial) in round nFrame (the play's frame count: 0 while the stage is
  // set up); false when there is no room left for it, and then none for
  // any other start of that character in the round, and none in the shared
  // room. A start larger than a character's whole own room (a long flow of
  // the stage's start, as an author's loops may make it) takes that room
  // whole when it is the character's first of the round, so it is never
  // cut, and it is still once a round at most.
  bool TakeStart(int32_t nFrame, int32_t nChara, int64_t nWork) {
    if (nFrame != m_nFrame) {
      m_nFrame = nFrame;
      m_mapOwn.clear();
      m_nShared = kSharedWork;
    }
    int64_t& nOwn = m_mapOwn.try_emplace(nChara, kOwnWork).first->second;
    if (nWork <= nOwn || nOwn == kOwnWork) {
      nOwn = std::max<int64_t>(nOwn - nWork, 0);
      return true;
    }
    const int64_t nPast = nWork - nOwn;
    if (nPast > m_nShared) {
      nOwn = 0;
      m_nShared = 0;
      return false;
    }
    nOwn = 0;
    m_nShared -= nPast;
    return true;
  }

  // Starts under way, one inside the other.
  int m_nDepth = 0;

 private:
  static constexpr int64_t kNoRound = -1;
  int64_t m_nFrame = kNoRound;
  int64_t m_nShared = 0;
  // The own room left to each character that started a flow in the round,
  // by its serial; looked up, never walked.
  std::unordered_map<int32_t, int64_t> m_mapOwn;
};
