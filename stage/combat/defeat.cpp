// Defeat and death: a character whose HP ran out dies (its death flows act
// at once, the stage score grows, its carried item goes to the player, its
// references are released and it starts dying); the defeat of the player;
// the pass over the defeated and vanished characters.
#include "stage/combat/defeat.h"

#include <algorithm>

#include "base/window_requests.h"
#include "files/play_data.h"
#include "files/system_data.h"
#include "flow/trigger_kinds.h"
#include "sound/system_sounds.h"
#include "stage/combat/item_pickup.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"

void StepHitImmunity(cGameObj& chara) {
  if (chara.m_nInvincible > 0) --chara.m_nInvincible;
  for (IMMUNITY& entry : chara.m_ImmunityList) --entry.nSteps;
  chara.m_ImmunityList.remove_if([](const IMMUNITY& entry) { return entry.nSteps <= 0; });
}

int Die(cPlayState& play, cGameObj& chara) {
  play.Probe("Die", &chara);
  chara.FireTrigger(play, TRIGGER_DEATH);
  // Only the death flows run, in this same step.
  chara.RunFlows(play, 1);
  const int64_t nScore =
      static_cast<int64_t>(g_PlayData.m_nStageScore) + static_cast<int64_t>(chara.m_Def.m_nScore);
  g_PlayData.m_nStageScore = static_cast<int32_t>(std::clamp<int64_t>(nScore, 0, 999999));
  int nResult = 0;
  if (cItemObj* pItem = chara.GetCarriedItem())
    nResult = GiveItem(play, pItem, play.Objects().Player(), nullptr);
  if (play.Clock().m_nStepResult == STEP_STAGE_OVER || nResult == STEP_STAGE_OVER) return 1;
  chara.ReleaseRefs();
  chara.m_nDying = 1;
  chara.m_CharaEffect.Start(chara.m_Def.m_sDeathEffect, chara.m_Def.m_cDeathVariant, 0);
  return 0;
}

int HandleDefeat(cPlayState& play, cGameObj& chara) {
  if (chara.m_nControl == 0) return STEP_PLAYER_DEFEATED;
  if (chara.m_nDying) return 0;
  return Die(play, chara);
}

int OnCharaDefeated(cPlayState& play, cGameObj& chara) {
  const int r = HandleDefeat(play, chara);
  if (r == STEP_STAGE_OVER) {
    play.EndStage();
    return r;
  }
  if (r == STEP_PLAYER_DEFEATED) {
    PlaySE(SE_PLAYER_DEFEATED);
    if (Die(play, play.Objects().Player()) == 1) {
      play.EndStage();
    }
    return r;
  }
  return r;
}

int CheckDefeats(cPlayState& play) {
  play.Probe("CheckDefeats");
  cPlayerObj& player = play.Objects().Player();
  if (player.m_nHP <= 0) {
    PlaySE(SE_PLAYER_DEFEATED);
    if (Die(play, player) == 1) {
      play.EndStage();
    }
    return 1;
  }
  for (cListWalk<cCharaObj> walk(play.Objects().m_CharaWalks, play.Objects().m_CharaList);
       !walk.AtEnd(); walk.Next()) {
    cCharaObj& c = walk.Get();
    if (c.m_nVanish) {
      RemoveFromHitGroup(play, walk.It());
      continue;
    }
    if (c.m_nHP > 0) continue;
    const int r = OnCharaDefeated(play, c);
    if (!g_SystemData.m_bOption272) {
      if (!walk.Left()) RemoveFromHitGroup(play, walk.It());
    } else if (r == STEP_STAGE_OVER) {
      if (!walk.Left()) RemoveFromHitGroup(play, walk.It());
      return 1;
    } else {
      // Left in the list, dying.
      PlaySE(SE_CHARA_DEFEATED);
    }
    if (r != 0) return 1;
  }
  return 0;
}
