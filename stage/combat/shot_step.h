// A shot's set-up and its update step, and the shots' part of an update
// step.
#pragma once

#include <cstdint>

#include "stage/combat/shot_launch.h"

class cEdShot;
class cGameObj;
class cPlayState;
class cShotObj;

// Set-up from the shooter, the command kind (shot or sword), the definition
// and the launch record.
void InitShot(cPlayState& play, cShotObj& shot, int32_t nId, cGameObj& shooter, int32_t nKind,
              const cEdShot& def, const SHOTLAUNCH& launch);
// One update step; 1 when the shot is to be removed.
int Step(cPlayState& play, cShotObj& shot);
int StepSword(cPlayState& play, cShotObj& shot);
// One step of motion on each axis.
int MoveShotX(cPlayState& play, cShotObj& shot);
int MoveShotY(cPlayState& play, cShotObj& shot);
// 1 when the shot touches a block that stops it.
int HitsBlock(cPlayState& play, cShotObj& shot);

// Each shot steps, falls, moves, and goes when its life, its range (in a
// frame's first step) or a block ends it.
void StepShots(cPlayState& play, int32_t nStep);
