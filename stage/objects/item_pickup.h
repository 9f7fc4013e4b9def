// Items taken by the player in a play state. Results are the step outcomes.
#pragma once

class cGameObj;
class cItemObj;
class cPlayerObj;
class cPlayState;

int CheckItemPickup(cPlayState& play, cPlayerObj& player);
// pCurrentObj as cPlayerObj::RunItemCommands takes it.
int GiveItem(cPlayState& play, cItemObj* pItem, cPlayerObj& taker, const cGameObj* pCurrentObj);
