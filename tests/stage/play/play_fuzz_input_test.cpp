// The fuzz input of the whole play on a fixed set of damaged stages, so every
// build runs it (the fuzzer itself needs clang): the demo stage, as a stage
// and as the stage of a replay, each damaged the same way on every run, is
// played for a few dozen frames; nothing may crash, hang or run without
// bound, and the values that reach the engine are tried with it. A play
// leaves nothing behind that the next input would find.
#include "tools/fuzz/play_fuzz_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "stage/play_fixture.h"
#include "support/counted_allocations.h"
#include "support/default_game.h"
#include "support/fuzz_corpus.h"
#include "support/test_paths.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Prefixed(uint8_t byKind, const Bytes& file) {
  Bytes out{byKind};
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

Bytes DemoStageBytes() {
  return ReadTestFile((DefaultGameFolder() / "data" / "stg4" / "demo.stg4_783").string());
}

// A replay of the demo with a short key log: the stage's records, the log
// and a new play record.
Bytes DemoReplayBytes(cStageData& demo) {
  cKeyLog log;
  for (int i = 0; i < 120; ++i) log.AddKey(static_cast<int16_t>(i / 20 % 2 ? 0x4 : 0x10), 0);
  cDataWriter w;
  w.U32(static_cast<uint32_t>(nDataVersion));
  demo.WriteForReplay(w, demo);
  log.Write(w);
  cPlayData play;
  play.Write(w);
  return w.Data();
}

}  // namespace

TEST(PlayFuzzInput, DamagedStagesAndReplaysPlayWithoutHarm) {
  const Bytes stage = DemoStageBytes();
  ASSERT_FALSE(stage.empty());
  cStageData demo;
  ASSERT_TRUE(demo.LoadFromBytes(stage.data(), stage.size()));
  // A hit-test level and an attack-test count far outside their settings
  // must not make a frame or the set-up run without bound.
  cStageData wild = demo;
  wild.m_nHitLevel = 1000000;
  wild.m_nAttackTests = 0x7FFFFFFF;
  const std::vector<Bytes> seeds = {Prefixed(0, stage), Prefixed(1, DemoReplayBytes(demo)),
                                    Prefixed(0, wild.SaveToBytes())};
  const FUZZRUN run = RunFuzzCorpus("play", seeds, play_fuzz::FuzzPlayInput, 24);
  EXPECT_EQ(run.nSeedsAccepted, 3);
  EXPECT_GT(run.nAccepted, 3);
}

// The fuzzer takes an input after which the heap holds more than before
// for a leak, and then plays it again and searches the whole heap, which
// costs many inputs' time: every play of an input after its first (the
// first may set up what the program keeps for good) ends with the heap as
// it began, drawn or not, and whether or not its play waited. A message
// the play sends its window is freed by the window's thread a moment after
// it is answered, so a block or two may be in flight at either end of the
// count; a block kept by every play shows ten times over.
TEST(PlayFuzzInput, APlayLeavesTheHeapAsItFoundIt) {
  const Bytes stage = DemoStageBytes();
  cStageData demo;
  ASSERT_TRUE(demo.LoadFromBytes(stage.data(), stage.size()));
  const struct {
    const char* szName;
    Bytes bytes;
  } kInputs[] = {
      {"stage", Prefixed(0, stage)},
      {"replay", Prefixed(play_fuzz::kReplayInput, DemoReplayBytes(demo))},
      {"drawn stage", Prefixed(play_fuzz::kDrawingInput, stage)},
      {"waiting play", ReadTestData("fuzz/play/message-waiting-for-a-press")},
  };
#ifdef __SANITIZE_ADDRESS__
  ASSERT_TRUE(counted_allocations::g_bHooked);
#endif
  for (const auto& input : kInputs) {
    SCOPED_TRACE(input.szName);
    ASSERT_TRUE(play_fuzz::PlayInput(input.bytes.data(), input.bytes.size()).bPlayed);
    counted_allocations::Start();
    for (int i = 0; i < 10; ++i) play_fuzz::PlayInput(input.bytes.data(), input.bytes.size());
    counted_allocations::Stop();
    EXPECT_NEAR(counted_allocations::g_nTaken.load(), counted_allocations::g_nGiven.load(), 4);
  }
}

namespace {

// Stages whose play stops in a waiting loop that nothing in the fuzz input
// ends (no button is ever pressed, or the wait outlasts the play): the
// play's frame bound must end the wait, as a run's frame limit does. The
// waiting ones are also seeds of the fuzz target in tests/data/fuzz/play,
// where the tests run them through the fuzz input again;
// BRIMVALE_RECORD_FUZZ_SEEDS=1 writes them anew.
class PlayFuzzWaits : public cPlayFixture {};

TEST_F(PlayFuzzWaits, AWaitEndsAtThePlaysFrameBound) {
  cFlowCmd message = Command(CMD_MESSAGE, std::vector<int32_t>(18, 0));
  message.m_vecParams[6] = 0;  // shown until a press
  message.m_vecParams[8] = 1;  // and the flow waits for it
  message.m_strText = "press a button";
  struct CASE {
    const char* szSeed;  // null: not a seed
    std::vector<cFlowCmd> cmds;
    bool bWaits;
    bool bCaptions = false;  // the stage's two start captions
  };
  const CASE kCases[] = {
      {nullptr, {}, false},
      {nullptr, {}, false, true},
      {"message-waiting-for-a-press", {message}, true},
      // 10,000 seconds.
      {"game-wait-longer-than-the-play", {Command(CMD_GAME_WAIT, {100000})}, true},
  };
  const char* szRecord = std::getenv("BRIMVALE_RECORD_FUZZ_SEEDS");
  for (const CASE& c : kCases) {
    SCOPED_TRACE(c.szSeed ? c.szSeed : "no wait");
    MakeStage(20, 15, 1);
    g_Stage.m_bStartCaption = g_Stage.m_bStartCaption2 = c.bCaptions ? 1 : 0;
    Floor(14);
    cFlow flow;
    flow.m_vecCmds.assign(c.cmds.begin(), c.cmds.end());
    Player(3, 13).m_vecFlows.push_back(std::move(flow));
    const Bytes bytes = Prefixed(0, g_Stage.SaveToBytes());
    if (szRecord && *szRecord && c.szSeed) {
      std::ofstream out(TestDataDir() + "/fuzz/play/" + c.szSeed, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    const play_fuzz::PLAYRUN run = play_fuzz::PlayInput(bytes.data(), bytes.size());
    EXPECT_TRUE(run.bPlayed);
    if (c.bWaits) {
      // The wait begins in one of the play's first frames and shows frames
      // up to the bound, where the close ends the wait and the play.
      EXPECT_LT(run.nFrames, 10);
      EXPECT_GE(run.nFramesShown, play_fuzz::kPlayFrames);
      EXPECT_LE(run.nFramesShown, play_fuzz::kPlayFrames + 10);
    } else {
      // A few dozen frames of play, whatever came before them: the fade,
      // and the two start captions of 80 frames each.
      EXPECT_EQ(run.nFrames - run.nLeadInFrames, play_fuzz::kPlayFrames);
      EXPECT_EQ(run.nFramesShown, run.nFrames);
      EXPECT_EQ(run.nLeadInFrames, c.bCaptions ? 160 : 2);
    }
  }
}

}  // namespace
