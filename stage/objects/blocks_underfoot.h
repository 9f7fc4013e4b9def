// The blocks under the player's feet in a play state: the special tiles
// (springs, no-jump floors, speed and moving floors). Results are the step
// outcomes.
#pragma once

class cPlayerObj;
class cPlayState;

int ApplySpecialTile(cPlayState& play, cPlayerObj& player);
