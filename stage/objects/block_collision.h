// Block-grid collision of a character (the player included) in a play
// state. Every test returns 0 to go on, 2 when the contact kills the
// object.
#pragma once

#include <cstdint>

class cGameObj;
class cPlayState;

int GetCellHitType(cPlayState& play, int32_t nCell, int32_t nGroup);
int32_t FindEdgeCell(cPlayState& play, cGameObj& obj, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2);
int32_t FindFloorCell(cPlayState& play, cGameObj& obj);
int32_t FindCornerCell(cPlayState& play, int32_t nColL, int32_t nRowT, int32_t nColR, int32_t nRowB,
                       int32_t nGroup);
int TestBlocksX(cPlayState& play, cGameObj& obj);
int TestBlocksXBoth(cPlayState& play, cGameObj& obj);
int TestWallLeft(cPlayState& play, cGameObj& obj);
int TestWallRight(cPlayState& play, cGameObj& obj);
int TestBlocksY(cPlayState& play, cGameObj& obj);
int TestFloor(cPlayState& play, cGameObj& obj);
int TestCeiling(cPlayState& play, cGameObj& obj);
int TestFloorAndCeiling(cPlayState& play, cGameObj& obj);
void KeepInScreenX(cPlayState& play, cGameObj& obj);
int KeepInScreenY(cPlayState& play, cGameObj& obj);
int IsPlaceBlocked(cPlayState& play, cGameObj& obj);
int OverlapsBlockChara(cPlayState& play, cGameObj& obj, int32_t nSkipId = -1);
