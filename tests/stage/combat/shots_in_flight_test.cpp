// Many shots in flight, played frame by frame: each is seen on screen as
// the step began, however late it is looked at; the pass against
// characters over the step's boxes leaves what the nested loops leave; the
// group lists' counts of breakable shots hold; and a shooter's list of its
// shots holds exactly the shots it fired that are still in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "flow/ed_shot.h"
#include "flow/trigger_kinds.h"
#include "stage/combat/shot_volley.h"
#include "stage/flow_of_commands.h"
#include "stage/objects/shot_lists.h"
#include "stage/objects/shot_obj.h"
#include "stage/objects/shot_view.h"
#include "stage/play_fixture.h"
#include "stage/play_state_hash.h"

namespace {

// Fires a ring of nShots of a definition, then waits nTenths.
std::vector<cFlowCmd> RingThenWait(const cEdShot& def, int16_t nTenths) {
  cFlowCmd ring;
  ring.m_cKind = CMD_SHOT;
  ring.m_pShot = std::make_unique<cEdShot>(def);
  cFlowCmd wait;
  wait.m_cKind = CMD_WAIT;
  wait.m_sTime = nTenths;
  std::vector<cFlowCmd> cmds;
  cmds.push_back(std::move(ring));
  cmds.push_back(std::move(wait));
  return cmds;
}

cEdShot RingDef(int8_t cCount, int16_t sSpeed) {
  cEdShot def;
  def.m_cFormation = FORMATION_EXPLOSION;
  def.m_cShotCount = cCount;
  def.m_sSpeed = sSpeed;
  def.m_cPassBlocks = 1;
  return def;
}

// Calls back at the named steps of the play.
class cStepProbe : public cPlayProbe {
 public:
  void OnPlayStep(const char* szStep, cGameObj* pObj) override {
    const std::string strStep = szStep;
    if (m_fnStep) m_fnStep(strStep, pObj);
  }
  std::function<void(const std::string&, cGameObj*)> m_fnStep;
};

class ShotsInFlight : public cPlayFixture {
 protected:
  // Every shot's view as it is, and as the step's start would have seen it
  // (by shot id).
  void CheckViews(const std::map<int32_t, std::pair<int, int>>& expected) {
    for (const cShotObj& shot : State().Objects().m_ShotList) {
      const auto it = expected.find(shot.m_nId);
      // Fired after the step began: inactive and off screen until the next.
      const std::pair<int, int> want = it == expected.end() ? std::pair{0, 0} : it->second;
      ASSERT_EQ(shot.m_nActive, want.first) << shot.m_nId;
      ASSERT_EQ(shot.m_nOnScreen, want.second) << shot.m_nId;
    }
  }
  cStepProbe m_StepProbe;
};

TEST_F(ShotsInFlight, EachShotIsSeenOnScreenAsItsStepBeganHoweverLateItIsLookedAt) {
  // A stage scrolling by itself at two update steps a frame, and turrets
  // whose rings leave the screen on every side.
  MakeStage(60, 20, 2);
  g_Stage.m_nScrollKindX = 1;
  g_Stage.m_nAutoSpeedX = 15;
  Floor(19);
  Player(3, 18).m_cInvincible = 2;
  for (int16_t c : {8, 14, 20}) {
    cEdChara& turret = Chara(c, static_cast<int16_t>(5 + c % 7));
    turret.m_cFlying = 1;
    turret.m_vecFlows.push_back(FlowOfCommands(0, RingThenWait(RingDef(12, 30 + c), 1)));
  }
  StartPlaying();
  State().SetProbe(&m_StepProbe);
  std::map<int32_t, std::pair<int, int>> expected;
  int nFrame = 0, nSeen = 0, nEnded = 0;
  m_StepProbe.m_fnStep = [&](const std::string& strStep, cGameObj* pObj) {
    if (strStep == "BeginStep") {
      expected.clear();
    } else if (strStep == "Lifetimes") {
      // Right after the step began, the camera where it began.
      for (const cShotObj& shot : State().Objects().m_ShotList)
        expected[shot.m_nId] = {1, shot.IsOnScreen(State())};
    } else if (strStep == "Shots") {
      // Some are looked at before their step, as commands picking shots
      // and the drawing of a wait do.
      int i = 0;
      for (cShotObj& shot : State().Objects().m_ShotList)
        if (i++ % 3 == 0) UpdateShotView(State(), shot);
    } else if (strStep == "CheckTileEvents") {
      CheckViews(expected);
      ++nSeen;
    } else if (strStep == "RunFlows" && pObj == &ThePlayerObj() && nFrame == 149) {
      // The last frame's first step ends before the shots' turn.
      State().Clock().m_nStepResult = STEP_PLAYER_DEFEATED;
      ++nEnded;
    }
  };
  size_t nMost = 0;
  for (nFrame = 0; nFrame < 150; ++nFrame) {
    Frames(1);
    CheckViews(expected);
    nMost = std::max(nMost, State().Objects().m_ShotList.size());
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(nEnded, 1);
  EXPECT_EQ(ThePlayerObj().m_nDying, 1);
  EXPECT_GT(nMost, 300u);
  EXPECT_GT(nSeen, 290);
}

// Four sides whose fliers fire rings at each other, some breaking against
// shots, some passing through what they hit, and fire again as they die.
class ShotFights : public cPlayFixture {
 protected:
  std::vector<uint64_t> Play(unsigned nSeed, bool bBroad, int& nDeaths) {
    std::mt19937 rng(nSeed);
    MakeStage(40, 20, 2);
    Floor(19);
    Player(2, 18).m_cFaction = 0;
    for (int i = 0; i < 40; ++i) {
      cEdChara& def =
          Chara(static_cast<int16_t>(4 + rng() % 16), static_cast<int16_t>(2 + rng() % 14));
      def.m_cFaction = static_cast<uint8_t>(1 + rng() % 3);
      def.m_cFlying = 1;
      def.m_nMaxHP = 1 + static_cast<int32_t>(rng() % 20);
      def.m_nScore = 1;
      cEdShot ring =
          RingDef(static_cast<int8_t>(4 + rng() % 8), static_cast<int16_t>(10 + rng() % 40));
      ring.m_nPower = static_cast<int32_t>(rng() % 3);
      ring.m_cVsShot = rng() % 3 == 0;
      ring.m_cVanishValue = static_cast<int8_t>(rng() % 3);
      ring.m_cPierceChara = rng() % 4 == 0;
      ring.m_cLifeOn = 1;
      ring.m_sLife = static_cast<int16_t>(10 + rng() % 30);
      def.m_vecFlows.push_back(
          FlowOfCommands(0, RingThenWait(ring, static_cast<int16_t>(2 + rng() % 5))));
      def.m_vecFlows.push_back(FlowOfCommands(TRIGGER_DEATH, RingThenWait(ring, 0)));
    }
    StartPlaying();
    State().Hits().m_bBroadPhase = bBroad;
    std::vector<uint64_t> digests;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      digests.push_back(HashPlayState(Scene()));
      // The counts of breakable shots are those of the lists.
      for (int g = 0; g < kHitGroups; ++g) {
        int32_t n = 0;
        for (const cShotObj* p : State().Objects().m_ShotGroups.At(g)) n += p->m_Def.m_cVsShot != 0;
        EXPECT_EQ(State().Objects().m_aBreakableShots[g], n);
      }
    }
    for (const cCharaObj& c : State().Objects().m_CharaList) nDeaths += c.m_nDying;
    nDeaths += 40 - static_cast<int>(State().Objects().m_CharaList.size());
    return digests;
  }
};

TEST_F(ShotFights, ThePassOverTheStepsBoxesLeavesWhatTheNestedLoopsLeave) {
  int nDeaths = 0;
  for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
    SCOPED_TRACE(nSeed);
    int nUnused = 0;
    const std::vector<uint64_t> plain = Play(nSeed, false, nUnused);
    const std::vector<uint64_t> binned = Play(nSeed, true, nDeaths);
    ASSERT_EQ(plain.size(), binned.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], binned[i]) << "frame " << i;
  }
  // The fights were fights.
  EXPECT_GT(nDeaths, 20);
}

TEST_F(ShotsInFlight, AShooterListsEveryShotItFiredThatStillFlies) {
  MakeStage(30, 15, 1);
  Floor(14);
  Player(3, 13);
  cEdChara& turret = Chara(15, 6);
  turret.m_cFlying = 1;
  cEdShot ring = RingDef(20, 20);
  ring.m_cLifeOn = 1;
  ring.m_sLife = 15;  // some go every frame, some fly on
  turret.m_vecFlows.push_back(FlowOfCommands(0, RingThenWait(ring, 1)));
  StartPlaying();
  cCharaObj& shooter = State().Objects().m_CharaList.front();
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    std::vector<const cShotObj*> listed;
    for (size_t k = 0; k < shooter.m_vecRefBy2.size(); ++k) {
      const SHOTREF& ref = shooter.m_vecRefBy2[k];
      ASSERT_EQ(ref.nKind, REF_PARENT);
      ASSERT_EQ(ref.pShot->m_nShooterRef, static_cast<int32_t>(k));
      listed.push_back(ref.pShot);
    }
    std::vector<const cShotObj*> flying;
    for (const cShotObj& shot : State().Objects().m_ShotList) flying.push_back(&shot);
    std::sort(listed.begin(), listed.end());
    std::sort(flying.begin(), flying.end());
    ASSERT_EQ(listed, flying) << i;
  }
  EXPECT_GT(State().Objects().m_ShotList.size(), 100u);
  // The shooter's release lets go of every one.
  shooter.ReleaseRefs();
  for (const cShotObj& shot : State().Objects().m_ShotList) {
    EXPECT_EQ(shot.m_pShooter, nullptr);
    EXPECT_EQ(shot.m_nShooterRef, -1);
  }
}

}  // namespace
