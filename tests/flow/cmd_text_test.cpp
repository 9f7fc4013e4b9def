// A command's text drops the form kept from it whenever it changes, by
// whichever way it changes; copies carry the form along with the text.
#include "flow/cmd_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/flow_cmd.h"

namespace {

// A command whose text keeps a form.
cFlowCmd KeepingCmd(const char* szText) {
  // The text is set before Keep is called, because assigning it afterwards would drop the form
  // again.
  cFlowCmd cmd;
  cmd.m_strText = szText;
  cmd.m_strText.Keep(std::make_shared<const int>(1));
  return cmd;
}

// Assigning the same bytes also drops the form, so the drop happens on every write, not only when
// the contents differ.
TEST(CmdText, EveryChangeDropsTheKeptForm) {
  struct CHANGE {
    const char* szHow;
    void (*pfnChange)(cFlowCmd& cmd);
    const char* szAfter;
  };
  const CHANGE kChanges[] = {
      {"assigned", [](cFlowCmd& c) { c.m_strText = "v1 = 2"; }, "v1 = 2"},
      {"assigned the same bytes", [](cFlowCmd& c) { c.m_strText = "v1 = 1\r"; }, "v1 = 1\r"},
      {"grown", [](cFlowCmd& c) { c.m_strText += "+ 1"; }, "v1 = 1\r+ 1"},
      {"changed in place", [](cFlowCmd& c) { c.m_strText.Edit()[5] = '7'; }, "v1 = 7\r"},
      {"moved away", [](cFlowCmd& c) { const cCmdText taken(std::move(c.m_strText)); }, ""},
      {"moved away with the command", [](cFlowCmd& c) { const cFlowCmd taken(std::move(c)); }, ""},
      {"assigned another command",
       [](cFlowCmd& c) {
         cFlowCmd other;
         other.m_strText = "v2 = 1";
         c = other;
       },
       "v2 = 1"},
      {"cleared by the record", [](cFlowCmd& c) { c.Reset(); }, ""},
      {"stripped by the record", [](cFlowCmd& c) { c.StripCR(); }, "v1 = 1"},
      {"copied by the record",
       [](cFlowCmd& c) {
         cFlowCmd other;
         other.m_strText = "v3 = 4";
         c.Copy(other);
       },
       "v3 = 4"},
      {"read by the record",
       [](cFlowCmd& c) {
         cFlowCmd other;
         other.m_strText = "v4 = 5";
         const std::vector<uint8_t> vecBytes = other.SaveToBytes();
         // ASSERT_EQ inside the lambda returns only from the lambda, and the loop goes on to the
         // text check.
         ASSERT_EQ(c.LoadFromBytes(vecBytes.data(), vecBytes.size()), 1);
       },
       "v4 = 5"},
  };
  for (const CHANGE& change : kChanges) {
    // Each change starts from a fresh command holding a form, so no change is judged on a form
    // another change already dropped.
    cFlowCmd cmd = KeepingCmd("v1 = 1\r");
    ASSERT_TRUE(cmd.m_strText.Kept());
    change.pfnChange(cmd);
    EXPECT_EQ(cmd.m_strText, change.szAfter) << change.szHow;
    EXPECT_FALSE(cmd.m_strText.Kept()) << change.szHow;
  }
}

// A copy shares the very same form, seen by pointer equality rather than a clone. Reading str() or
// size() leaves it in place.
TEST(CmdText, CopiesAndReadsKeepTheForm) {
  cFlowCmd cmd = KeepingCmd("v1 = 1");
  const void* pForm = cmd.m_strText.Kept();
  EXPECT_EQ(cmd.m_strText.str(), "v1 = 1");
  EXPECT_EQ(cmd.m_strText.size(), 6u);
  EXPECT_EQ(cmd.m_strText.Kept(), pForm);
  cFlowCmd copy = cmd;
  EXPECT_EQ(copy.m_strText.Kept(), pForm);
  cFlowCmd assigned;
  assigned = cmd;
  EXPECT_EQ(assigned.m_strText.Kept(), pForm);
  // The command moved into keeps the form, while the source, as the moved-away cases above show,
  // keeps none.
  const cFlowCmd moved(std::move(copy));
  EXPECT_EQ(moved.m_strText, "v1 = 1");
  EXPECT_EQ(moved.m_strText.Kept(), pForm);
}

}  // namespace
