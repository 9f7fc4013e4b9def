// A character's animation instances: the ones that can never be shown
// again go, and a character shows, frame after frame, what one that kept
// every instance would show; each run's instances are found by the run.
#include "stage/objects/anim_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <vector>

#include "database/post_load_tables.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/rand_gen.h"

namespace {

// Animation 0 loops, 1 stays on its last step; 2 to 4 end, 4 after a long
// last step.
ANIMESEQUENCE Sequence(int32_t n) {
  switch (n) {
    case 0:
      return {{0, 2, 0}, {1, 2, 0}, {ANIMESTEP_LOOP, 0, 0}};
    case 1:
      return {{10, 3, 0}, {11, 3, 0}, {ANIMESTEP_STAY, 0, 0}};
    case 2:
      return {{20, 2, 0}, {21, 2, 0}, {22, 2, 0}, {ANIMESTEP_END, 0, 0}};
    case 3:
      return {{30, 5, 0}, {31, 1, 1}, {ANIMESTEP_END, 0, 0}};
    default:
      return {{40, 3, 0}, {41, 60, 1}, {ANIMESTEP_END, 0, 0}};
  }
}

// An instance of the animation command of run nSerial.
cAnimPlay CommandInstance(int32_t nAnime, int32_t nSerial) {
  cAnimPlay play;
  play.m_nSerial = nSerial;
  play.m_nAnime = nAnime;
  play.m_Player.m_vecAnims.assign(1, Sequence(nAnime));
  play.m_Player.Set(0, 1);
  return play;
}

// An instance of cue nCue of run nSerial, as the run's cues give it: the
// animation, its frames left and the ticks it starts past depend on the run
// and the cue alone.
cAnimPlay CueInstance(int32_t nSerial, int32_t nCue, int32_t nLength, int32_t nAnime) {
  cAnimPlay play;
  play.m_nCue = 1;
  play.m_nCueIndex = nCue;
  play.m_nRemain = nLength;
  play.m_nSerial = nSerial;
  play.m_nAnime = nAnime;
  play.m_Player.m_vecAnims.assign(1, Sequence(nAnime));
  play.m_Player.Set(0, 1);
  play.m_Player.m_nTick += nCue;
  return play;
}
cAnimPlay CueInstance(int32_t nSerial, int32_t nCue) {
  return CueInstance(nSerial, nCue, 3 + 5 * nCue + 2 * nSerial, (nSerial + nCue) % 5);
}

// What a character shows when it keeps every instance until its animation
// ends or its run takes it away: the instances ticked, those that end taken
// out, and the one to show chosen from the front.
class cKeptAnims {
 public:
  std::list<cAnimPlay> m_List;

  int32_t Step(int bStill) {
    if (!bStill) TickAnims(m_List, [this](auto it) { return m_List.erase(it); });
    cAnimPlay* pShown = ShownAnim(m_List);
    return pShown ? pShown->m_Player.GetCell() : -1;
  }
};

// A character whose basic animation shows cell -1.
struct CHARA {
  CHARA() { obj.m_Anim.m_vecAnims.assign(1, ANIMESEQUENCE{{-1, 1, 0}, {ANIMESTEP_STAY, 0, 0}}); }
  cGameObj obj;
};

TEST(AnimList, DroppedInstancesNeverChangeWhatIsShown) {
  // Runs 0 to 3 with cues 0 to 2 and animation commands of any animation,
  // which may also come while the run is paused (another character's run
  // of the same serial); runs paused and resumed, and ended with their
  // instances, at random. Runs restart their cues often, so that instances
  // of one cue pile up between those of other cues and runs.
  for (uint32_t nSeed = 1; nSeed <= 60; ++nSeed) {
    SCOPED_TRACE(nSeed);
    cRandGen rand;
    rand.Seed(nSeed);
    auto Roll = [&rand](int32_t n) { return rand.Next() % n; };
    cKeptAnims kept;
    CHARA dropped;
    cAnimList& list = dropped.obj.m_AnimList;
    int32_t abPaused[4] = {};
    for (int nFrame = 0; nFrame < 2500; ++nFrame) {
      const int32_t nSerial = Roll(4);
      switch (Roll(10)) {
        case 0:
        case 1: {
          if (abPaused[nSerial] && Roll(4) != 0) break;
          const int32_t nAnime = Roll(5);
          kept.m_List.push_front(CommandInstance(nAnime, nSerial));
          list.PushCommand(nSerial, nAnime, Sequence(nAnime));
          break;
        }
        case 2:
        case 3:
        case 4:
        case 5: {
          if (abPaused[nSerial]) break;
          // Now and then twice in a frame (a run started again by a flow
          // operation): two instances alike.
          const cAnimPlay a = CueInstance(nSerial, Roll(3));
          for (int n = Roll(6) == 0 ? 2 : 1; n > 0; --n) {
            kept.m_List.push_back(a);
            list.PushBack(a);
          }
          break;
        }
        case 6:
          if (Roll(30) == 0) {
            kept.m_List.remove_if([=](const cAnimPlay& a) { return a.m_nSerial == nSerial; });
            list.EraseRun(nSerial);
          }
          break;
        case 7:
          if (Roll(4) != 0) break;
          abPaused[nSerial] = Roll(3) == 0;
          for (cAnimPlay& a : kept.m_List)
            if (a.m_nSerial == nSerial) a.m_nPaused = abPaused[nSerial];
          list.SetRunPaused(nSerial, abPaused[nSerial]);
          break;
        default:
          break;
      }
      const int bStill = Roll(10) == 0;
      ASSERT_EQ(dropped.obj.StepAnims(bStill), kept.Step(bStill)) << nFrame;
      ASSERT_LE(list.size(), kept.m_List.size());
    }
  }
}

TEST(AnimList, InstancesThatStandInForTheFirstRunOutOneStay) {
  // Cue instances {frame, run, cue, frames left, animation} added in that
  // order; three of cue 0 of run 1 (animation 4, ending after 63 frames)
  // run out in turn, and another instance between them would be chosen
  // once the first of the three (or a fourth) is gone.
  struct ADD {
    int nFrame;
    int32_t nSerial, nCue, nLength, nAnime;
  };
  const struct {
    const char* szName;
    std::vector<ADD> adds;
  } kCases[] = {
      // Another run's cue, started between the second and the third, is the
      // run-out one nearest its end once the first has ended: dropping the
      // second would show the third until the second ends.
      {"another run's between the second and the third",
       {{0, 1, 0, 2, 4}, {10, 1, 0, 2, 4}, {15, 2, 0, 20, 1}, {20, 1, 0, 2, 4}}},
      // Another cue of the same run between the first and the second, nearer
      // its end than the third: dropping the first would make it the first
      // run-out one, no longer chosen.
      {"another cue of the run between the first and the second",
       {{0, 1, 0, 2, 4}, {1, 1, 1, 6, 1}, {2, 1, 0, 2, 4}, {3, 1, 0, 2, 4}}},
      // The second and the third started in one frame, another run's as near
      // its end between them: the second is chosen before it, the third not.
      {"another run's as near its end between two alike",
       {{0, 1, 0, 2, 4}, {5, 1, 0, 2, 4}, {5, 2, 0, 2, 1}, {5, 1, 0, 2, 4}}},
  };
  for (const auto& c : kCases) {
    cKeptAnims kept;
    CHARA dropped;
    for (int nFrame = 0; nFrame < 100; ++nFrame) {
      for (const ADD& add : c.adds) {
        if (add.nFrame != nFrame) continue;
        const cAnimPlay a = CueInstance(add.nSerial, add.nCue, add.nLength, add.nAnime);
        kept.m_List.push_back(a);
        dropped.obj.m_AnimList.PushBack(a);
      }
      ASSERT_EQ(dropped.obj.StepAnims(0), kept.Step(0)) << c.szName << ", frame " << nFrame;
    }
  }
}

TEST(AnimList, AnimationsStartedOverAndOverHoldAFew) {
  // A cue that runs out before its run starts again, every sixth frame, of
  // an animation that lasts a second after it; and an animation command of
  // a looping animation at every frame from each of 20 runs.
  cKeptAnims kept;
  CHARA dropped;
  cAnimList& list = dropped.obj.m_AnimList;
  for (int nFrame = 0; nFrame < 1000; ++nFrame) {
    if (nFrame % 6 == 0) {
      const cAnimPlay a = CueInstance(200, 0, 4, 4);
      kept.m_List.push_back(a);
      list.PushBack(a);
    }
    for (int32_t nSerial = 0; nSerial < 20; ++nSerial) {
      kept.m_List.push_front(CommandInstance(0, nSerial));
      list.PushCommand(nSerial, 0, Sequence(0));
    }
    ASSERT_EQ(dropped.obj.StepAnims(0), kept.Step(0)) << nFrame;
    ASSERT_LE(list.size(), 20u + 3u) << nFrame;
    ASSERT_EQ(list.RunSize(7), 1u);
  }
  EXPECT_GT(kept.m_List.size(), 20000u);
}

TEST(AnimList, ARunsInstancesAreFoundByTheRunAndKeptInACopy) {
  cAnimList list;
  for (int32_t nSerial : {3, 5, 3, -1, 5, 3}) list.PushBack(CueInstance(nSerial, 0));
  list.PushCommand(3, 1, Sequence(1));
  EXPECT_EQ(list.RunSize(3), 4u);
  EXPECT_EQ(list.RunSize(9), 0u);
  cAnimList copy = list;
  list.EraseRun(3);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list.RunSize(3), 0u);
  copy.SetRunPaused(5, 1);
  copy.EraseRun(-1);
  ASSERT_EQ(copy.size(), 6u);
  std::vector<int32_t> vecPaused;
  for (const cAnimPlay& a : copy) vecPaused.push_back(a.m_nSerial * 10 + a.m_nPaused);
  EXPECT_EQ(vecPaused, (std::vector<int32_t>{30, 30, 51, 30, 51, 30}));
  // The copy's own command instance of run 3 is the one a newer one hides.
  copy.PushCommand(3, 1, Sequence(1));
  EXPECT_EQ(copy.RunSize(3), 4u);
}

}  // namespace
