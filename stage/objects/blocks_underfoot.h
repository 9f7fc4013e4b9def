// The blocks under the player's feet in a play state: the special tiles
// (springs, no-jump floors, speed and moving floors) and the tile events of
// a block (an item it gives, its wait). Results are the step outcomes.
#pragma once

class cPlayerObj;
class cPlayState;

int ApplySpecialTile(cPlayState& play, cPlayerObj& player);
int CheckTileEvents(cPlayState& play, cPlayerObj& player);
