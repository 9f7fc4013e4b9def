// Who hits whom in an update step, once every object has moved: shots
// against characters, characters against characters and shots against
// shots, always between different hit groups. The passes walk the state's
// group lists in their order; with the broad phase on, a walk over an inner
// list visits only the entries whose boxes may touch the outer entry's, in
// the same order, so every result is that of the plain nested loops. A
// defeat or a given item may run flows that move, add or remove objects:
// the walks survive it and look again at the lists as they then are. What
// the passes keep between steps is the state's hit work (cHitWork).
#pragma once

class cPlayState;

// 0 go on, 1 the stage ends, 2 the player is defeated.
int CheckAttackHits(cPlayState& play);
