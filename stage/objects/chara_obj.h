// A character of the stage that the computer runs: enemies, allies,
// summoned characters and block characters. It carries one item (given to
// the player when it dies) and decides by its activity range and group
// signals when, off screen, it starts to act.
#pragma once

#include <cstdint>
#include <memory>

#include "base/safe_vector.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/item_obj.h"

class cPlayState;

class cCharaObj : public cGameObj {
 public:
  cCharaObj() = default;
  cCharaObj(const cCharaObj& src) = default;
  cCharaObj& operator=(const cCharaObj& src) = default;
  ~cCharaObj() override = default;

  void ScaleHitBoxes(int32_t nScale) override;
  void UpdateHitRectX() override;
  void UpdateHitRectY() override;
  cItemObj* GetCarriedItem() override { return &m_CarriedItem; }
  void OnMovedX(cPlayState& play) override { ClampX(play, 2); }
  void OnMovedY(cPlayState& play) override { ClampY(play, 2); }
  int MoveX(cPlayState& play) override { return MoveCharaX(play); }
  int MoveY(cPlayState& play) override { return MoveCharaY(play); }

  // Builds the character from a definition (whose scale 0 becomes 1 in
  // it), with the item it carries (or none), the centre of its cell and
  // its copy number; its flows are pFlows when the definition's were built
  // already for its copies (the definition then holds none), else the
  // definition's own.
  void SetUp(cPlayState& play, int32_t nId, cEdChara& def, const cItemObj* pItem, double dCentreX,
             double dCentreY, int16_t sClone, std::shared_ptr<const cFlowSet> pFlows = nullptr);
  void PlaceOnCell(cPlayState& play, int32_t nColumn, int32_t nRow);
  // In range this step by the activity range; raises the group signal.
  int UpdateVisibility(cPlayState& play, cSafeVector<uint8_t>& vecGroupFlags);
  // Acts this step.
  int UpdateActivation(cPlayState& play, cSafeVector<uint8_t>& vecGroupFlags);

  cItemObj m_CarriedItem;  // a kind value of 0 is no item
  int32_t m_nIconCount = 0;
  int32_t m_nIgnoreX = 0;  // the in-range test ignores x
  int32_t m_nIgnoreY = 0;
  int32_t m_nActivated = 0;
  int32_t m_nInRange = 0;    // in range this step
  int32_t m_nActiveNow = 0;  // acting this step
};
