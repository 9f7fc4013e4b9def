// A stage in memory for the engine's tests: a small stage record with the
// defaults of a new stage, a play state over it with its scroll axes (no
// scene plays it: nothing waits and the stage never ends), the block grid
// built from the placed blocks, one player, and a main window that counts
// the close requests a fault of the data posts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/logs.h"
#include "base/program_state.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "platform/msg/window.h"
#include "stage/commands/flow_engine_link.h"
#include "stage/objects/play_state.h"
#include "support/temp_folder.h"

class cStageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strPath = m_Dir / "Report_Game.txt";
    ReportInit(strPath.c_str());
    m_hWnd = plat::CreateWnd(IgnoreAll, nullptr);
    g_hMainWnd = m_hWnd;
    m_SavedSystem = g_SystemData;
    g_PlayData.m_vVars.assign(1001, 0);
    m_pPlay = new cPlayState(g_Stage, FlowEngineLink());
    MakeStage(20, 15, 1);
  }

  void TearDown() override {
    // The objects and the grid go with the play state.
    delete m_pPlay;
    g_SystemData = m_SavedSystem;
    g_Stage.Reset();
    g_hMainWnd = nullptr;
    plat::DestroyWnd(m_hWnd);
  }

  // A new stage of w x h cells and hit-test level nLevel (1..10 are that many
  // update steps per frame); objects live within the grid.
  void MakeStage(int32_t w, int32_t h, int32_t nLevel) {
    g_Stage.Reset();
    g_Stage.m_nWidth = w;
    g_Stage.m_nHeight = h;
    g_Stage.m_nExtentX = (w + 20) * 32 - 640;
    g_Stage.m_nExtentY = (h + 20) * 32 - 640;
    g_Stage.SetHitLevel(nLevel);
    Rebuild();
  }

  // The axes and the grid from the stage as it stands; the player anew.
  void Rebuild() {
    cScrollAxis::SetUpAxes(State().Screen().m_ScrollX, State().Screen().m_ScrollY, g_Stage);
    ASSERT_EQ(State().Blocks().Build(g_Stage), 1);
    State().Objects().m_Players.clear();
    State().Objects().m_Players.resize(1);
  }

  // A placed block at a stage cell (the margin not counted).
  static cEdBlock& PlaceBlock(int16_t sColumn, int16_t sRow, uint8_t cHitType) {
    cEdBlock block;
    block.m_sColumn = sColumn;
    block.m_sRow = sRow;
    block.m_cHitType = cHitType;
    block.m_sGraphic = 1;
    g_Stage.m_vecBlocks.push_back(block);
    return g_Stage.m_vecBlocks.back();
  }

  int32_t Cell(int32_t nColumn, int32_t nRow) {
    return static_cast<int32_t>(State().Blocks().CellOf(nColumn, nRow));
  }

  int TakeCloses() {
    int n = 0;
    plat::MSG msg;
    while (plat::PeekMessage(msg, true)) n += (msg.message == plat::WM_CLOSE && msg.hWnd == m_hWnd);
    return n;
  }

  cPlayState& State() { return *m_pPlay; }

  // A bare rectangle for the block tests, a character set up from nothing:
  // its place, its size at scale 1 and its scale, whose player or computer
  // it is, walking in hit group 0.
  cCharaObj& BareChara(double x, double y, int32_t w, int32_t h, int32_t nScale, int32_t nControl) {
    cCharaObj& o = State().Objects().m_CharaList.emplace_back();
    o.m_nId = static_cast<int32_t>(State().Objects().m_CharaList.size());
    o.m_Def.m_cGiant = static_cast<uint8_t>(nScale);
    o.m_nBaseWidth = w;
    o.m_nBaseHeight = h;
    o.m_nWidth = w * nScale;
    o.m_nHeight = h * nScale;
    o.m_dX = x;
    o.m_dY = y;
    o.m_dRight = x + o.m_nWidth - 1;
    o.m_dBottom = y + o.m_nHeight - 1;
    o.UpdateEdgeCols();
    o.UpdateEdgeRows();
    o.m_nControl = nControl;
    o.SetFlightKind(0);
    return o;
  }

  // A computer's character of a definition set up at (x, y), clamped to
  // the stage.
  cCharaObj& Chara(cEdChara def, double x, double y) {
    cCharaObj& c = State().Objects().m_CharaList.emplace_back();
    c.SetUp(State(), static_cast<int32_t>(State().Objects().m_CharaList.size()), def, nullptr,
            x + 16, y + 16, 0);
    c.m_dX = x;
    c.m_dY = y;
    c.ClampX(State(), 2);
    c.ClampY(State(), 2);
    return c;
  }

  cTempFolder m_Dir;
  plat::WndHandle m_hWnd = nullptr;
  cPlayState* m_pPlay = nullptr;
  cSystemData m_SavedSystem;

 private:
  static intptr_t IgnoreAll(plat::WndHandle, uint32_t, uintptr_t, intptr_t) { return 0; }
};
