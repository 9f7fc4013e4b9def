#include "story_stages.h"

#include <memory>

#include "demo_pictures.h"
#include "flow/trigger_kinds.h"
#include "stage_parts.h"

namespace {

// What the signs say.
constexpr const char* kCaveSign1 =
    "This cave is dark.\nZ jumps, X swings the sword.\nPress a button to go on.";
constexpr const char* kCaveSign2 = "The way out is near.\nTake the flag to clear!";
constexpr const char* kMeadowSign = "Ride the moving lift\nacross the valley.";
constexpr const char* kFortSign = "Strike the guard twice (X).\nMind the turret's shots!";

// A straight move of the given direction (2 left, 3 right, 6 up, 7 down)
// over a distance in half blocks.
cFlowCmd Move(int8_t cDir, int16_t sSpeed, int16_t sDistanceHbl) {
  cFlowCmd move;
  move.m_cKind = 2;
  move.m_pMove = std::make_unique<cEdMove>();
  move.m_pMove->m_cDirection = cDir;
  move.m_pMove->m_sSpeed = sSpeed;
  move.m_pMove->m_cTimeFromDist = 0;
  move.m_pMove->m_cKeepFacing = 1;
  // The time the distance takes at the speed (tenths of a dot a frame), in
  // tenths of a second.
  move.m_sTime = static_cast<int16_t>(sDistanceHbl * 16 * 10 / (sSpeed * 6));
  return move;
}

cFlowCmd Wait(int16_t sTenths) {
  cFlowCmd wait;
  wait.m_cKind = 1;
  wait.m_sTime = sTenths;
  return wait;
}

// A lift moves two dots a frame, sixteen frames a block: over a multiple of
// three blocks its trip lasts a whole number of tenths of a second, so it
// stops flush with the ground at both ends, trip after trip.
constexpr int16_t kLiftSpeed = 20;
// At each end it waits long enough for a player to see it and step on or
// off at leisure.
constexpr int16_t kLiftWait = 20;
// Four blocks long: room to stop on it after stepping aboard.
constexpr int16_t kLiftPieces = 4;

// One piece of a lift, a block of stone that flies back and forth: what
// stands on it rides it.
cEdChara LiftPiece(int16_t sColumn, int16_t sRow, int16_t sGraphic, int8_t cFirst, int8_t cBack,
                   int16_t sBlocks) {
  cEdChara lift;
  lift.m_strName = "lift";
  lift.m_sColumn = sColumn;
  lift.m_sRow = sRow;
  lift.m_nCarriedItem = -1;
  // On the hero's side, so the sword passes it by; shots of the enemies
  // cannot wear it down.
  lift.m_cFaction = kHeroGroup;
  lift.m_nMaxHP = 999999;
  lift.m_cGraphicKind = 1;
  lift.m_sGraphic = sGraphic;
  lift.m_cFlying = 1;
  lift.m_cBlockLike = 1;
  lift.m_cActRange = 3;  // moves wherever it is
  // It waits first, so a stage opens with the lift at its start.
  cFlow flow;
  flow.m_cTrigger = TRIGGER_ALWAYS;
  flow.m_vecCmds.push_back(Wait(kLiftWait));
  flow.m_vecCmds.push_back(Move(cFirst, kLiftSpeed, static_cast<int16_t>(2 * sBlocks)));
  flow.m_vecCmds.push_back(Wait(kLiftWait));
  flow.m_vecCmds.push_back(Move(cBack, kLiftSpeed, static_cast<int16_t>(2 * sBlocks)));
  lift.m_vecFlows.push_back(std::move(flow));
  return lift;
}

// A lift whose left end starts at a column and that travels sBlocks
// columns, first in direction cFirst: its pieces, which start together and
// move alike, so they stay side by side.
void PutLift(cStageData& stage, int16_t sColumn, int16_t sRow, int8_t cFirst, int8_t cBack,
             int16_t sBlocks) {
  for (int16_t i = 0; i < kLiftPieces; ++i) {
    const int16_t sGraphic = i == 0                 ? CHARA_LIFT_LEFT
                             : i == kLiftPieces - 1 ? CHARA_LIFT_RIGHT
                                                    : CHARA_LIFT_MIDDLE;
    stage.m_vecCharas.push_back(
        LiftPiece(static_cast<int16_t>(sColumn + i), sRow, sGraphic, cFirst, cBack, sBlocks));
  }
}

// A turn of a character whose facing is fixed (kind 9: 3 away from its
// first target, 11 away from the last block it touched), at once.
cFlowCmd Turn(int32_t nChoice) {
  cFlowCmd turn;
  turn.m_cKind = 9;
  turn.m_sTime = 0;
  turn.m_vecParams.assign(1, nChoice);
  return turn;
}

// A guard that walks its ground and turns back at walls and edges and
// where it meets the hero; it hurts on touch and falls to two strokes of
// the sword.
cEdChara Guard(int16_t sColumn, int16_t sRow) {
  cEdChara guard;
  guard.m_strName = "guard";
  guard.m_sColumn = sColumn;
  guard.m_sRow = sRow;
  guard.m_nCarriedItem = -1;
  guard.m_cFaction = kEnemyGroup;
  guard.m_cGraphicKind = 1;
  guard.m_sGraphic = CHARA_GUARD;
  // Its own flows turn it; the walk turns it at edges whatever this says.
  guard.m_cFixedDir = 1;
  guard.m_nMaxHP = 10;
  guard.m_nBodyPower = 2;
  guard.m_nScore = 100;
  cFlow walk;
  walk.m_cTrigger = TRIGGER_ALWAYS;
  cFlowCmd step;
  step.m_cKind = 3;  // walk on the ground, turning round at edges
  step.m_sTime = 50;
  step.m_pMove = std::make_unique<cEdMove>();
  step.m_pMove->m_sSpeed = 12;
  step.m_pMove->m_cTimeFromDist = 0;
  walk.m_vecCmds.push_back(std::move(step));
  guard.m_vecFlows.push_back(std::move(walk));
  // The walk alone would press on against a wall.
  cFlow wall;
  wall.m_cTrigger = TRIGGER_BLOCK_SIDES;
  wall.m_vecCmds.push_back(Turn(11));
  guard.m_vecFlows.push_back(std::move(wall));
  // Nor would it stop at the hero: it would walk through it.
  cFlow touch;
  touch.m_cTrigger = TRIGGER_CHARA_CONTACT;
  touch.m_cStorePartner = 1;  // that character becomes its first target
  touch.m_cPartnerSlot = 0;
  touch.m_vecCmds.push_back(Turn(3));
  guard.m_vecFlows.push_back(std::move(touch));
  return guard;
}

// A turret that fires a fan of three shots to its left every two seconds.
cEdChara Turret(int16_t sColumn, int16_t sRow) {
  cEdChara turret;
  turret.m_strName = "turret";
  turret.m_sColumn = sColumn;
  turret.m_sRow = sRow;
  turret.m_nCarriedItem = -1;
  turret.m_cFaction = kEnemyGroup;
  turret.m_cGraphicKind = 1;
  turret.m_sGraphic = CHARA_TURRET;
  turret.m_nMaxHP = 10;
  turret.m_nScore = 200;
  cFlow flow;
  flow.m_cTrigger = TRIGGER_ALWAYS;
  cFlowCmd fire;
  fire.m_cKind = 11;
  fire.m_sTime = 1;
  fire.m_pShot = std::make_unique<cEdShot>();
  cEdShot& shot = *fire.m_pShot;
  shot.m_cShotCount = 3;
  shot.m_cFormation = 1;  // a spread
  shot.m_sSpread = 30;    // degrees between the shots
  shot.m_cRefObject = 2;  // from the turret
  shot.m_cDirection = 2;  // to the left
  shot.m_sAngle = 180;
  shot.m_cMirrorAngle = 0;
  shot.m_sGraphic = 3;  // a red ball
  shot.m_sSpeed = 25;
  shot.m_nPower = 2;
  shot.m_cRangeOn = 1;
  shot.m_sRange = 30;
  fire.m_sSound = 1;
  flow.m_vecCmds.push_back(std::move(fire));
  flow.m_vecCmds.push_back(Wait(20));
  turret.m_vecFlows.push_back(std::move(flow));
  return turret;
}

// A sign: walking into it shows its text until a button is pressed.
cEdItem Sign(int16_t sColumn, int16_t sRow, const char* szText) {
  cEdItem sign;
  sign.m_strName = "sign";
  sign.m_sColumn = sColumn;
  sign.m_sRow = sRow;
  sign.m_cGraphicKind = 2;
  sign.m_sGraphic = ITEM_SIGN;
  sign.m_cPopup = 0;
  cFlowCmd message;
  message.m_cCmdSet = 1;
  message.m_cKind = 4;  // message
  message.m_vecParams.assign(18, 0);
  message.m_vecParams[0] = 7;   // at a place on the screen
  message.m_vecParams[1] = 2;   // column
  message.m_vecParams[2] = 3;   // row
  message.m_vecParams[5] = 1;   // kept inside the screen
  message.m_vecParams[10] = 1;  // fixed on the screen
  message.m_vecParams[6] = 0;   // until the progress button
  message.m_vecParams[8] = 1;   // the play waits for it
  message.m_vecParams[14] = 1;  // in a window frame
  message.m_strText = szText;
  sign.m_vecCmds.push_back(std::move(message));
  return sign;
}

}  // namespace

cStageData MeadowStage() {
  cStageData stage = NewStage("meadow", 40);
  PutGround(stage, 0, 13);
  PutGround(stage, 27, 39);
  PutWall(stage, 0);
  PutWall(stage, 39);
  // The valley between the two meadows is crossed on a lift that fills
  // it but for the stretch it travels.
  stage.m_vecCharas.push_back(Hero(2, kGroundRow - 1));
  PutLift(stage, 14, kGroundRow, 3, 2, 9);
  for (int16_t c : {5, 6, 7}) stage.m_vecItems.push_back(Coin(c, kGroundRow - 1));
  for (int16_t c : {18, 20, 22}) stage.m_vecItems.push_back(Coin(c, 10));
  // At the valley's edge, where the lift is waited for.
  stage.m_vecItems.push_back(Sign(13, kGroundRow - 1, kMeadowSign));
  stage.m_vecItems.push_back(GoalFlag(36, kGroundRow - 1));
  SetStageText(stage, 0, kMeadowSign);
  return stage;
}

// A dark cave of its own rock, under a roof, with two ledges.
cStageData CaveStage() {
  cStageData stage = NewStage("cave", 40);
  SetBackgroundLayers(stage, kCaveWallPicture, kCaveRocksPicture);
  PutGround(stage, 0, 39, BLOCK_CAVE_FLOOR, BLOCK_CAVE_ROCK);
  PutWall(stage, 0, BLOCK_CAVE_ROCK);
  PutWall(stage, 39, BLOCK_CAVE_ROCK);
  PutRow(stage, 0, 1, 38, BLOCK_CAVE_ROCK);
  PutRow(stage, 11, 14, 17, BLOCK_CAVE_FLOOR);
  PutRow(stage, 10, 24, 26, BLOCK_CAVE_FLOOR);
  stage.m_vecCharas.push_back(Hero(2, kGroundRow - 1));
  stage.m_vecItems.push_back(Sign(6, kGroundRow - 1, kCaveSign1));
  stage.m_vecItems.push_back(Sign(30, kGroundRow - 1, kCaveSign2));
  for (int16_t c : {14, 15, 16, 17}) stage.m_vecItems.push_back(Coin(c, 10));
  stage.m_vecItems.push_back(GoalFlag(36, kGroundRow - 1));
  SetStageText(stage, 0, kCaveSign1);
  SetStageText(stage, 1, kCaveSign2);
  return stage;
}

cStageData FortStage() {
  cStageData stage = NewStage("fort", 50);
  PutGround(stage, 0, 21);
  PutGround(stage, 32, 49);
  PutWall(stage, 0);
  PutWall(stage, 49);
  PutRow(stage, 9, 40, 44, BLOCK_BRICK);
  stage.m_vecCharas.push_back(Hero(2, kGroundRow - 1));
  stage.m_vecCharas.push_back(Guard(14, kGroundRow - 1));
  // A moat, crossed on a lift as the meadow's valley is.
  PutLift(stage, 22, kGroundRow, 3, 2, 6);
  stage.m_vecCharas.push_back(Turret(43, 8));
  stage.m_vecItems.push_back(Sign(5, kGroundRow - 1, kFortSign));
  for (int16_t c : {8, 9, 10}) stage.m_vecItems.push_back(Coin(c, kGroundRow - 1));
  stage.m_vecItems.push_back(GoalFlag(47, kGroundRow - 1));
  SetStageText(stage, 0, kFortSign);
  return stage;
}
