// The bundled game is what its generator writes today, and its window has
// a title; its own texts are English and fit where the screens set them,
// and its settings show no frame rate.
#include "support/default_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/text_helpers.h"
#include "files/system_data.h"
#include "files/system_ini.h"
#include "support/run_process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

TEST(DefaultGame, IsWhatItsGeneratorWritesAndHasATitle) {
  const std::filesystem::path tool =
      std::filesystem::path(ProgramPath()).parent_path() / "tools" / "make_default_game";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "make_default_game not built";
  cTempFolder made;
  cProcessResult r = RunProcess({tool.string(), made.Path()}, {}, made.Path());
  ASSERT_TRUE(r.bExited);
  ASSERT_EQ(r.nExitCode, 0) << r.strErr;
  // Every file the generator writes is in the repository's game, byte for
  // byte: after a change to the generator, the game is made again with it.
  int nFiles = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(made.Path())) {
    if (!e.is_regular_file()) continue;
    const std::string strRel = std::filesystem::relative(e.path(), made.Path()).string();
    EXPECT_EQ(ReadTestFile(e.path().string()),
              ReadTestFile((DefaultGameFolder() / strRel).string()))
        << strRel;
    ++nFiles;
  }
  EXPECT_GT(nFiles, 0);

  cSystemData system;
  ASSERT_TRUE(system.Load((DefaultGameFolder() / "data" / "System.dat").string()));
  EXPECT_EQ(system.m_strTitle, "Brimvale");
}

namespace {

cSystemData LoadDefaultSystemData() {
  cSystemData system;
  EXPECT_TRUE(system.Load((DefaultGameFolder() / "data" / "System.dat").string()));
  return system;
}

int LeadingBlanks(const std::string& str) {
  return static_cast<int>(
      str.find_first_not_of(' ') == std::string::npos ? str.size() : str.find_first_not_of(' '));
}

}  // namespace

// The screens set text in cells of one character each (16 pixels in the
// small font, 32 in the large one) at fixed places: a text longer than its
// place runs into the next column or over a frame.
TEST(DefaultGame, ItsTextsAreEnglishAndFitTheirPlaces) {
  cSystemData system = LoadDefaultSystemData();
  std::vector<std::pair<std::string, std::string>> texts;  // (where, text)
  for (int i = 0; i < static_cast<int>(system.m_vTexts.size()); ++i)
    texts.emplace_back("text " + std::to_string(i), system.m_vTexts[i]);
  for (const auto& [szMenu, pMenu] :
       {std::pair{"title menu", &system.m_vTitleMenu}, std::pair{"map menu", &system.m_vMapMenu},
        std::pair{"options", &system.m_vOptionMenu}})
    for (const cCmd& entry : *pMenu) texts.emplace_back(szMenu, entry.m_strLabel);
  for (const std::string& str : system.m_vRankEntryModes) texts.emplace_back("entry mode", str);
  for (const cStatusItem& item : system.m_vStatusItems)
    texts.emplace_back("status", item.m_strLabel);
  ASSERT_EQ(system.m_vTexts.size(), size_t(cSystemData::kTextCount));
  for (const auto& [strWhere, str] : texts) {
    // Every row of a menu, the options' first among them, says what it is.
    EXPECT_FALSE(str.empty()) << strWhere;
    EXPECT_TRUE(std::all_of(str.begin(), str.end(), [](char c) { return c >= ' ' && c <= '~'; }))
        << strWhere << ": " << str;
  }

  auto Chars = [](const std::string& str) { return CountChars(str.c_str()); };
  // An options label ends a cell before its value at x 208 (labels at 64);
  // a ranking entry mode, the longest value, ends inside the frame at 638.
  for (const cCmd& entry : system.m_vOptionMenu)
    EXPECT_LE(64 + 16 * Chars(entry.m_strLabel), 208 - 16) << entry.m_strLabel;
  for (const std::string& str : system.m_vRankEntryModes)
    EXPECT_LE(208 + 16 * Chars(str), 638) << str;
  // The stage select: the best scores (four cells after the stage label)
  // stand under their heading (nine blanks from x 32, then text 3), and the
  // cleared star after the label ends left of the ranking panel at 293.
  const int nLabel = Chars(system.m_vTexts.At(0));
  EXPECT_EQ(32 * nLabel + 192, 32 + 32 * (9 + LeadingBlanks(system.m_vTexts.At(3))));
  EXPECT_LE(32 * (nLabel + 4) + 32, 293);
  // The ranking panel, 270 wide from x + 1: its English heading puts the
  // table's caption twelve cells in, reaching no further than the clear
  // time does (eight cells from x + 144); its hint is centred on x + 136.
  for (int i = 5; i <= 9; ++i)
    EXPECT_LE(16 * (12 + Chars(system.m_vTexts.At(i))), 144 + 16 * 8) << system.m_vTexts.At(i);
  EXPECT_LE(8 * Chars(system.m_vTexts.At(25)), 135);
}

TEST(DefaultGame, ItsSettingsShowNoFrameRateAndEnglishCaptions) {
  cSystemData system = LoadDefaultSystemData();
  SYSTEMINIDATA ini;
  SetSystemIniDefaults(ini, system.m_vIniKeys);
  ASSERT_EQ(ReadSystemIni((DefaultGameFolder() / "System.ini").string(), ini, system.m_vIniKeys),
            1);
  EXPECT_EQ(ini.nShowFps, 0);
  EXPECT_NE(ini.nEnglish, 0);
}
