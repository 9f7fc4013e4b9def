#include "stage/objects/shot_lists.h"

#include <algorithm>

#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"

namespace {

// The group list a shot of group g goes to (a bad group reported, as the
// checked access does, and the first list taken), and its index.
int GroupIndexOf(cPlayObjects& objects, SHOTGROUP& group) {
  return static_cast<int>(&group - objects.m_ShotGroups.data());
}

}  // namespace

cShotObj& JoinShotLists(cPlayState& play, const cShotObj& shot) {
  cPlayObjects& objects = play.Objects();
  objects.m_ShotList.push_back(shot);
  cShotObj& added = objects.m_ShotList.back();
  added.m_Places.itList = std::prev(objects.m_ShotList.end());
  added.m_Places.bInList = true;
  added.m_nViewStep = objects.m_ShotView.nStep;
  ++objects.m_nShotsJoined;
  SHOTGROUP& group = objects.m_ShotGroups.At(added.m_nGroup);
  added.m_Places.itGroup = group.insert(group.end(), &added);
  added.m_Places.pGroup = &group;
  if (added.m_Def.m_cVsShot != 0) ++objects.m_aBreakableShots[GroupIndexOf(objects, group)];
  return added;
}

SHOTLIST::iterator ShotListNode(cPlayState& play, cShotObj& shot) {
  SHOTLIST& list = play.Objects().m_ShotList;
  if (shot.m_Places.bInList) return shot.m_Places.itList;
  // A shot put into the list by other means than joining it.
  for (auto it = list.begin(); it != list.end(); ++it)
    if (&*it == &shot) return it;
  return list.end();
}

void LeaveShotGroup(cPlayState& play, cShotObj& shot) {
  cPlayObjects& objects = play.Objects();
  if (!shot.m_Places.bInList) {
    // Put into the lists by other means than joining them: found by a
    // search (and not counted).
    SHOTGROUP& group = objects.m_ShotGroups.At(shot.m_nGroup);
    const auto it = std::find(group.begin(), group.end(), &shot);
    if (it == group.end()) return;
    play.Hits().OnShotLeavesGroup(it);
    group.erase(it);
    return;
  }
  SHOTGROUP* pGroup = shot.m_Places.pGroup;
  if (!pGroup) return;
  if (shot.m_Def.m_cVsShot != 0) --objects.m_aBreakableShots[GroupIndexOf(objects, *pGroup)];
  play.Hits().OnShotLeavesGroup(shot.m_Places.itGroup);
  pGroup->erase(shot.m_Places.itGroup);
  shot.m_Places.pGroup = nullptr;
}

void PutShotOutOfPlay(cPlayState& play, cShotObj& shot) {
  if (shot.m_nDead) return;
  shot.m_nDead = 1;
  play.Hits().m_vecDeadShots.push_back(&shot);
}

void EraseShotsOutOfPlay(cPlayState& play) {
  std::vector<cShotObj*> vecDead;
  vecDead.swap(play.Hits().m_vecDeadShots);
  for (cShotObj* pShot : vecDead) {
    const SHOTLIST::iterator it = ShotListNode(play, *pShot);
    if (it != play.Objects().m_ShotList.end()) RemoveShot(play, it);
  }
  vecDead.clear();
  // The vector's room is kept for the next pass.
  if (play.Hits().m_vecDeadShots.empty()) vecDead.swap(play.Hits().m_vecDeadShots);
}

void ClearShots(cPlayState& play) {
  cPlayObjects& objects = play.Objects();
  ++objects.m_nShotsRemoved;
  play.Hits().m_vecDeadShots.clear();
  for (SHOTGROUP& group : objects.m_ShotGroups) group.clear();
  std::fill(std::begin(objects.m_aBreakableShots), std::end(objects.m_aBreakableShots), 0);
  play.Hits().m_ShotWalks.OnClear();
  objects.m_ShotWalks.OnClear();
  objects.m_ShotList.clear();
}
