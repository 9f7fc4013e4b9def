// Unattended boxes: scripted answers in order, then each box's default.
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {

TEST(MessageBoxes, ScriptedAnswersFirstThenSafeDefaults) {
  SetScriptedBoxAnswers({IDYES, IDOK, IDCANCEL});
  EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_YESNO), IDNO);  // OK is no button of it
  EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_OKCANCEL), IDCANCEL);
  struct Case {
    uint32_t uType;
    int nWant;
  };
  for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OK | MB_ICONEXCLAMATION, IDOK},
                        Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO}}) {
    EXPECT_EQ(MessageBox(nullptr, "\x83\x51\x81\x5b\x83\x80", "\x83\x47\x83\x89\x81\x5b", c.uType),
              c.nWant);
  }
}

// A stage can show the same error box every frame: its transcript line is
// written a few times, then counted, and the flush writes it once with the
// count of the rest; different texts are told apart, and past the lines it
// keeps apart the transcript counts the rest together.
TEST(MessageBoxes, RepeatedTranscriptLinesAreCountedAndWrittenOnce) {
  FlushBoxTranscript();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 1000; ++i) MessageBox(nullptr, "1/0", "e", MB_OK);
  MessageBox(nullptr, "other", "e", MB_OK);
  const std::string strLine = "brimvale box [e] 1/0 -> ok (default)\n";
  const std::string strOther = "brimvale box [e] other -> ok (default)\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), strLine + strLine + strLine + strOther);
  testing::internal::CaptureStderr();
  FlushBoxTranscript();
  FlushBoxTranscript();
  MessageBox(nullptr, "1/0", "e", MB_OK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brimvale box [e] 1/0 -> ok (default) (and 996 more like it)\n" + strLine);
  FlushBoxTranscript();
  // A new text every time: bounded all the same.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5000; ++i) MessageBox(nullptr, std::to_string(i), "e", MB_OK);
  FlushBoxTranscript();
  const std::string strWritten = testing::internal::GetCapturedStderr();
  EXPECT_LT(strWritten.size(), 300u * strOther.size());
  EXPECT_NE(strWritten.find("] 259 -> ok (default) (and 4740 more boxes)\n"), std::string::npos)
      << strWritten;
}

}  // namespace plat
