// The character the person at the keyboard plays. Its flows read its input
// record; the player object supplies the rules under which they move it:
// speeds rebuilt every step, the variable-height jump, the camera that
// follows it, its sizes from the stage's player settings, a third box that
// picks up items, and the coloured hit-area overlays.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_set>
#include <vector>

#include "base/safe_vector.h"
#include "flow/flow.h"
#include "stage/objects/game_obj.h"

class cPlayState;
class cInput;

// One hit-area overlay: which box, how it is shown, where.
struct HITAREADATA {
  int32_t nKind = 0;  // 0 collision rectangle, 1 body, 2 pick, 3 shot box
  int32_t nMode = 0;  // 0 not drawn, 1 filled, 2 frame
  int32_t nColour = 0;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nBlink = 0;
};

class cPlayerObj : public cGameObj {
 public:
  cPlayerObj() = default;
  cPlayerObj(const cPlayerObj& src) = default;
  cPlayerObj& operator=(const cPlayerObj& src) = default;
  ~cPlayerObj() override = default;

  void ScaleHitBoxes(int32_t nScale) override;
  void UpdateHitRectX() override;
  void UpdateHitRectY() override;
  void OnMovedX(cPlayState& play) override;
  void OnMovedY(cPlayState& play) override;
  int MoveX(cPlayState& play) override;
  int MoveY(cPlayState& play) override;

  // Stage-start set-up from the placed definition (whose giant factor 0
  // becomes 1 in it) at the centre of its cell; nFlag is its set-up word.
  void SetUp(cPlayState& play, cEdChara& def, double dCentreX, double dCentreY, int16_t sFlag);
  void RecalcSize(cPlayState& play, int8_t cFlightKind, int bApplyScale);
  void GetPlacement(cPlayState& play, int32_t& nOffX, int32_t& nOffY, int32_t& nWidth,
                    int32_t& nHeight) const;
  void SortParts(cPlayState& play);
  // The player's own screen rectangle (objects of every class have the
  // root's under the same name).
  // Its input record of the frame, or null before its set-up.
  const cInput* Input(const cPlayState& play) const;
  void UpdateScreenRect(const cPlayState& play);
  int IsNewTouch(int32_t nItemId) const;
  void ForgetTouch(int32_t nItemId);
  void RememberLandCell() { m_pPrevLandCell = m_pLandCell; }
  // An item's commands, through the play's flow engine: 0, 2 (the player's
  // HP is gone) or the first non-zero command result. pCurrentObj: the
  // current object of the flow command that handed the item over, null for
  // an item taken in the stage.
  int RunItemCommands(cPlayState& play, cItemCmds& cmds, const cGameObj* pCurrentObj);
  void ShowPickupText(cPlayState& play, int32_t nSheet, int32_t nGraphic, int32_t nVariant);

  int32_t m_nJumpReady = 0;
  int32_t m_nNoJump = 0;
  double m_dTileAccelBase = 0;
  int32_t m_nJumpChecked = 0;
  // The ids of the touch items it overlaps now: asked of every item of the
  // stage at every step, so a set rather than a walk.
  std::unordered_set<int32_t> m_lstTouching;
  int32_t m_nTileKind = 0;
  double m_dTileValue = 0;
  int32_t m_nTileSteps = 0;
  int32_t m_nTileWait = 0;
  HITBOX m_PickBox;
  std::vector<HITAREADATA> m_vecHitAreas;
  CMD_VECTOR m_vecPendingCmds;
  std::list<cSafeVector<int32_t>> m_lstBinds;
  // The frame's input record its key conditions read (of the play state's
  // records); -1 before its set-up.
  int32_t m_nInput = -1;
  int32_t m_nJumpHold = 0;  // update steps the jump key has been held
};
