// The order the pictures keep beside their list: records put again and
// again before one record, far past what halving the room between two
// orders allows, keep the list's order, and what is kept by it (the top
// copy of a look, the timed records by the frame their time runs out)
// stays right as they go.
#include "stage/objects/picture_list.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "draw/surface_data.h"
#include "files/stage_data.h"
#include "stage/commands/flow_engine_link.h"
#include "stage/objects/picture_loads.h"
#include "stage/objects/play_state.h"

namespace {

TEST(PictureOrder, RecordsPutBeforeOneRecordKeepTheListsOrder) {
  cPlayState play(g_Stage, FlowEngineLink());
  // A load nothing knows of: the records can be drawn, all of one look.
  DDSURFACEDATA load;
  cPictureLoads loads;
  cPictureList pictures;
  auto Show = [&](cPictureList::const_iterator itBefore, int32_t nDispMode) {
    cPictureList::LIST one(1);
    one.front().Setup(play, 1, 5, 5, 10, 10, 0, 0, 100, nDispMode, 3, 0, 0, 0);
    one.front().UseLoad(loads, &load);
    return pictures.Show(std::move(one), itBefore);
  };
  // The first and the last, then 100 each put right before the last, timed
  // and not by turns (so none is a copy of the one before it).
  Show(pictures.end(), PICTURE_TIMED);
  const auto itLast = Show(pictures.end(), 1);
  for (int i = 0; i < 100; ++i) Show(itLast, i % 2 ? PICTURE_TIMED : 1);
  ASSERT_EQ(pictures.size(), 102u);
  for (auto it = std::next(pictures.begin()); it != pictures.end(); ++it)
    ASSERT_GT(it->Order(), std::prev(it)->Order()) << std::distance(pictures.begin(), it);
  // The look's top copy is the last record, whichever went after it.
  auto TopIsLast = [&] {
    const std::vector<cPictureObj*>& tops = pictures.FindSeen(0, 0, 0, 640, 480);
    return tops.size() == 1 && tops.front() == &pictures.back();
  };
  for (int i = 0; i < 41; ++i) {
    ASSERT_TRUE(TopIsLast()) << i;
    pictures.Erase(std::prev(pictures.end()));
  }
  // Drawn on, the timed ones left go after their three frames.
  for (int i = 0; i < 4; ++i) pictures.CountFrame(0, 0);
  ASSERT_EQ(pictures.size(), 30u);
  while (!pictures.empty()) {
    ASSERT_NE(pictures.back().m_nDispMode, PICTURE_TIMED);
    ASSERT_TRUE(TopIsLast()) << pictures.size();
    pictures.Erase(std::prev(pictures.end()));
  }
  EXPECT_EQ(pictures.Looks(), 0u);
}

}  // namespace
