// The shots' places in the play state's lists. A shot joins the shot list
// and its hit group's list as it is fired, may leave its group first when a
// hit pass spends it or puts it out of play, and leaves the shot list when
// it goes; it knows its nodes in both, so none of this searches a list,
// however many shots fly. The group lists keep count of their shots that
// break against shots.
#pragma once

#include "stage/objects/list_walk.h"

class cPlayState;
class cShotObj;

// A copy of the shot at the end of the shot list and of its group's list;
// the copy in the list.
cShotObj& JoinShotLists(cPlayState& play, const cShotObj& shot);
// The shot's node in the shot list (the end when it is not in it).
SHOTLIST::iterator ShotListNode(cPlayState& play, cShotObj& shot);
// Out of its group's list (a walk standing on it goes on from the next);
// nothing when it is in none.
void LeaveShotGroup(cPlayState& play, cShotObj& shot);
// Out of play while the hit passes run: the passes pass over it from now
// on, and it leaves the lists when they are done.
void PutShotOutOfPlay(cPlayState& play, cShotObj& shot);
// The shots put out of play leave both lists and are destroyed.
void EraseShotsOutOfPlay(cPlayState& play);
// Every shot gone (walks in progress end).
void ClearShots(cPlayState& play);
