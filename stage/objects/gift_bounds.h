// How far items may give items. A gift ("アイテムの取得") runs the given
// item's commands at once, so items that give each other (or themselves)
// nest, and every level may give several: a tree that widens at every level
// (four gifts an item, sixteen deep, are four billion lists). Both its depth
// and the work of the gifts made inside items' commands are bounded; the
// work per round (a play frame, or the stage's set-up), shared by every
// pickup of the round, so that many items taken in one frame do not
// multiply it. The list a pickup, or a flow's gift, runs first is the
// stage's own and never cut. An author's gifts stay far inside these bounds;
// damaged data meets them, and a gift past them is left out with a report.
#pragma once

#include <cstdint>

class cGiftBounds {
 public:
  static constexpr int kMaxDepth = 16;
  // Each gift inside an item's commands takes 1 and the commands of the
  // item it gives.
  static constexpr int64_t kGiftWork = int64_t{1} << 16;

  // A stage is set up anew: the room is full again from its first use.
  void NewStage() { m_nFrame = kNoRound; }
  // Takes the room for a gift of nWork in round nFrame (the play's frame
  // count: 0 while the stage is set up); false when the round has no room
  // left for it, and then none for any other gift of the round.
  bool TakeGift(int32_t nFrame, int64_t nWork) {
    if (nFrame != m_nFrame) {
      m_nFrame = nFrame;
      m_nRoom = kGiftWork;
    }
    if (nWork > m_nRoom) {
      m_nRoom = 0;
      return false;
    }
    m_nRoom -= nWork;
    return true;
  }

  // Gifts under way, one inside the other.
  int m_nDepth = 0;
  // Items' command lists running, one inside the other.
  int m_nLists = 0;

 private:
  static constexpr int64_t kNoRound = -1;
  int64_t m_nFrame = kNoRound;
  int64_t m_nRoom = 0;
};
