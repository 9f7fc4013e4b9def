// Block characters as terrain for the other characters: a character that
// moved against one is pushed out of it, lands on it, bumps its head on it
// or is crushed between them, and a character standing on one rides along.
// The block characters of the list are kept at hand between changes of the
// list, their rectangles binned between moves of any of them, so a
// character's contacts look only at the block characters that may touch
// it, in list order: what the walks over every block character would find.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "stage/blocks/pair_grid.h"
#include "stage/objects/list_walk.h"

class cCharaObj;
class cGameObj;
class cPlayState;
struct RECTD;

class cBlockCharaContacts {
 public:
  enum : int { AXIS_HORIZONTAL = 0, AXIS_VERTICAL = 1 };

  // After the character moved: 0, or 2 when it is crushed (or, flying with
  // block mode 2, touches one at all).
  int ResolveBlockCharas(cPlayState& play, cGameObj& chara, CHARALIST& list);
  // Before a riding character moves: its platform's motion is added.
  int CarryRider(cPlayState& play, cGameObj& chara, CHARALIST& list);
  void PushOutOfBlockCharas(cPlayState& play, cGameObj& chara, CHARALIST& list, int nAxis);
  // 1 when each corner of the character lies in a block character, at its
  // rectangle now or at rStart.
  int IsEnclosedByBlockCharas(cGameObj& chara, const RECTD& rStart, CHARALIST& list);
  // 1 when the ridden block character lies within 5 pixels under the feet.
  int IsOnRideTarget(cGameObj& chara, CHARALIST& list);
  cCharaObj* FindBlockCharaUnderFeet(cGameObj& chara, CHARALIST& list);

  // A character left the list (additions are seen by its size).
  void OnListChanged() { ++m_nChanges; }

  // Off: every block character is looked at (the reference the binned
  // visit is held to).
  bool m_bBroadPhase = true;

 private:
  // The block characters of the list, in list order.
  const std::vector<cCharaObj*>& BlockCharas(CHARALIST& list);
  // Those of them whose rectangles may overlap the region (edges
  // inclusive), in list order: a superset of those that do. Valid until
  // the next call.
  const std::vector<cCharaObj*>& Near(CHARALIST& list, const PAIRBOX& region);
  // The first block character of the list with the id, or null.
  cCharaObj* FindById(CHARALIST& list, int32_t nId);
  int ResolveFlying(cPlayState& play, cGameObj& chara, CHARALIST& list);
  int ResolveWalking(cPlayState& play, cGameObj& chara, CHARALIST& list);
  // The first block character for chara that overlaps its upper half puts
  // it under that one.
  void PutUnderUpperBlock(cPlayState& play, cGameObj& chara, CHARALIST& list);

  std::vector<cCharaObj*> m_vecBlocks;
  std::vector<std::pair<int32_t, int32_t>> m_vecIds;  // (id, index), sorted
  // The bins of the rectangles as of m_nBinnedAt moves of block characters.
  std::vector<PAIRBOX> m_vecBoxes;
  cPairGrid m_Grid;
  int64_t m_nBoxMoves = 0;
  int64_t m_nBinnedAt = -1;
  std::vector<int> m_vecCand;
  std::vector<cCharaObj*> m_vecNear;
  const CHARALIST* m_pList = nullptr;
  size_t m_nListSize = 0;
  const void* m_pFront = nullptr;
  const void* m_pBack = nullptr;
  int64_t m_nChanges = 0;
  int64_t m_nBuiltAt = -1;
};
