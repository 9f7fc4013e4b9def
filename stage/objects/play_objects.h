// The objects of the running stage: the players (element 0 is the player),
// the computer's characters, the items and the shots, each held by value so
// an object keeps its address for as long as it lives; the hit groups of
// characters and shots, the walks in progress over the lists, the serial
// numbers handed to new objects, the removal rules of the stage's settings
// and the summons' bookkeeping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "base/safe_vector.h"
#include "stage/objects/chara_obj.h"
#include "stage/objects/item_obj.h"
#include "stage/objects/list_walk.h"
#include "stage/objects/player_obj.h"
#include "stage/objects/shot_obj.h"

class cPlayState;
class cGameObj;

// Hit groups a character or a shot can be in.
constexpr int kHitGroups = 8;

class cPlayObjects {
 public:
  cPlayObjects() : m_ShotList(cPoolAlloc<cShotObj>(&m_ShotNodes)) {
    m_CharaGroups.resize(kHitGroups);
    m_ShotGroups.assign(kHitGroups, SHOTGROUP(cPoolAlloc<cShotObj*>(&m_ShotGroupNodes)));
  }

  // The player: element 0 of the players (the checked access reports an
  // empty vector and gives a stand-in).
  cPlayerObj& Player() { return m_Players.At(0); }
  const cPlayerObj& Player() const { return m_Players.At(0); }

  // Characters hold references to the player: the players come first so
  // that the characters go before them.
  cSafeVector<cPlayerObj> m_Players;
  CHARALIST m_CharaList;
  ITEMLIST m_ItemList;
  // The shots' nodes, and their groups', in the order they were fired
  // (made before the lists and gone after them).
  cNodePool m_ShotNodes;
  cNodePool m_ShotGroupNodes;
  SHOTLIST m_ShotList;
  // Puts a character (or the player) at the end of its hit group's list.
  void JoinHitGroup(cGameObj& chara) {
    std::list<cGameObj*>& group = m_CharaGroups.At(chara.m_nGroup);
    chara.m_itGroup = group.insert(group.end(), &chara);
    chara.m_bInGroup = true;
  }

  // Characters (the player among them) and shots of each hit group.
  cSafeVector<std::list<cGameObj*>> m_CharaGroups;
  cSafeVector<SHOTGROUP> m_ShotGroups;
  // Per hit group, how many shots of its list break against shots: the
  // shots' pass looks at a pair of groups only when one of them has any.
  int32_t m_aBreakableShots[kHitGroups] = {};
  // Walks over the object lists in progress, kept on their next node when
  // the node they stand on is removed.
  cWalkRegistry<cCharaObj> m_CharaWalks;
  cWalkRegistry<cItemObj> m_ItemWalks;
  cWalkRegistry<cShotObj> m_ShotWalks;
  int32_t m_nCharaSerial = 0;
  int32_t m_nItemSerial = 0;
  // The characters and items the set-up placed, which summons come on top
  // of.
  size_t m_nPlacedCharas = 0;
  size_t m_nPlacedItems = 0;
  int32_t m_nShotSerial = 0;
  // Shots that joined the lists, and that left them, since the play began.
  int64_t m_nShotsJoined = 0;
  int64_t m_nShotsRemoved = 0;
  // What the latest update step saw of the shots as it began: each shot is
  // tested for being on screen against that camera when it is next looked
  // at (UpdateShotView), not every shot as each step begins. The count
  // tells the steps apart.
  struct SHOTVIEW {
    int64_t nStep = 0;
    double dCamX = 0;
    double dCamY = 0;
  };
  SHOTVIEW m_ShotView;
  int32_t m_nPlayerCount = 0;
  // The stage's rules for objects that leave the screen.
  int32_t m_bRemoveCharaOut = 0;
  int32_t m_bRemoveBlockCharaOut = 0;
  int32_t m_bRemoveItemOut = 0;
  cSafeVector<int32_t> m_SummonedCells;  // handled once by the place-or-erase summons
  // The characters summoned in the current play frame, which are bounded.
  struct SUMMONBUDGET {
    int32_t nFrame = -1;
    int32_t nStartSerial = 0;
    int32_t bReported = 0;
  };
  SUMMONBUDGET m_SummonBudget;
};
