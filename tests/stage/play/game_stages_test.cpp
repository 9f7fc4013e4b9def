// The bundled game's story stages, played by their own flows: each lift
// meets the ground at both ends of its valley and waits there, the fort's
// guard turns back at its wall and at its ground's edge, two strokes of the
// hero's sword defeat it as it comes, the guard is struck where it is drawn
// and the swing is drawn where it hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "database/database.h"
#include "platform/gfx/bmp_reader.h"
#include "stage/play_fixture.h"
#include "support/default_game.h"
#include "support/temp_folder.h"

namespace {

constexpr uint16_t kButton2 = 2;

// Stage column c begins at this x: the grid keeps ten cells of margin.
double ColumnX(int c) { return (c + 10) * 32.0; }

class GameStages : public cPlayFixture {
 protected:
  void SetUp() override {
    cPlayFixture::SetUp();
    // The game's own database: the sword its hero swings.
    cCurrentFolder in(DefaultGameFolder().string());
    ASSERT_EQ(Database.LoadAll(), 1);
  }
  void TearDown() override {
    Database.SetDefault();
    cPlayFixture::TearDown();
  }
  void Load(const char* szFile) {
    g_Stage.Reset();
    const std::string strStage = (DefaultGameFolder() / "data" / "stg4" / szFile).string();
    ASSERT_EQ(g_Stage.Load(strStage), 1) << strStage;
  }
  // The stage without its signs, whose messages would hold the play.
  static void WithoutSigns() {
    std::vector<cEdItem> kept;
    for (const cEdItem& item : g_Stage.m_vecItems)
      if (item.m_strName != "sign") kept.push_back(item);
    g_Stage.m_vecItems.assign(kept.begin(), kept.end());
  }
  static cEdChara* Placed(const char* szName) {
    for (cEdChara& c : g_Stage.m_vecCharas)
      if (c.m_strName == szName) return &c;
    return nullptr;
  }
  // Runs to the play, then n play frames with fnInput choosing the keys.
  void Play(int n, const std::function<void(int, cInput&)>& fnInput,
            const std::function<void(int)>& fnFrame = nullptr) {
    StartPlaying();
    for (int f = 0; f < n; ++f) {
      fnInput(f, g_Input.At(0));
      Scene().Run();
      if (fnFrame) fnFrame(f);
      if (Scene().m_nPhase != PLAYPHASE_PLAY) break;
    }
  }
  std::vector<cCharaObj*> FindAll(const char* szName) {
    std::vector<cCharaObj*> found;
    for (cCharaObj& c : State().Objects().m_CharaList)
      if (c.m_Def.m_strName == szName) found.push_back(&c);
    return found;
  }
  cCharaObj* Find(const char* szName) {
    const std::vector<cCharaObj*> found = FindAll(szName);
    return found.empty() ? nullptr : found.front();
  }
};

TEST_F(GameStages, EachLiftMeetsTheGroundAtBothEndsAndWaitsThere) {
  struct Case {
    const char* szStage;
    int nNearEnd;     // the last column of the ground the lift leaves from
    int nFarStart;    // the first column of the ground it goes to
    int nPlayFrames;  // a whole trip there and back, and a little more
  } const cases[] = {{"meadow.stg4_783", 13, 27, 600}, {"fort.stg4_783", 21, 32, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szStage);
    Load(c.szStage);
    double dLeft = 1e9, dRight = -1e9;
    int nAtNear = 0, nAtFar = 0;
    bool bTogether = true;
    Play(
        c.nPlayFrames, [](int, cInput& in) { in.m_wDir = 0; },
        [&](int) {
          std::vector<cCharaObj*> pieces = FindAll("lift");
          ASSERT_FALSE(pieces.empty());
          std::sort(pieces.begin(), pieces.end(),
                    [](const cCharaObj* a, const cCharaObj* b) { return a->m_dX < b->m_dX; });
          for (size_t i = 1; i < pieces.size(); ++i)
            bTogether = bTogether && pieces[i]->m_dX == pieces[0]->m_dX + 32.0 * double(i);
          const double l = pieces.front()->m_dX, r = pieces.back()->m_dRight;
          dLeft = std::min(dLeft, l);
          dRight = std::max(dRight, r);
          // Flush with the ground's edge, to the pixel.
          nAtNear += std::floor(l) == ColumnX(c.nNearEnd + 1);
          nAtFar += std::floor(r) == ColumnX(c.nFarStart) - 1;
        });
    EXPECT_TRUE(bTogether) << "the pieces of the lift drift apart";
    EXPECT_EQ(std::floor(dLeft), ColumnX(c.nNearEnd + 1)) << "a gap at the near side";
    EXPECT_EQ(std::floor(dRight), ColumnX(c.nFarStart) - 1) << "a gap at the far side";
    // At each end long enough to step on or off at leisure (two seconds).
    EXPECT_GE(nAtNear, 115);
    EXPECT_GE(nAtFar, 115);
  }
}

TEST_F(GameStages, TheFortsGuardTurnsBackAtItsWallAndAtItsGroundsEdge) {
  Load("fort.stg4_783");
  WithoutSigns();
  // The hero waits beyond the moat, out of the guard's way, and the guard
  // acts wherever it is, as it does whenever the hero is near.
  Placed("hero")->m_sColumn = 40;
  Placed("guard")->m_cActRange = 3;
  double dLeft = 1e9, dRight = -1e9, dLast = 0;
  int nTurns = 0, nLastDir = 0, nStill = 0, nLongestStill = 0;
  Play(
      1800, [](int, cInput& in) { in.m_wDir = 0; },
      [&](int f) {
        cCharaObj* pGuard = Find("guard");
        ASSERT_NE(pGuard, nullptr) << "frame " << f;
        const double x = pGuard->m_dX;
        dLeft = std::min(dLeft, x);
        dRight = std::max(dRight, pGuard->m_dRight);
        const int nDir = x > dLast ? 1 : x < dLast ? -1 : 0;
        if (f > 0 && nDir != 0 && nLastDir != 0 && nDir != nLastDir) ++nTurns;
        if (nDir != 0) nLastDir = nDir;
        nStill = nDir == 0 && f > 0 ? nStill + 1 : 0;
        nLongestStill = std::max(nLongestStill, nStill);
        dLast = x;
      });
  // The wall stands in column 0, the ground ends with column 21.
  EXPECT_LT(dLeft, ColumnX(1) + 4) << "it never reached the wall";
  EXPECT_LT(dRight, ColumnX(22) + 8) << "it walked off its ground";
  EXPECT_GT(dRight, ColumnX(22) - 8) << "it never reached the edge";
  EXPECT_GE(nTurns, 3);
  EXPECT_LT(nLongestStill, 10) << "it stood still against something";
}

TEST_F(GameStages, TwoStrokesThatMeetTheFortsGuardDefeatIt) {
  Load("fort.stg4_783");
  WithoutSigns();
  // The hero stands where it starts and swings at every 24th frame while
  // the guard walks up to it.
  std::vector<int32_t> hp;
  int32_t nHeroHp = 0;
  bool bDefeated = false;
  Play(
      600,
      [](int f, cInput& in) {
        in.m_wDir = 0;
        in.m_wButton = f % 24 < 2 ? kButton2 : 0;
      },
      [&](int) {
        nHeroHp = ThePlayerObj().m_nHP;
        cCharaObj* pGuard = Find("guard");
        if (!pGuard || pGuard->m_nDying) {
          bDefeated = true;
          return;
        }
        if (hp.empty() || hp.back() != pGuard->m_nHP) hp.push_back(pGuard->m_nHP);
      });
  EXPECT_TRUE(bDefeated);
  EXPECT_EQ(hp, (std::vector<int32_t>{10, 5})) << "the first stroke took half its HP";
  // Each stroke threw it back before it reached the hero.
  EXPECT_EQ(nHeroHp, 10);
}

TEST_F(GameStages, TheGuardIsStruckWhereItIsDrawn) {
  Load("fort.stg4_783");
  const cEdChara* pGuard = Placed("guard");
  ASSERT_NE(pGuard, nullptr);
  // A character sheet holds 15 rows of 32 x 32 cells; the picture facing
  // right is each cell mirrored in place.
  const int nSheet = pGuard->m_sGraphic / 15, nRow = pGuard->m_sGraphic % 15;
  cCurrentFolder in(DefaultGameFolder().string());
  plat::gfx::cBitmap sheet;
  const std::string strFile = "bmp\\Character" + std::to_string(nSheet + 1) + ".bmp";
  ASSERT_TRUE(plat::gfx::LoadBitmapFile(strFile, sheet)) << strFile;
  int nFirst = 32, nLast = -1;  // the columns of a cell the guard is drawn in, either way it faces
  for (int y = 32 * nRow; y < 32 * nRow + 32; ++y)
    for (int x = 0; x < sheet.GetWidth(); ++x)
      if (sheet.GetIndex(x, y) != 0) {  // 0 is the colour key
        const int i = x % 32;
        nFirst = std::min({nFirst, i, 31 - i});
        nLast = std::max({nLast, i, 31 - i});
      }
  ASSERT_LE(nFirst, nLast) << "no guard drawn";
  // What a stroke is tested against: a box of the stage's width, centred
  // in the cell. All of the figure can be struck, and no air beside it.
  const int nBoxFirst = 16 - g_Stage.m_nCharaShotW / 2;
  const int nBoxLast = nBoxFirst + g_Stage.m_nCharaShotW - 1;
  EXPECT_LE(nBoxFirst, nFirst);
  EXPECT_GE(nBoxLast, nLast);
  EXPECT_GE(nBoxFirst, nFirst - 1) << "a stroke short of the spear would count";
  EXPECT_LE(nBoxLast, nLast + 1) << "a stroke short of the guard's back would count";
}

TEST_F(GameStages, TheSwordIsDrawnWhereItHits) {
  const cEdSwordType& sword = Database.m_vecSwordType.At(0);
  ASSERT_FALSE(sword.m_vecFrame.empty());
  cCurrentFolder in(DefaultGameFolder().string());
  for (const bool bRight : {true, false}) {
    plat::gfx::cBitmap picture;
    const std::string& strFile = bRight ? sword.m_strFileRight : sword.m_strFileLeft;
    ASSERT_TRUE(plat::gfx::LoadBitmapFile(strFile, picture)) << strFile;
    for (const cEdSwordFrame& frame : sword.m_vecFrame) {
      SCOPED_TRACE(strFile + " cell at x " + std::to_string(frame.m_nSrcX));
      // The frame's cell is its hit area: the swing fills it out to the
      // end away from the hand, so what is seen to meet is what hits.
      ASSERT_GT(frame.m_nWidth, 0);
      ASSERT_GT(frame.m_nHeight, 0);
      ASSERT_LE(frame.m_nSrcX + frame.m_nWidth, picture.GetWidth());
      ASSERT_LE(frame.m_nSrcY + frame.m_nHeight, picture.GetHeight());
      const int nTip = bRight ? frame.m_nSrcX + frame.m_nWidth - 1 : frame.m_nSrcX;
      int nTipPixels = 0, nPixels = 0;
      for (int y = frame.m_nSrcY; y < frame.m_nSrcY + frame.m_nHeight; ++y)
        for (int x = frame.m_nSrcX; x < frame.m_nSrcX + frame.m_nWidth; ++x) {
          const bool bDrawn = picture.GetIndex(x, y) != 0;  // 0 is the colour key
          nPixels += bDrawn;
          nTipPixels += bDrawn && std::abs(x - nTip) <= 2;
        }
      EXPECT_GT(nPixels, frame.m_nWidth * frame.m_nHeight / 8);
      EXPECT_GT(nTipPixels, 0);
    }
  }
}

}  // namespace
