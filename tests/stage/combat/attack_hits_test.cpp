// Attack hits: who hits whom between the hit groups, what a hit does, and
// the binned walk held to the plain nested loops on random fights.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "stage/combat/damage_rules.h"
#include "stage/combat/defeat.h"
#include "stage/combat_fixture.h"
#include "stage/objects/shot_lists.h"

namespace {

// Fight lays a floor at row 14, puts the player at column 1 in group 0 and places characters at
// columns 4, 7, 10 and so on in row 13, each with 100 max HP and passed to Watch with the given
// list.
class AttackHits : public cCombatFixture {
 protected:
  // The player far off in group 0; characters of the given groups side by
  // side in the middle of the stage, none touching another.
  cPlayScene& Fight(std::vector<uint8_t> groups, std::vector<uint8_t> watch = {}) {
    Floor(14);
    Player(1, 13).m_cFaction = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
      cEdChara& def = Chara(static_cast<int16_t>(4 + 3 * i), 13);
      def.m_cFaction = groups[i];
      def.m_nMaxHP = 100;
      Watch(def, watch);
    }
    cPlayScene& scene = StartPlaying();
    // The result is discarded here, while the tests compare later Sounds() results against exact
    // lists.
    Sounds();
    return scene;
  }
};

TEST_F(AttackHits, ShotsHitCharactersOfOtherGroupsUnlessShieldedOrSpent) {
  struct ROW {
    const char* what;
    int32_t nShotGroup;
    uint8_t cInvincible;  // the character's option
    int32_t nPower;
    int8_t cImpact;
    int32_t bCompat763b;
    int32_t nInvincibleSteps;  // the character is invincible for a while
    int32_t nHP;               // the character's HP afterwards
    bool bTrigger7;
    bool bShotGone;
    std::vector<int> sounds;
  };
  // For example, "other group" puts a 30-power shot against 100 HP: 70 is left, trigger 7 fires,
  // the shot is removed and sound 7 plays. "Deadly" with 500 leaves 0 and plays 9 instead.
  const ROW rows[] = {
      {"other group", 2, 0, 30, 0, 0, 0, 70, true, true, {7}},
      {"same group", 1, 0, 30, 0, 0, 0, 100, false, false, {}},
      {"option 1 takes shots", 2, 1, 30, 0, 0, 0, 100, true, true, {7}},
      {"option 2 lets them through", 2, 2, 30, 0, 0, 0, 100, false, false, {}},
      {"invincible: a damaging shot passes", 2, 0, 30, 0, 0, 5, 100, false, false, {}},
      {"invincible: a harmless shot touches", 2, 0, 0, 0, 0, 5, 100, true, true, {7}},
      {"harmless under the old rule", 2, 0, 0, 0, 1, 0, 100, true, false, {}},
      {"impact only", 2, 0, 0, 5, 0, 0, 100, true, true, {7}},
      {"deadly", 2, 0, 500, 0, 0, 0, 0, true, true, {9}},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    cPlayScene& scene = Fight({1}, {7});
    // The global compatibility flag is set in every row, because only the "old rule" row turns it
    // on and a leftover value would carry into later rows.
    g_SystemData.m_bCompat763b = row.bCompat763b;
    cCharaObj& c = Nth(0);
    c.m_Def.m_cInvincible = row.cInvincible;
    c.m_nInvincible = row.nInvincibleSteps;
    // The shot is placed 4 units inside the character's shot box, so the two overlap.
    cShotObj& shot = AddShot(row.nShotGroup, c.m_ShotBox.dLeft + 4, c.m_ShotBox.dTop + 4);
    shot.m_Def.m_nPower = row.nPower;
    shot.m_Def.m_cImpact = row.cImpact;
    shot.m_nIsShot = 1;
    scene.State().Clock().m_nStepNo = 1;
    EXPECT_EQ(scene.CheckAttackHits(), 0);
    EXPECT_EQ(c.m_nHP, row.nHP);
    EXPECT_EQ(Fired(c).count(7) == 1, row.bTrigger7);
    EXPECT_EQ(scene.State().Objects().m_ShotList.empty(), row.bShotGone);
    EXPECT_EQ(Sounds(), row.sounds);
    // The in-check flag must be back to 0 once CheckAttackHits returns.
    EXPECT_EQ(scene.State().Clock().m_bInAttackCheck, 0);
    // Each row deletes its scene and resets the stage, so the next row starts from a fresh fight.
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
  }
}

TEST_F(AttackHits, AVanishingShotGoesOnThroughWhatItPassesAndHitsItOnce) {
  struct ROW {
    int32_t bIsShot;
    int8_t cPassCharas;
    int8_t cPassBlocks;
    uint8_t cBlockChara;
    bool bStays;
  };
  // The shot stays only when it passes ordinary characters and meets one, when it passes block
  // characters and meets a block-like one, or when it is not a shot at all. Passing the other kind
  // still removes it.
  const ROW rows[] = {
      {1, 0, 0, 0, false}, {1, 1, 0, 0, true},  {1, 0, 1, 0, false},
      {1, 0, 1, 1, true},  {1, 1, 0, 1, false}, {0, 0, 0, 0, true},  // a sword swing stays
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.bIsShot << int{row.cPassCharas} << int{row.cPassBlocks}
                                      << int{row.cBlockChara});
    cPlayScene& scene = Fight({1});
    cCharaObj& c = Nth(0);
    c.m_Def.m_cBlockLike = row.cBlockChara;
    cShotObj& shot = AddShot(2, c.m_ShotBox.dLeft, c.m_ShotBox.dTop);
    shot.m_nIsShot = row.bIsShot;
    shot.m_Def.m_nPower = 10;
    shot.m_Def.m_cPierceChara = row.cPassCharas;
    shot.m_Def.m_cPierceBlockChara = row.cPassBlocks;
    // Three checks with the shot left where it is. A shot that stays must not hit again, so HP
    // ends at 90 in every row.
    for (int nStep = 0; nStep < 3; ++nStep) {
      scene.State().Clock().m_nStepNo = 1;
      scene.CheckAttackHits();
    }
    EXPECT_EQ(c.m_nHP, 90);  // once only
    EXPECT_EQ(scene.State().Objects().m_ShotList.size(), row.bStays ? 1u : 0u);
    // The group list must drop the shot together with the main shot list.
    EXPECT_EQ(scene.State().Objects().m_ShotGroups.At(2).size(), row.bStays ? 1u : 0u);
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
  }
}

TEST_F(AttackHits, ShotsHitCharactersOnlyOnTheFlaggedStepsOfAFrame) {
  MakeStage(20, 15, 4);
  // Two attack tests over four steps per frame: only steps 1 and 3 may hurt.
  g_Stage.m_nAttackTests = 2;
  cPlayScene& scene = Fight({1});
  ASSERT_EQ(scene.State().Clock().m_HitStepMask.size(), 4u);
  cCharaObj& c = Nth(0);
  std::vector<int> hits;
  for (int32_t nStep = 1; nStep <= 4; ++nStep) {
    const int32_t nHP = c.m_nHP;
    cShotObj& shot = AddShot(2, c.m_ShotBox.dLeft, c.m_ShotBox.dTop);
    shot.m_Def.m_nPower = 1;
    scene.State().Clock().m_nStepNo = nStep;
    scene.CheckAttackHits();
    if (c.m_nHP != nHP) hits.push_back(nStep);
    // Each step gets a fresh shot, and the shot is cleared afterwards, so a hit on one step cannot
    // hide a miss on the next.
    ClearShots(scene.State());
  }
  EXPECT_EQ(hits, (std::vector<int>{1, 3}));
}

// A shot definition that breaks against shots (or not) at a strength.
cEdShot BreakableShotDef(int8_t cBreak, int8_t cStrength) {
  cEdShot def;
  def.m_cVsShot = cBreak;
  def.m_cVanishValue = cStrength;
  return def;
}

TEST_F(AttackHits, BreakableShotsDestroyEachOtherByStrength) {
  struct ROW {
    int8_t cBreakP, cStrengthP, cBreakY, cStrengthY;
    bool bPGone, bYGone;
  };
  // Equal breakable strengths remove both shots, and a weaker breakable shot loses. When only one
  // of the pair breaks against shots, only that one is gone in these rows, whatever the strengths.
  const ROW rows[] = {
      {1, 5, 1, 5, true, true},  {1, 5, 1, 7, true, false}, {1, 7, 1, 5, false, true},
      {1, 5, 0, 9, true, false}, {0, 5, 1, 1, false, true}, {0, 5, 0, 5, false, false},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(::testing::Message() << int{row.cBreakP} << int{row.cStrengthP} << int{row.cBreakY}
                                      << int{row.cStrengthY});
    cPlayScene& scene = Fight({});
    // Groups 3 and 5, placed 10 apart with size 16, so they overlap.
    cShotObj& p = AddShot(3, 600, 600, 16, BreakableShotDef(row.cBreakP, row.cStrengthP));
    cShotObj& y = AddShot(5, 610, 610, 16, BreakableShotDef(row.cBreakY, row.cStrengthY));
    const int32_t nP = p.m_nId, nY = y.m_nId;
    scene.State().Clock().m_nStepNo = 1;
    scene.CheckAttackHits();
    std::set<int32_t> left;
    for (const cShotObj& s : scene.State().Objects().m_ShotList) left.insert(s.m_nId);
    EXPECT_EQ(left.count(nP) == 0, row.bPGone);
    EXPECT_EQ(left.count(nY) == 0, row.bYGone);
    // The two group lists together must hold exactly the shots left in the list.
    EXPECT_EQ(scene.State().Objects().m_ShotGroups.At(3).size() +
                  scene.State().Objects().m_ShotGroups.At(5).size(),
              left.size());
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
  }
}

TEST_F(AttackHits, ABreakableShotGoesOnBreakingUntilTheEndOfItsRow) {
  cPlayScene& scene = Fight({});
  // One 64-wide shot covers three 16-wide shots at 600, 616 and 632. Equal strength breaks both
  // shots at the first meeting, yet the second and third must still be met.
  AddShot(3, 600, 600, 64, BreakableShotDef(1, 5));
  for (int i = 0; i < 3; ++i) AddShot(4, 600 + 16 * i, 600, 16, BreakableShotDef(1, 5));
  scene.State().Clock().m_nStepNo = 1;
  scene.CheckAttackHits();
  EXPECT_TRUE(scene.State().Objects().m_ShotList.empty());  // all three met it before it left
}

TEST_F(AttackHits, BodiesHitEachOtherAndBothTakeTheirHitBeforeEitherFiresTriggers) {
  for (int32_t bAtOnce : {0, 1}) {
    SCOPED_TRACE(bAtOnce);
    // Characters of groups 1 and 2 with body power 150 against 100 HP, put 8 apart so their bodies
    // overlap. The outcome must be the same with the compatibility flag off or on.
    cPlayScene& scene = Fight({1, 2}, {1, 3, 4});
    g_SystemData.m_bCompat763a = bAtOnce;
    cCharaObj& w = Nth(0);
    cCharaObj& y = Nth(1);
    for (cCharaObj* c : {&w, &y}) {
      c->m_Def.m_nBodyPower = 150;
      c->m_nHP = 100;
    }
    Put(y, w.m_dX + 8, w.m_dY);
    scene.State().Clock().m_nStepNo = 1;
    EXPECT_EQ(scene.CheckAttackHits(), 0);
    EXPECT_EQ(w.m_nDying, 1);
    EXPECT_EQ(y.m_nDying, 1);
    EXPECT_EQ(Fired(w), (std::set<int>{1, 3, 4}));
    EXPECT_EQ(Fired(y), (std::set<int>{1, 3, 4}));
    EXPECT_EQ(Sounds(), (std::vector<int>{7, 9, 9}));
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
  }
}

TEST_F(AttackHits, AnAttackerIsShutOutForItsImmunityButAnotherHitsAtOnce) {
  g_Stage.m_nOtherImmunity = 30;
  // V is in group 1, A in group 2 and B in group 3, each with body power 10 for the attackers.
  cPlayScene& scene = Fight({1, 2, 3});
  cCharaObj& v = Nth(0);
  cCharaObj& a = Nth(1);
  cCharaObj& b = Nth(2);
  a.m_Def.m_nBodyPower = 10;
  b.m_Def.m_nBodyPower = 10;
  Put(a, v.m_dX + 4, v.m_dY);
  scene.State().Clock().m_nStepNo = 1;
  scene.CheckAttackHits();
  EXPECT_EQ(v.m_nHP, 90);
  EXPECT_TRUE(cDamageRules::IsImmuneTo(v, a.m_nId));
  EXPECT_FALSE(cDamageRules::IsImmuneTo(v, b.m_nId));
  // A is moved far off and B touches V. B is not in V's immunity list, so B hits after one
  // StepHitImmunity call.
  Put(a, 1500, v.m_dY);
  Put(b, v.m_dX - 4, v.m_dY);
  StepHitImmunity(v);
  scene.CheckAttackHits();
  EXPECT_EQ(v.m_nHP, 80);  // the other attacker, the next step
  Put(b, 1500, v.m_dY);
  Put(a, v.m_dX + 4, v.m_dY);
  // A hit V one step before B did: V's immunity to A runs out on the 30th
  // step after A's hit.
  for (int i = 0; i < 28; ++i) {
    StepHitImmunity(v);
    scene.CheckAttackHits();
  }
  // Twenty-nine StepHitImmunity calls since A's hit, and V is still immune to A.
  EXPECT_EQ(v.m_nHP, 80);
  StepHitImmunity(v);
  scene.CheckAttackHits();
  // The thirtieth call lets A's hit land.
  EXPECT_EQ(v.m_nHP, 70);
}

TEST_F(AttackHits, ADefeatAddsTheScoreAndTheCarriedShotItemGoesToThePlayer) {
  cPlayScene& scene = Fight({1});
  cCharaObj& c = Nth(0);
  c.m_Def.m_nScore = 150;
  g_PlayData.m_nStageScore = 999950;
  cShotObj& shot = AddShot(0, c.m_ShotBox.dLeft, c.m_ShotBox.dTop);
  shot.m_Def.m_nPower = 1000;
  scene.State().Clock().m_nStepNo = 1;
  EXPECT_EQ(scene.CheckAttackHits(), 0);
  EXPECT_EQ(c.m_nDying, 1);
  // 999950 plus 150 would be 1000100, but the score stops at 999999.
  EXPECT_EQ(g_PlayData.m_nStageScore, 999999);
  EXPECT_EQ(Sounds(), std::vector<int>{9});
}

TEST_F(AttackHits, ThePlayerDefeatedByAShotEndsThePass) {
  cPlayScene& scene = Fight({1});
  cPlayerObj& player = ThePlayerObj();
  // The player is in group 0, so this group-1 shot with 1000 power defeats it.
  cShotObj& shot = AddShot(1, player.m_ShotBox.dLeft, player.m_ShotBox.dTop);
  shot.m_Def.m_nPower = 1000;
  scene.State().Clock().m_nStepNo = 1;
  EXPECT_EQ(scene.CheckAttackHits(), STEP_PLAYER_DEFEATED);
  EXPECT_EQ(scene.State().Clock().m_bInAttackCheck, 0);
}

// Random fights: characters of four groups (some block characters, some
// shielded) and shots of five groups jostle about, hit, knock back, die
// and break each other. The binned walk and the plain loops must leave the
// same state after every step.
uint64_t FightDigest(cPlayScene& scene) {
  // Mixes the bit pattern of each value, integers converted to double first, into a running
  // xor-multiply hash. The result depends on order, so lists visited in a different order give a
  // different digest. Null targets count as -1.
  uint64_t h = 1469598103934665603ull;
  auto Add = [&](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    h = (h ^ b) * 1099511628211ull;
  };
  auto Chara = [&](const cGameObj& c) {
    Add(c.m_nId), Add(c.m_nHP), Add(c.m_nDying), Add(c.m_nInvincible), Add(c.m_dKnockX);
    Add(c.m_dKnockY), Add(static_cast<double>(c.m_ImmunityList.size()));
    for (const cFlowState& r : c.m_vecFlowStates) Add(r.m_nRunning);
    for (const cGameObj* t : c.m_vecTargets) Add(t ? t->m_nId : -1);
  };
  Chara(scene.State().Objects().Player());
  for (const cCharaObj& c : scene.State().Objects().m_CharaList) Chara(c);
  for (const cShotObj& s : scene.State().Objects().m_ShotList) {
    Add(s.m_nId), Add(s.m_nDead);
    for (int32_t id : s.m_lstHit) Add(id);
  }
  for (const auto& g : scene.State().Objects().m_ShotGroups)
    for (const cShotObj* s : g) Add(s->m_nId);
  Add(g_PlayData.m_nStageScore),
      Add(static_cast<double>(scene.State().Screen().m_EffectList.size()));
  for (int v : Requests().vecSounds) Add(v);
  return h;
}

class RandomFights : public AttackHits {
 protected:
  // Builds a seeded random fight and runs 40 steps of it, returning one digest per step. Runs with
  // the same seed build identical fights and draw the same moves, because the rng is consumed the
  // same way whichever walk bBroad picks.
  std::vector<uint64_t> Play(unsigned nSeed, bool bBroad) {
    std::mt19937 rng(nSeed);
    // Shot ids go into the digest, so numbering restarts at 1000 for every run.
    m_nNextShotId = 1000;
    MakeStage(60, 30, 1);
    Floor(29);
    Player(2, 28).m_cFaction = 0;
    const int nCharas = 20 + static_cast<int>(rng() % 60);
    for (int i = 0; i < nCharas; ++i) {
      cEdChara& def = Chara(static_cast<int16_t>(rng() % 60), static_cast<int16_t>(rng() % 29));
      def.m_cFaction = static_cast<uint8_t>(rng() % 4);
      def.m_nMaxHP = 1 + static_cast<int32_t>(rng() % 30);
      def.m_nBodyPower = static_cast<int32_t>(rng() % 4) * 5;
      def.m_cBodyImpact = static_cast<int8_t>(rng() % 3);
      def.m_nDefence = static_cast<int32_t>(rng() % 6);
      // One character in ten is shielded, with option 1 or 2.
      def.m_cInvincible = static_cast<uint8_t>(rng() % 10 == 0 ? 1 + rng() % 2 : 0);
      def.m_cBlockLike = rng() % 12 == 0;
      def.m_nScore = 10;
      def.m_cFlying = 1;
      Watch(def, {1, 2, 4, 7, 18, 20});
    }
    g_Stage.m_nOtherImmunity = static_cast<int32_t>(rng() % 5);
    g_Stage.m_nPlayerImmunity = 3;
    cPlayScene& scene = StartPlaying();
    // Which walk the hit checks use is the only thing that differs between the two runs of a seed.
    scene.State().Hits().m_bBroadPhase = bBroad;
    // Sounds made while starting are cleared, so the digests count only sounds from the steps.
    Requests().vecSounds.clear();
    std::uniform_real_distribution<double> step(-24, 24);
    // A crowded corner of the stage.
    auto Spot = [&] { return std::uniform_real_distribution<double>(400, 800)(rng); };
    auto SpotY = [&] { return std::uniform_real_distribution<double>(400, 700)(rng); };
    for (cCharaObj& c : State().Objects().m_CharaList) Put(c, Spot(), SpotY());
    std::vector<uint64_t> digests;
    for (int nStep = 0; nStep < 40; ++nStep) {
      for (cCharaObj& c : State().Objects().m_CharaList) {
        StepHitImmunity(c);
        Put(c, c.m_dX + step(rng), c.m_dY + step(rng));
        if (rng() % 40 == 0) Put(c, Spot(), SpotY());
      }
      cPlayerObj& player = ThePlayerObj();
      StepHitImmunity(player);
      // The player's HP is refilled every step, so damage never carries over to the next step.
      player.m_nHP = player.m_Def.m_nMaxHP;
      for (cShotObj& s : scene.State().Objects().m_ShotList) {
        const double dx = step(rng), dy = step(rng);
        s.m_HitBox.dLeft += dx, s.m_HitBox.dRight += dx;
        s.m_HitBox.dTop += dy, s.m_HitBox.dBottom += dy;
      }
      const int nNew = static_cast<int>(rng() % 40);
      for (int i = 0; i < nNew; ++i) {
        cShotObj& s = AddShot(static_cast<int32_t>(rng() % 5), Spot(), SpotY(),
                              8 + static_cast<int32_t>(rng() % 40));
        s.m_Def.m_nPower = static_cast<int32_t>(rng() % 3) * 4;
        s.m_Def.m_cImpact = static_cast<int8_t>(rng() % 2);
        s.m_nIsShot = rng() % 5 != 0;
        s.m_Def.m_cPierceChara = rng() % 3 == 0;
        s.m_Def.m_cVsShot = rng() % 3 == 0;
        s.m_Def.m_cVanishValue = static_cast<int8_t>(rng() % 4);
        s.m_nOnScreen = 1;
      }
      scene.State().Clock().m_nStepNo = 1;
      scene.CheckAttackHits();
      digests.push_back(FightDigest(scene));
    }
    // Deaths and sounds are summed over all runs for the sanity check at the end of the test.
    int nDead = 0;
    for (const cCharaObj& c : State().Objects().m_CharaList) nDead += c.m_nDying;
    m_nDeaths += nDead;
    m_nSounds += static_cast<int>(Requests().vecSounds.size());
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
    return digests;
  }
  int m_nDeaths = 0;
  int m_nSounds = 0;
};

TEST_F(RandomFights, TheBinnedWalkLeavesWhatTheNestedLoopsLeaveStepByStep) {
  // Twelve seeds, each played with the plain walk, then the binned one. ASSERT stops at the first
  // step whose digests differ.
  for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
    SCOPED_TRACE(nSeed);
    const std::vector<uint64_t> plain = Play(nSeed, false);
    const std::vector<uint64_t> binned = Play(nSeed, true);
    ASSERT_EQ(plain.size(), binned.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], binned[i]) << "step " << i;
  }
  // The fights were fights.
  EXPECT_GT(m_nDeaths, 100);
  // Over the 24 runs, more than 100 deaths and 1000 sounds show that real fights took place.
  EXPECT_GT(m_nSounds, 1000);
}

}  // namespace
