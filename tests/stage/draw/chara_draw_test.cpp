// A character's animation choice, cell shift, death and gauges, the lookup
// by id, and the effects and pictures of the play screen.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "database/database.h"
#include "database/post_load_tables.h"
#include "draw/built_in_tables.h"
#include "files/system_data.h"
#include "scenes/colour_cycle.h"
#include "scenes/scene_manager.h"
#include "stage/commands/command_table.h"
#include "stage/commands/flow_engine_link.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/sprite_source.h"
#include "stage/objects/chara_obj.h"
#include "stage/objects/effect_obj.h"
#include "stage/objects/picture_obj.h"
#include "stage/objects/play_state.h"
#include "stage/play_fixture.h"
#include "support/draw_setup.h"

namespace {

// An instance showing one cell for ever (or ending after nTicks).
cAnimPlay Instance(int32_t nCell, int32_t nCue, int32_t nRemain, int32_t nPaused = 0,
                   int32_t nTicks = 1000) {
  cAnimPlay a;
  // With the default nTicks of 1000 the second step is ANIMESTEP_STAY, so the cell holds for ever;
  // any other count ends the sequence after that many ticks, which the countdown test uses with 2.
  a.m_Player.m_vecAnims.push_back(
      ANIMESEQUENCE{{nCell, nTicks, 0}, {nTicks == 1000 ? ANIMESTEP_STAY : ANIMESTEP_END, 0, 0}});
  // In the cases below, m_nCue 0 marks the animation command's own instance, m_nRemain is the
  // count of frames left that the choice compares, and a non-zero m_nPaused makes StepAnims pass
  // the instance over.
  a.m_nCue = nCue;
  a.m_nRemain = nRemain;
  a.m_nPaused = nPaused;
  return a;
}

// Draws objects directly in a play over g_Stage without starting it; SetUp and TearDown put back
// the globals the tests write, so one test's effect definition or option never reaches the next.
class CharaDrawing : public testing::Test {
 protected:
  // The play the characters are drawn in, at the default frame rate.
  cPlayState& State() { return m_Play; }
  cPlayState m_Play{g_Stage, FlowEngineLink()};

  void SetUp() override {
    // Saved because the cell shift test writes m_bOption287 into the global system data.
    m_Saved = g_SystemData;
    Database.SetDefault();
  }
  void TearDown() override {
    g_SystemData = m_Saved;
    Database.SetDefault();
    // The run tables and frame table are built from the database by DefineEffect and the screen
    // tests, so they are emptied along with the database reset.
    g_CharaEffectRunTable.clear();
    g_CharaEffectRunTableAlt.clear();
    g_EffectFrameTable.clear();
  }
  // Character effect 1: kind, tenths, start, end.
  static void DefineEffect(int32_t nKind, int32_t nTenths, int32_t nStart, int32_t nEnd) {
    // Every test defines effect number 1 only; the alternate lists and run tables are rebuilt
    // after each edit so that what is stepped matches the definition just written.
    cEdCharaEffect& def = Database.m_vecCharaEffect[1];
    def.m_nKind = nKind;
    def.m_anParam[0] = nTenths;
    def.m_anParam[1] = nStart;
    def.m_anParam[2] = nEnd;
    Database.MakeAltLists();
    BuildCharaEffectTables(g_CharaEffectRunTable, g_CharaEffectRunTableAlt);
  }
  cSystemData m_Saved;
};

TEST_F(CharaDrawing, InstanceChoiceByCueAndFramesLeft) {
  struct {
    const char* szName;
    std::vector<cAnimPlay> list;
    // The cell StepAnims returns: 9 is the basic animation's cell, and any other number is the
    // chosen instance's cell.
    int32_t nCell;
  } cases[] = {
      {"no instance: the basic animation", {}, 9},
      {"the animation command's instance", {Instance(1, 0, 0)}, 1},
      {"fewest frames left; a later equal one does not replace it",
       {Instance(1, 1, 10), Instance(2, 1, 5), Instance(3, 1, 5)},
       2},
      {"a cue wins over the command's instance before it",
       {Instance(1, 0, 0), Instance(2, 1, 50)},
       2},
      {"the command's instance after a cue is not chosen",
       {Instance(1, 1, 50), Instance(2, 0, 0)},
       1},
      {"paused instances are passed over", {Instance(1, 1, 3, 1), Instance(2, 1, 8)}, 2},
      {"after two run-out cues, the one nearest its end",
       {Instance(1, 1, 0), Instance(2, 1, -3), Instance(3, 1, -1), Instance(4, 1, -5)},
       3},
      {"only paused instances: the basic animation", {Instance(1, 1, 3, 1)}, 9},
  };
  // Each case gets a fresh character whose basic animation shows cell 9 for ever; StepAnims(1) is
  // a still frame, so the choice is read without any instance ticking.
  for (auto& c : cases) {
    cCharaObj o;
    o.m_Anim.m_vecAnims.push_back(ANIMESEQUENCE{{9, 1000, 0}, {ANIMESTEP_STAY, 0, 0}});
    for (const cAnimPlay& a : c.list) o.m_AnimList.PushBack(a);
    EXPECT_EQ(o.StepAnims(1), c.nCell) << c.szName;
  }
}

TEST_F(CharaDrawing, InstancesTickCountDownAndEnd) {
  cCharaObj o;
  // Both sequences end after 2 ticks; the second instance is paused, so only the first one's
  // remaining count and sequence move.
  o.m_AnimList.PushBack(Instance(1, 1, 10, 0, 2));
  o.m_AnimList.PushBack(Instance(2, 1, 20, 1, 2));
  // A still frame (argument 1) neither lowers m_nRemain nor advances the sequence, which is why
  // the instance only ends on the second non-still step.
  EXPECT_EQ(o.StepAnims(1), 1);
  EXPECT_EQ(o.m_AnimList.front().m_nRemain, 10) << "still frames count nothing";
  EXPECT_EQ(o.StepAnims(0), 1);
  EXPECT_EQ(o.m_AnimList.front().m_nRemain, 9);
  // The second tick ends the first instance; the paused one stays.
  EXPECT_EQ(o.StepAnims(0), 0) << "the basic animation, which has no cells here";
  // Asserted rather than expected, since front() on an empty list would be read next.
  ASSERT_EQ(o.m_AnimList.size(), 1u);
  EXPECT_EQ(o.m_AnimList.front().m_nRemain, 20);
}

TEST_F(CharaDrawing, CellShiftAndInvincibleColour) {
  // The offsets are distinct powers of two, so each expected shift shows which were added to the
  // graphic cell 2: every state gives 2 + 4 + 8 + 16 = 30.
  cEdAnimeSet& set = Database.m_vecAnimeSet[0];
  set.m_nInvincibleCellOffset = 4;
  set.m_nBlockCellOffset = 8;
  set.m_nFlyCellOffset = 16;
  // Entry 3 is the one m_cInvDisplay = 3 selects in the colour cases; it is cleared again at the
  // end because the scene manager is global and the fixture does not restore it.
  g_SceneManager.m_ColourCycle.ColorTable[3] = DDBLTCOLOR{0xFF102030, 7};
  struct {
    const char* szName;
    uint8_t cFly, cBlock, cInv, cColour;
    int bDirect3D, bOption;
    int32_t nShift;
    int bColour;
  } cases[] = {
      {"plain", 0, 0, 0, 3, 1, 1, 2, 0},
      {"flying", 1, 0, 0, 0, 0, 0, 18, 0},
      {"block character", 0, 1, 0, 0, 0, 0, 10, 0},
      {"invincible on the device with the switch", 0, 0, 1, 3, 1, 1, 6, 1},
      {"every state", 1, 1, 1, 3, 1, 1, 30, 1},
      {"invincible without the switch", 0, 0, 1, 3, 1, 0, 6, 0},
      {"invincible in DirectDraw", 0, 0, 1, 3, 0, 1, 6, 0},
      {"invincible without a colour", 0, 0, 1, 0, 1, 1, 6, 0},
  };
  for (const auto& c : cases) {
    // A new drawing per case, its first argument choosing Direct3D (1) or DirectDraw (0); the
    // colour is set only with Direct3D, m_bOption287 on and a non-zero m_cInvDisplay.
    cHeadlessDrawing drawing(c.bDirect3D, 32);
    g_SystemData.m_bOption287 = c.bOption;
    cCharaObj o;
    o.m_Def.m_sGraphicCell = 2;
    o.m_Def.m_cFlying = c.cFly;
    o.m_Def.m_cBlockLike = c.cBlock;
    o.m_Def.m_cInvincible = c.cInv;
    o.m_Def.m_cInvDisplay = c.cColour;
    SPRITEDATA s;
    EXPECT_EQ(GetCellShift(o, s), c.nShift) << c.szName;
    EXPECT_EQ(s.bColor, c.bColour) << c.szName;
    if (c.bColour) {
      EXPECT_EQ(s.Color.dwColor, 0xFF102030u) << c.szName;
    }
  }
  g_SceneManager.m_ColourCycle.ColorTable[3] = DDBLTCOLOR{};
}

// Frames a dying character takes until its death drawing reports the end.
int FramesToFinish(cPlayState& play, cGameObj& o, int nCap = 500) {
  // Counts non-still death drawings from 1 until one reports the end; -1 means the cap of 500
  // passed without an end.
  for (int n = 1; n <= nCap; ++n)
    if (DrawDeath(play, o, &BackBuffer, 0)) return n;
  return -1;
}

TEST_F(CharaDrawing, DeathDrawingEndsAfterTheEffectAndThePlayerLingers) {
  cHeadlessDrawing drawing(0, 32);
  DefineEffect(1, 5, 0, 30);  // one pixel a frame for half a second
  struct {
    const char* szName;
    int32_t nControl;
    int32_t nEffect;
    int nFrames;
  } cases[] = {
      {"a computer character without a death effect goes at once", 1, 0, 1},
      {"a computer character goes when its effect ends", 1, 1, 31},
      // One second at 60 frames a second once the drawing counts.
      {"the player without an effect lingers a second", 0, 0, 61},
      {"the player lingers after its effect too", 0, 1, 31 + 61},
  };
  // m_nControl 0 is the player here, and effect number 0 is started for the cases without an
  // effect; the player's second at 60 frames only begins counting once any effect is over, hence
  // 31 + 61.
  for (const auto& c : cases) {
    cCharaObj o;
    o.m_nControl = c.nControl;
    o.m_nDying = 1;
    o.m_CharaEffect.Start(c.nEffect, EFFECTRUN_NORMAL, 0);
    EXPECT_EQ(FramesToFinish(State(), o), c.nFrames) << c.szName;
  }
  // Still frames neither count nor finish.
  cCharaObj p;
  p.m_nControl = 0;
  // Two hundred still drawings is far past the 61 a player needs, yet none ends it and
  // m_nDeathFrames stays 0.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(DrawDeath(State(), p, &BackBuffer, 1), 0);
  EXPECT_EQ(p.m_nDeathFrames, 0);
}

TEST_F(CharaDrawing, EffectsAdvanceUnseenAndStandStillInStillFrames) {
  cHeadlessDrawing drawing(0, 32);
  DefineEffect(1, 5, 0, 30);
  // A transparent character is not drawn, but its effect keeps time.
  cCharaObj o;
  o.m_Def.m_cTransparent = 1;
  o.m_CharaEffect.Start(1, EFFECTRUN_NORMAL, 0);
  // Thirty steps of one pixel take the effect from 0 to 30, and it reads as ended on the 31st
  // drawing even though nothing is drawn.
  int n = 0;
  while (o.m_CharaEffect.m_nEffect != 0 && n < 100) {
    DrawCharaSprite(State(), o, &BackBuffer, 0);
    ++n;
  }
  EXPECT_EQ(n, 31);
  // Still frames move nothing: the value, the blink counters (an interval
  // of 0 would flip them at every frame), the phase.
  for (int32_t nKind : {1, 4, 6}) {
    DefineEffect(nKind, 5, 0, 30);
    cCharaObj s;
    s.m_CharaEffect.Start(1, EFFECTRUN_NORMAL, 0);
    // Three real steps move the run off its starting values, so an unchanged comparison afterwards
    // means the still frames held it, not that it never started.
    for (int i = 0; i < 3; ++i) StepCharaEffect(s, 0);
    const cCharaEffectRun before = s.m_CharaEffect;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(StepCharaEffect(s, 1), 0);
    EXPECT_EQ(s.m_CharaEffect.m_dValue, before.m_dValue) << nKind;
    EXPECT_EQ(s.m_CharaEffect.m_dElapsed, before.m_dElapsed) << nKind;
    EXPECT_EQ(s.m_CharaEffect.m_nWork1, before.m_nWork1) << nKind;
    EXPECT_EQ(s.m_CharaEffect.m_nWork2, before.m_nWork2) << nKind;
  }
}

TEST_F(CharaDrawing, KindZeroNeverEndsAndBadNumbersEndAtOnce) {
  DefineEffect(0, 1, 0, 0);
  cCharaObj o;
  o.m_CharaEffect.Start(1, EFFECTRUN_NORMAL, 0);
  // Kind 0 reports no end in 300 steps and keeps its number.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(StepCharaEffect(o, 0), 0);
  EXPECT_EQ(o.m_CharaEffect.m_nEffect, 1);
  // A number the database does not hold (as a command could leave it).
  for (int32_t n : {-7, 2, 40000}) {
    o.m_CharaEffect.m_nEffect = n;
    // Each of these numbers ends on the first step, which returns 1 and sets the number to 0.
    EXPECT_EQ(StepCharaEffect(o, 0), 1) << n;
    EXPECT_EQ(o.m_CharaEffect.m_nEffect, 0) << n;
  }
  // A kind this program does not know draws plainly and never ends.
  DefineEffect(99, 1, 0, 10);
  o.m_CharaEffect.Start(1, EFFECTRUN_NORMAL, 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(StepCharaEffect(o, 0), 0);
}

TEST_F(CharaDrawing, BlinkHidesThreeFramesThenTakesTurnsOfTwo) {
  // The definition here is 100, 2, 0; m_nWork2 is recorded before each step, giving three hidden
  // frames and then turns of two.
  DefineEffect(6, 100, 2, 0);
  cCharaObj o;
  o.m_CharaEffect.Start(1, EFFECTRUN_NORMAL, 0);
  std::vector<int> shown;
  for (int i = 0; i < 9; ++i) {
    shown.push_back(o.m_CharaEffect.m_nWork2);
    StepCharaEffect(o, 0);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 1, 1}));
}

TEST_F(CharaDrawing, GaugeShowsItsChangeShrinkingThenTheBarAlone) {
  cHeadlessDrawing drawing(0, 32);
  cCharaObj o;
  o.m_Def.m_nMaxHP = 100;
  o.m_nHP = 90;
  // The gauge shows for 120 frames; dStep starts at -5 and moves by the third value, -5/60, each
  // frame: after 30 frames -5 + 30 × 5/60 = -2.5, and from frame 60 only the bar is left, as
  // steps[61] and steps[119] check.
  o.m_HpGauge = GAUGE{120, -5.0, -5.0 / 60, 45};
  std::vector<double> steps;
  int nFrames = 0;
  while (o.m_HpGauge.nFrames > 0 && nFrames < 500) {
    steps.push_back(o.m_HpGauge.dStep);
    DrawHpGauge(o, &BackBuffer);
    ++nFrames;
  }
  EXPECT_EQ(nFrames, 120);
  EXPECT_DOUBLE_EQ(steps[0], -5.0);
  EXPECT_NEAR(steps[30], -2.5, 1e-9);
  EXPECT_EQ(steps[61], 0.0);
  EXPECT_EQ(steps[119], 0.0);
  // A dying character shows none, and its gauge waits.
  o.m_HpGauge.nFrames = 50;
  // While dying, nothing is drawn and nFrames is not lowered, so the gauge resumes where it stood.
  o.m_nDying = 1;
  DrawHpGauge(o, &BackBuffer);
  EXPECT_EQ(o.m_HpGauge.nFrames, 50);
}

class ScreenObjects : public cPlayFixture {};

// The players are searched before the character list, so an entry in m_CharaList sharing the
// player's id is never returned; an unknown id gives nullptr.
TEST_F(ScreenObjects, LookupByIdPlayerFirst) {
  MakeStage(20, 15, 1);
  Player(3, 5);
  Start();
  ASSERT_FALSE(State().Objects().m_Players.empty());
  const int32_t nPlayerId = State().Objects().m_Players[0].m_nId;
  State().Objects().m_CharaList.emplace_back();
  State().Objects().m_CharaList.back().m_nId = nPlayerId;
  State().Objects().m_CharaList.emplace_back();
  State().Objects().m_CharaList.back().m_nId = 4242;
  EXPECT_EQ(FindObjEntry(State(), nPlayerId), &State().Objects().m_Players[0]);
  EXPECT_EQ(FindObjEntry(State(), 4242), &State().Objects().m_CharaList.back());
  EXPECT_EQ(FindObjEntry(State(), -99), nullptr);
}

TEST_F(ScreenObjects, EffectLastsItsFramesAndBadNumbersEndAtOnce) {
  MakeStage(20, 15, 1);
  Player(3, 5);
  Start();
  Database.m_vecEffect.resize(2);
  cEdEffect& e = Database.m_vecEffect[1];
  e.m_vecFrame.resize(3);
  for (int k = 0; k < 3; ++k) {
    e.m_vecFrame[k].m_nCell = k;
    e.m_vecFrame[k].m_nTime = 1;
  }
  BuildEffectFrameTable(g_EffectFrameTable);
  // Counts drawings until Draw reports the end, stopping at 1000, which the still case reads as
  // never ending.
  auto lasts = [this](cEffectObj& fx, int bStill) {
    int n = 1;
    while (!Draw(State(), fx, nullptr, bStill) && n < 1000) ++n;
    return n;
  };
  cEffectObj fx;
  fx.Init(1, 0, 0, 32, 32, 0);
  // Three frames of time 1 take 18 drawings, six drawings each.
  EXPECT_EQ(lasts(fx, 0), 18) << "the 18th frame ends it";
  fx.Init(1, 0, 0, 32, 32, 0);
  EXPECT_EQ(lasts(fx, 1), 1000) << "still frames do not advance it";
  // The last Init argument set to 1 lets the effect advance in still frames.
  fx.Init(1, 0, 0, 32, 32, 1);
  EXPECT_EQ(lasts(fx, 1), 18) << "unless it runs when still";
  // Each of these numbers ends on its first drawing.
  for (int32_t n : {1 | 0x8000, 2, 0x12345, 0}) {
    fx.Init(n, 0, 0, 32, 32, 0);
    EXPECT_EQ(Draw(State(), fx, nullptr, 0), 1) << n;
  }
  TakeCloses();
  // The effect list and frame table were changed by this test, so both are put back for the tests
  // after it.
  Database.SetDefault();
  g_EffectFrameTable.clear();
}

TEST_F(ScreenObjects, HitEffectBetweenBoxesIsCentredAndJittered) {
  MakeStage(20, 15, 1);
  Player(3, 5);
  Start();
  Database.m_vecEffect.resize(2);
  Database.m_vecEffect[1].m_nCellW = 16;
  Database.m_vecEffect[1].m_nCellH = 8;
  Database.m_vecEffect[1].m_bScale = 1;
  struct {
    RECTD a, b;
    int32_t nScale;
    double x, y;  // before the jitter
    int32_t nJitter;
  } cases[] = {
      // Overlap 110..129 x 205..214: centre 120, 210.
      {{100, 200, 129, 219}, {110, 205, 150, 214}, 1, 110 + 10 - 8, 205 + 5 - 4, 4},
      // No overlap: around (0, 0), twice the size, jitter 8.
      {{0, 0, 9, 9}, {50, 50, 60, 60}, 2, 0 + 0 - 16, 0 + 0 - 8, 8},
  };
  // The jitter range is 4 at scale 1 and 8 at scale 2, and the 16 × 8 cell, scaled, is centred on
  // the point: 120 - 8 = 112 and 210 - 4 = 206 before the jitter.
  for (const auto& c : cases) {
    // The test expects InitScaled to draw the x jitter and then the y jitter from this generator
    // state, so drawing both here from a copy predicts them.
    cRandGen rng = State().Work().m_Rand;
    const int dx = RandRange(rng, -c.nJitter, c.nJitter);
    const int dy = RandRange(rng, -c.nJitter, c.nJitter);
    cEffectObj fx;
    fx.InitScaled(State(), 1, c.a, c.b, c.nScale);
    EXPECT_EQ(fx.m_dX, c.x + dx);
    EXPECT_EQ(fx.m_dY, c.y + dy);
    EXPECT_EQ(fx.m_nWidth, 16 * c.nScale);
  }
  Database.SetDefault();
}

TEST_F(ScreenObjects, PicturesExpireAndStayOnTheScreenWhenAnchored) {
  MakeStage(60, 15, 1);
  Player(3, 5);
  Start();
  cPictureObj timed;
  timed.Setup(State(), 1, 0, 0, 8, 8, 0, 0, 100, PICTURE_TIMED, 3, 0, 0, 0);
  // Still drawings neither count down a timed picture nor end it.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Draw(State(), timed, nullptr, nullptr, 1), 0);
  int n = 1;
  while (!Draw(State(), timed, nullptr, nullptr, 0)) ++n;
  // A time of 3 ends on the fourth counted drawing.
  EXPECT_EQ(n, 4);
  timed.Setup(State(), 1, 0, 0, 8, 8, 0, 0, 100, PICTURE_TIMED, 3, 1, 0, 0);
  n = 1;
  while (!Draw(State(), timed, nullptr, nullptr, 1)) ++n;
  EXPECT_EQ(n, 4) << "counted in still frames when asked";

  State().Screen().m_ScrollX.m_dPos = 400.7;
  cPictureObj anchored;
  // With the seventh argument 1 the screen position is fixed at Setup: 500.2 - 400.7 = 99.5, which
  // the test expects as 100, and a later scroll to 800 leaves it there.
  anchored.Setup(State(), 1, 500.2, 30, 8, 8, 1, 0, 100, 0, 0, 0, 0, 0);
  EXPECT_EQ(anchored.m_nScreenX, 100);
  State().Screen().m_ScrollX.m_dPos = 800;
  EXPECT_EQ(Draw(State(), anchored, nullptr, nullptr, 0), 0);
  EXPECT_EQ(anchored.m_nScreenX, 100);
}

}  // namespace

namespace {

TEST(PlayerHitAreas, DrawnAtTheirBoxesInColoursThatStepEveryEightFrames) {
  cHeadlessDrawing drawing(0, 32);
  cHeadlessDrawing::SetColours({{1, 0x000080}, {20, 0x111111}, {21, 0x222222}, {30, 0x333333}});
  cPlayerObj p;
  p.m_nScrLeft = 200;
  p.m_nScrTop = 100;
  p.m_nDrawDX = 2;
  p.m_nDrawDY = 4;
  p.m_BodyBox.nOffX = 5;
  p.m_BodyBox.nOffY = 6;
  p.m_vecHitAreas = {HITAREADATA{1, 1, 20, 0, 0, 3, 3, 0}, HITAREADATA{0, 0, 30, 0, 0, 9, 9, 0}};
  std::vector<uint32_t> seen;
  // Nine drawings, each on a back buffer refilled with colour 1, sampling the pixel at 207, 110
  // where the body box's corner lands: 200 + 2 + 5 and 100 + 4 + 6.
  for (int f = 0; f < 9; ++f) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 1);
    DrawHitAreas(p, &BackBuffer);
    seen.push_back(cHeadlessDrawing::Rgb(&BackBuffer, 207, 110));
  }
  // The body box at screen left + drawing offset + its offset; colour 20,
  // then 21 from the ninth drawing.
  EXPECT_EQ(seen[0], 0x111111u);
  EXPECT_EQ(seen[7], 0x111111u);
  EXPECT_EQ(seen[8], 0x222222u);
  // One pixel left of the box, so it keeps the fill colour.
  EXPECT_EQ(cHeadlessDrawing::Rgb(&BackBuffer, 206, 110), 0x000080u);
  // The drawing writes the computed position back into the area.
  EXPECT_EQ(p.m_vecHitAreas[0].nX, 207);
  EXPECT_EQ(p.m_vecHitAreas[0].nY, 110);
  // A hidden overlay is not drawn and its counter stands.
  EXPECT_EQ(cHeadlessDrawing::Rgb(&BackBuffer, 202, 104), 0x000080u);
  EXPECT_EQ(p.m_vecHitAreas[1].nBlink, 0);
}

}  // namespace

namespace {

TEST_F(ScreenObjects, PinnedGiantDrawsItsMarkOverItsWholeRectangle) {
  MakeStage(20, 15, 1);
  Player(3, 5);
  Start();
  cHeadlessDrawing drawing(0, 32);
  cHeadlessDrawing::SetColours({{1, 0x000080}, {5, 0xFF0000}});
  for (int n : {43, 44}) {
    // Both surfaces are made and marked alike, with the fifth argument set only for 44, so the
    // expected pixels hold whichever of the two the drawing reads.
    ASSERT_TRUE(DDCreateSurface(&g_SurfaceTable[n], 128, 480, 1, n == 44, 0, 0, 0));
    // Mark 16: column 1, row 1.
    DDFillRect(&g_SurfaceTable[n], 32, 32, 32, 32, 5);
  }
  cCharaObj o;
  o.m_Def.m_cMarkShown = 1;
  o.m_Def.m_sMark = 16;
  o.m_Def.m_cGiant = 2;
  o.m_nBaseDrawW = o.m_nBaseDrawH = 32;
  o.m_nDrawW = o.m_nDrawH = 64;
  // Pinned on the screen: drawn there whatever its position says.
  o.m_nPinX = o.m_nPinY = 1;
  o.m_nPinLeft = 300;
  o.m_nPinTop = 200;
  DDFillRect(&BackBuffer, 0, 0, 640, 480, 1);
  DrawCharaSprite(State(), o, &BackBuffer, 0);
  EXPECT_EQ(o.m_nScrLeft, 300);
  // The bottom is inclusive: 200 + 64 - 1 = 263, matching the red at 363, 263 and the fill one
  // column past it at 364.
  EXPECT_EQ(o.m_nScrBottom, 263);
  EXPECT_EQ(cHeadlessDrawing::Rgb(&BackBuffer, 300, 200), 0xFF0000u);
  EXPECT_EQ(cHeadlessDrawing::Rgb(&BackBuffer, 363, 263), 0xFF0000u);
  EXPECT_EQ(cHeadlessDrawing::Rgb(&BackBuffer, 364, 263), 0x000080u);
  // The surface table is global, so the surfaces made here are released before the next test.
  for (int n : {43, 44}) DDReleaseSurface(&g_SurfaceTable[n]);
}

}  // namespace
