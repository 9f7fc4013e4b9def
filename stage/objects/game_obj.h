// The character base shared by the computer's characters and the player:
// its own copy of its definition (without its flows), the run states of its
// flows (which it shares with every copy of its definition), its targets
// and the references other characters and shots hold to it, its hit boxes,
// status and physics state, and the virtual operations each character class
// supplies. The physics of one update step (gravity, jumps,
// landing and ceilings, knock-back, HP and SP) are in chara_physics.cpp.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/safe_vector.h"
#include "database/effect_run.h"
#include "palette/ed_chara.h"
#include "stage/objects/anim_list.h"
#include "stage/objects/back_refs.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/obj_root.h"
#include "stage/objects/unroll_charge.h"

class cGameObj;
class cItemObj;
class cPlayState;
class cShotObj;

// Who points at a character: a target slot (0..3) or the parent link (4) of
// another character.
struct OBJREF {
  cGameObj* pChara = nullptr;
  int32_t nSlot = 0;
};
inline bool IsSamePairRef(const OBJREF& a, const OBJREF& b) {
  return a.pChara == b.pChara && a.nSlot == b.nSlot;
}
constexpr int32_t REF_PARENT = 4;
using OBJREFS = cBackRefs<OBJREF, &OBJREF::pChara, &OBJREF::nSlot>;

// A shot that points at a character: as its owner (0) or its shooter (4).
struct SHOTREF {
  cShotObj* pShot = nullptr;
  int32_t nKind = 0;
};

// A box tested against other characters, shots or items: its rectangle and
// its offset and size, scaled and at scale 1.
struct HITBOX {
  double dLeft = 0;
  double dTop = 0;
  double dRight = 0;
  double dBottom = 0;
  int32_t nOffX = 0;
  int32_t nOffY = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nBaseOffX = 0;
  int32_t nBaseOffY = 0;
  int32_t nBaseWidth = 0;
  int32_t nBaseHeight = 0;

  // Offset and size, scaled and at scale 1 alike.
  void Set(int32_t nX, int32_t nY, int32_t nW, int32_t nH) {
    nOffX = nBaseOffX = nX;
    nOffY = nBaseOffY = nY;
    nWidth = nBaseWidth = nW;
    nHeight = nBaseHeight = nH;
  }
  void Scale(int32_t s) {
    nOffX = s * nBaseOffX;
    nOffY = s * nBaseOffY;
    nWidth = s * nBaseWidth;
    nHeight = s * nBaseHeight;
  }
  // The rectangle from a truncated position.
  void PlaceX(int32_t x) {
    dLeft = static_cast<double>(x) + nOffX;
    dRight = dLeft + nWidth - 1;
  }
  void PlaceY(int32_t y) {
    dTop = static_cast<double>(y) + nOffY;
    dBottom = dTop + nHeight - 1;
  }
};

// An HP or SP gauge shown over a character after a change.
struct GAUGE {
  int32_t nFrames = 0;       // frames left to show it
  double dStep = 0;          // the change still shown, gauge pixels
  double dStepPerFrame = 0;  // dStep / 60
  int32_t nValue = 0;        // the value after the change, 0..50 pixels
};

// An attacker whose hits do not count for a while.
struct IMMUNITY {
  int32_t nId = 0;     // the attacker's m_nId
  int32_t nSteps = 0;  // update steps left
};

// Four doubles of a rectangle: x, y, right, bottom.
struct RECTD {
  double dX = 0;
  double dY = 0;
  double dRight = 0;
  double dBottom = 0;
};

constexpr int kTargetSlots = 4;
constexpr int kFlowGroups = 27;
constexpr int kCharaVars = 9;

class cGameObj : public cObjRoot {
 public:
  cGameObj();
  cGameObj(const cGameObj& src);
  cGameObj& operator=(const cGameObj& src);
  ~cGameObj() override;

  // Slots 4 and 7 to 12 of the base, then the character slots 13 to 18 (the flows
  // of slot 19 and the jump of slot 20 are the flow engine's, stage/commands).
  void OnSizeChange(cPlayState& play, int32_t nNew, int32_t nOld) override;
  void SetCenter(cPlayState& play, double x, double y) override;
  void WarpCenter(cPlayState& play, double x, double y, cCmdState& state) override;
  void SetCenterX(cPlayState& play, double x) override;
  void WarpCenterX(cPlayState& play, double x, cCmdState& state) override;
  void SetCenterY(cPlayState& play, double y) override;
  void WarpCenterY(cPlayState& play, double y, cCmdState& state) override;
  virtual void AssignFrom(const cGameObj& src);           // 13: every character field
  virtual cItemObj* GetCarriedItem() { return nullptr; }  // 14
  virtual void OnMovedX(cPlayState& /*play*/) {}          // 15
  virtual void OnMovedY(cPlayState& /*play*/) {}          // 16
  virtual int MoveX(cPlayState& /*play*/) { return 0; }   // 17
  virtual int MoveY(cPlayState& /*play*/) { return 0; }   // 18
  // The animations advanced a frame (unless still): the cell to show.
  int32_t StepAnims(int bStill);

  // The character's scale: its definition's giant factor, read as signed.
  int32_t GetScale() const { return static_cast<int8_t>(m_Def.m_cGiant); }
  bool IsBlockChara() const { return m_Def.m_cBlockLike != 0; }

  // Placement on a grid cell (the margin not counted).
  void SetCellX(cPlayState& play, int32_t nColumn);
  void SetCellY(cPlayState& play, int32_t nRow);
  void SetCell(cPlayState& play, int32_t nColumn, int32_t nRow);
  // The body box from a size, bottom-aligned in the cell or centred.
  void SetHitOffsets(int bBottom, int32_t nWidth, int32_t nHeight);
  // The sizes a body box takes by its definition's block hit range: the
  // body's own for the current flight (bottom-aligned or centred), the shot
  // box's, and the size shots hit.
  struct BODYSIZES {
    int32_t bBodyBottom, nBodyW, nBodyH;
    int32_t nShotW, nShotH;
    int32_t nShotHitW, nShotHitH;
  };
  // The body box by block hit range 0 (the body's size), 1 (the shot box's),
  // 2 (the size shots hit) or 3 (the whole cell); any other range leaves it.
  void SetBodyForHitRange(int nRange, const BODYSIZES& sizes);

  // References between characters.
  void SetParent(cPlayState& play, cGameObj* pParent);
  // Target slot n (0..3) takes pTarget; with bReplace (or a target) the old
  // one lets go first, so replacing with nothing empties the slot and
  // keeping with nothing leaves it. 1 when the slot exists.
  int SetTarget(int32_t nSlot, cGameObj* pTarget, int bReplace);
  void ReleaseRefs();
  void AddRefBy(cGameObj* pChara, int32_t nSlot);
  void RemoveRefBy(cGameObj* pChara, int32_t nSlot);

  // The run-time reset of a character before play, from its definition
  // (or keeping its own copy when null).
  void ResetFlowState(cPlayState& play, const cEdChara* pDef, double x, double y, int16_t sClone);
  // The basic animations of animation set s.
  void SetAnimSet(int16_t s, int bForced);

  // Flows, through the play's flow engine (stage/objects/flow_link.h): the
  // flows of a trigger kind that may start do (with a partner to store, and
  // only those of ID cKey when it is 1 or more); the flows of one update
  // step, 1 when they defeated the character.
  void FireFlows(cPlayState& play, int8_t cKind, cGameObj* pPartner, int8_t cKey);
  void FireTrigger(cPlayState& play, int8_t cKind);
  int RunFlows(cPlayState& play, int bDeathOnly);
  // Takes the flows its definition copy holds, as the play builds them (or
  // the set pFlows built already for its definition), into run states anew.
  void TakeFlows(cPlayState& play, std::shared_ptr<const cFlowSet> pFlows);
  // A copy of a run state of character from appended, as whole characters
  // are copied: it runs the same flow, whose set this character then holds
  // too, it is counted in the play's tally, and it is linked to its place
  // (as RelinkFlowStates links every run).
  void AddFlowState(const cFlowState& state, const cGameObj& from);
  // After its flow list changed (flows put in or taken away): run state i
  // pairs with flow i again. Each run's index is its place and its begun
  // commands run its own commands; the character holds the sets of the
  // flows its runs run, and no other (a set no run needs any more goes,
  // and what its loops added with it once nothing holds it); the play's
  // tally counts the runs there are.
  void RelinkFlowStates();

  // Physics (chara_physics.cpp).
  void ApplyGravity(cPlayState& play);
  double JumpSpeedFromHeight(cPlayState& play, double dHeight) const;
  double JumpSpeedFromHbl(cPlayState& play, int8_t cHeight) const;
  // The same for a character that a player operates (bOperated) or not.
  static double JumpSpeedFor(cPlayState& play, bool bOperated, double dHeight);
  static int32_t StepsToApex(cPlayState& play, double dSpeed);
  int IsOnGround(cPlayState& play);
  void LandOnBlock(cPlayState& play);
  void HitCeiling(cPlayState& play);
  void StopFall(int bPushedAside);
  void ClearBlockContacts();
  void SavePosition();
  void RestorePosition();
  void ApplyImpact(cPlayState& play, int8_t cImpact, double dx, double dy);
  void ApplyKnockY(cPlayState& play);
  void DecayKnockX(cPlayState& play);
  void DecayKnockY(cPlayState& play);
  int ChangeHP(int32_t nAmount, int bForced, int bGauge);
  void ChangeSP(int32_t nAmount, int bGauge);
  void StartHpGauge(int32_t nAmount);
  void StartSpGauge(int32_t nAmount);
  // The horizontal and vertical moves of a computer's character (its slots
  // 17 and 18); the player has its own.
  int MoveCharaX(cPlayState& play);
  int MoveCharaY(cPlayState& play);

  int32_t m_nIsTrialCopy = 0;
  std::vector<cGameObj*> m_vecTargets;  // target slots 1..4
  cGameObj* m_pParent = nullptr;
  OBJREFS m_vecRefBy;
  std::vector<SHOTREF> m_vecRefBy2;
  int32_t m_nParentCredit = 0;
  int8_t m_cParentKey = 0;
  // Its definition; its flows are the play's (m_vecFlowSets), so its own
  // flow list is empty once it is set up.
  cEdChara m_Def;
  int32_t m_nFlowSerial = 0;
  // Run state i runs flow i of its list; the flows are held by the sets
  // they come from (its definition's, and those an item put into it).
  cSafeVector<cFlowState> m_vecFlowStates;
  std::vector<std::shared_ptr<const cFlowSet>> m_vecFlowSets;
  // Its run states, counted in the play's tally while it holds them.
  cUnrollCharge m_RunCharge;
  cSafeVector<int8_t> m_vecRunGroups;
  cSafeVector<int8_t> m_vecStopGroups;
  cSafeVector<int8_t> m_vecStartGroups;
  int32_t m_nGroupRelease = 0;
  int32_t m_nFlowRemoval = 0;
  // Callers stepping, starting or scanning the flows now (cFlowHold of
  // stage/commands/flow_engine.h), and whether a run was erased meanwhile;
  // neither goes with a copy.
  int32_t m_nFlowHolds = 0;
  int32_t m_nFlowsErased = 0;
  double m_dHomeX = 0;
  double m_dHomeY = 0;
  int32_t m_nMovedByCmd = 0;
  double m_dKnockX = 0;
  double m_dKnockY = 0;
  int32_t m_nKnocked = 0;
  double m_dPrevKnockY = 0;
  int32_t m_nHeld = 0;
  int32_t m_nWallSide = 0;
  int32_t m_nFalling = 0;
  int32_t m_nJumpCut = 0;
  int32_t m_nJumping = 0;
  int32_t m_nJumpBlocked = 0;
  int32_t m_nNoFloorSteps = 0;
  // Cells of the block grid (NO_CELL none): under the feet this step, landed
  // on last, and landed on as the previous frame ended.
  int32_t m_pFootCell = -1;
  int32_t m_pLandCell = -1;
  int32_t m_pPrevLandCell = -1;
  int32_t m_nCrushGrace = 0;
  int32_t m_nPinX = 0;
  int32_t m_nPinY = 0;
  int32_t m_nPinLeft = 0;
  int32_t m_nPinTop = 0;
  int32_t m_nDying = 0;
  int32_t m_nDeathFrames = 0;
  int32_t m_nTouchL = 0;
  int32_t m_nTouchR = 0;
  int32_t m_nTouchT = 0;
  int32_t m_nTouchB = 0;
  int32_t m_nPushedAside = 0;
  int32_t m_nRiding = 0;
  int32_t m_nRideId = 0;
  RECTD m_RideSnap;
  RECTD m_SavedPos;
  int32_t m_nHP = 0;
  GAUGE m_HpGauge;
  int32_t m_nSP = 0;
  GAUGE m_SpGauge;
  cSafeVector<int32_t> m_vecCharaVar;
  int32_t m_nInvincible = 0;
  std::list<IMMUNITY> m_ImmunityList;
  cAnimList m_AnimList;
  cCharaEffectRun m_CharaEffect;
  int32_t m_nVanish = 0;
  int32_t m_nSightRange = 0;
  HITBOX m_BodyBox;
  HITBOX m_ShotBox;
  // Where it stands in the list of its hit group while it is in one (the
  // play's objects put it there), so that leaving takes no walk over the
  // group. A copy is in no group.
  std::list<cGameObj*>::iterator m_itGroup;
  bool m_bInGroup = false;
  // The two words of the derived class (the computer's characters: in range
  // and acting this step; the player: its input record's number and the
  // steps its jump key has been held) are members of those classes.
};

// The player or the character with this id (the players first), or null.
cGameObj* FindObjEntry(cPlayState& play, int32_t nId);
