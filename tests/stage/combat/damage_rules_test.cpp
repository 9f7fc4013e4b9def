// What a hit does: the damage against defence, the triggers of victim and
// attacker, the invincibility and immunity that follow, the knock-back.
#include "stage/combat/damage_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "stage/combat/defeat.h"
#include "stage/combat_fixture.h"
#include "stage/commands/flow_engine.h"

namespace {

// Each row is a power, the victim's defence and the damage expected. 20 against 5 leaves 15, and a
// power at or under the defence gives 0. A negative power heals at full size, whatever the
// defence. A negative defence adds to the power, so 5 against -7 is 12. Any result above 999999 is
// held there, even INT_MAX against INT_MIN.
TEST(DamageRules, PowerLessDefenceKeptWithinBoundsAndHealingIgnoresDefence) {
  struct ROW {
    int32_t nPower, nDefence, nDamage;
  };
  const ROW rows[] = {
      {20, 5, 15},
      {10, 15, 0},
      {10, 10, 0},
      {-5, 100, -5},
      {0, 3, 0},
      {INT_MAX, 0, 999999},
      {5, -7, 12},
      {INT_MAX, INT_MIN, 999999},
      {INT_MIN, 0, INT_MIN},
  };
  for (const ROW& row : rows) {
    cGameObj victim;
    victim.m_Def.m_nDefence = row.nDefence;
    EXPECT_EQ(cDamageRules::DamageOf(row.nPower, victim), row.nDamage)
        << row.nPower << " against " << row.nDefence;
  }
}

class DamageRulesPlay : public cCombatFixture {};

// The stage is made with 3 update steps a frame, and the invincible and immune frames set below
// are counted in those steps.
TEST_F(DamageRulesPlay, InvincibilityAndImmunityLastTheStagesFramesTimesTheSteps) {
  MakeStage(20, 15, 3);
  g_Stage.m_nPlayerInvincible = 4;
  g_Stage.m_nOtherInvincible = 2;
  g_Stage.m_nPlayerImmunity = 7;
  g_Stage.m_nOtherImmunity = 5;
  Player(1, 13).m_cFaction = 0;
  Chara(5, 13);
  StartPlaying();
  const cDamageRules rules{};
  struct ROW {
    cGameObj* pChara;
    int32_t nInvincible, nImmune;
  };
  // The player's 4 and 7 frames become 12 and 21 steps, and the other character's 2 and 5 become 6
  // and 15.
  const ROW rows[] = {{&ThePlayerObj(), 12, 21}, {&Nth(0), 6, 15}};
  for (const ROW& row : rows) {
    cGameObj& c = *row.pChara;
    rules.AddHitImmunity(State(), c, 77);
    EXPECT_EQ(c.m_nInvincible, row.nInvincible);
    // Id 77 stays shut out through every step but the last. For the first nInvincible steps the
    // character also counts as damaged and shuts out any other id, such as 78. The final step
    // empties the list.
    for (int i = 0; i < row.nImmune - 1; ++i) {
      EXPECT_EQ(cDamageRules::IsDamaged(c), i < row.nInvincible);
      EXPECT_TRUE(cDamageRules::IsImmuneTo(c, 77));
      EXPECT_EQ(cDamageRules::IsImmuneTo(c, 78), i < row.nInvincible);
      StepHitImmunity(c);
    }
    StepHitImmunity(c);
    EXPECT_FALSE(cDamageRules::IsImmuneTo(c, 77));
    EXPECT_TRUE(c.m_ImmunityList.empty());
  }
}

TEST_F(DamageRulesPlay, DamageTriggersNameTheCreditedParentOrTheAttacker) {
  Player(1, 13).m_cFaction = 0;
  for (int i = 0; i < 3; ++i) Watch(Chara(static_cast<int16_t>(4 + 3 * i), 13), {1, 2, 18, 19});
  StartPlaying();
  const cDamageRules rules{};
  cCharaObj& victim = Nth(0);
  cCharaObj& attacker = Nth(1);
  cCharaObj& parent = Nth(2);
  attacker.SetParent(State(), &parent);
  struct ROW {
    int32_t nPower;
    int8_t cImpact;
    int32_t bCredit;
    std::set<int> victimFires, parentFires, attackerFires;
    cGameObj* pPartner;  // the victim's partner
  };
  // With parent credit set, the parent fires 18 and 19 along with the victim's 1 and 2, and it
  // becomes the victim's partner. Without credit the attacker is the partner and fires nothing.
  // Power sets off 1 and 18, impact sets off 2 and 19, and with neither the partner slot stays
  // empty.
  const ROW rows[] = {
      {10, 0, 1, {1}, {18}, {}, &parent}, {10, 3, 1, {1, 2}, {18, 19}, {}, &parent},
      {0, 3, 0, {2}, {}, {}, &attacker},  {10, 3, 0, {1, 2}, {}, {}, &attacker},
      {0, 0, 1, {}, {}, {}, nullptr},
  };
  for (const ROW& row : rows) {
    // Each row starts from calm characters with no flags and an empty slot 1, so one row's fires
    // and partner cannot show up in the next.
    for (cCharaObj* c : {&victim, &attacker, &parent}) {
      Calm(*c);
      ClearFlowFrameFlags(*c);
      c->SetTarget(1, nullptr, 1);
    }
    attacker.m_Def.m_nBodyPower = row.nPower;
    attacker.m_Def.m_cBodyImpact = row.cImpact;
    attacker.m_nParentCredit = row.bCredit;
    rules.FireDamageTriggers(State(), victim, attacker);
    EXPECT_EQ(Fired(victim), row.victimFires);
    EXPECT_EQ(Fired(parent), row.parentFires);
    EXPECT_EQ(Fired(attacker), row.attackerFires);
    EXPECT_EQ(victim.m_vecTargets[1], row.pPartner);
    if (!row.parentFires.empty()) {
      EXPECT_EQ(parent.m_vecTargets[1], &victim);
    }
  }
}

TEST_F(DamageRulesPlay, KnockBackFollowsAShotsMotionOrASwingsFacing) {
  Player(1, 13).m_cFaction = 0;
  Chara(5, 13);
  StartPlaying();
  const cDamageRules rules{};
  struct ROW {
    int32_t bIsShot;
    double dVX;
    int32_t nFacing;
    int nSign;  // of the knock-back in x
  };
  // A shot knocks the way it moves, whatever its facing. A swing knocks by its facing alone:
  // facing 0 pushes left and 1 pushes right, whatever its speed.
  const ROW rows[] = {{1, 3, 0, 1}, {1, -3, 1, -1}, {0, 3, 0, -1}, {0, -3, 1, 1}};
  for (const ROW& row : rows) {
    cCharaObj& c = Nth(0);
    // The knock and HP are reset each row, so the 3-power hit always takes 10 to 7.
    c.m_dKnockX = c.m_dKnockY = 0;
    c.m_nHP = 10;
    cShotObj shot;
    shot.m_nIsShot = row.bIsShot;
    shot.m_dVX = row.dVX;
    shot.m_nFacing = row.nFacing;
    shot.m_Def.m_nPower = 3;
    shot.m_Def.m_cImpact = 8;
    EXPECT_EQ(rules.TakeShotHit(State(), c, shot), 0);
    EXPECT_EQ(c.m_nHP, 7);
    // This expression gives -1, 0 or 1, the sign of the knock in x.
    EXPECT_EQ((c.m_dKnockX > 0) - (c.m_dKnockX < 0), row.nSign) << row.bIsShot << row.dVX;
    EXPECT_EQ(c.m_nKnocked, 1);
  }
}

}  // namespace
