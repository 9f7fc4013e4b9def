// A bullet curtain, as an author builds one: a stage of one screen at
// hit-test level 10 (ten update steps a frame, a new stage's level) whose
// turrets each fire a ring of 36 shots of speed 10 every tenth of a second
// for one second, then rest half a second. The shots pass through blocks
// and leave by the stage's removal rules, ten blocks past the screen; the
// player below them lets shots pass through it. Eight turrets keep some
// 21,000 shots in flight. The curtain benchmark plays it, and the author
// stages play it whole.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/ed_shot.h"
#include "flow/flow_cmd.h"
#include "palette/ed_chara.h"

constexpr int32_t kCurtainLevel = 10;

// Builds the curtain into g_Stage, which has been reset to an empty stage
// of 20 x 15 cells at level kCurtainLevel (its extents and limits set).
inline void AddCurtain(int nTurrets) {
  const int16_t w = 20, h = 15;
  for (int16_t c = 0; c < w; ++c) {
    cEdBlock floor;
    floor.m_sColumn = c;
    floor.m_sRow = h - 1;
    floor.m_cHitType = 1;
    floor.m_sGraphic = 1;
    g_Stage.m_vecBlocks.push_back(floor);
  }
  cEdChara player;
  player.m_strName = "player";
  player.m_cOperator = 0;
  player.m_nCarriedItem = -1;
  player.m_sColumn = 3;
  player.m_sRow = h - 2;
  player.m_cFaction = 0;
  player.m_cInvincible = 2;  // shots pass through it
  g_Stage.m_vecCharas.push_back(player);

  auto Cmd = [](eCmdKind eKind, std::vector<int32_t> params) {
    cFlowCmd cmd;
    cmd.m_cKind = static_cast<uint8_t>(eKind);
    cmd.m_vecParams.assign(params.begin(), params.end());
    return cmd;
  };
  cFlowCmd ring = Cmd(CMD_SHOT, {});
  ring.m_pShot = std::make_unique<cEdShot>();
  ring.m_pShot->m_cFormation = 4;  // an explosion: evenly round the turret
  ring.m_pShot->m_cShotCount = 36;
  ring.m_pShot->m_sSpeed = 10;
  ring.m_pShot->m_cPassBlocks = 1;
  cFlowCmd tenth = Cmd(CMD_WAIT, {});
  tenth.m_sTime = 1;
  cFlowCmd rest = Cmd(CMD_WAIT, {});
  rest.m_sTime = 5;
  cFlow fire;
  fire.m_cTrigger = 0;
  fire.m_vecCmds.push_back(Cmd(CMD_LOOP, {10, 2}));
  fire.m_vecCmds.push_back(std::move(ring));
  fire.m_vecCmds.push_back(std::move(tenth));
  fire.m_vecCmds.push_back(std::move(rest));
  for (int i = 0; i < nTurrets; ++i) {
    cEdChara turret;
    turret.m_strName = "turret";
    turret.m_nCarriedItem = -1;
    turret.m_nMaxHP = 10;
    turret.m_cFlying = 1;
    // Spread evenly over the screen, in two rows.
    turret.m_sColumn = static_cast<int16_t>(2 + (2 * i + 1) * 16 / (2 * nTurrets));
    turret.m_sRow = static_cast<int16_t>(4 + (i % 2) * 3);
    turret.m_vecFlows.push_back(fire);
    g_Stage.m_vecCharas.push_back(turret);
  }
  g_Stage.SetHitLevel(kCurtainLevel);
}
