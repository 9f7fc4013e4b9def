// Start-up of the built program on the bundled default game and on damaged
// copies of it: which files it reads, in which drawing mode it comes up, and
// how it ends when a step fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp932.h"
#include "support/default_game.h"
#include "support/run_process.h"
#include "support/star_pattern.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace {

class StartUpRun : public ::testing::Test {
 protected:
  cProcessResult Run(const std::vector<std::string>& extra, const std::string& strAnswers = "",
                     const std::string& strDialogAnswers = "") {
    std::vector<std::string> args = {ProgramPath(), "--headless",   "--frames",
                                     "5",           "--screenshot", "shot.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + m_Dir.Path()};
    if (!strAnswers.empty()) env.push_back("BRIMVALE_BOX_ANSWERS=" + strAnswers);
    if (!strDialogAnswers.empty()) env.push_back("BRIMVALE_DIALOG_ANSWERS=" + strDialogAnswers);
    return RunProcess(args, env, m_Dir.Path(), kRunBound);
  }
  std::string Report() const { return m_Dir.Read("Report_Game.txt"); }
  bool ReportHasLine(const std::string& strLine) const {
    return Report().find("\n" + strLine + "\n") != std::string::npos;
  }
  // Lines a failing step writes: its own failure texts and the drawing
  // library's error codes.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    std::string r = Report();
    for (size_t nPos = 0; nPos < r.size();) {
      size_t nEnd = r.find('\n', nPos);
      if (nEnd == std::string::npos) nEnd = r.size();
      std::string strLine = r.substr(nPos, nEnd - nPos);
      for (const char* szMark : {"失敗", "Err", "エラー", "不正"})
        if (strLine.find(szMark) != std::string::npos) {
          out.push_back(strLine);
          break;
        }
      nPos = nEnd + 1;
    }
    return out;
  }
  void SetIni(const std::string& strText) const { m_Dir.Write("System.ini", strText); }
  // The PNG's width and height from its header; 0 x 0 when there is none.
  std::pair<int, int> ShotSize() const {
    std::string s = m_Dir.Read("shot.png");
    if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return {0, 0};
    auto Be32 = [&](size_t i) {
      return int(uint8_t(s[i])) << 24 | int(uint8_t(s[i + 1])) << 16 | int(uint8_t(s[i + 2])) << 8 |
             int(uint8_t(s[i + 3]));
    };
    return {Be32(16), Be32(20)};
  }

  cTempFolder m_Dir;
};

constexpr const char* kIniTail = "VSync=2\r\nShowFps=1\r\nExit\r\n";

}  // namespace

TEST_F(StartUpRun, DefaultGameComesUpCleanInEitherDrawingModeAndScreen) {
  struct Case {
    const char* szIni;
    bool bDirect3D;
  };
  for (const Case& c : {Case{"Direct3D=1\r\nWindowMode=1\r\nBpp=0\r\n", true},
                        Case{"Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\n", false},
                        Case{"Direct3D=1\r\nWindowMode=0\r\nBpp=16\r\n", true},
                        Case{"Direct3D=0\r\nWindowMode=0\r\nBpp=8\r\n", false},
                        // Asking for the start dialog comes up in Direct3D.
                        Case{"Direct3D=2\r\nWindowMode=1\r\nBpp=0\r\n", true}}) {
    CopyDefaultGame(m_Dir.Path());
    SetIni(std::string(c.szIni) + kIniTail);
    std::filesystem::remove(m_Dir / "shot.png");
    cProcessResult r = Run({});
    ASSERT_TRUE(r.bExited) << c.szIni;
    EXPECT_EQ(r.nExitCode, 0) << c.szIni;
    EXPECT_EQ(ErrorLines(), std::vector<std::string>()) << c.szIni;
    // Only a Direct3D device reports its device type.
    EXPECT_EQ(Report().find("\nDevice ") != std::string::npos, c.bDirect3D) << c.szIni;
    // The last frame went through the drawing library to the screen.
    EXPECT_EQ(ShotSize(), std::make_pair(640, 480)) << c.szIni;
  }
  // Start-up made the player's folders.
  for (const char* szFolder : {"user_data/rpl4", "data/stg4/old_ver", "bmp/hbt", "bgm"})
    EXPECT_TRUE(std::filesystem::is_directory(m_Dir / szFolder)) << szFolder;
}

TEST_F(StartUpRun, ProjectWithOnlyFactoryDataIsOfferedTheCopy) {
  CopyDefaultGame(m_Dir.Path());
  std::filesystem::rename(m_Dir / "data", m_Dir / "default");

  // No: nothing is copied and start-up ends with its report, as a failure.
  cProcessResult r = Run({}, "no");
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 1);
  EXPECT_EQ(
      OwnErrorLines(r.strErr),
      std::vector<std::string>{plat::Cp932ToUtf8(
          "brimvale: the project's data folder was not made from its default folder: "
          "「data」フォルダの作成に失敗… 「default」フォルダに問題がある可能性があります。")});
  EXPECT_TRUE(ReportHasLine(
      "「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。"));
  EXPECT_FALSE(m_Dir.Has("data"));
  EXPECT_FALSE(m_Dir.Has("shot.png"));

  // Yes: the factory data becomes the project's and the game runs on it.
  r = Run({}, "yes");
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(m_Dir.Read("data/System.dat"), m_Dir.Read("default/System.dat"));
  EXPECT_EQ(m_Dir.Read("data/database/Sound.dat"), m_Dir.Read("default/database/Sound.dat"));
  EXPECT_EQ(ErrorLines(), std::vector<std::string>());
  EXPECT_EQ(ShotSize(), std::make_pair(640, 480));
}

namespace {

// How a case leaves a file of the game.
enum class eDamage { Removed, TooNew, Cut, Garbage, Tiny, Folder };

void DamageFile(const cTempFolder& dir, const std::string& strFile, eDamage damage, size_t nCut) {
  switch (damage) {
    case eDamage::Removed:
      std::filesystem::remove(dir / strFile);
      break;
    case eDamage::TooNew: {
      std::string s = dir.Read(strFile);
      ASSERT_GE(s.size(), 4u);
      s.replace(0, 4, std::string("\x10\x03\0\0", 4));  // 784
      dir.Write(strFile, s);
      break;
    }
    case eDamage::Cut: {
      const std::string s = dir.Read(strFile);
      ASSERT_GT(s.size(), nCut);
      dir.Write(strFile, s.substr(0, nCut));
      break;
    }
    case eDamage::Garbage:
      dir.Write(strFile, "not what the file should hold");
      break;
    case eDamage::Tiny:
      dir.Write(strFile, "abc");
      break;
    case eDamage::Folder:
      std::filesystem::remove(dir / strFile);
      std::filesystem::create_directory(dir / strFile);
      break;
  }
}

std::string AsOneLine(std::string str) {
  for (char& ch : str)
    if (ch == '\n') ch = ' ';
  return str;
}

}  // namespace

// Every file start-up cannot go on without, missing or damaged in each way
// it can be, ends the run with status 1, and standard error's one line and
// the report log both name the file where it is and say why, whatever the
// program's own words for it were: a box (its text follows the reason on
// standard error, and the box says why too), a line in the debug log only,
// or nothing.
TEST_F(StartUpRun, EveryFileStartUpNeedsAndCannotReadIsNamedWithWhy) {
  const char* const kMissing = "No such file or directory";
  const std::string kNewer =
      "it was written by a newer version of the program: format 784, and this one reads 783 and "
      "older";
  const char* const kFolder = "it is a folder";
  const std::string k8Bit = std::string("Direct3D=0\r\nWindowMode=0\r\nBpp=8\r\n") + kIniTail;
  struct Case {
    const char* szFile;  // under the project folder
    eDamage damage;
    size_t nCut;                         // bytes kept, for a cut
    std::string strWhy;                  // '*' for any text
    std::string strOwn;                  // the program's own text on it ("" for none)
    bool bLogged;                        // the own text (with why) is a report line of its own
    std::string strIni = "";             // System.ini ("" for the game's)
    std::vector<std::string> args = {};  // naming the file to start with, when it is one
  };
  const std::vector<Case> cases = {
      {"data/database/Effect.dat", eDamage::Removed, 0, kMissing,
       "data\\database\\Effect.dat の読み込みに失敗しました！", true},
      {"data/database/Bgm.dat", eDamage::TooNew, 0, kNewer,
       "data\\database\\Bgm.dat の読み込みに失敗しました！\nソフトより上位のバージョンのファイル"
       "は使用できません。",
       true},
      // The version and a count of animations, and none of them.
      {"data/database/Anime.dat", eDamage::Cut, 8,
       "it is damaged or cut short: reading broke off at byte 8 of its 8",
       "data\\database\\Anime.dat の読み込みに失敗しました！", true},
      {"data/System.dat", eDamage::Removed, 0, kMissing, "data\\System.dat の読み込みに失敗…",
       true},
      {"data/System.dat", eDamage::TooNew, 0, kNewer, "data\\System.dat の読み込みに失敗…", true},
      {"data/System.dat", eDamage::Cut, 2,
       "it is 2 bytes long, too short to hold its 4-byte format version",
       "data\\System.dat の読み込みに失敗…", true},
      {"data/System.dat", eDamage::Cut, 100,
       "it is damaged or cut short: reading broke off at byte * of its 100",
       "data\\System.dat の読み込みに失敗…", true},
      {"data/WorldMap.dat", eDamage::Cut, 64,
       "it is damaged or cut short: reading broke off at byte * of its 64",
       "data\\WorldMap.dat のロードに失敗！", true},
      {"data/CommonPalette.cplt4", eDamage::Removed, 0, kMissing,
       "data\\CommonPalette.cplt4 のロードに失敗！", true},
      {"data/CommonPalette.cplt4", eDamage::Folder, 0, kFolder,
       "data\\CommonPalette.cplt4 のロードに失敗！", true},
      // The colour-table picture: its failure goes to the debug log alone.
      {"bmp/plt/Palette.bmp", eDamage::Removed, 0, kMissing, "", false},
      {"bmp/plt/Palette.bmp", eDamage::Garbage, 0, "not a bitmap file", "", false},
      {"bmp/plt/Palette.bmp", eDamage::Folder, 0, kFolder, "", false,
       "Direct3D=0\r\nWindowMode=1\r\n" + std::string(kIniTail)},
      // The built-in debug picture: a box, and no log line of its own.
      {"bmp/Debug.bmp", eDamage::Removed, 0, kMissing, "bmp\\Debug.bmp の読み込みに失敗！", false},
      {"bmp/Debug.bmp", eDamage::Cut, 40, "truncated header", "bmp\\Debug.bmp の読み込みに失敗！",
       false},
      // The blend table of an 8-bit screen.
      {"bmp/hbt/hbt00.dat", eDamage::Removed, 0, kMissing, "bmp\\hbt\\hbt00.dat の読み込みに失敗！",
       false, k8Bit},
      {"bmp/hbt/hbt00.dat", eDamage::Cut, 10, "a blend table is 65536 bytes long; this one is 10",
       "bmp\\hbt\\hbt00.dat の読み込みに失敗！", false, k8Bit},
      // The stage named on the command line.
      {"data/stg4/demo.stg4_783",
       eDamage::Folder,
       0,
       kFolder,
       "ステージファイル data/stg4/demo.stg4_783 の読み込みに失敗しました！",
       false,
       "",
       {"data/stg4/demo.stg4_783"}},
      {"data/stg4/demo.stg4_783",
       eDamage::TooNew,
       0,
       kNewer,
       "ステージファイル data/stg4/demo.stg4_783 の読み込みに失敗しました！",
       false,
       "",
       {"data/stg4/demo.stg4_783"}},
  };
  const std::string strProject = std::filesystem::canonical(m_Dir.Path()).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.szFile << " damage " << static_cast<int>(c.damage));
    std::filesystem::remove_all(m_Dir.Path());
    CopyDefaultGame(m_Dir.Path());
    if (!c.strIni.empty()) SetIni(c.strIni);
    DamageFile(m_Dir, c.szFile, c.damage, c.nCut);
    cProcessResult r = Run(c.args);
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 1);
    const std::string strCause = "cannot read " + strProject + "/" + c.szFile + ": " + c.strWhy;
    // One line: the file where it is and why, then the program's own words.
    const std::vector<std::string> lines = OwnErrorLines(r.strErr);
    ASSERT_EQ(lines.size(), 1u) << r.strErr;
    EXPECT_PRED2(MatchesStarPattern, lines[0],
                 plat::Cp932ToUtf8("brimvale: " + strCause +
                                   (c.strOwn.empty() ? "" : ": " + AsOneLine(c.strOwn))));
    // The box said why too.
    if (!c.strOwn.empty()) {
      const std::string strBox = plat::Cp932ToUtf8("brimvale box [エラー] " + AsOneLine(c.strOwn) +
                                                   " (" + c.strWhy + ") -> ok (default)");
      bool bBoxSeen = false;
      for (size_t nPos = 0; nPos < r.strErr.size();) {
        const size_t nEnd = std::min(r.strErr.find('\n', nPos), r.strErr.size());
        bBoxSeen = bBoxSeen || MatchesStarPattern(r.strErr.substr(nPos, nEnd - nPos), strBox);
        nPos = nEnd + 1;
      }
      EXPECT_TRUE(bBoxSeen) << r.strErr;
    }
    // The report log says it in the same words, and logs the program's own
    // words with why where the program logs them.
    std::vector<std::string> report;
    const std::string strReport = Report();
    for (size_t nPos = 0; nPos < strReport.size();) {
      size_t nEnd = strReport.find('\n', nPos);
      if (nEnd == std::string::npos) nEnd = strReport.size();
      report.push_back(strReport.substr(nPos, nEnd - nPos));
      nPos = nEnd + 1;
    }
    auto HasLine = [&](const std::string& strPattern) {
      for (const std::string& strLine : report)
        if (MatchesStarPattern(strLine, strPattern)) return true;
      return false;
    };
    EXPECT_TRUE(HasLine(strCause)) << strReport;
    if (c.bLogged) {
      const std::string strOwnLines = "\n" + c.strOwn + "\n(";
      const size_t nAt = strReport.find(strOwnLines);
      ASSERT_NE(nAt, std::string::npos) << strReport;
      const size_t nWhy = nAt + strOwnLines.size();
      EXPECT_PRED2(MatchesStarPattern, strReport.substr(nWhy, strReport.find('\n', nWhy) - nWhy),
                   c.strWhy + ")");
    }
    EXPECT_FALSE(m_Dir.Has("shot.png"));  // no frame was ever shown
  }
}

TEST_F(StartUpRun, SystemIniProblemsFallBackOrStop) {
  CopyDefaultGame(m_Dir.Path());
  // Without its end line the file counts as unreadable: reported, and the
  // system data's defaults (full screen, the start dialog's Direct3D) apply.
  SetIni("Direct3D=0\r\nWindowMode=1\r\n");
  cProcessResult r = Run({});
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_TRUE(ReportHasLine("System.ini の読み込みに失敗しました！"));
  EXPECT_NE(Report().find("\nDevice "), std::string::npos);
  EXPECT_EQ(ShotSize(), std::make_pair(640, 480));

  // A depth no drawing mode has ends start-up before the screen is made.
  std::filesystem::remove(m_Dir / "shot.png");
  SetIni(std::string("Direct3D=0\r\nWindowMode=0\r\nBpp=24\r\n") + kIniTail);
  r = Run({});
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 1);
  EXPECT_FALSE(m_Dir.Has("shot.png"));
  EXPECT_EQ(Report().find("\nVSync : "), std::string::npos);
  // The log and the line say which screen could not be made, and the box's
  // words.
  const std::string strBox = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
  EXPECT_TRUE(ReportHasLine(strBox)) << Report();
  EXPECT_EQ(
      OwnErrorLines(r.strErr),
      std::vector<std::string>{plat::Cp932ToUtf8(
          "brimvale: the screen System.ini asks for cannot be made: DirectDraw in full screen "
          "at 24 bits per pixel (Bpp=24, the desktop at 32): 画面モードが不正です！ "
          "System.iniと画面の設定を見直して下さい！")});
}

// Files the game goes on without (their defaults, or silence) that are
// there and cannot be read, or are missing where the game names them: the
// report log names each and says why, and System.ini, whose loss changes
// the whole screen, is also told on standard error as a warning.
TEST_F(StartUpRun, FilesTheGameGoesOnWithoutAreNamedWithWhyInTheReport) {
  struct Case {
    const char* szFile;  // under the project folder
    eDamage damage;
    size_t nCut;
    std::vector<std::string> report;  // report lines, in this order
    std::string strWarning = "";      // the line on standard error ("" for none)
  };
  const std::string strProject = std::filesystem::canonical(m_Dir.Path()).string();
  const std::vector<Case> cases = {
      {"System.ini",
       eDamage::Removed,
       0,
       {"System.ini の読み込みに失敗しました！", "(No such file or directory)"},
       "brimvale: warning: cannot read " + strProject +
           "/System.ini: No such file or directory; the project's default settings are used: "
           "System.ini の読み込みに失敗しました！"},
      {"user_data/KeyConfig.dat",
       eDamage::Tiny,
       0,
       {"user_data\\KeyConfig.dat could not be read (it is 3 bytes long; a key configuration is "
        "108); the default keys are used"}},
      {"user_data/Option.dat",
       eDamage::Tiny,
       0,
       {"user_data\\Option.dat could not be read (it is 3 bytes long, too short to hold its 4-byte "
        "format version): kept as user_data\\Option.dat.unreadable; the defaults are used"}},
      {"wave/se03.wav",
       eDamage::Removed,
       0,
       {"wave\\se03.wav の読み込みに失敗しました！", "(No such file or directory)"}},
      {"wave/se04.wav",
       eDamage::Folder,
       0,
       {"wave\\se04.wav の読み込みに失敗しました！", "(it is a folder)"}},
      {"bgm/tune.mid",
       eDamage::Removed,
       0,
       {"Midi bgm\\tune.mid Create ファイルが開けません (No such file or directory)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.szFile << " damage " << static_cast<int>(c.damage));
    std::filesystem::remove_all(m_Dir.Path());
    CopyDefaultGame(m_Dir.Path());
    std::filesystem::create_directories(m_Dir / "user_data");
    if (m_Dir.Has(c.szFile) || c.damage != eDamage::Removed) {
      if (!m_Dir.Has(c.szFile)) m_Dir.Write(c.szFile, "");
      DamageFile(m_Dir, c.szFile, c.damage, c.nCut);
    }
    cProcessResult r = Run({});
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, 0);
    EXPECT_EQ(ShotSize(), std::make_pair(640, 480));
    std::vector<std::string> own;
    for (const std::string& strLine : OwnErrorLines(r.strErr))
      if (strLine.rfind("brimvale dialog ", 0) != 0) own.push_back(strLine);
    EXPECT_EQ(own, c.strWarning.empty()
                       ? std::vector<std::string>{}
                       : std::vector<std::string>{plat::Cp932ToUtf8(c.strWarning)});
    // The lines follow each other in the report.
    const std::string strReport = Report();
    std::vector<std::string> report;
    for (size_t nPos = 0; nPos < strReport.size();) {
      size_t nEnd = strReport.find('\n', nPos);
      if (nEnd == std::string::npos) nEnd = strReport.size();
      report.push_back(strReport.substr(nPos, nEnd - nPos));
      nPos = nEnd + 1;
    }
    bool bFound = false;
    for (size_t i = 0; i + c.report.size() <= report.size() && !bFound; ++i) {
      bFound = true;
      for (size_t k = 0; k < c.report.size(); ++k)
        if (!MatchesStarPattern(report[i + k], c.report[k])) bFound = false;
    }
    EXPECT_TRUE(bFound) << strReport;
  }
}

TEST_F(StartUpRun, TheStartDialogsChoiceIsKeptAndNotAskedAgain) {
  CopyDefaultGame(m_Dir.Path());
  SetIni(std::string("Direct3D=2\r\nWindowMode=1\r\nBpp=0\r\n") + kIniTail);
  // Cancel: start-up ends quietly (the player chose it: no failed status),
  // nothing saved, no screen made.
  cProcessResult r = RunProcess({ProgramPath(), "--headless", "--frames", "5"},
                                {"XDG_RUNTIME_DIR=" + m_Dir.Path(), "BRIMVALE_DIALOG_ANSWERS=1001"},
                                m_Dir.Path(), kRunBound);
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_FALSE(m_Dir.Has("user_data/Boot.dat"));
  EXPECT_EQ(Report().find("\nMode : "), std::string::npos);
  EXPECT_EQ(ErrorLines(), std::vector<std::string>());

  // DirectDraw and "do not ask again": saved, and the game comes up in it.
  r = Run({}, "", "1003,1004,1000");
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(m_Dir.Read("user_data/Boot.dat"),
            std::string("\x0f\x03\0\0\x02\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0", 20));
  EXPECT_EQ(Report().find("\nDevice "), std::string::npos);
  EXPECT_EQ(ShotSize(), std::make_pair(640, 480));

  // The next start asks nothing: an answer left for it is never taken.
  std::filesystem::remove(m_Dir / "shot.png");
  r = Run({}, "", "1001");
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(Report().find("\nDevice "), std::string::npos);
  EXPECT_EQ(ShotSize(), std::make_pair(640, 480));
}

TEST_F(StartUpRun, TheReportDescribesTheMachineThenTheDisplay) {
  CopyDefaultGame(m_Dir.Path());
  struct Case {
    const char* szIni;
    std::vector<std::string> wanted;    // line starts present, in this order
    std::vector<std::string> unwanted;  // line starts absent
  };
  const Case cases[] = {
      {"Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\n",
       {"App : ver 783", "OS : ", "CPU : ", "Mem Total : ", "Mem Free : ", "Vir Total : ",
        "Vir Free : ", "HD Free : ", "Mode : Window", "Bpp : 32",
        "VRAM Total : ", "VRAM Free : ", "RR : "},
       {"TextureMem : ", "---デバイス"}},
      {"Direct3D=1\r\nWindowMode=0\r\nBpp=16\r\n",
       {"HD Free : ", "Mode : Fullscreen", "Bpp : 16", "TextureMem : ", "---デバイス0",
        "DDI : ", "TextureMaxSize : (", "TextureMaxBlend : (", "AU-SU ", "WR-SU "},
       {"VRAM Total : ", "RR : "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szIni);
    SetIni(std::string(c.szIni) + kIniTail);
    cProcessResult r = Run({});
    ASSERT_TRUE(r.bExited);
    const std::string strReport = "\n" + Report();
    size_t nAt = 0;
    for (const std::string& s : c.wanted) {
      const size_t nFound = strReport.find("\n" + s, nAt);
      EXPECT_NE(nFound, std::string::npos) << s << "\n" << strReport;
      if (nFound != std::string::npos) nAt = nFound + 1;
    }
    for (const std::string& s : c.unwanted)
      EXPECT_EQ(strReport.find("\n" + s), std::string::npos) << s;
    // A disk with more than 2 GB free shows 2048 at most.
    const size_t nHd = strReport.find("\nHD Free : ");
    ASSERT_NE(nHd, std::string::npos);
    EXPECT_LE(std::atoi(strReport.c_str() + nHd + 11), 2048);
  }
}

TEST_F(StartUpRun, TwoGigabyteFilesAreRefusedAtOnce) {
  // Sparse: 2 GiB that take no room, and would take seconds and all of that
  // memory to read.
  struct Case {
    const char* szFile;
    bool bComesUp;  // a player's file or System.ini: refused, and the defaults apply
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"data/System.dat", false, {"data\\System.dat の読み込みに失敗…"}},
      {"data/database/Picture.dat",
       false,
       {"data\\database\\Picture.dat の読み込みに失敗しました！", "データベースの読み込みに失敗…"}},
      {"data/CommonPalette.cplt4", false, {"data\\CommonPalette.cplt4 のロードに失敗！"}},
      {"System.ini", true, {"System.ini の読み込みに失敗しました！"}},
      {"user_data/Option.dat", true, {}},
      {"user_data/Window.dat", true, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(m_Dir.Path());
    CopyDefaultGame(m_Dir.Path());
    SetIni(std::string("Direct3D=0\r\nWindowMode=1\r\n") + kIniTail);
    std::filesystem::create_directories(m_Dir / "user_data");
    if (!m_Dir.Has(c.szFile)) m_Dir.Write(c.szFile, "");
    std::filesystem::resize_file(m_Dir / c.szFile, std::uintmax_t(2) << 30);
    cProcessResult r = Run({});
    ASSERT_TRUE(r.bExited) << c.szFile;
    // A start-up that ends on the refused file says so in its status.
    EXPECT_EQ(r.nExitCode, c.bComesUp ? 0 : 1) << c.szFile;
    for (const std::string& strLine : c.lines)
      EXPECT_TRUE(ReportHasLine(strLine)) << c.szFile << "\n" << Report();
    EXPECT_EQ(ErrorLines().size(), c.lines.size()) << c.szFile << "\n" << Report();
    EXPECT_EQ(m_Dir.Has("shot.png"), c.bComesUp) << c.szFile;
  }
}

TEST_F(StartUpRun, NamesThatAreNoFilesAreRefusedAsUnreadableFilesAre) {
  // A pipe nobody writes to held its reader in the open for ever; a device
  // and a folder have no end a reader could count on either.
  enum eKind { PIPE, DEVICE, FOLDER };
  struct Case {
    const char* szFile;
    eKind kind;
    std::vector<std::string> args;  // the file named on the command line
    int nExit;
    std::vector<std::string> lines;  // the report's error lines
  };
  const std::string strPipeStage = "data/stg4/pipe.stg4_783";
  const std::string strPipeReplay = "user_data/rpl4/pipe.rpl4_783";
  const std::vector<Case> cases = {
      // A player's file: its defaults, as for a missing one; and no save
      // puts a file in its place (the start dialog's choice is not kept).
      {"user_data/Option.dat", PIPE, {}, 0, {}},
      {"user_data/KeyConfig.dat", PIPE, {}, 0, {}},
      {"user_data/Window.dat", DEVICE, {}, 0, {}},
      {"user_data/Boot.dat", PIPE, {}, 0, {"user_data\\Boot.dat の保存に失敗…"}},
      {"user_data/Option.dat", FOLDER, {}, 0, {}},
      // A sound or the music: that one stays silent.
      {"wave/se00.wav", PIPE, {}, 0, {"wave\\se00.wav の読み込みに失敗しました！"}},
      {"bgm/tune.mid", PIPE, {}, 0, {}},
      {"System.ini", PIPE, {}, 0, {"System.ini の読み込みに失敗しました！"}},
      // Project files: start-up ends with the file's own report.
      {"data/System.dat", PIPE, {}, 1, {"data\\System.dat の読み込みに失敗…"}},
      {"data/System.dat", DEVICE, {}, 1, {"data\\System.dat の読み込みに失敗…"}},
      {"data/database/Sound.dat",
       PIPE,
       {},
       1,
       {"data\\database\\Sound.dat の読み込みに失敗しました！", "データベースの読み込みに失敗…"}},
      {"data/WorldMap.dat", FOLDER, {}, 1, {"data\\WorldMap.dat のロードに失敗！"}},
      {"data/CommonPalette.cplt4", PIPE, {}, 1, {"data\\CommonPalette.cplt4 のロードに失敗！"}},
      {"bmp/plt/Palette.bmp", PIPE, {}, 1, {}},  // the debug log's alone
      // The stage or replay to start with: the report's line naming it and
      // why is the program's English (below).
      {"data/stg4/pipe.stg4_783", PIPE, {strPipeStage}, 1, {}},
      {"user_data/rpl4/pipe.rpl4_783", PIPE, {strPipeReplay}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.szFile << " kind " << c.kind);
    std::filesystem::remove_all(m_Dir.Path());
    CopyDefaultGame(m_Dir.Path());
    // Direct3D=2 reads Boot.dat (and starts as the dialog offers).
    SetIni(std::string("Direct3D=2\r\nWindowMode=1\r\n") + kIniTail);
    const std::string strFile = m_Dir / c.szFile;
    std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
    std::filesystem::remove(strFile);
    if (c.kind == PIPE) {
      ASSERT_EQ(::mkfifo(strFile.c_str(), 0644), 0);
    } else if (c.kind == DEVICE) {
      std::filesystem::create_symlink("/dev/zero", strFile);
    } else {
      std::filesystem::create_directory(strFile);
    }
    cProcessResult r = Run(c.args);
    ASSERT_TRUE(r.bEnded) << "held by the file";
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.nExitCode, c.nExit);
    EXPECT_EQ(ErrorLines(), c.lines) << Report();
    if (!c.args.empty()) {
      EXPECT_TRUE(ReportHasLine("cannot read " + std::filesystem::canonical(m_Dir.Path()).string() +
                                "/" + c.szFile + ": it is not a regular file"))
          << Report();
    }
    EXPECT_EQ(m_Dir.Has("shot.png"), c.nExit == 0);
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(strFile)));
  }
  // The report log itself: made anew at each start, never opened as a pipe.
  std::filesystem::remove_all(m_Dir.Path());
  CopyDefaultGame(m_Dir.Path());
  ASSERT_EQ(::mkfifo((m_Dir / "Report_Game.txt").c_str(), 0644), 0);
  cProcessResult r = Run({});
  ASSERT_TRUE(r.bEnded) << "held by the report log";
  EXPECT_EQ(r.nExitCode, 1);
  EXPECT_EQ(OwnErrorLines(r.strErr),
            std::vector<std::string>{"brimvale: cannot create the report log " +
                                     std::filesystem::canonical(m_Dir.Path()).string() +
                                     "/Report_Game.txt: it is not a regular file"});
}

TEST_F(StartUpRun, ACloseSignalWhileTheStageToStartWithIsHeldEndsTheRun) {
  CopyDefaultGame(m_Dir.Path());
  SetIni(std::string("Direct3D=0\r\nWindowMode=1\r\n") + kIniTail);
  // A lease held here keeps every open of the stage by another process
  // waiting until it is let go (or the system breaks it, after 45 seconds
  // by default): a file that is slow to come, as on a network share.
  const std::string strStage = m_Dir / "data/stg4/fort.stg4_783";
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGIO, &ignore, &old), 0);  // the break's notice
  const int fd = ::open(strStage.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
    ::close(fd);
    sigaction(SIGIO, &old, nullptr);
    GTEST_SKIP() << "no file leases here";
  }
  cChildProcess child(
      {ProgramPath(), "--headless", "--frames", "1000000", "data/stg4/fort.stg4_783"},
      {"XDG_RUNTIME_DIR=" + m_Dir.Path()}, m_Dir.Path());
  // Once the program opens the stage, the lease is being broken.
  bool bHeld = false;
  for (int i = 0; i < 3000 && !bHeld && child.IsRunning(); ++i) {
    bHeld = ::fcntl(fd, F_GETLEASE) != F_WRLCK;
    if (!bHeld) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(bHeld);
  kill(child.Pid(), SIGTERM);
  cProcessResult r = child.Wait(kRunBound);
  ::close(fd);
  sigaction(SIGIO, &old, nullptr);
  ASSERT_TRUE(r.bExited) << "the close waited for the file";
  // Closed as asked: no failure.
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(OwnErrorLines(r.strErr), std::vector<std::string>());
  EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

TEST_F(StartUpRun, AFileSystemIniNamesThatIsNotThereLeavesTheTitleAndAWarning) {
  CopyDefaultGame(m_Dir.Path());
  SetIni(std::string("Direct3D=0\r\nWindowMode=1\r\nFreeStage=missing.stg4\r\n") + kIniTail);
  cProcessResult r = Run({});
  ASSERT_TRUE(r.bExited);
  // The game played: not a failed run.
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_EQ(ShotSize(), std::make_pair(640, 480));
  const std::string strLine = "「missing.stg4」の読み込みに失敗しました！";
  EXPECT_TRUE(ReportHasLine(strLine)) << Report();
  EXPECT_EQ(OwnErrorLines(r.strErr),
            std::vector<std::string>{plat::Cp932ToUtf8(
                "brimvale: warning: cannot open the stage or replay file System.ini names (" +
                std::filesystem::canonical(m_Dir.Path()).string() +
                "/missing.stg4: No such file or directory); the title comes up: " + strLine)});
}

TEST_F(StartUpRun, TemporariesOfInterruptedSavesGoAtTheNextStart) {
  CopyDefaultGame(m_Dir.Path());
  SetIni(std::string("Direct3D=0\r\nWindowMode=1\r\n") + kIniTail);
  // A save killed before its rename left its temporary file; the saved file
  // itself is whole. Files that only look like one stay.
  m_Dir.Write("user_data/KeyConfig.dat", std::string(108, '\0'));
  m_Dir.Write("user_data/KeyConfig.dat.k3Yx0Q.saving", "half");
  m_Dir.Write("user_data/story/Story1.dat.AAAAAA.saving", "half");
  m_Dir.Write("KeyConfig.dat.k3Yx0Q.saving", "half");
  // A replay the player saved in a folder of the player's own.
  m_Dir.Write("user_data/rpl4/mine/best.rpl4_783.x9Q2aB.saving", "half");
  const char* const kKept[] = {"user_data/KeyConfig.dat", "user_data/KeyConfig.dat.k3Yx0Q",
                               "user_data/my.saving", "bmp/back/sky.bmp.k3Yx0Q.saving.bak",
                               "user_data/rpl4/mine/best.rpl4_783"};
  for (const char* sz : kKept)
    if (!m_Dir.Has(sz)) m_Dir.Write(sz, "keep");
  // All of it from a run that was killed just now: the next start comes at
  // once.
  cProcessResult r = Run({});
  ASSERT_TRUE(r.bExited);
  EXPECT_EQ(r.nExitCode, 0);
  EXPECT_FALSE(m_Dir.Has("user_data/KeyConfig.dat.k3Yx0Q.saving"));
  EXPECT_FALSE(m_Dir.Has("user_data/story/Story1.dat.AAAAAA.saving"));
  EXPECT_FALSE(m_Dir.Has("KeyConfig.dat.k3Yx0Q.saving"));
  EXPECT_FALSE(m_Dir.Has("user_data/rpl4/mine/best.rpl4_783.x9Q2aB.saving"));
  for (const char* sz : kKept) EXPECT_TRUE(m_Dir.Has(sz)) << sz;
  EXPECT_EQ(m_Dir.Read("user_data/KeyConfig.dat"), std::string(108, '\0'));
  EXPECT_TRUE(ReportHasLine("removed 4 temporary file(s) of interrupted saves")) << Report();
}
