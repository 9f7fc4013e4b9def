// Block characters as terrain: landing on one and riding it, being lifted,
// meeting one from below, squeezed, crushed and carried, and backing out of
// a wall it pushed into; the binned visit of the block characters against
// the walk over all of them, on random stages played frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "flow/ed_move.h"
#include "stage/combat_fixture.h"
#include "stage/commands/flow_engine.h"
#include "stage/play_state_hash.h"

namespace {

class BlockCharas : public cCombatFixture {
 protected:
  // Character 0 is a walker (K), characters 1..nBlocks flying block
  // characters, all of size 32 x 32.
  cPlayScene& Setup(int nBlocks, bool bPlayerRides = false) {
    Player(1, 1).m_cFaction = 0;
    cEdChara& k = Chara(5, 5);
    Watch(k, {5, 6});
    for (int i = 0; i < nBlocks; ++i) {
      cEdChara& b = Chara(static_cast<int16_t>(8 + i), 5);
      b.m_cBlockLike = 1;
      b.m_cFlying = 1;
      Watch(b, {16, 17});
    }
    cPlayScene& scene = StartPlaying();
    for (cCharaObj& c : State().Objects().m_CharaList) {
      c.m_nActive = 1;
      Calm(c);
    }
    (void)bPlayerRides;
    return scene;
  }
  // Where an object stood when the step began, and where it stands now.
  void Move(cGameObj& c, double x0, double y0, double x1, double y1) {
    Put(c, x0, y0);
    c.SavePosition();
    Put(c, x1, y1);
  }
};

TEST_F(BlockCharas, ACharacterLandsOnOneItFallsOnFastOrThatRisesIntoIt) {
  struct ROW {
    const char* what;
    double ky0, ky1, kvy;  // K's top before and after (from the block's top, less its height)
    double by0, bvy;       // the block's top before (now it stands at 600) and its speed
  };
  const ROW rows[] = {
      {"a fast fall", -10, 14, 24, 600, 0},
      {"a rising platform", 2, 2, 0, 610, -10},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    cPlayScene& scene = Setup(1);
    cCharaObj& k = Nth(0);
    cCharaObj& b = Nth(1);
    const double h = k.m_nHeight;
    Move(b, 480, row.by0, 480, 600);
    b.m_dVY = row.bvy;
    Move(k, 480, 600 - h + row.ky0, 480, 600 - h + row.ky1);
    k.m_dVY = row.kvy;
    EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                             State().Objects().m_CharaList),
              0);
    EXPECT_EQ(k.m_nRiding, 1);
    EXPECT_EQ(k.m_nRideId, b.m_nId);
    EXPECT_DOUBLE_EQ(k.m_dY, 600 - h);
    EXPECT_EQ(k.m_dVY, 0);
    EXPECT_EQ(k.m_nTouchB, row.bvy < 0 ? 1 : 0);
    EXPECT_EQ(Fired(b), std::set<int>{17});  // a computer rider: not 16
    EXPECT_EQ(Fired(k), (std::set<int>{5, 6}));
    // Standing on: the ride goes on without a new start.
    Calm(b);
    ClearFlowFrameFlags(b);
    b.m_dVY = 0;
    Move(b, 480, 600, 480, 600);
    Move(k, 480, k.m_dY, 480, k.m_dY);
    EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                             State().Objects().m_CharaList),
              0);
    EXPECT_EQ(k.m_nRiding, 1);
    EXPECT_TRUE(Fired(b).empty());
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
    MakeStage(20, 15, 1);
  }
}

// A block character that a walker meets from below (the walker jumping
// into it, or it coming down onto the walker) puts the walker under itself,
// with its own vertical speed, only when it rises and leaves room below;
// one that stands or comes down leaves the walker where it got to, inside
// it: a jump goes on through it, and a walker standing on the ground under
// it is neither pushed into the ground nor crushed.
TEST_F(BlockCharas, AWalkerMeetingOneFromBelowIsPutUnderItOnlyWhenItRises) {
  struct ROW {
    const char* what;
    double bvy;      // the block's vertical speed
    bool bStanding;  // the walker stands on the ground; else it rises 12 pixels
    bool bFloor;     // the ground lies three pixels below the rising walker's feet
    bool bPut;       // the walker is put under the block
  };
  const ROW rows[] = {
      {"rising into one that stands", 0, false, false, false},
      {"rising into one that comes down", 3, false, false, false},
      {"rising into one that rises", -3, false, false, true},
      {"rising into one that rises, the ground close below", -3, false, true, false},
      {"standing under one that comes down", 3, true, true, false},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.bFloor) Floor(7);  // from y = 544
    cPlayScene& scene = Setup(1);
    cCharaObj& k = Nth(0);
    cCharaObj& b = Nth(1);
    const double y = 544 - k.m_nHeight - (row.bStanding ? 0 : 3);  // the walker's top now
    const double kvy = row.bStanding ? 0 : -12;
    const double by = y + 3 - b.m_nHeight + 1;  // four pixels of the block's bottom in it
    Move(b, 480, by - row.bvy, 480, by);
    b.m_dVY = row.bvy;
    Move(k, 480, y - kvy, 480, y);
    k.m_dVY = kvy;
    k.m_nTouchL = k.m_nTouchR = k.m_nTouchT = k.m_nTouchB = 0;
    EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                             State().Objects().m_CharaList),
              0);
    EXPECT_EQ(k.m_nTouchT, row.bvy > 0 ? 1 : 0);
    EXPECT_DOUBLE_EQ(k.m_dY, row.bPut ? b.m_dBottom + 1 : y);
    EXPECT_DOUBLE_EQ(k.m_dVY, row.bPut ? row.bvy : kvy);
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
    MakeStage(20, 15, 1);
  }
}

TEST_F(BlockCharas, SqueezedFromBothSidesIsNotCrushedButFourCornersAre) {
  {
    cPlayScene& scene = Setup(2);
    cCharaObj& k = Nth(0);
    const double w = k.m_nWidth, wb = Nth(1).m_nWidth, hb = Nth(1).m_nHeight;
    // Both cover K's upper part, not its feet.
    const double by = 600 - hb + 12;
    Move(Nth(1), 480 - wb + 4, by, 480 - wb + 4, by);
    Move(Nth(2), 480 + w - 4, by, 480 + w - 4, by);
    Move(k, 480, 600, 480, 600);
    EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                             State().Objects().m_CharaList),
              0);
    EXPECT_EQ(k.m_nTouchL + k.m_nTouchR, 0);
    EXPECT_DOUBLE_EQ(k.m_dY, 612);  // put under the first one
    delete m_pScene;
    m_pScene = nullptr;
  }
  g_Stage.Reset();
  MakeStage(20, 15, 1);
  {
    cPlayScene& scene = Setup(4);
    cCharaObj& k = Nth(0);
    const double w = k.m_nWidth, h = k.m_nHeight;
    const double wb = Nth(1).m_nWidth, hb = Nth(1).m_nHeight;
    const double spots[4][2] = {{480 - wb + 4, 600 - hb + 4},
                                {480 + w - 4, 600 - hb + 4},
                                {480 - wb + 4, 600 + h - 4},
                                {480 + w - 4, 600 + h - 4}};
    for (int i = 0; i < 4; ++i)
      Move(Nth(i + 1), spots[i][0], spots[i][1], spots[i][0], spots[i][1]);
    Move(k, 480, 600, 480, 600);
    EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                             State().Objects().m_CharaList),
              2);
  }
}

TEST_F(BlockCharas, ARiderGainsItsPlatformsMotion) {
  cPlayScene& scene = Setup(1);
  cCharaObj& b = Nth(1);
  cPlayerObj& player = ThePlayerObj();
  Move(b, 480, 600, 480, 600);
  Move(player, 480, 568, 480, 568);
  player.m_nRiding = 1;
  player.m_nRideId = b.m_nId;
  player.m_RideSnap = RECTD{b.m_dX, b.m_dY, b.m_dRight, b.m_dBottom};
  Put(b, 486, 597);
  player.m_dVX = 1;
  player.m_dVY = 0;
  EXPECT_EQ(scene.State().BlockCharas().CarryRider(State(), player, State().Objects().m_CharaList),
            0);
  EXPECT_DOUBLE_EQ(player.m_dVX, 7);
  EXPECT_DOUBLE_EQ(player.m_dVY, -3);  // the platform flies
  EXPECT_EQ(Fired(b), (std::set<int>{16, 17}));
  // A ride that has lost its platform carries nothing.
  player.m_nRideId = 12345;
  scene.State().BlockCharas().CarryRider(State(), player, State().Objects().m_CharaList);
  EXPECT_DOUBLE_EQ(player.m_dVX, 7);
}

TEST_F(BlockCharas, PushedIntoAWallItBacksOutAtMostOneAndAHalfPixels) {
  for (int16_t r = 0; r < 15; ++r) Block(8, r);  // a wall from x = 576
  cPlayScene& scene = Setup(1);
  cCharaObj& k = Nth(0);
  cCharaObj& b = Nth(1);
  const double w = k.m_nWidth;
  const double x = 576 - w;  // right edge just short of the wall
  Move(k, x, 600, x, 600);
  const double wb = b.m_nWidth;
  Move(b, x - wb - 20, 600, x - wb + 3, 600);  // its right edge 2 pixels into K
  b.m_dVX = 23;
  EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                           State().Objects().m_CharaList),
            0);
  EXPECT_EQ(k.m_nTouchL, 1);
  EXPECT_EQ(k.m_nPushedAside, 1);
  EXPECT_NEAR(k.m_dX, x + 2, 1e-9);  // pushed 3.5 pixels, then 15 tenths back
}

TEST_F(BlockCharas, AFlyingCharacterWithBlockModeTwoDiesOnContact) {
  cPlayScene& scene = Setup(1);
  cCharaObj& k = Nth(0);
  Move(Nth(1), 480, 600, 480, 600);
  k.m_nFlying = 1;
  const double w = k.m_nWidth;
  for (int8_t cMode : {0, 1, 2}) {
    k.m_cBlockMode = cMode;
    Move(k, 480 + w - 4, 600, 480 + w - 4, 600);
    EXPECT_EQ(scene.State().BlockCharas().ResolveBlockCharas(scene.State(), k,
                                                             State().Objects().m_CharaList),
              cMode == 2 ? 2 : 0)
        << int{cMode};
  }
}

TEST_F(BlockCharas, OneMovedOntoAWalkerBetweenTwoLooksIsFoundTheSecondTime) {
  // Enough of them to be binned; the bins were made before the move.
  cPlayScene& scene = Setup(6);
  cCharaObj& k = Nth(0);
  for (int i = 1; i <= 6; ++i) Move(Nth(i), 100.0 * i, 300, 100.0 * i, 300);
  Move(k, 480, 600, 480, 600);
  cBlockCharaContacts& contacts = scene.State().BlockCharas();
  CHARALIST& list = State().Objects().m_CharaList;
  EXPECT_EQ(contacts.IsEnclosedByBlockCharas(k, k.m_SavedPos, list), 0);
  EXPECT_EQ(contacts.FindBlockCharaUnderFeet(k, list), nullptr);
  // Moved as a flow's command moves one, and grown as one grows it.
  cCharaObj& b = Nth(3);
  Put(b, 480, 600 + k.m_nHeight);
  EXPECT_EQ(contacts.FindBlockCharaUnderFeet(k, list), &b);
  Nth(4).SetScale(scene.State(), 8, 1);
  Put(Nth(4), 480 - 64, 600 - 64);
  EXPECT_EQ(contacts.IsEnclosedByBlockCharas(k, k.m_SavedPos, list), 1);
  // Put back where the step began.
  Nth(4).SavePosition();
  Put(Nth(4), 100, 100);
  EXPECT_EQ(contacts.IsEnclosedByBlockCharas(k, k.m_SavedPos, list), 0);
  Nth(4).RestorePosition();
  EXPECT_EQ(contacts.IsEnclosedByBlockCharas(k, k.m_SavedPos, list), 1);
}

// Random stages: platforms that fly to and fro or walk, some grown, walkers
// that jump onto them and ride, flyers of the three block modes, and
// characters whose flows grow the nearest character (a block character
// among them) in the middle of the others' walk. The binned visit and the
// walk over every block character must leave the same play after every
// frame.
class RandomBlockStages : public BlockCharas {
 protected:
  static cFlowCmd MoveCmd(uint8_t cKind, int8_t cDirection, int16_t sSpeed, int16_t sTime) {
    cFlowCmd cmd;
    cmd.m_cKind = cKind;
    cmd.m_sTime = sTime;
    cmd.m_vecParams.assign(static_cast<size_t>(g_CmdCatalogue[cKind].nParamCount), 0);
    cmd.m_pMove = std::make_unique<cEdMove>();
    cmd.m_pMove->m_cDirection = cDirection;
    cmd.m_pMove->m_sSpeed = sSpeed;
    cmd.m_pMove->m_cTimeFromDist = 0;
    return cmd;
  }
  static void AddFlow(cEdChara& def, std::vector<cFlowCmd> cmds) {
    cFlow flow;
    for (cFlowCmd& c : cmds) flow.m_vecCmds.push_back(std::move(c));
    def.m_vecFlows.push_back(std::move(flow));
  }

  std::vector<uint64_t> Play(unsigned nSeed, bool bBroad) {
    std::mt19937 rng(nSeed);
    auto Roll = [&](unsigned n) { return static_cast<int>(rng() % n); };
    MakeStage(50, 20, 1 + Roll(4));
    Floor(19);
    for (int i = 0; i < 30; ++i)
      Block(static_cast<int16_t>(Roll(50)), static_cast<int16_t>(5 + Roll(13)));
    Player(2, 18).m_cFaction = 0;
    const int nCharas = 30 + Roll(50);
    for (int i = 0; i < nCharas; ++i) {
      cEdChara& def = Chara(static_cast<int16_t>(Roll(50)), static_cast<int16_t>(2 + Roll(16)));
      def.m_cActRange = 3;
      def.m_cGiant = static_cast<uint8_t>(Roll(6) == 0 ? 2 : 1);
      const int nKind = Roll(10);
      if (nKind < 4) {
        // A platform: flying to and fro along one axis, or walking.
        def.m_cBlockLike = 1;
        def.m_cFlying = static_cast<uint8_t>(Roll(3) == 0 ? 0 : 1);
        const int8_t cDir = static_cast<int8_t>(Roll(2) == 0 ? 2 : 6);  // left or up
        const int16_t sTime = static_cast<int16_t>(20 + Roll(60));
        const int16_t sSpeed = static_cast<int16_t>(5 + Roll(30));
        if (def.m_cFlying)
          AddFlow(def, [&] {
            std::vector<cFlowCmd> v;
            v.push_back(MoveCmd(CMD_MOVE_STRAIGHT, cDir, sSpeed, sTime));
            v.push_back(MoveCmd(CMD_MOVE_STRAIGHT, static_cast<int8_t>(cDir + 1), sSpeed, sTime));
            return v;
          }());
        else
          AddFlow(def, [&] {
            std::vector<cFlowCmd> v;
            v.push_back(MoveCmd(CMD_MOVE_TURN_AROUND, 0, sSpeed, 30));
            return v;
          }());
        Watch(def, {16, 17});
      } else {
        def.m_cFlying = static_cast<uint8_t>(nKind == 9 ? 1 + Roll(3) : 0);
        std::vector<cFlowCmd> walk;
        walk.push_back(MoveCmd(CMD_MOVE_TURN_AROUND, 0, static_cast<int16_t>(5 + Roll(20)), 30));
        cFlowCmd jump = Command(CMD_JUMP, {0, 0, 2 + Roll(4), 0, 0});
        jump.m_sTime = 0;
        if (Roll(2) == 0) walk.push_back(std::move(jump));
        if (nKind == 8) {
          // The nearest character of any group grows or shrinks.
          cFlowCmd target =
              Command(CMD_SET_TARGET, {0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
          walk.push_back(std::move(target));
          walk.push_back(Command(CMD_STATUS_OP2, {1, 5, 1 + Roll(3)}));
        }
        AddFlow(def, std::move(walk));
        Watch(def, {5, 6});
      }
    }
    cPlayScene& scene = StartPlaying();
    scene.State().BlockCharas().m_bBroadPhase = bBroad;
    Requests().vecSounds.clear();
    std::vector<uint64_t> digests;
    for (int nFrame = 0; nFrame < 150; ++nFrame) {
      Frames(1);
      cStateHash h;
      h.Scene(scene);
      for (const cCharaObj& c : State().Objects().m_CharaList) {
        h.Add(c.m_nRideId), h.Add(c.m_nPushedAside), h.Add(c.m_RideSnap.dX);
        h.Add(c.m_RideSnap.dY);
        for (const cFlowState& r : c.m_vecFlowStates) h.Add(r.m_nRunning), h.Add(r.m_nStarts);
      }
      for (int v : Requests().vecSounds) h.Add(v);
      digests.push_back(h.Value());
      for (const cCharaObj& c : State().Objects().m_CharaList) {
        m_nRides += c.m_nRiding;
        m_nContacts += c.m_nTouchL + c.m_nTouchR + c.m_nTouchT + c.m_nTouchB;
      }
    }
    delete m_pScene;
    m_pScene = nullptr;
    g_Stage.Reset();
    return digests;
  }
  int64_t m_nRides = 0;
  int64_t m_nContacts = 0;
};

TEST_F(RandomBlockStages, TheBinnedVisitLeavesWhatTheWalkOverAllLeavesFrameByFrame) {
  for (unsigned nSeed = 1; nSeed <= 10; ++nSeed) {
    SCOPED_TRACE(nSeed);
    const std::vector<uint64_t> plain = Play(nSeed, false);
    const std::vector<uint64_t> binned = Play(nSeed, true);
    ASSERT_EQ(plain.size(), binned.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], binned[i]) << "frame " << i;
  }
  // The stages had riders and contacts to compare.
  EXPECT_GT(m_nRides, 1000);
  EXPECT_GT(m_nContacts, 1000);
}

}  // namespace
