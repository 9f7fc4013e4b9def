// The bundled game's pictures, drawn in code: the block, character, item
// and shot sheets, the hero's sword swing, the status bar, window, icons and
// word captions the play screen draws from, the title picture and its menu
// strips, the world map's tiles and stage icons, and the background layers
// of the open-air stages and of the cave. Each is written under its name in
// the project folder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pixel_art.h"

// File names (as the program names them) with their bitmaps.
std::vector<std::pair<std::string, Bytes>> DemoPictures();

// The background layers of the open-air stages, far and near.
constexpr const char* kSkyPicture = "bmp\\Sky.bmp";
constexpr const char* kHillsPicture = "bmp\\Hills.bmp";
// The cave's: its dark far wall, and the rocks hanging and rising nearer.
constexpr const char* kCaveWallPicture = "bmp\\CaveWall.bmp";
constexpr const char* kCaveRocksPicture = "bmp\\CaveRocks.bmp";

// The sword swing, one picture for each way the hero faces; each frame of
// the swing is a cell of both, the one facing left the mirror image of the
// other in place. A frame's cell is also where the swing hits.
constexpr const char* kSwordRightPicture = "bmp\\SwordRight.bmp";
constexpr const char* kSwordLeftPicture = "bmp\\SwordLeft.bmp";
struct SWORDCELL {
  int32_t x, y, w, h;
};
// A sweep from above, then the blade held out level.
constexpr SWORDCELL kSwordCells[] = {{0, 0, 26, 28}, {32, 8, 28, 12}};

// Rows of the first character sheet (number 0 is no picture).
enum : int16_t {
  CHARA_HERO = 1,
  CHARA_GUARD = 2,
  CHARA_TURRET = 3,
  CHARA_LIFT_LEFT = 4,
  CHARA_LIFT_MIDDLE = 5,
  CHARA_LIFT_RIGHT = 6,
};

// Item sheet numbers.
enum : int16_t { ITEM_COIN = 1, ITEM_GOAL = 2, ITEM_SIGN = 3 };

// Block sheet numbers of the demo's blocks.
enum : int16_t {
  BLOCK_GRASS = 1,
  BLOCK_DIRT = 2,
  BLOCK_BRICK = 3,
  BLOCK_STONE = 4,
  BLOCK_PLANK = 5,
  BLOCK_CAVE_FLOOR = 6,  // rock with a worn top, to stand on
  BLOCK_CAVE_ROCK = 7,   // rock of the cave's walls, roof and depths
};
