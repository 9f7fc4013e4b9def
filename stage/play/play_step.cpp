// The play phase: one frame takes the player's input (or the replay's),
// counts the time, runs the stage's update steps and draws. One update step
// moves the whole stage by one tick in a fixed order: lifetimes, contacts,
// the scroll, the block characters, the player, the other characters, the
// shots, the removal rules, then the special blocks, attack hits and item
// pickups. Any check may end the frame: the stage ends, or the player is
// defeated, and the objects not reached yet stay where they are.
#include <climits>

#include "base/frame_timing.h"
#include "base/logs.h"
#include "base/program_state.h"
#include "base/window_requests.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/replay_requests.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/trigger_kinds.h"
#include "input/input.h"
#include "platform/clock/clock.h"
#include "platform/msg/messages.h"
#include "scenes/scene_manager.h"
#include "sound/system_sounds.h"
#include "stage/combat/defeat.h"
#include "stage/combat/item_pickup.h"
#include "stage/combat/shot_step.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_view.h"
#include "stage/play/play_scene.h"

void cPlayScene::BeginStep() {
  Probe("BeginStep");
  cPlayerObj& player = m_State.Objects().Player();
  player.m_nActive = 1;
  player.m_nOnScreen = 1;
  m_State.Work().m_GroupFlags.Fill(0);
  for (cCharaObj& c : m_State.Objects().m_CharaList) {
    if (::CheckCharaActive(m_State, c)) {
      c.m_nActive = 1;
      c.m_nOnScreen = c.IsOnScreen(m_State);
      c.UpdateVisibility(m_State, m_State.Work().m_GroupFlags);
    } else {
      c.m_nActive = c.m_nOnScreen = 0;
    }
  }
  // A group signal raised by any character counts for every character.
  for (cCharaObj& c : m_State.Objects().m_CharaList)
    c.m_nActiveNow =
        c.m_nActive && c.UpdateActivation(m_State, m_State.Work().m_GroupFlags) ? 1 : 0;
  for (cItemObj& item : m_State.Objects().m_ItemList) {
    if (::CheckItemActive(m_State, item)) {
      item.m_nActive = 1;
      item.m_nOnScreen = item.IsOnScreen(m_State);
    } else {
      item.m_nActive = item.m_nOnScreen = 0;
    }
  }
  // The shots are seen against this camera as each is next looked at.
  cPlayObjects::SHOTVIEW& view = m_State.Objects().m_ShotView;
  ++view.nStep;
  view.dCamX = m_State.Screen().m_ScrollX.m_dPos;
  view.dCamY = m_State.Screen().m_ScrollY.m_dPos;
}

void cPlayScene::DefeatPlayer() {
  Probe("DefeatPlayer");
  PlaySE(SE_PLAYER_DEFEATED);
  if (Die(m_State, m_State.Objects().Player()) == 1) {
    StageEnd();
    m_nPhase = PLAYPHASE_STAGEEND;
  }
}

void cPlayScene::KillPlayer(cPlayerObj& player, const char* szCause, bool bSqueezed) {
  if (bSqueezed) {
    DebugLogF("Player[P1].LRUD = %d,%d,%d,%d", player.m_nTouchL, player.m_nTouchR, player.m_nTouchT,
              player.m_nTouchB);
    player.RestorePosition();
  }
  DebugLogF("Dead %s", szCause);
  DefeatPlayer();
}

bool cPlayScene::EndsFrame(int nResult) {
  if (nResult == STEP_STAGE_OVER) {
    StageEnd();
    m_nPhase = PLAYPHASE_STAGEEND;
    return true;
  }
  if (nResult == STEP_PLAYER_DEFEATED) {
    DefeatPlayer();
    return true;
  }
  return false;
}

int cPlayScene::PhasePlay() {
  cFrameWorkWatch& watch = m_State.Work().m_WorkWatch;
  watch.BeginFrame(plat::GetTickMs());
  if (UpdateFrame()) Draw(1, 0, 1, 1);
  watch.EndFrame(m_State.Clock().m_nFrames, plat::GetTickMs());
  return 1;
}

bool cPlayScene::UpdateFrame() {
  if (m_State.Wait().m_bCloseRequest.load()) {
    PassOnClose();
    return false;
  }
  // A list whose loops did not fit, or flows whose copies did not, ended
  // the play (the close is on its way): no frame is played without them.
  if (m_State.Work().m_FlowBounds.m_bFlowsRefused) {
    m_bFailed = 1;
    return false;
  }
  if (CheckPauseKey()) {
    m_nSubStep = 0;
    m_nPhase = PLAYPHASE_PAUSE;
    return false;
  }
  const bool bReplay = IsReplay();
  if (CheckReplaySaveKey(bReplay ? 1 : 0)) return false;
  ++m_State.Clock().m_nFrames;

  cInput& input = g_Input.At(0);
  if (!bReplay) {
    // A button that ended a menu or a wait acts only once every button was up.
    if (input.m_wButton == 0)
      m_State.Wait().m_bHoldButton = 0;
    else if (m_State.Wait().m_bHoldButton)
      input.m_wButton = 0;
    input.PushHistory();
    input.UpdateLogs();
    if (g_SystemData.m_bReplayRecord)
      g_KeyLog.AddKey(static_cast<int16_t>(input.m_wDir), static_cast<int16_t>(input.m_wButton));
  } else {
    input.Reset();
    input.ClearButtons();
    int16_t sDir = 0, sButton = 0;
    if (g_KeyLog.GetKey(&sDir, &sButton)) {
      // The end of the log: the replay starts again from its beginning.
      g_PlayData.LoadRetryState(1, g_SceneManager.m_nSubMode);
      SetStage(1, 1);
      m_nPhase = PLAYPHASE_READY;
      return false;
    }
    input.m_wDir = static_cast<uint16_t>(sDir);
    input.m_wButton = static_cast<uint16_t>(sButton);
    input.m_nNumpad = cInput::DirToNumpad(input.m_wDir);
    input.PushHistory();
    input.UpdateLogs();
  }
  // The frame's steps read its input from the state.
  m_State.TakeInput(g_Input);
  Probe("Input");

  CountPlayTime();
  if (CountDownTime(-1)) {
    if (m_State.Objects().Player().m_nDying == 0) DefeatPlayer();
    return false;
  }

  Probe("ClearFrameFlags");
  cPlayerObj& player = m_State.Objects().Player();
  ClearFlowFrameFlags(player);
  for (cCharaObj& c : m_State.Objects().m_CharaList)
    if (c.m_nDying == 0) ClearFlowFrameFlags(c);
  for (cCharaObj& c : m_State.Objects().m_CharaList) c.m_nPinX = c.m_nPinY = 0;
  player.m_nPinX = player.m_nPinY = 0;

  for (int32_t nStep = 1; nStep <= m_State.Stage().m_nSteps; ++nStep)
    if (!RunUpdateStep(nStep)) return false;
  return true;
}

namespace {

// The character a walk stands on leaves, unless something it called (a
// death flow, a defeat pass) took it away already.
void RemoveCurrent(cPlayState& play, cListWalk<cCharaObj>& walk) {
  if (!walk.Left() && !walk.AtEnd()) RemoveFromHitGroup(play, walk.It());
}

// A character its own flows defeated: with option 272 it stays to play its
// death, which the drawing ends by removing it, unless the stage is over;
// else it leaves at once. False when the update step ends.
bool OnDefeatedByFlows(cPlayState& play, cListWalk<cCharaObj>& walk, cCharaObj& c) {
  const int r = OnCharaDefeated(play, c);
  if (g_SystemData.m_bOption272) {
    if (r == STEP_STAGE_OVER) {
      RemoveCurrent(play, walk);
      return false;
    }
    PlaySE(SE_CHARA_DEFEATED);
  } else {
    RemoveCurrent(play, walk);
  }
  return r == 0;
}

// A character crushed by blocks or squeezed between them: defeated with the
// crush sound, and removed at once when the stage is over. False when the
// update step ends.
bool OnCrushed(cPlayState& play, cListWalk<cCharaObj>& walk, cCharaObj& c) {
  PlaySE(SE_CHARA_DEFEATED);
  const int r = OnCharaDefeated(play, c);
  if (r == STEP_STAGE_OVER) {
    RemoveCurrent(play, walk);
    return false;
  }
  return r == 0;
}

}  // namespace

bool cPlayScene::RunUpdateStep(int32_t nStep) {
  m_State.Clock().m_nStepNo = nStep;
  ++m_State.Clock().m_nStepCount;
  BeginStep();
  cPlayerObj& player = m_State.Objects().Player();

  Probe("Lifetimes");
  if (player.m_nDying == 0) {
    for (cListWalk<cCharaObj> walk(m_State.Objects().m_CharaWalks, m_State.Objects().m_CharaList);
         !walk.AtEnd(); walk.Next()) {
      cCharaObj& c = walk.Get();
      if (c.m_nDying != 0 || c.m_nLife == INT_MAX) continue;
      if (--c.m_nLife < 0) RemoveCurrent(m_State, walk);
    }
    for (cListWalk<cItemObj> walk(m_State.Objects().m_ItemWalks, m_State.Objects().m_ItemList);
         !walk.AtEnd(); walk.Next()) {
      cItemObj& item = walk.Get();
      if (item.m_nLife == INT_MAX) continue;
      if (--item.m_nLife < 0) RemoveItem(m_State, walk.It());
    }
  }

  Probe("Contacts");
  for (cCharaObj& c : m_State.Objects().m_CharaList) {
    StepHitImmunity(c);
    c.ClearBlockContacts();
    c.SavePosition();
  }
  StepHitImmunity(player);
  player.ClearBlockContacts();
  player.SavePosition();
  player.RememberLandCell();

  Probe("Scroll");
  m_State.Screen().m_ScrollX.Step();
  m_State.Screen().m_ScrollY.Step();

  if ((player.m_nDying == 0 && !StepBlockCharas()) ||
      (player.m_nDying == 0 && !StepPlayer(player)) ||
      (player.m_nDying == 0 && !StepOtherCharas())) {
    // The step ends before the shots' turn, which would have seen them.
    UpdateShotViews(m_State);
    return false;
  }
  StepShots(m_State, nStep);
  if (nStep == 1 && player.m_nDying == 0) RunRemovalPasses();

  if (player.m_nDying == 0) {
    Probe("CheckTileEvents", &player);
    if (EndsFrame(CheckTileEvents(player))) return false;
    Probe("CheckAttackHits");
    if (EndsFrame(CheckAttackHits())) return false;
  }
  if (player.m_nDying == 0) {
    Probe("CheckItemPickup", &player);
    if (EndsFrame(CheckItemPickup(m_State, player))) return false;
  }
  return true;
}

bool cPlayScene::StepBlockCharas() {
  for (cListWalk<cCharaObj> walk(m_State.Objects().m_CharaWalks, m_State.Objects().m_CharaList);
       !walk.AtEnd(); walk.Next()) {
    cCharaObj& c = walk.Get();
    if (!c.IsBlockChara() || c.m_nDying != 0 || !c.m_nActive || !c.m_nActiveNow) continue;
    Probe("RunFlows", &c);
    FireTrigger(m_State, c, TRIGGER_ALWAYS);
    const int nFlows = RunFlows(m_State, c, 0);
    // A flow may have taken the character away altogether.
    if (walk.Left()) continue;
    if (nFlows) {
      if (!OnDefeatedByFlows(m_State, walk, c)) return false;
      continue;
    }
    if (m_State.Clock().m_bCheckDefeats && CheckDefeats(m_State)) return false;
    // CheckDefeats may have taken this very character away.
    if (walk.Left()) continue;
    bool bRemove = false, bCrushed = false;
    Probe("MoveX", &c);
    if (c.MoveX(m_State) == 4) bRemove = true;
    if (TestBlocksX(m_State, c) == 2) bCrushed = true;
    c.ApplyGravity(m_State);
    Probe("MoveY", &c);
    const int nMoveY = c.MoveY(m_State);
    if (nMoveY == 7) bCrushed = true;
    if (nMoveY == 8) bRemove = true;
    if (TestBlocksY(m_State, c) == 2 || bCrushed) {
      if (!OnCrushed(m_State, walk, c)) return false;
      continue;
    }
    if (bRemove) {
      RemoveCurrent(m_State, walk);
    } else {
      c.DecayKnockX(m_State);
      c.DecayKnockY(m_State);
    }
  }
  return true;
}

bool cPlayScene::StepPlayer(cPlayerObj& player) {
  Probe("RunFlows", &player);
  FireTrigger(m_State, player, TRIGGER_ALWAYS);
  if (RunFlows(m_State, player, 0)) {
    DefeatPlayer();
    return false;
  }
  if (m_State.Clock().m_nStepResult == STEP_STAGE_OVER ||
      m_State.Clock().m_nStepResult == STEP_PLAYER_DEFEATED) {
    EndsFrame(m_State.Clock().m_nStepResult);
    return false;
  }
  if (m_State.Clock().m_bCheckDefeats && CheckDefeats(m_State)) return false;
  Probe("ApplySpecialTile", &player);
  if (EndsFrame(ApplySpecialTile(player))) return false;
  if (player.m_nRiding) {
    Probe("CarryRider", &player);
    m_State.BlockCharas().CarryRider(m_State, player, m_State.Objects().m_CharaList);
  }

  Probe("MoveX", &player);
  player.MoveX(m_State);
  KeepInScreenX(m_State, player);
  if (TestBlocksX(m_State, player) == 2) {
    KillPlayer(player, "1", false);
    return false;
  }
  KeepInScreenX(m_State, player);

  player.ApplyGravity(m_State);
  Probe("MoveY", &player);
  if (player.MoveY(m_State) == 7) {
    KillPlayer(player, "2", false);
    return false;
  }
  if (KeepInScreenY(m_State, player) == 2) {
    KillPlayer(player, "3", false);
    return false;
  }
  if (TestBlocksY(m_State, player) == 2) {
    KillPlayer(player, "4", false);
    return false;
  }
  if (KeepInScreenY(m_State, player) == 2) {
    KillPlayer(player, "5", false);
    return false;
  }
  auto Squeezed = [&player] {
    return (player.m_nTouchL && player.m_nTouchR) || (player.m_nTouchT && player.m_nTouchB);
  };
  if (Squeezed() && player.m_nCrushGrace == 0) {
    KillPlayer(player, "SP", true);
    return false;
  }
  Probe("ResolveBlockCharas", &player);
  if (m_State.BlockCharas().ResolveBlockCharas(m_State, player, m_State.Objects().m_CharaList) ==
          2 &&
      player.m_nDying == 0 && player.m_nCrushGrace == 0) {
    KillPlayer(player, "6", false);
    return false;
  }
  if ((player.m_nTouchL || player.m_nTouchR) && TestBlocksXBoth(m_State, player) == 2 &&
      player.m_nDying == 0 && player.m_nCrushGrace == 0) {
    KillPlayer(player, "7", false);
    return false;
  }
  if ((player.m_nTouchT || player.m_nTouchB) && TestFloorAndCeiling(m_State, player) == 2 &&
      player.m_nDying == 0 && player.m_nCrushGrace == 0) {
    KillPlayer(player, "8", false);
    return false;
  }
  if (Squeezed() && player.m_nCrushGrace == 0) {
    KillPlayer(player, "9", true);
    return false;
  }
  player.DecayKnockX(m_State);
  player.DecayKnockY(m_State);
  return true;
}

bool cPlayScene::StepOtherCharas() {
  for (cListWalk<cCharaObj> walk(m_State.Objects().m_CharaWalks, m_State.Objects().m_CharaList);
       !walk.AtEnd(); walk.Next()) {
    cCharaObj& c = walk.Get();
    if (c.IsBlockChara() || c.m_nDying != 0 || !c.m_nActive || !c.m_nActiveNow) continue;
    Probe("RunFlows", &c);
    FireTrigger(m_State, c, TRIGGER_ALWAYS);
    const int nFlows = RunFlows(m_State, c, 0);
    // A flow may have taken the character away altogether.
    if (walk.Left()) continue;
    if (nFlows) {
      if (c.m_nVanish) {
        // Vanished: gone without a defeat.
        RemoveCurrent(m_State, walk);
        continue;
      }
      if (!OnDefeatedByFlows(m_State, walk, c)) return false;
      continue;
    }
    if (m_State.Clock().m_bCheckDefeats && CheckDefeats(m_State)) return false;
    if (walk.Left()) continue;
    if (c.m_nRiding) {
      Probe("CarryRider", &c);
      m_State.BlockCharas().CarryRider(m_State, c, m_State.Objects().m_CharaList);
    }
    bool bRemove = false, bCrushed = false;
    Probe("MoveX", &c);
    if (c.MoveX(m_State) == 4) bRemove = true;
    if (TestBlocksX(m_State, c) == 2) bCrushed = true;
    c.ApplyGravity(m_State);
    Probe("MoveY", &c);
    const int nMoveY = c.MoveY(m_State);
    if (nMoveY == 7) bCrushed = true;
    if (nMoveY == 8) bRemove = true;
    if (TestBlocksY(m_State, c) == 2) bCrushed = true;
    Probe("ResolveBlockCharas", &c);
    if (m_State.BlockCharas().ResolveBlockCharas(m_State, c, m_State.Objects().m_CharaList) == 2)
      bCrushed = true;
    TestBlocksXBoth(m_State, c);
    TestFloorAndCeiling(m_State, c);
    const bool bSqueezed = (c.m_nTouchL && c.m_nTouchR) || (c.m_nTouchT && c.m_nTouchB);
    if (bSqueezed || bCrushed) {
      if (!OnCrushed(m_State, walk, c)) return false;
    } else if (bRemove) {
      RemoveCurrent(m_State, walk);
    } else {
      c.DecayKnockX(m_State);
      c.DecayKnockY(m_State);
    }
  }
  return true;
}

void cPlayScene::RunRemovalPasses() {
  Probe("RemovalPasses");
  if (m_State.Objects().m_bRemoveCharaOut) {
    for (cListWalk<cCharaObj> walk(m_State.Objects().m_CharaWalks, m_State.Objects().m_CharaList);
         !walk.AtEnd(); walk.Next()) {
      cCharaObj& c = walk.Get();
      if (!c.IsBlockChara() && c.m_nDying == 0 && c.m_nActive &&
          c.IsOutOfRange(m_State, RULE_CHARAS))
        RemoveCurrent(m_State, walk);
    }
  }
  if (m_State.Objects().m_bRemoveBlockCharaOut) {
    for (cListWalk<cCharaObj> walk(m_State.Objects().m_CharaWalks, m_State.Objects().m_CharaList);
         !walk.AtEnd(); walk.Next()) {
      cCharaObj& c = walk.Get();
      if (c.IsBlockChara() && c.m_nDying == 0 && c.m_nActive &&
          c.IsOutOfRange(m_State, RULE_BLOCK_CHARAS))
        RemoveCurrent(m_State, walk);
    }
  }
  if (m_State.Objects().m_bRemoveItemOut) {
    for (cListWalk<cItemObj> walk(m_State.Objects().m_ItemWalks, m_State.Objects().m_ItemList);
         !walk.AtEnd(); walk.Next())
      if (walk.Get().IsOutOfRange(m_State, RULE_ITEMS)) RemoveItem(m_State, walk.It());
  }
}
