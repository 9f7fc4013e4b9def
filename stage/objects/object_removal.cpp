// Objects leaving the stage: a character out of its hit group and the
// character list (its references released first), an item, a shot out of
// its hit group, and every object at once. A walk over a list standing on
// the object taken away goes on from the next one.
#include "stage/objects/object_removal.h"

#include <algorithm>
#include <vector>

#include "stage/objects/play_state.h"
#include "stage/objects/shot_lists.h"

CHARALIST::iterator RemoveFromHitGroup(cPlayState& play, CHARALIST::iterator it) {
  cCharaObj& c = *it;
  c.ReleaseRefs();
  play.BlockCharas().OnListChanged();
  std::list<cGameObj*>& group = play.Objects().m_CharaGroups.At(c.m_nGroup);
  if (c.m_bInGroup) {
    play.Hits().OnCharaLeavesGroup(c.m_itGroup);
    group.erase(c.m_itGroup);
    c.m_bInGroup = false;
  } else {
    for (auto g = group.begin(); g != group.end(); ++g) {
      if (*g == &c) {
        play.Hits().OnCharaLeavesGroup(g);
        group.erase(g);
        break;
      }
    }
  }
  play.Objects().m_CharaWalks.OnErase(it);
  return play.Objects().m_CharaList.erase(it);
}

void RemoveChara(cPlayState& play, cCharaObj& chara) {
  for (auto it = play.Objects().m_CharaList.begin(); it != play.Objects().m_CharaList.end(); ++it) {
    if (&*it == &chara) {
      RemoveFromHitGroup(play, it);
      return;
    }
  }
}

ITEMLIST::iterator RemoveItem(cPlayState& play, ITEMLIST::iterator it) {
  // An item that goes is touched no more: the players forget it, or items
  // that come and go would leave their ids behind without end.
  for (cPlayerObj& player : play.Objects().m_Players) player.ForgetTouch(it->m_nId);
  play.Objects().m_ItemWalks.OnErase(it);
  return play.Objects().m_ItemList.erase(it);
}

SHOTLIST::iterator RemoveShot(cPlayState& play, SHOTLIST::iterator it) {
  cShotObj& shot = *it;
  LeaveShotGroup(play, shot);
  if (shot.m_nDead) {
    // Put out of play by a pass that has not swept yet.
    std::vector<cShotObj*>& vecDead = play.Hits().m_vecDeadShots;
    vecDead.erase(std::remove(vecDead.begin(), vecDead.end(), &shot), vecDead.end());
  }
  play.Objects().m_ShotWalks.OnErase(it);
  ++play.Objects().m_nShotsRemoved;
  return play.Objects().m_ShotList.erase(it);
}

void ClearObjects(cPlayState& play) {
  play.Hits().OnGroupsCleared();
  play.BlockCharas().OnListChanged();
  ClearShots(play);
  for (std::list<cGameObj*>& group : play.Objects().m_CharaGroups) group.clear();
  play.Objects().m_CharaWalks.OnClear();
  // From the back: each character leaves the player's reference list at
  // its end, where the search for it begins.
  while (!play.Objects().m_CharaList.empty()) play.Objects().m_CharaList.pop_back();
  play.Objects().m_ItemWalks.OnClear();
  play.Objects().m_ItemList.clear();
  // The lists built for the stage's definitions go with its objects.
  play.Work().m_FlowLibrary.Clear();
}
