// One fuzz input of code lines: the bytes, split at line feeds, are run one
// line after another for the player of a small stage in play, whose target
// slot 1 holds a character and slot 2 is empty. Each line runs twice under
// each order of applying operators: read from its text and compiled, from
// the same state, and both runs must do the same (tools/fuzz/
// code_line_compare.h). Nothing may crash, hang or grow without bound,
// whatever the line (unbalanced or deeply nested brackets, numbers past 32
// bits, divisions by 0, unknown words and prefixes, variables outside their
// vectors); every variable a line can assign stays within -999999 to 999999.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/frame_timing.h"
#include "base/program_state.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "input/input.h"
#include "platform/clock/clock.h"
#include "platform/msg/messages.h"
#include "platform/msg/window.h"
#include "scenes/scene_manager.h"
#include "sound/sound_effects.h"
#include "stage/blocks/block_grid.h"
#include "stage/commands/code_eval.h"
#include "stage/commands/code_line.h"
#include "stage/objects/play_state.h"
#include "stage/objects/player_obj.h"
#include "stage/play/play_scene.h"
#include "tools/fuzz/code_line_compare.h"
#include "tools/fuzz/fuzz_check.h"

namespace code_fuzz {

inline intptr_t IgnoreAll(plat::WndHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// The play the lines run in, for as long as it lives: a 20 x 15 stage with a
// floor, the player and one character, in its play phase.
class cCodePlay {
 public:
  cCodePlay() {
    m_hWnd = plat::CreateWnd(&IgnoreAll, nullptr);
    g_hMainWnd = m_hWnd;
    g_Stage.Reset();
    g_Stage.m_nWidth = 20;
    g_Stage.m_nHeight = 15;
    g_Stage.m_nExtentX = (20 + 20) * 32 - 640;
    g_Stage.m_nExtentY = (15 + 20) * 32 - 640;
    g_Stage.m_nLimitRight = 19;
    g_Stage.m_nLimitBottom = 14;
    g_Stage.m_nHitLevel = 1;
    g_Stage.m_bStartCaption = g_Stage.m_bStartCaption2 = 0;
    for (int16_t c = 0; c < 20; ++c) {
      cEdBlock b;
      b.m_sColumn = c;
      b.m_sRow = 14;
      b.m_sGraphic = 1;
      b.m_cHitType = 1;
      g_Stage.m_vecBlocks.push_back(b);
    }
    for (int i = 0; i < 2; ++i) {
      cEdChara def;
      def.m_cOperator = i == 0 ? 0 : 1;
      def.m_nCarriedItem = -1;
      def.m_sColumn = static_cast<int16_t>(3 + 4 * i);
      def.m_sRow = 13;
      def.m_nMaxHP = 10;
      g_Stage.m_vecCharas.push_back(def);
    }
    g_Stage.SetHitLevel(1);
    CopyStageSettings(g_StageCopy, g_Stage);
    g_Input.resize(1);
    g_Input.At(0) = cInput{};
    g_SoundList.resize(17);
    g_PlayData.Reset();
    g_SceneManager.m_nGameMode = GAMEMODE_FREE;
    g_SceneManager.m_nSubMode = PLAYMODE_FREE;
    g_SceneManager.m_nPrevScene = SCENE_TITLE;
    g_SceneManager.m_nCurrentScene = g_SceneManager.m_nNextScene = SCENE_PLAY;
    plat::SetTestClock(1000);
    ResetFrameTiming();
    m_pScene = new cPlayScene();
    for (int i = 0; i < 100 && m_pScene->m_nPhase != PLAYPHASE_PLAY; ++i) m_pScene->Run();
  }
  ~cCodePlay() {
    delete m_pScene;
    g_Stage.Reset();
    g_StageCopy.Reset();
    g_PlayData.Reset();
    g_SoundList.clear();
    g_SceneManager.m_nCurrentScene = g_SceneManager.m_nNextScene = 0;
    plat::UseRealClock();
    g_hMainWnd = nullptr;
    plat::DestroyWnd(m_hWnd);
  }
  cCodePlay(const cCodePlay&) = delete;
  cCodePlay& operator=(const cCodePlay&) = delete;
  cPlayScene& Scene() { return *m_pScene; }
  cCodeEffects& Effects() { return m_Effects; }
  // The compiled line of the last comparison.
  std::shared_ptr<const cCodeLine> m_pLine;

 private:
  cCodeEffects m_Effects;
  plat::WndHandle m_hWnd = nullptr;
  cPlayScene* m_pScene = nullptr;
};

// Runs every line of the input; true when the play stood ready for them.
inline bool FuzzCodeLines(cCodePlay& play, const uint8_t* pData, size_t nSize) {
  cPlayScene& scene = play.Scene();
  if (scene.State().Objects().m_Players.empty() || scene.State().Objects().m_CharaList.empty())
    return false;
  cPlayerObj& player = scene.State().Objects().m_Players[0];
  cGameObj& other = scene.State().Objects().m_CharaList.front();
  player.m_vecTargets.assign(4, nullptr);
  player.m_vecTargets[0] = &other;
  const std::vector<cGameObj*> vecCharas = {&player, &other};
  const int32_t nSavedOrder = g_SystemData.m_bCompat752;
  const std::string_view all(reinterpret_cast<const char*>(pData), nSize);
  size_t nFrom = 0;
  while (nFrom <= all.size()) {
    size_t nTo = all.find('\n', nFrom);
    if (nTo == std::string_view::npos) nTo = all.size();
    for (int32_t nOrder = 0; nOrder < 2; ++nOrder) {
      g_SystemData.m_bCompat752 = nOrder;
      const std::string strWhy = CompareCodeLine(scene.State(), player, vecCharas, play.Effects(),
                                                 play.m_pLine, all.substr(nFrom, nTo - nFrom));
      if (!strWhy.empty())
        fuzz::Check(false, ("a compiled line does what its text does: " + strWhy).c_str());
    }
    nFrom = nTo + 1;
  }
  g_SystemData.m_bCompat752 = nSavedOrder;
  auto InRange = [](int32_t v) { return v >= -999999 && v <= 999999; };
  for (const cGameObj* p : {static_cast<cGameObj*>(&player), &other})
    for (int32_t v : p->m_vecCharaVar) fuzz::Check(InRange(v), "a character variable in range");
  for (int32_t v : scene.State().Work().m_StageVar)
    fuzz::Check(InRange(v), "a stage variable in range");
  for (int32_t v : g_PlayData.m_vVars) fuzz::Check(InRange(v), "a common variable in range");
  // What the lines asked of the window (close requests after a bad index)
  // is dropped; the play goes on.
  play.Effects().Take();
  return true;
}

}  // namespace code_fuzz
