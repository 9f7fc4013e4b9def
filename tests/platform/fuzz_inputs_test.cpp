// The bitmap and Ogg fuzz entries over their fixed corpora, and the back
// end every fuzz target runs on.
#include <gtest/gtest.h>

#include "platform/backend/backend.h"
#include "platform/ui/message_box.h"
#include "support/fuzz_corpus.h"
#include "tools/fuzz/bmp_fuzz_input.h"
#include "tools/fuzz/fuzz_backend.h"
#include "tools/fuzz/ogg_fuzz_input.h"

namespace {

TEST(FuzzInputs, Bitmaps) {
  std::vector<std::vector<uint8_t>> seeds;
  for (const char* sz : {"g/pal1.bmp", "g/pal4rle.bmp", "g/pal8rle.bmp", "g/pal8os2.bmp",
                         "g/rgb16-565.bmp", "g/rgb32bf.bmp", "q/rgba32abf.bmp"})
    seeds.push_back(ReadTestData(std::string("bmp/") + sz));
  const FUZZRUN run = RunFuzzCorpus("bmp_reader", seeds, fuzz::FuzzBitmap);
  EXPECT_EQ(run.nSeedsAccepted, static_cast<int>(seeds.size()));
  EXPECT_GT(run.nAccepted, run.nSeedsAccepted);  // damage in pixels still reads
}

TEST(FuzzInputs, OggStreams) {
  const FUZZRUN run =
      RunFuzzCorpus("ogg_stream", {ReadTestData("ogg/bell.ogg")}, fuzz::FuzzOgg, 60);
  EXPECT_EQ(run.nSeedsAccepted, 1);
}

// A target runs millions of inputs, each of which may show boxes: they
// get the null back end's answers and write nothing.
TEST(FuzzInputs, TheFuzzBackEndAnswersBoxesQuietly) {
  const plat::PLATFORMBACKEND saved = plat::GetBackend();
  fuzz::InstallFuzzBackend();
  testing::internal::CaptureStderr();
  const int nError = plat::MessageBox(nullptr, "broken", "error", plat::MB_OK | plat::MB_ICONHAND);
  const int nAsk = plat::MessageBox(nullptr, "sure?", "ask", plat::MB_YESNO);
  const int nOkCancel = plat::MessageBox(nullptr, "go on?", "ask", plat::MB_OKCANCEL);
  const std::string strWritten = testing::internal::GetCapturedStderr();
  plat::InstallBackend(saved);
  EXPECT_EQ(nError, plat::IDOK);
  EXPECT_EQ(nAsk, plat::IDNO);
  EXPECT_EQ(nOkCancel, plat::IDCANCEL);
  EXPECT_EQ(strWritten, "");
}

}  // namespace
