// Damage and defeat in a play state. Results are the step outcomes
// (STEP_GO_ON, STEP_STAGE_OVER, STEP_PLAYER_DEFEATED).
#pragma once

class cGameObj;
class cPlayState;

// Immunities and invincibility counted down, once per update step.
void StepHitImmunity(cGameObj& chara);
// The death of a character: its death flows act at once, the stage score
// grows, its carried item goes to the player, its references are released
// and it starts dying; 1 when the stage ends on the way.
int Die(cPlayState& play, cGameObj& chara);
// A character whose HP ran out: the player's defeat is left to the caller,
// any other dies (unless it is dying already).
int HandleDefeat(cPlayState& play, cGameObj& chara);
// The same, with what follows: the stage's end, or the player's death.
int OnCharaDefeated(cPlayState& play, cGameObj& chara);
// The pass over the defeated and vanished characters of an update step.
int CheckDefeats(cPlayState& play);
