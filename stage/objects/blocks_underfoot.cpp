// The special blocks under the player's feet: a spring, no jumping, a speed
// change, moving floors to the left or right. (The blocks that give an item
// are the item pickup's.)
#include "stage/objects/blocks_underfoot.h"

#include "base/window_requests.h"
#include "files/stage_data.h"
#include "sound/system_sounds.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/play_state.h"

namespace {

enum : int32_t {
  TILE_SPRING = 1,
  TILE_NO_JUMP = 2,
  TILE_SPEED = 3,
  TILE_MOVE_LEFT = 4,
  TILE_MOVE_RIGHT = 5,
};

}  // namespace

int ApplySpecialTile(cPlayState& play, cPlayerObj& player) {
  // A flying player neither picks up nor runs any tile effect, so a timed effect pauses while it
  // flies.
  if (player.m_nFlying) return 0;
  const int32_t n = play.Stage().m_nSteps;
  // A new tile is read only while no timed effect runs, so a speed or moving floor cannot be
  // replaced until its steps end.
  if (player.m_pFootCell != NO_CELL && player.m_nTileSteps == 0 &&
      GetCellHitType(play, player.m_pFootCell, player.m_nGroup) != 0) {
    const cEdBlock& def = play.Blocks().DefAt(player.m_pFootCell);
    // The kind is a signed byte, so kinds stored above 127 come out negative and match no case.
    const int32_t nKind = static_cast<int8_t>(def.m_cSpecial);
    const int32_t nParam = def.m_nSpecialParam;
    switch (nKind) {
      case TILE_SPRING:
        PlaySE(SE_SPRING);
        // The height in 16-pixel units, a signed byte.
        player.m_dVY = player.JumpSpeedFromHbl(play, static_cast<int8_t>(nParam & 0xff));
        player.m_nJumping = 1;
        player.m_nJumpCut = 1;
        player.m_nJumpReady = 0;
        player.m_nJumpHold = player.StepsToApex(play, player.m_dVY);
        break;
      case TILE_NO_JUMP:
        player.m_nNoJump = 1;
        break;
      case TILE_SPEED:
        player.m_nTileKind = TILE_SPEED;
        // The parameter is a percentage applied to the speed every frame; e.g. 150 multiplies it
        // by 1.5 each frame for the stage's step count.
        player.m_dTileValue = nParam * 0.01;
        player.m_nTileSteps = n;
        break;
      case TILE_MOVE_LEFT:
      case TILE_MOVE_RIGHT:
        player.m_nTileKind = nKind;
        // The parameter in tenths of a pixel is spread over the steps; e.g. 30 over 60 steps adds
        // 0.05 a frame, 3.0 in all.
        player.m_dTileValue = nParam * 0.1 / static_cast<double>(n);
        player.m_nTileSteps = n;
        break;
      default:
        break;
    }
    // Any tile but no-jump, an unknown kind included, lifts the no-jump flag.
    if (nKind != TILE_NO_JUMP) player.m_nNoJump = 0;
  }
  if (player.m_nTileSteps != 0) {
    switch (player.m_nTileKind) {
      case TILE_SPEED:
        player.m_dVX *= player.m_dTileValue;
        break;
      case TILE_MOVE_LEFT:
        player.m_dVX -= player.m_dTileValue;
        // A push against the floor's direction is dropped; one along it stays.
        if (player.m_dPushVX > 0) player.m_dPushVX = 0;
        break;
      case TILE_MOVE_RIGHT:
        player.m_dVX += player.m_dTileValue;
        if (player.m_dPushVX < 0) player.m_dPushVX = 0;
        break;
      default:
        break;
    }
    // When the effect runs out, a player not moving up gets 1.0 more downward speed.
    if (--player.m_nTileSteps <= 0) {
      player.m_nTileSteps = 0;
      if (player.m_dVY >= 0) player.m_dVY += 1.0;
    }
  }
  return 0;
}
