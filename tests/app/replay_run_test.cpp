// The bundled game's Meadow cleared in a new story and saved as a replay
// with F1 on its results, then played back by the built program from the
// title's Replay entry and from the command line: either way the replay's
// first run is the run that was recorded, its lives too, to the pixel at
// the sign whose message waits for a button.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/default_game.h"
#include "support/default_game_keys.h"
#include "support/png_decode.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

constexpr const char* kReplay = "user_data/rpl4/meadow.rpl4_783";
// Rows above the bottom notice line, which a run started from a file fills.
constexpr int kRowsAboveNotice = 448;

class ReplayRun : public ::testing::Test {
 protected:
  ReplayRun() { CopyDefaultGame(m_Project.Path()); }

  // A headless run of nFrames frames with these keys, the choosers
  // answered with strAnswers, on the title or on strFile; its last frame
  // when bShot (the others draw no pixels).
  pngtest::DECODED Run(const cKeyScript& keys, int nFrames, bool bShot,
                       const std::string& strAnswers = "", const std::string& strFile = "") {
    const std::string strKeys = m_Project.Path() + "/run.keys";
    const std::string strShot = m_Runtime.Path() + "/shot.png";
    std::ofstream(strKeys, std::ios::binary) << keys.Text();
    std::vector<std::string> argv = {
        ProgramPath(), "--headless",     "--no-wait", "--frames", std::to_string(nFrames),
        "--project",   m_Project.Path(), "--keys",    strKeys};
    if (bShot) argv.insert(argv.end(), {"--screenshot", strShot});
    if (!strFile.empty()) argv.push_back(strFile);
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_Runtime.Path()};
    if (!strAnswers.empty()) env.push_back("BRIMVALE_DIALOG_ANSWERS=" + strAnswers);
    const cProcessResult r = RunProcess(argv, env, m_Project.Path());
    EXPECT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 0) << r.strErr;
    if (!bShot) return {};
    std::ifstream in(strShot, std::ios::binary);
    return pngtest::Decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }

  cTempFolder m_Project;
  cTempFolder m_Runtime;
};

// Pixels that differ in the rows above nRows.
int Differ(const pngtest::DECODED& a, const pngtest::DECODED& b, int nRows) {
  if (a.nWidth != 640 || b.nWidth != 640 || a.pixels.size() != b.pixels.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < static_cast<size_t>(nRows) * 640 && i < a.pixels.size(); ++i)
    n += a.pixels[i] != b.pixels[i];
  return n;
}

TEST_F(ReplayRun, EitherStartPlaysTheRecordedRunFromItsFirstFrame) {
  // A new game, three steps along the road to the Meadow, Up and Z to play
  // it (2 lives of 3 are left as it starts), the stage played to its goal.
  cKeyScript play;
  play.Tap(90, "Z");
  play.Hold(160, 260, "Right");
  play.Tap(285, "Up");
  play.Tap(310, "Z");
  const int nResults = defaultgame::PlayMeadow(play, 310);
  // The frame in which the sign's message waits for its button.
  const int nAtSign = 310 + defaultgame::kPlayStart + 200;
  const pngtest::DECODED recorded = Run(play, nAtSign + 1, true);
  play.Tap(nResults, "F1");
  Run(play, nResults + 10, false, kReplay);
  ASSERT_TRUE(m_Project.Has(kReplay));

  // Down four times to Replay, Z, and the file; nobody closes the message,
  // which waits from about frame 350 on (from about 240 on the command
  // line, where the title's frames are left out).
  cKeyScript title;
  for (int i = 0; i < 4; ++i) title.Tap(60 + 10 * i, "Down");
  title.Tap(100, "Z");
  EXPECT_EQ(Differ(Run(title, 450, true, kReplay), recorded, 480), 0) << "chosen at the title";
  EXPECT_EQ(Differ(Run(cKeyScript(), 330, true, "", kReplay), recorded, kRowsAboveNotice), 0)
      << "named on the command line";
}

}  // namespace
