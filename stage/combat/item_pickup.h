// Items taken by the player in a play state, from the stage or from the
// blocks under its feet. Results are the step outcomes.
#pragma once

class cGameObj;
class cItemObj;
class cPlayerObj;
class cPlayState;

int CheckItemPickup(cPlayState& play, cPlayerObj& player);
// The block under the player's feet gives its item: once, then again only
// after a second of standing on it or on landing anew.
int CheckTileEvents(cPlayState& play, cPlayerObj& player);
// pCurrentObj as cPlayerObj::RunItemCommands takes it.
int GiveItem(cPlayState& play, cItemObj* pItem, cPlayerObj& taker, const cGameObj* pCurrentObj);
