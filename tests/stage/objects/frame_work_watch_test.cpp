// A frame that runs a second or more while its lists ran a great many
// commands is named in the report log, once a stage: the frame, the list
// whose commands did most of its work, and how many it ran. The counts of a
// list add up over its runs in a frame and start afresh in the next; the
// time a wait stood the play still is none of the frame's.
#include "stage/objects/frame_work_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/logs.h"
#include "stage/far_past_lines.h"
#include "stage/objects/game_obj.h"
#include "support/temp_folder.h"

namespace {

// Public: the table's cases act on it.
class FrameWorkWatch : public ::testing::Test {
 public:
  void SetUp() override {
    ReportInit((m_Dir / "Report_Game.txt").c_str());
    // A watch counts the lists of its own play: each case's are new.
    for (cPlayFlow& flow : m_Flows) flow = cPlayFlow(cFlow{});
    m_Hog.m_Def.m_strName = "hog";
    m_Hog.m_vecFlowStates.resize(2);
    for (int32_t i = 0; i < 2; ++i) {
      m_Hog.m_vecFlowStates[i].m_nIndex = i;
      m_Hog.m_vecFlowStates[i].m_pFlow = &m_Flows[i];
    }
  }
  // Flow i of the hog ran nCmds commands.
  void Flow(int i, int64_t nCmds) {
    m_Watch.NoteFlow(m_Flows[i], m_Hog.m_vecFlowStates[i], m_Hog, nCmds);
  }
  // A frame of nMs that ran what fnWork notes.
  bool Frame(int32_t nFrame, uint32_t nMs, const std::function<void()>& fnWork) {
    m_nNowMs += 40;
    m_Watch.BeginFrame(m_nNowMs);
    fnWork();
    m_nNowMs += nMs;
    return m_Watch.EndFrame(nFrame, m_nNowMs);
  }
  std::vector<std::string> Lines() { return FarPastLines(m_Dir.Read("Report_Game.txt")); }

  cTempFolder m_Dir;
  cFrameWorkWatch m_Watch;
  cPlayFlow m_Flows[2] = {cPlayFlow(cFlow{}), cPlayFlow(cFlow{})};
  cGameObj m_Hog;
  // Near the clock's wrap: a frame's time is a difference.
  uint32_t m_nNowMs = 0xFFFFFF00u;
};

TEST_F(FrameWorkWatch, AFrameFarPastItsTimeNamesItsHeaviestList) {
  struct CASE {
    const char* szName;
    uint32_t nMs;
    std::function<void(FrameWorkWatch&)> fnWork;
    const char* szLine;  // null: no line
  };
  const std::vector<CASE> cases = {
      {"a frame in its time", 16, [](FrameWorkWatch& t) { t.Flow(1, 5000000); }, nullptr},
      {"just short of a second", 999, [](FrameWorkWatch& t) { t.Flow(1, 5000000); }, nullptr},
      {"a second", 1000, [](FrameWorkWatch& t) { t.Flow(1, 500000); },
       "frame 7 ran 1000 ms, far past its time: flow 2 of the character \"hog\" ran 500000 "
       "commands in it, of the 500000 that the flows and items ran"},
      {"slow, but its lists did little", 5000,
       [](FrameWorkWatch& t) {
         t.Flow(0, 60000);
         t.Flow(1, cFrameWorkWatch::kBusyCmds - 1);
       },
       nullptr},
      {"the runs of one flow add up", 1200,
       [](FrameWorkWatch& t) {
         t.Flow(1, 60000);
         t.Flow(0, 100000);
         t.Flow(1, 60000);
       },
       "frame 7 ran 1200 ms, far past its time: flow 2 of the character \"hog\" ran 120000 "
       "commands in it, of the 220000 that the flows and items ran"},
      {"a wait stood the play still", 1500,
       [](FrameWorkWatch& t) {
         t.Flow(1, 5000000);
         t.m_Watch.LeaveOut(600);
       },
       nullptr},
      {"an item's list", 2000,
       [](FrameWorkWatch& t) {
         cCmdSet set;
         const cFrameWorkWatch::cItemRun coin(t.m_Watch, "coin");
         t.m_Watch.NoteItem(&set, 150000);
         t.Flow(0, 100000);
         t.m_Watch.NoteItem(&set, 150000);
       },
       "frame 7 ran 2000 ms, far past its time: the commands of the item \"coin\" ran 300000 "
       "commands in it, of the 400000 that the flows and items ran"},
      {"a palette's item given by another item", 2000,
       [](FrameWorkWatch& t) {
         cCmdSet set;
         const cFrameWorkWatch::cItemRun coin(t.m_Watch, "coin");
         {
           const cFrameWorkWatch::cItemRun gem(t.m_Watch, "");
           t.m_Watch.NoteItem(nullptr, 110000);
         }
         t.m_Watch.NoteItem(&set, 100000);
         t.m_Watch.NoteItem(nullptr, 100000);
       },
       "frame 7 ran 2000 ms, far past its time: the commands of an item without a name ran "
       "110000 commands in it, of the 310000 that the flows and items ran"},
      {"another character's flow", 3000,
       [](FrameWorkWatch& t) {
         cGameObj starter;
         starter.m_Def.m_strName = "caller";
         t.m_Watch.NoteFlow(t.m_Flows[1], t.m_Hog.m_vecFlowStates[1], starter, 200000);
       },
       "frame 7 ran 3000 ms, far past its time: a flow of another character, started by the "
       "character \"caller\" ran 200000 commands in it, of the 200000 that the flows and items "
       "ran"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.szName);
    SetUp();
    m_Watch = cFrameWorkWatch();
    m_Watch.NewStage("stage");
    // The frame before ran as much of the same flows in its time: its
    // counts are not this frame's.
    EXPECT_FALSE(Frame(6, 16, [this] { Flow(1, 5000000); }));
    EXPECT_EQ(Frame(7, c.nMs, [&] { c.fnWork(*this); }), c.szLine != nullptr);
    const std::vector<std::string> vecLines = Lines();
    if (!c.szLine) {
      EXPECT_TRUE(vecLines.empty());
      continue;
    }
    ASSERT_EQ(vecLines.size(), 1u);
    EXPECT_EQ(vecLines[0], c.szLine);
  }
}

TEST_F(FrameWorkWatch, OnceAStage) {
  auto Slow = [this](int32_t nFrame) { return Frame(nFrame, 1500, [this] { Flow(0, 1000000); }); };
  m_Watch.NewStage("a");
  EXPECT_TRUE(Slow(1));
  EXPECT_FALSE(Slow(2));
  // The stage again (a retry): not named again.
  m_Watch.NewStage("a");
  EXPECT_FALSE(Slow(1));
  m_Watch.NewStage("b");
  EXPECT_TRUE(Slow(3));
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_NE(Lines()[1].find("frame 3 ran 1500 ms"), std::string::npos);
  // A stage set up in the middle of a frame: that frame is not measured.
  m_Watch.NewStage("c");
  m_Watch.BeginFrame(m_nNowMs);
  Flow(0, 1000000);
  m_Watch.NewStage("c");
  EXPECT_FALSE(m_Watch.EndFrame(1, m_nNowMs + 5000));
  EXPECT_TRUE(Slow(2));
}

}  // namespace
