// A shot or a sword swing: a stage object with its own copy of its shot
// definition, fired by a character's shot or sword command. It lives in the
// play state's shot list and in the list of its hit group; the hit passes
// test it against characters and other shots. What it does when it hits is
// read from its definition copy: power, impact, strength ("消滅値") and
// breakable flag, the passes-blocks, passes-characters and passes-block-
// characters flags, the carried item and the shooter-credit flag with its
// key (also kept in m_nCredit and m_cKey).
#pragma once

#include <cstdint>
#include <list>

#include "flow/ed_shot.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/list_walk.h"
#include "stage/objects/obj_root.h"

class cGameObj;
class cPlayState;

// Where the play state's lists hold a shot: its node in the shot list and
// in its hit group's list, so it leaves them without a search. Set as the
// shot joins them; a copy of a shot is in no list.
struct SHOTPLACES {
  SHOTPLACES() = default;
  SHOTPLACES(const SHOTPLACES&) {}
  SHOTPLACES& operator=(const SHOTPLACES&) { return *this; }

  cWalkList<cShotObj>::type::iterator itList;
  SHOTGROUP::iterator itGroup;
  SHOTGROUP* pGroup = nullptr;  // the group list it is in, null when in none
  bool bInList = false;
};

// The command kinds that make a shot object.
constexpr int32_t SHOTKIND_SHOT = 11;
constexpr int32_t SHOTKIND_SWORD = 12;

class cShotObj : public cObjRoot {
 public:
  cShotObj();
  cShotObj(const cShotObj& src);
  cShotObj& operator=(const cShotObj& src);
  ~cShotObj() override;

  // Slots 3 to 6 of the root.
  void ScaleHitBoxes(int32_t nScale) override;
  void OnSizeChange(cPlayState& play, int32_t nNew, int32_t nOld) override;
  void UpdateHitRectX() override;
  void UpdateHitRectY() override;

  // The target and the shooter forget this shot; both links cleared.
  void ReleaseRefs();
  // The shot enters the list of the shots that point at the character, as
  // its target (kind 0) or its shooter (kind 4).
  void EnterRefOf(cGameObj& chara, int32_t nKind);

  // Centre of the drawing rectangle on the screen (integer halving).
  double CentreX() const;
  double CentreY() const;
  int32_t GetScale() const { return m_Def.m_cScale; }
  bool IsFlying() const { return m_nFlying != 0; }

  // The members every update step reads of every shot come first, packed
  // into a few cache lines after the root's: the step, the hit passes and
  // the drawing walk thousands of shots, and each line of a shot they read
  // is a wait for memory. The hit passes read the dead flag and the hit
  // rectangle alone, which share a line.
  int32_t m_nIsShot = 1;    // 0 a sword swing
  int32_t m_nMoveDone = 0;  // the movement kind has done its work
  // Steps run by the movement kind; a sword's current frame.
  int32_t m_nMoveCount = 0;
  int32_t m_nLifeSteps = 0;   // update steps of life left
  int32_t m_nRangeSteps = 0;  // update steps left before the range ends
  int32_t m_nAccelerating = 0;
  int32_t m_nDead = 0;  // out of play; the hit passes erase it
  // The values of m_Def that every step reads, copied as the shot is set
  // up (and the movement kind again when the range's end stops it), so
  // the step does not read the definition's lines.
  struct {
    int8_t cMoveType = 0;
    int8_t cLifeOn = 0;
    int8_t cRangeOn = 0;
    int8_t cPassBlocks = 0;
  } m_StepDef;
  HITBOX m_HitBox;
  double m_dBaseVX = 0;  // the shot's own speed per step
  double m_dBaseVY = 0;
  // The update step whose start m_nActive and m_nOnScreen hold (the step
  // the shot was fired in holds it inactive and off screen).
  int64_t m_nViewStep = 0;
  cEdShot m_Def;

  int32_t m_nOwnerId = 0;  // m_nId of the firing character
  // Wave start flag; a sword's steps spent in its current frame.
  int32_t m_nSubStep = 0;
  double m_dAccel = 0;      // acceleration per step
  double m_dMoveSpeed = 0;  // speed per step of the aiming and homing kinds
  int32_t m_nTurnStep = 0;  // step at which aiming, homing or falling begins
  int32_t m_nEndStep = 0;   // step at which homing ends
  // The wave: its phase (degrees), its axis across the base velocity
  // (radians), its amplitude in pixels, and a word kept for it.
  double m_dWavePhase = 0;
  double m_dWaveAxis = 0;
  double m_dWaveAmplitude = 0;
  double m_dWaveWork = 0;
  std::list<int32_t> m_lstHit;     // m_nId of each character already hit
  cGameObj* m_pTarget = nullptr;   // the target slot chosen by the definition
  cGameObj* m_pShooter = nullptr;  // the firing character
  // Where this shot stands in its target's and its shooter's lists of the
  // shots pointing at them (-1 where it did not enter one itself), so it
  // leaves them without a search.
  int32_t m_nTargetRef = -1;
  int32_t m_nShooterRef = -1;
  int32_t m_nCredit = 0;  // hits count for the shooter
  int8_t m_cKey = 0;      // the flow key passed with that credit
  SHOTPLACES m_Places;
};
