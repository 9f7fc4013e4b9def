// What the hit passes keep from one update step to the next: the walks
// standing on the hit groups' lists (a removal moves them on), the views of
// those lists by box that the broad phase bins, rebuilt whenever the
// generation moves on, what a pass learnt of the dead and the breakable
// shots, and the broad-phase switch. The passes are combat's
// (stage/combat/hit_resolver.h).
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "stage/blocks/pair_grid.h"
#include "stage/objects/list_walk.h"

class cGameObj;
class cShotObj;

class cHitWork {
 public:
  // A character or a shot leaves its group list: walks standing on it go on
  // from the next entry.
  void OnCharaLeavesGroup(std::list<cGameObj*>::iterator it) { m_CharaWalks.OnErase(it); }
  void OnShotLeavesGroup(SHOTGROUP::iterator it) { m_ShotWalks.OnErase(it); }
  void OnGroupsCleared() {
    m_CharaWalks.OnClear();
    m_ShotWalks.OnClear();
  }

  // Off: the plain nested loops (the reference the broad phase is held to).
  bool m_bBroadPhase = true;

  // One group list as a walk over it sees it: its entries in list order,
  // their boxes binned.
  template <class T>
  struct VIEW {
    std::vector<typename cWalkList<T*>::type::iterator> vecIt;
    std::vector<PAIRBOX> vecBox;
    cPairGrid grid;
    // Every entry's box lies within it (no entry: nothing does).
    PAIRBOX bound;
    bool bEmpty = true;
    bool bBinned = false;  // the grid holds the boxes (a short list is not binned)
    int64_t nBuilt = -1;   // the generation it was built in
  };

  cWalkRegistry<cGameObj*> m_CharaWalks;
  cWalkRegistry<cShotObj*> m_ShotWalks;
  // Bumped whenever a visit may have changed lists or boxes.
  int64_t m_nGeneration = 0;
  std::vector<int> m_vecCand;
  // The shots put out of play while the passes run, to be erased from the
  // shot list once they are done (each once).
  std::vector<cShotObj*> m_vecDeadShots;

  // The shots' hit rectangles as their walk in an update step left them,
  // each hit group's in the order of its list: the pass against characters
  // reads these to find the few shots near a group's characters without
  // reading every shot. They hold for the hit passes of that step while no
  // shot joined or left the lists (a shot's rectangle changes in its step
  // and its set-up alone).
  struct SHOTBOX {
    PAIRBOX box;
    cShotObj* pShot = nullptr;
  };
  std::vector<SHOTBOX> m_vecStepBoxes[8];
  int64_t m_nBoxesStep = -1;  // the update step they were made in; -1 none
  int64_t m_nBoxesJoined = 0;
  int64_t m_nBoxesRemoved = 0;
  // Views of the character lists by shot box and by body box, and of the
  // shot lists, one per hit group.
  std::vector<VIEW<cGameObj>> m_ShotBoxViews;
  std::vector<VIEW<cGameObj>> m_BodyBoxViews;
  std::vector<VIEW<cShotObj>> m_ShotViews;
};
