// The player against the items lying in the stage and the blocks that give
// an item, and the giving of an item: its picture rising over the taker,
// its sound, its commands.
#include "stage/combat/item_pickup.h"

#include <algorithm>

#include "base/window_requests.h"
#include "files/stage_data.h"
#include "flow/trigger_kinds.h"
#include "palette/palette_lists.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"

namespace {

// PICK_ONCE items are removed once given, PICK_EVERY_TOUCH items are given once per touch (tracked
// by id), and PICK_NEVER items are skipped by every path here.
enum : uint8_t { PICK_ONCE = 0, PICK_EVERY_TOUCH = 1, PICK_NEVER = 2 };

// Edges are inclusive, so boxes that only share an edge still count as touching.
bool Overlaps(const cItemObj& item, const HITBOX& box) {
  return item.m_dX <= box.dRight && item.m_dRight >= box.dLeft && item.m_dY <= box.dBottom &&
         item.m_dBottom >= box.dTop;
}

}  // namespace

// Returns 0 and does nothing for a null, kind-0, never-picked or inactive item; otherwise the
// popup and sound come first and the result is that of the item's commands.
int GiveItem(cPlayState& play, cItemObj* pItem, cPlayerObj& taker, const cGameObj* pCurrentObj) {
  if (!pItem || pItem->m_nKindValue == 0 || pItem->m_Def.m_cPickRule == PICK_NEVER ||
      !pItem->m_nActive)
    return 0;
  cEdItem& def = pItem->m_Def;
  if (def.m_cPopup)
    taker.ShowPickupText(play, def.m_cGraphicKind, def.m_sGraphic, def.m_sGraphicCell);
  PlayDatabaseSE(def.m_sSound);
  // Lives until the return, so it spans the whole command run.
  const cFrameWorkWatch::cItemRun run(play.Work().m_WorkWatch, def.m_strName);
  return taker.RunItemCommands(play, pItem->m_Cmds, pCurrentObj);
}

int CheckItemPickup(cPlayState& play, cPlayerObj& player) {
  for (cListWalk<cItemObj> walk(play.Objects().m_ItemWalks, play.Objects().m_ItemList);
       !walk.AtEnd(); walk.Next()) {
    cItemObj& item = walk.Get();
    const uint8_t cRule = item.m_Def.m_cPickRule;
    if (!item.m_nActive || item.m_bHeld || cRule == PICK_NEVER) continue;
    if (!Overlaps(item, player.m_PickBox)) {
      // Leaving the box forgets the touch, so the next touch gives the item again.
      if (cRule == PICK_EVERY_TOUCH) player.ForgetTouch(item.m_nId);
      continue;
    }
    player.FireTrigger(play, TRIGGER_ITEM_CONTACT);
    // The contact flows may have removed the item; the walk has then left it.
    if (walk.Left()) continue;
    if (cRule == PICK_EVERY_TOUCH) {
      // Once per touch: standing on it gives it once.
      if (!player.IsNewTouch(item.m_nId)) continue;
      player.m_lstTouching.insert(item.m_nId);
    }
    const int r = GiveItem(play, &item, player, nullptr);
    // The commands may have removed the item too. It is removed before r is returned, so a
    // once-only item is gone even when the step ends here.
    if (cRule == PICK_ONCE && !walk.Left()) RemoveItem(play, walk.It());
    if (r != 0) return r;
  }
  return 0;
}

int CheckTileEvents(cPlayState& play, cPlayerObj& player) {
  // While flying, no block gives an item and the wait is not counted down.
  if (player.m_nFlying) return 0;
  bool bHanded = false;
  if (player.m_pFootCell != NO_CELL && player.m_nTileWait == 0 &&
      GetCellHitType(play, player.m_pFootCell, player.m_nGroup) != 0) {
    const cEdBlock& def = play.Blocks().DefAt(player.m_pFootCell);
    if (def.m_cItemSrc != 0) {
      if (cEdItem* pDef = GetPaletteItem(def.m_cItemSrc, def.m_sItem)) {
        cItemObj item;
        item.SetUp(play, 0, *pDef, 0);
        item.m_nActive = 1;
        const int r = GiveItem(play, &item, player, nullptr);
        if (r != 0) return r;
        // Again only after a second of standing on it, or on landing anew.
        player.m_nTileWait = play.Stage().m_nSteps * 60;
        bHanded = true;
      }
    }
  }
  if (player.m_nTileWait != 0) {
    // Falling clears the wait, so landing on the block again gives at once.
    if (player.m_nFalling) {
      player.m_nTileWait = 0;
    } else {
      player.m_nTileWait = std::max(player.m_nTileWait - 1, 0);
      // A new landing cell clears the wait, unless the item was given in this same step.
      if (player.m_pFootCell != NO_CELL && player.m_pLandCell != player.m_pPrevLandCell &&
          !bHanded) {
        player.m_nTileWait = 0;
        if (player.m_dVY >= 0) player.m_dVY += 1.0;
      }
    }
  }
  return 0;
}
