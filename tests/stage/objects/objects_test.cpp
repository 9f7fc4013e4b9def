// The stage objects: set-up of characters, the player and items from their
// definitions, scale changes, clamps, the removal test, the screen
// rectangle, activation and the references between characters.
#include <gtest/gtest.h>

#include <climits>

#include "database/database.h"
#include "flow/command_catalogue.h"
#include "input/input.h"
#include "stage/shared_flows.h"
#include "stage/stage_fixture.h"

namespace {

// Each test gets one input slot in g_Input, which the player test hands to the state with
// TakeInput.
class Objects : public cStageFixture {
 protected:
  void SetUp() override {
    cStageFixture::SetUp();
    g_Input.resize(1);
  }
};

// A character is set up from a definition. Walkers are 16 x 24 and flyers 16 x 16, drawn 32 wide
// from offsets 8 and 8. A block character is 32 x 32 with offsets 0. The block hit range picks the
// body box, and an unknown range leaves it empty.
TEST_F(Objects, CharacterSetUpFromItsDefinitionAndTheStageSizes) {
  struct Case {
    uint8_t cFlying, cRange, cBlock;
    int32_t w, h, nDX, nDY;
    int32_t body[4];  // offset x, y, width, height
  } cases[] = {
      {0, 0, 0, 16, 24, 8, 8, {2, 0, 12, 24}},    // walking, bottom-aligned body
      {1, 0, 0, 16, 16, 8, 8, {2, 0, 12, 16}},    // flying, centred body
      {0, 1, 0, 16, 24, 8, 8, {-7, -7, 30, 30}},  // character-against-shot range
      {0, 2, 0, 16, 24, 8, 8, {0, 0, 16, 16}},    // shot-against-character range
      {0, 3, 0, 16, 24, 8, 8, {-8, -8, 32, 32}},  // the drawing rectangle
      {0, 9, 0, 16, 24, 8, 8, {0, 0, 0, 0}},      // no such kind: no body box
      {0, 0, 1, 32, 32, 0, 0, {0, 0, 32, 32}},    // a block character
  };
  for (const Case& c : cases) {
    cEdChara def;
    def.m_cGiant = 0;  // read as 1, and stored back as 1
    def.m_cFlying = c.cFlying;
    def.m_cBlockHitRange = c.cRange;
    def.m_cBlockLike = c.cBlock;
    def.m_sGraphic = 17;
    def.m_cMoveMirror = 1;
    def.m_cFaction = 3;
    def.m_nMaxHP = 25;
    def.m_sStopEase = 50;
    cCharaObj chara;
    // SetUp gets id 9 and setup word 2. Graphic 17 comes back as the kind value, faction 3 as the
    // group, and max HP 25 as the HP.
    chara.SetUp(State(), 9, def, nullptr, 0, 0, 2);
    EXPECT_EQ(def.m_cGiant, 1);
    EXPECT_EQ(chara.m_nWidth, c.w);
    EXPECT_EQ(chara.m_nHeight, c.h);
    EXPECT_EQ(chara.m_nDrawDX, c.nDX);
    EXPECT_EQ(chara.m_nDrawDY, c.nDY);
    EXPECT_EQ(chara.m_nDrawW, 32);
    const HITBOX& b = chara.m_BodyBox;
    EXPECT_EQ((std::vector<int32_t>{b.nOffX, b.nOffY, b.nWidth, b.nHeight}),
              (std::vector<int32_t>(c.body, c.body + 4)))
        << int(c.cRange) << " " << int(c.cBlock);
    if (!c.cBlock) {
      // For characters that are not blocks, the shot box is offset -7 and 30 wide whatever the
      // range. A block character's boxes are its whole rectangle, as the next test shows.
      EXPECT_EQ(chara.m_ShotBox.nOffX, -7);
      EXPECT_EQ(chara.m_ShotBox.nWidth, 30);
    }
    EXPECT_EQ(chara.m_nId, 9);
    EXPECT_EQ(chara.m_nKindValue, 17);
    EXPECT_EQ(chara.m_nFacing, 1);
    EXPECT_EQ(chara.m_nGroup, 3);
    EXPECT_EQ(chara.m_nControl, 1);
    EXPECT_EQ(chara.m_nFlying, c.cFlying);
    EXPECT_EQ(chara.m_sSetupWord, 2);
    EXPECT_EQ(chara.m_nHP, 25);
    // Life starts at INT_MAX, and the character starts falling, with wall side -1.
    EXPECT_EQ(chara.m_nLife, INT_MAX);
    EXPECT_EQ(chara.m_nFalling, 1);
    EXPECT_EQ(chara.m_nWallSide, -1);
    EXPECT_EQ(chara.m_CarriedItem.m_nKindValue, 0);
    // A stop ease of 50 gives a decay of 0.5.
    EXPECT_DOUBLE_EQ(chara.m_dDecay, 0.5);
    // Flyers start on animation 2 and walkers on 0. The animation list is that of animation set 0.
    EXPECT_EQ(chara.m_Anim.m_nAnim, c.cFlying ? 2 : 0);
    EXPECT_EQ(chara.m_Anim.m_vecAnims.size(), Database.m_vecAnimeSet[0].m_vecAnime.size());
  }
  EXPECT_EQ(TakeCloses(), 0);
}

// A block character's body and shot boxes are its whole 32 * scale square, anchored at its left
// edge and its bottom.
TEST_F(Objects, ABlockCharacterCollidesWithItsWholeRectangleAtEveryScale) {
  for (uint8_t cScale : {1, 2, 3}) {
    cEdChara def;
    def.m_cBlockLike = 1;
    def.m_cGiant = cScale;
    cCharaObj& c = Chara(def, 480, 400);
    for (const HITBOX* pBox : {&c.m_BodyBox, &c.m_ShotBox}) {
      EXPECT_EQ(pBox->nOffX, 0);
      EXPECT_EQ(pBox->nOffY, 0);
      EXPECT_EQ(pBox->nWidth, 32 * cScale);
      EXPECT_EQ(pBox->nHeight, 32 * cScale);
      EXPECT_DOUBLE_EQ(pBox->dLeft, c.m_dX);
      EXPECT_DOUBLE_EQ(pBox->dBottom, c.m_dBottom);
    }
  }
}

TEST_F(Objects, ScaleChangesKeepTheCentreAndClampsReportWhereTheObjectStood) {
  cEdChara def;
  def.m_cBlockLike = 1;
  cCharaObj& c = Chara(def, 400, 400);
  c.SetScale(State(), 1, 1);
  EXPECT_EQ(c.m_dX, 400);
  EXPECT_EQ(c.m_nWidth, 32);
  // Going from scale 1 to 2 at 400, 400 keeps the centre at 416 (384 + 32) and the bottom at 431
  // (368 + 63).
  c.SetScale(State(), 2, 1);
  EXPECT_EQ(c.m_dX, 384);
  EXPECT_EQ(c.m_dY, 368);  // the feet stay
  EXPECT_EQ(c.m_nWidth, 64);
  EXPECT_EQ(c.m_nDrawW, 64);
  EXPECT_EQ(c.m_BodyBox.nWidth, 64);

  // ClampX cases. Mode 2 pulls an object off the stage back and returns 3: x -3 goes to 0, and x
  // 1300 goes to 1280 - 64. It leaves an object in the margin where it is and returns 2, and
  // returns 0 for one in range. Modes 1 and 0 pull x 100 to 320 and return 0.
  struct Case {
    double x;
    int nMode;
    double xAfter;
    int nResult;
  } cases[] = {
      {-3, 2, 0, 3},                              // off the stage's left, even in view
      {1300, 2, 1280 - 64, 3}, {100, 2, 100, 2},  // in the margin
      {400, 2, 400, 0},        {100, 1, 320, 0},  // kept in the active area
      {100, 0, 320, 0},                           // kept in the view's range
  };
  for (const Case& k : cases) {
    c.m_dX = k.x;
    EXPECT_EQ(c.ClampX(State(), k.nMode), k.nResult) << k.x << " mode " << k.nMode;
    EXPECT_EQ(c.m_dX, k.xAfter) << k.x << " mode " << k.nMode;
    // The right edge and the column follow the clamped x. Columns are x >> 5, 32 pixels each.
    EXPECT_EQ(c.m_dRight, c.m_dX + 63);
    EXPECT_EQ(c.m_nColL, static_cast<int32_t>(c.m_dX) >> 5);
  }
  EXPECT_EQ(TakeCloses(), 0);
}

// With the view at 640 and no rule, an off-screen object at x 0 or -1 is out, while one at 0.5 is
// not. An on-screen object is never out.
TEST_F(Objects, RemovalTestAtTheStageEdge) {
  cEdChara def;
  cCharaObj& c = Chara(def, 400, 400);
  State().Screen().m_ScrollX.m_dPos = 640;
  for (auto [x, nOut] : {std::pair{0.0, 1}, {0.5, 0}, {-1.0, 1}}) {
    c.m_dX = x;
    c.m_dRight = x + 15;
    c.m_nOnScreen = 0;
    EXPECT_EQ(c.IsOutOfRange(State(), 0), nOut) << x;
    c.m_nOnScreen = 1;
    EXPECT_EQ(c.IsOutOfRange(State(), 0), 0) << x;
  }
  // A rule's side flag with a margin of 2 blocks.
  g_Stage.m_aRules[0].m_bLeft = 1;
  g_Stage.m_aRules[0].m_nLeftMargin = 2;
  c.m_nOnScreen = 0;
  c.m_dX = 500;
  // 640 less two 32-pixel blocks is 576: a right edge at 576 is out, and one at 576.5 is not.
  c.m_dRight = 576;
  EXPECT_EQ(c.IsOutOfRange(State(), 0), 1);
  c.m_dRight = 576.5;
  EXPECT_EQ(c.IsOutOfRange(State(), 0), 0);
  EXPECT_EQ(c.IsOutOfRange(State(), 7), 0);  // no such rule
}

// On a vertically scrolling stage, a flyer's screen top is one pixel below a walker's at the same
// place.
TEST_F(Objects, AFlyerOnAVerticallyScrollingStageIsDrawnOnePixelLower) {
  MakeStage(20, 40, 1);
  g_Stage.m_nScrollKindY = 1;
  g_Stage.m_nAutoSpeedY = 10;
  Rebuild();
  State().Screen().m_ScrollY.m_dPos = 400;
  State().Screen().m_ScrollY.ClampPosition();
  // Asserted so the comparison below runs only while the vertical scroll is active.
  ASSERT_TRUE(State().Screen().m_ScrollY.IsScrolling());
  cEdChara walk, fly;
  fly.m_cFlying = 2;
  cCharaObj& w = Chara(walk, 400, 500.5);
  cCharaObj& f = Chara(fly, 400, 500.5);
  w.UpdateScreenRect(State());
  f.UpdateScreenRect(State());
  EXPECT_EQ(f.m_nScrTop, w.m_nScrTop + 1);
  // y 500.5, draw offset 8 and the view at 400 give a walker's top of 92. Its bottom is 31 below
  // that.
  EXPECT_EQ(w.m_nScrTop, 500 - 8 - 400);
  EXPECT_EQ(w.m_nScrBottom, w.m_nScrTop + 31);
}

// With the view at 320, 320, range 0 needs both axes in range, 1 only x, 2 only y, and 3 neither.
// After a move to 1100, 1100, only range 3 and activation mode 1 stay active. Mode 2 behaves as
// mode 0.
TEST_F(Objects, ActivityRangeGroupSignalsAndActivationModes) {
  State().Screen().m_ScrollX.m_dPos = 320;
  State().Screen().m_ScrollY.m_dPos = 320;
  auto& flags = State().Work().m_GroupFlags;
  struct Case {
    uint8_t cRange, cMode;
    double x, y;
    int nActs;
    int nActsAfterLeaving;
  } cases[] = {
      {0, 0, 400, 400, 1, 0},   {0, 0, 400, 1000, 0, 0},
      {1, 0, 400, 1000, 1, 0},                            // only x looked at
      {1, 0, 1200, 400, 0, 0},  {2, 0, 1200, 400, 1, 0},  // only y looked at
      {3, 0, 1200, 1000, 1, 1},                           // everywhere
      {0, 1, 400, 400, 1, 1},                             // once activated, everywhere
      {0, 2, 400, 400, 1, 0},                             // as mode 0
  };
  for (const Case& k : cases) {
    cEdChara def;
    def.m_cActRange = k.cRange;
    def.m_cActMode = k.cMode;
    def.m_cFlying = 1;  // so falling does not keep it going
    cCharaObj& c = Chara(def, k.x, k.y);
    c.UpdateVisibility(State(), flags);
    EXPECT_EQ(c.UpdateActivation(State(), flags), k.nActs) << int(k.cRange) << " " << int(k.cMode);
    // Moves the character out of range on both axes before the second check.
    c.m_dX = c.m_dY = 1100;
    c.m_dRight = c.m_dBottom = 1115;
    c.UpdateVisibility(State(), flags);
    EXPECT_EQ(c.UpdateActivation(State(), flags), k.nActsAfterLeaving)
        << int(k.cRange) << " " << int(k.cMode);
  }
  // A group signal raised by one character in range wakes another out of it.
  cEdChara caller, sleeper;
  caller.m_cActGroupUsed = sleeper.m_cActGroupUsed = 1;
  caller.m_sActGroup = sleeper.m_sActGroup = 5;
  cCharaObj& a = Chara(caller, 400, 400);
  cCharaObj& b = Chara(sleeper, 1200, 1000);
  // Cleared so falling does not keep the sleeper active, leaving the signal as the only thing that
  // can wake it.
  b.m_nFalling = 0;
  b.UpdateVisibility(State(), flags);
  EXPECT_EQ(b.UpdateActivation(State(), flags), 0);
  a.UpdateVisibility(State(), flags);
  // The caller's visibility update, made in range, raises group flag 5, which the sleeper's next
  // activation reads.
  EXPECT_EQ(flags[5], 1);
  EXPECT_EQ(b.UpdateActivation(State(), flags), 1);
  // A signal number beyond the table is a fault of the data.
  a.m_Def.m_sActGroup = 600;
  a.UpdateVisibility(State(), flags);
  EXPECT_GT(TakeCloses(), 0);
}

// Player set-up with size overlays on and a 40 x 40 pick box. Scale 0 in the definition reads back
// as 1, and the player takes a walker's 16 x 24 size with draw offsets 8 and 8.
TEST_F(Objects, PlayerSetUpSizesAndOverlays) {
  g_Stage.m_nShowPlayerSize = 1;
  g_Stage.m_nColourPlayerBody = 3;
  g_Stage.m_nPlayerPickW = 40;
  g_Stage.m_nPlayerPickH = 40;
  cEdChara def;
  def.m_cOperator = 0;
  def.m_cMoveMirror = 1;
  def.m_cGiant = 0;
  cPlayerObj& p = State().Objects().m_Players[0];
  p.m_nId = 0;
  State().TakeInput(g_Input);
  p.SetUp(State(), def, 400, 400, 0);
  EXPECT_EQ(def.m_cGiant, 1);
  EXPECT_EQ(p.m_nWidth, 16);
  EXPECT_EQ(p.m_nHeight, 24);
  EXPECT_EQ(p.m_nDrawDX, 8);
  EXPECT_EQ(p.m_nDrawDY, 8);
  EXPECT_EQ(p.m_BodyBox.nOffY, 0);
  EXPECT_EQ(p.m_ShotBox.nOffX, 16 - 6 - 8);
  EXPECT_EQ(p.m_PickBox.nWidth, 40);
  EXPECT_EQ(p.Input(State()), &State().Input()[0]);
  EXPECT_EQ(p.m_nFacing, 1);
  EXPECT_EQ(p.m_nJumpReady, 1);
  EXPECT_DOUBLE_EQ(p.m_dTileAccelBase, 4.0);
  ASSERT_EQ(p.m_vecHitAreas.size(), 4u);
  EXPECT_EQ(p.m_vecHitAreas[0].nKind, 2);  // the largest first
  EXPECT_EQ(p.m_vecHitAreas[1].nKind, 0);
  EXPECT_EQ(p.m_vecHitAreas[1].nMode, 1);
  EXPECT_EQ(p.m_vecHitAreas[2].nColour, 208 + 12);
  EXPECT_EQ(p.m_vecHitAreas[3].nKind, 3);

  // Taking off: the flying sizes, no squeeze for two steps; landing again
  // stops every speed.
  p.RecalcSize(State(), 2, 0);
  EXPECT_EQ(p.m_nFlying, 1);
  EXPECT_EQ(p.m_nHeight, 16);
  EXPECT_EQ(p.m_nCrushGrace, 2);
  p.m_nCrushGrace = 0;
  p.m_dVX = p.m_dVY = p.m_dPushVX = p.m_dPushVY = 3;
  // A second call with kind 2 while already flying gives no new grace, so grace comes only with a
  // change. Landing with 0 gives it again and clears all four speeds.
  p.RecalcSize(State(), 2, 0);
  EXPECT_EQ(p.m_nCrushGrace, 0);
  p.RecalcSize(State(), 0, 0);
  EXPECT_EQ(p.m_nCrushGrace, 2);
  EXPECT_EQ(p.m_dVX + p.m_dVY + p.m_dPushVX + p.m_dPushVY, 0);
  // A giant player.
  p.m_Def.m_cGiant = 2;
  // At scale 2 the width and body height double, while the body's base height stays 24.
  p.RecalcSize(State(), 0, 1);
  EXPECT_EQ(p.m_nWidth, 32);
  EXPECT_EQ(p.m_BodyBox.nHeight, 48);
  EXPECT_EQ(p.m_BodyBox.nBaseHeight, 24);
}

TEST_F(Objects, PlayerFollowedByTheCameraAndFallingOutOfTheStage) {
  MakeStage(100, 15, 1);
  cEdChara def;
  def.m_cOperator = 0;
  cPlayerObj& p = State().Objects().m_Players[0];
  p.SetUp(State(), def, 0, 0, 0);
  // Cell 40 lands at pixel 50 * 32 plus 8.5, ten cells on, as cell 1 of the item test lands at 11
  // * 32. The camera then sits at x - 312.
  p.SetCell(State(), 40, 5);
  EXPECT_DOUBLE_EQ(p.m_dX, 50 * 32 + 8.5);
  EXPECT_DOUBLE_EQ(State().Screen().m_ScrollX.m_dPos, p.m_dX - (320 - 8));
  // Below the stage: a walker falls out, a flyer does not.
  p.m_dVY = 6;
  // At 25 * 32 - 20, a walker's MoveY returns 7. After the switch to flying, the same move returns
  // something else.
  p.m_dY = (15 + 10) * 32 - 20;
  EXPECT_EQ(p.MoveY(State()), 7);
  p.RecalcSize(State(), 2, 0);
  p.m_dVY = 6;
  p.m_dY = (15 + 10) * 32 - 20;
  EXPECT_NE(p.MoveY(State()), 7);
}

TEST_F(Objects, ItemsHeldOrLyingOnACell) {
  cEdItem def;
  def.m_cGiant = 2;
  def.m_sGraphic = 12;
  cItemObj held;
  held.SetUp(State(), 3, def, 1);
  // A held item (last argument 1) starts active and flying, with one animation. Its width is 28
  // though its scale is 2, while the lying item measures 56 after SetCell.
  EXPECT_EQ(held.m_nActive, 1);
  EXPECT_EQ(held.m_nWidth, 28);
  EXPECT_EQ(held.m_nKindValue, 12);
  EXPECT_EQ(held.m_nFlying, 1);
  EXPECT_EQ(held.m_Anim.Anims().size(), 1u);

  cItemObj& lying = State().Objects().m_ItemList.emplace_back();
  lying.SetUp(State(), 4, def, 0);
  EXPECT_EQ(lying.m_nActive, 0);
  lying.SetCell(State(), 1, 1);
  EXPECT_EQ(lying.m_nWidth, 56);
  EXPECT_EQ(lying.m_nDrawW, 64);
  EXPECT_DOUBLE_EQ(lying.m_dX, 11 * 32 + 2 + 0.5 - 14);
  EXPECT_DOUBLE_EQ(lying.m_dY, 11 * 32 + 2 - 30);
  // The bottom is y + 55, the 56-pixel height less one.
  EXPECT_DOUBLE_EQ(lying.m_dBottom, lying.m_dY + 55);
  def.m_cGiant = 0;
  cItemObj zero;
  zero.SetUp(State(), 5, def, 0);
  // Scale 0 is stored back as 1 here too, and the width is again 28.
  EXPECT_EQ(zero.m_Def.m_cGiant, 1);
  EXPECT_EQ(zero.m_nWidth, 28);
}

TEST_F(Objects, ReferencesAreReleasedWithTheCharacterThatHoldsThem) {
  cEdChara def;
  cPlayerObj& p = State().Objects().m_Players[0];
  cCharaObj& parent = Chara(def, 400, 400);
  cCharaObj& child = Chara(def, 500, 400);
  // The parent is given no parent and the child is given the parent. Setting the same parent twice
  // keeps one entry in the parent's m_vecRefBy. The player, the child's first target, is referred
  // to by both characters.
  parent.SetParent(State(), nullptr);
  child.SetParent(State(), &parent);
  child.SetParent(State(), &parent);  // once only
  EXPECT_EQ(child.m_vecTargets[0], &p);
  EXPECT_EQ(child.m_pParent, &parent);
  ASSERT_EQ(parent.m_vecRefBy.size(), 1u);
  EXPECT_EQ(p.m_vecRefBy.size(), 2u);

  // A copy's run states share the flows of the character it copies, and
  // hold them as long as it lives.
  def.m_vecFlows.resize(2);
  // A copy's flow states point at the same flows as the original's, and the copy's own definition
  // holds no flows.
  cCharaObj& withFlows = Chara(def, 600, 400);
  cCharaObj copy(withFlows);
  ASSERT_EQ(copy.m_vecFlowStates.size(), 2u);
  EXPECT_EQ(copy.m_vecFlowStates[1].m_pFlow, withFlows.m_vecFlowStates[1].m_pFlow);
  EXPECT_TRUE(RunsHoldTheirFlows(copy));
  EXPECT_TRUE(copy.m_Def.m_vecFlows.empty());
  copy.m_nIsTrialCopy = 1;

  // The parent goes: the child no longer points at it.
  State().Objects().m_CharaList.pop_front();
  // Popping the front removes the parent, the first character made. The child's parent pointer
  // clears and the player's count drops to 1. Popping the child then leaves 0.
  EXPECT_EQ(child.m_pParent, nullptr);
  EXPECT_EQ(p.m_vecRefBy.size(), 1u);
  // The child goes: the player forgets it.
  State().Objects().m_CharaList.pop_front();
  EXPECT_EQ(p.m_vecRefBy.size(), 0u);
}

TEST_F(Objects, MissingDefinitionsAreReportedNotFollowed) {
  cEdChara def;
  def.m_sAnimeSet = 999;
  cCharaObj& c = Chara(def, 400, 400);
  // Animation set 999 does not exist, so a fault is counted and set 0 is used.
  EXPECT_GT(TakeCloses(), 0);
  // It plays on with the first animation set.
  EXPECT_EQ(c.m_Anim.m_vecAnims.size(), Database.m_vecAnimeSet[0].m_vecAnime.size());
  c.SetAnimSet(-1, 1);
  EXPECT_GT(TakeCloses(), 0);
  // Ticks after both bad sets, to show that the animation still runs.
  for (int i = 0; i < 100; ++i) c.m_Anim.Tick();
}

TEST_F(Objects, TouchItemsAreRememberedUntilLeft) {
  cPlayerObj& p = State().Objects().m_Players[0];
  // Two inserts of the same item are undone by one ForgetTouch, after which 4 reads as new again.
  EXPECT_EQ(p.IsNewTouch(4), 1);
  p.m_lstTouching.insert(4);
  p.m_lstTouching.insert(4);
  EXPECT_EQ(p.IsNewTouch(4), 0);
  p.ForgetTouch(4);
  EXPECT_EQ(p.IsNewTouch(4), 1);
}

}  // namespace
