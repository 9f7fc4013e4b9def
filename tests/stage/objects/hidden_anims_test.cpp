// A character's animation instances that can never be shown again are
// dropped: a character whose instances are dropped shows, frame after
// frame, what one that keeps them all shows, while a flow that starts a
// looping animation over and over holds a few instances.
#include <gtest/gtest.h>

#include <cstdint>

#include "database/post_load_tables.h"
#include "stage/objects/anim_play.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/rand_gen.h"

namespace {

// Animation 0 loops, 1 stays on its last step, 2 ends, each of its own
// cells.
ANIMESEQUENCE Sequence(int n) {
  ANIMESEQUENCE seq;
  for (int32_t i = 0; i < 3; ++i) seq.push_back({10 * n + i, 2 + n, 0});
  const int32_t anEnds[3] = {ANIMESTEP_LOOP, ANIMESTEP_STAY, ANIMESTEP_END};
  seq.push_back({anEnds[n], 0, 0});
  return seq;
}

// An instance of the animation command, or of cue nCue of a run (a cue of
// nLength frames, its animation n % 3 with nSkipped ticks played).
cAnimPlay Instance(int nAnim, int32_t nSerial, int32_t nCue = -1, int32_t nLength = 0,
                   int32_t nSkipped = 0) {
  cAnimPlay play;
  play.m_nCue = nCue >= 0 ? 1 : 0;
  play.m_nCueIndex = nCue;
  play.m_nRemain = nLength;
  play.m_nSerial = nSerial;
  play.m_Player.m_vecAnims.assign(1, Sequence(nAnim));
  play.m_Player.Set(0, 1);
  play.m_Player.m_nTick += nSkipped;
  return play;
}

TEST(HiddenAnims, DroppedInstancesNeverChangeWhatIsShown) {
  // Runs 0 to 2, each with cues 0 and 1 of fixed animations and lengths,
  // which start only while the run is not paused, and animation commands of
  // any animation, which may also come from another character's run of the
  // same serial while this one's is paused; runs paused and resumed, and
  // ended with their instances, at random.
  for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) {
    SCOPED_TRACE(nSeed);
    cRandGen rand;
    rand.Seed(nSeed);
    auto Roll = [&rand](int32_t n) { return rand.Next() % n; };
    cGameObj kept, dropped;
    int32_t abPaused[3] = {};
    size_t nMost = 0;
    for (int nFrame = 0; nFrame < 3000; ++nFrame) {
      const int32_t nSerial = Roll(3);
      switch (Roll(8)) {
        case 0:
        case 1: {
          if (abPaused[nSerial] && Roll(4) != 0) break;
          const cAnimPlay a = Instance(Roll(3), nSerial);
          kept.m_AnimList.push_front(a);
          dropped.m_AnimList.push_front(a);
          break;
        }
        case 2:
        case 3:
        case 4: {
          if (abPaused[nSerial]) break;
          const int32_t nCue = Roll(2);
          const cAnimPlay a =
              Instance((nSerial + nCue) % 3, nSerial, nCue, 5 + 7 * nCue + nSerial, nCue);
          kept.m_AnimList.push_back(a);
          dropped.m_AnimList.push_back(a);
          break;
        }
        case 5:
          if (Roll(20) == 0)
            for (cGameObj* p : {&kept, &dropped})
              p->m_AnimList.remove_if([=](const cAnimPlay& a) { return a.m_nSerial == nSerial; });
          break;
        case 6:
          abPaused[nSerial] = Roll(3) == 0;
          for (cGameObj* p : {&kept, &dropped})
            for (cAnimPlay& a : p->m_AnimList)
              if (a.m_nSerial == nSerial) a.m_nPaused = abPaused[nSerial];
          break;
        default:
          break;
      }
      DropHiddenAnims(dropped.m_AnimList);
      const int bStill = Roll(10) == 0;
      ASSERT_EQ(dropped.StepAnims(bStill), kept.StepAnims(bStill)) << nFrame;
      nMost = std::max(nMost, dropped.m_AnimList.size());
    }
    // What can still be shown stays within a few of each run's animations
    // and cues.
    EXPECT_LT(nMost, 60u);
  }
}

TEST(HiddenAnims, ALoopStartedOverAndOverHoldsAFew) {
  // A walk that loops, cued by a flow that starts again every sixth frame,
  // and an animation command that loops, run at every frame.
  cGameObj kept, dropped;
  for (int nFrame = 0; nFrame < 6000; ++nFrame) {
    if (nFrame % 6 == 0)
      for (cGameObj* p : {&kept, &dropped}) p->m_AnimList.push_back(Instance(0, 1, 0, 4));
    for (cGameObj* p : {&kept, &dropped}) p->m_AnimList.push_front(Instance(0, 2));
    DropHiddenAnims(dropped.m_AnimList);
    ASSERT_EQ(dropped.StepAnims(0), kept.StepAnims(0)) << nFrame;
    ASSERT_LE(dropped.m_AnimList.size(), 4u) << nFrame;
  }
  EXPECT_EQ(kept.m_AnimList.size(), 7000u);
}

}  // namespace
