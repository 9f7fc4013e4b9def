// Removal of the stage's objects from a play state: references released,
// out of its hit group and its list, destroyed; the next node. Walks in
// progress go on from that next node.
#pragma once

#include "stage/objects/list_walk.h"

class cCharaObj;
class cPlayState;

CHARALIST::iterator RemoveFromHitGroup(cPlayState& play, CHARALIST::iterator it);
void RemoveChara(cPlayState& play, cCharaObj& chara);
ITEMLIST::iterator RemoveItem(cPlayState& play, ITEMLIST::iterator it);
SHOTLIST::iterator RemoveShot(cPlayState& play, SHOTLIST::iterator it);
// Every character, item and shot gone (walks in progress end).
void ClearObjects(cPlayState& play);
