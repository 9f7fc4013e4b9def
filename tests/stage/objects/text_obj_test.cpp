// Message texts: the "#" escapes, the nine places a text can take and how
// it follows or stays, keeping it on screen, its time (in play and while a
// wait shows it), the refresh of its escapes, its grow-in, its surface, and
// the message command's texts by ID.
#include "stage/objects/text_obj.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/device_restore.h"
#include "draw/font_tables.h"
#include "flow/command_catalogue.h"
#include "flow/flow_cmd.h"
#include "scenes/message_surfaces.h"
#include "scenes/scene_manager.h"
#include "stage/commands/command_table.h"
#include "stage/commands/flow_engine_link.h"
#include "stage/draw/message_release.h"
#include "stage/draw/object_paint.h"
#include "stage/objects/message_texts.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/objects/text_room.h"
#include "stage/play_fixture.h"
#include "stage/text_screen.h"
#include "support/box_glyphs.h"
#include "support/draw_setup.h"

namespace {

constexpr uint32_t kTextBack = 0x204080, kTextFrame = 0xFFFF00, kTextInk = 0xFFFFFF;

// A text that only has a time and a place (no writing, no surface).
void SetupPlace(cPlayState& play, cTextObj& text, int32_t nMode, int32_t bFixed, int32_t nOwner) {
  text.Setup(play, TEXTKIND_TIMER, nullptr, 0, 0, 0, nMode, 2, 3, 3, -2, 0, bFixed,
             TEXTSHOW_UNTIL_KEY, 0, 0, nOwner, 0, 0, 0, 0, 0, 0, 0, 0);
  text.m_nWidth = 50;
  text.m_nHeight = 20;
}

// Writing in the main font, at the screen's centre.
void SetupWriting(cPlayState& play, cTextObj& text, const char* szText, int32_t nDispMode,
                  int32_t nFrames, int32_t bFramed, int32_t bNoGrowIn = 0,
                  int32_t bCountWhenStill = 0) {
  text.Setup(play, TEXTKIND_TEXT, szText, 0, 0, 0, TEXTPOS_SCREEN_CENTRE, 0, 0, 0, 0, 0, 1,
             nDispMode, nFrames, bCountWhenStill, 0, bNoGrowIn, 1, 0, 0, bFramed, 0, 0, 0);
}

class TextVars : public ::testing::Test {
 protected:
  void SetUp() override {
    g_PlayData.Reset();
    g_PlayData.m_vVars[1] = -3;
    g_PlayData.m_vVars[2] = 7;
    g_PlayData.m_vVars[5] = 12;
    g_PlayData.m_vVars[1000] = 77;
    m_pPlay = new cPlayState(g_Stage, FlowEngineLink());
    m_pPlay->Work().m_StageVar[12] = 345;
    m_pPlay->Work().m_StageVar[999] = 9;
  }
  void TearDown() override {
    delete m_pPlay;
    g_PlayData.Reset();
  }
  cPlayState& State() { return *m_pPlay; }
  cPlayState* m_pPlay = nullptr;
};

TEST_F(TextVars, EscapesExpandOrStayAsWritten) {
  const struct {
    const char* szIn;
    const char* szOut;
  } cases[] = {
      {"#C5_4.", "  12"},   // width 4, the full stop goes with the escape
      {"#C5_4Z.", "0012"},  // zero padding
      {"#C1_P", "-3"},      // the plus sign only for values not below 0
      {"#C2_P", "+7"},
      {"#c2_p.", "+7"},  // letters of either case
      {"#C5_9", "       12"},
      {"#C5_2Z", "12"},     // a width below the digits changes nothing
      {"a#S12b", "a345b"},  // the escape ends at the first other character
      {"#S999.", "9"},
      {"#C1000", "77"},
      {"#S0", "#S0"},          // no variable 0
      {"#S1000", "#S1000"},    // past the stage variables
      {"#C1001.", "#C1001."},  // past the common variables: the text as written
      {"#C99999999999999999999", "#C99999999999999999999"},
      {"#5", "#5"},  // neither scope
      {"#", "#"},    // the text ends the escape
      {"##C5", "#12"},
      {"#C5#S12", "12345"},  // scanning goes on after the value
      {"表#C5", "表12"},     // double-byte text kept whole
      {"#C5_", "12"},
  };
  for (const auto& c : cases) {
    std::string strText = c.szIn;
    ExpandTextVars(m_pPlay, strText);
    EXPECT_EQ(strText, c.szOut) << c.szIn;
  }
}

TEST_F(TextVars, WithoutAPlaySceneStageEscapesStay) {
  delete m_pPlay;
  m_pPlay = nullptr;
  std::string strText = "#S12 #C5";
  ExpandTextVars(m_pPlay, strText);
  EXPECT_EQ(strText, "#S12 12");
}

// A camera at (100.5, 50) and the player, id 7, at (300.7, 200.2) with a
// drawing rectangle offset (4, 6) and size 40 x 30; the text is 50 x 20 and
// offset (3, -2), at cell (2, 3) for the modes that take one.
class TextPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pPlay = new cPlayState(g_Stage, FlowEngineLink());
    m_pPlay->Screen().m_ScrollX.m_nMarginCells = 10;
    m_pPlay->Screen().m_ScrollY.m_nMarginCells = 10;
    State().Objects().m_Players.resize(1);
    cPlayerObj& player = State().Objects().m_Players.At(0);
    player.m_nId = 7;
    player.m_nDrawDX = 4;
    player.m_nDrawDY = 6;
    player.m_nDrawW = 40;
    player.m_nDrawH = 30;
    Move(100.5, 50, 300.7, 200.2);
  }
  void TearDown() override {
    delete m_pPlay;
    Off_Msg.clear();
    g_MsgImages.clear();
  }
  void Move(double dCamX, double dCamY, double x, double y) {
    m_pPlay->Screen().m_ScrollX.m_dPos = dCamX;
    m_pPlay->Screen().m_ScrollY.m_dPos = dCamY;
    State().Objects().m_Players.At(0).m_dX = x;
    State().Objects().m_Players.At(0).m_dY = y;
  }
  cHeadlessDrawing m_Drawing;  // the surface of writing
  cPlayState& State() { return *m_pPlay; }
  cPlayState* m_pPlay = nullptr;
};

TEST_F(TextPlaces, EachModeItsPlaceAndWhetherItFollows) {
  // Owner's screen left trunc(300.7 - 100.5) = 200, top 150; after the
  // move 160 and 140.
  const struct {
    int32_t nMode, bFixed;
    int32_t x1, y1;  // first frame
    int32_t x2, y2;  // after the camera moved by (50, 20) and the owner by (10, 10)
  } cases[] = {
      {0, 1, 298, 228, 298, 228},  // 3 - 25 + 320, -2 - 10 + 240
      {0, 0, 298, 228, 248, 208},  // stays where it appeared in the stage
      {1, 0, 194, 122, 154, 112},  // 200 + 20 + 3 - 25 - 4, 150 - 6 - 20 - 2
      {1, 1, 194, 122, 194, 122},  // keeps its first screen place
      {4, 0, 194, 122, 154, 112},
      {2, 0, 194, 173, 154, 163},  // 150 + 30 - 6 + 1 - 2
      {5, 1, 194, 173, 194, 173},
      {3, 0, 194, 147, 154, 137},  // 150 + 15 - 10 - 6 - 2
      {6, 0, 194, 147, 154, 137},
      {7, 1, 67, 94, 67, 94},      // 3 + 2 x 32, -2 + 3 x 32
      {7, 0, 67, 94, 17, 74},      // stays where it appeared in the stage
      {8, 0, 286, 364, 236, 344},  // trunc(12 x 32 + 3 - 100.5), 13 x 32 - 2 - 50
      {8, 1, 286, 364, 286, 364},
      {99, 1, 298, 228, 298, 228},  // a mode the command does not offer: the centre
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " fixed " << c.bFixed);
    Move(100.5, 50, 300.7, 200.2);
    cTextObj text;
    SetupPlace(State(), text, c.nMode, c.bFixed, 7);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(text.PlaceOnScreen(State(), x, y));
    EXPECT_EQ(x, c.x1);
    EXPECT_EQ(y, c.y1);
    Move(150.5, 70, 310.7, 210.2);
    ASSERT_TRUE(text.PlaceOnScreen(State(), x, y));
    EXPECT_EQ(x, c.x2);
    EXPECT_EQ(y, c.y2);
  }
}

TEST_F(TextPlaces, KeptOnScreenRightAndBottomFirst) {
  const struct {
    int32_t x, y, w, h, xWant, yWant;
  } cases[] = {
      {-5, 10, 50, 20, 0, 20},
      {600, 470, 50, 20, 590, 460},
      {589, 100, 50, 20, 590, 100},
      {588, 100, 50, 20, 588, 100},
      {0, 19, 10, 10, 0, 20},
      {0, 20, 10, 10, 0, 20},
      {0, 458, 10, 20, 0, 458},
      {0, 459, 10, 20, 0, 460},
      {0, 461, 10, 20, 0, 460},
      // Larger than the screen: the top left corner stays in view, and
      // never above y 20.
      {-10, -10, 700, 500, 0, 20},
  };
  for (const auto& c : cases) {
    cTextObj text;
    text.m_nWidth = c.w;
    text.m_nHeight = c.h;
    int32_t x = c.x, y = c.y;
    text.KeepOnScreen(x, y);
    EXPECT_EQ(x, c.xWant) << c.x << "," << c.y;
    EXPECT_EQ(y, c.yWant) << c.x << "," << c.y;
  }
}

TEST_F(TextPlaces, AnOwnerThatGoesEndsWritingAndLeavesAPictureWhereItWas) {
  cTextObj picture;
  picture.Setup(State(), TEXTKIND_TIMER, nullptr, 0, 0, 0, TEXTPOS_ABOVE_PLAYER, 0, 0, 0, 0, 0, 0,
                TEXTSHOW_UNTIL_KEY, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0);
  cTextObj writing;
  writing.Setup(State(), TEXTKIND_TEXT, "", 0, 0, 0, TEXTPOS_ABOVE_SELF, 0, 0, 0, 0, 0, 0,
                TEXTSHOW_UNTIL_KEY, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(picture.PlaceOnScreen(State(), x, y));
  const int32_t xSeen = x, ySeen = y;
  EXPECT_EQ(Draw(State(), picture, nullptr, 0), 0);
  EXPECT_EQ(Draw(State(), writing, nullptr, 0), 0);
  State().Objects().m_Players.At(0).m_nId = 8;
  EXPECT_FALSE(picture.PlaceOnScreen(State(), x, y));
  EXPECT_EQ(x, xSeen);
  EXPECT_EQ(y, ySeen);
  EXPECT_EQ(Draw(State(), picture, nullptr, 0), 0);
  // While a wait shows the screen the text only hides; play removes it.
  EXPECT_EQ(Draw(State(), writing, nullptr, 1), 0);
  EXPECT_EQ(Draw(State(), writing, nullptr, 1), 0);
  EXPECT_EQ(Draw(State(), writing, nullptr, 0), 1);
}

TEST(TextTime, TimedTextsCountInPlayAndOnlyWhenAskedWhileStill) {
  cPlayState play(g_Stage, FlowEngineLink());
  const struct {
    int32_t nFrames, bCountWhenStill, bStill;
    int nDrawnFrames;  // frames drawn before it ends; -1 never ends
  } cases[] = {
      {30, 0, 0, 30}, {1, 0, 0, 1},
      {0, 0, 0, 0},   {30, 0, 1, -1},  // a wait without the count-when-still flag stops the time
      {30, 1, 1, 30}, {-5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nFrames << " " << c.bCountWhenStill << " " << c.bStill);
    cTextObj text;
    text.Setup(play, TEXTKIND_TIMER, nullptr, 0, 0, 0, TEXTPOS_SCREEN_CENTRE, 0, 0, 0, 0, 0, 1,
               TEXTSHOW_TIMED, c.nFrames, c.bCountWhenStill, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    int nDrawn = 0;
    while (nDrawn < 100 && Draw(play, text, nullptr, c.bStill) == 0 && !text.m_bEnded) ++nDrawn;
    EXPECT_EQ(nDrawn, c.nDrawnFrames < 0 ? 100 : c.nDrawnFrames);
    if (c.bStill && c.nDrawnFrames >= 0) {
      // Hidden until play draws again.
      EXPECT_EQ(Draw(play, text, nullptr, 1), 0);
      EXPECT_EQ(Draw(play, text, nullptr, 0), 1);
    }
  }
  // Texts that wait for the key or the stage's end have no time.
  for (int32_t nMode : {TEXTSHOW_UNTIL_KEY, TEXTSHOW_UNTIL_STAGE_END}) {
    cTextObj text;
    text.Setup(play, TEXTKIND_TIMER, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, nMode, 0, 1, 0, 0, 0, 0,
               0, 0, 0, 0, 0);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Draw(play, text, nullptr, i % 2), 0);
  }
}

// Writing needs the drawing library and the main font (cells of 16 x 16).
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Drawing.Ok());
    cHeadlessDrawing::SetColours(
        {{0, 0x000000}, {3, kTextBack}, {240, kTextFrame}, {241, kTextInk}});
    const DDFONTDATA& d = g_FontSpec[1];
    g_Font[1].Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum, nullptr,
                     d.nFrameThickness, d.nFrameColor, nullptr, 0);
    g_PlayData.Reset();
    m_pPlay = new cPlayState(g_Stage, FlowEngineLink());
  }
  void TearDown() override {
    delete m_pPlay;
    g_Font[1].Release();
    g_PlayData.Reset();
    Off_Msg.clear();
    g_MsgImages.clear();
  }
  static uint32_t At(int x, int y) { return cHeadlessDrawing::Rgb(&BackBuffer, x, y); }
  static bool AnyOf(uint32_t dwRgb, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (At(i, j) == dwRgb) return true;
    return false;
  }
  // One frame of the screen with the text over a plain background.
  int Frame(cTextObj& text, int bStill) {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
    return Draw(State(), text, &BackBuffer, bStill);
  }

  boxglyphs::cUseGlyphs m_Glyphs;
  cHeadlessDrawing m_Drawing;
  cPlayState& State() { return *m_pPlay; }
  cPlayState* m_pPlay = nullptr;
};

TEST_F(TextDrawing, SizeIsTheFontsCellsWithAMargin) {
  const struct {
    const char* szText;
    int32_t w, h;
  } cases[] = {{"AB", 34, 18}, {"", 2, 18}, {"A\nBCD", 50, 34}, {"日本", 34, 18}};
  for (const auto& c : cases) {
    int32_t w = 0, h = 0;
    MeasureText(c.szText, &w, &h);
    EXPECT_EQ(w, c.w) << c.szText;
    EXPECT_EQ(h, c.h) << c.szText;
  }
  // A line is measured in its first 511 bytes: a character cut in two there
  // counts once, as one of a single byte does.
  const struct {
    std::string strLine;
    int32_t w;
  } lines[] = {{std::string(509, 'A') + "日", 510 * 16 + 2},
               {std::string(510, 'A') + "日", 511 * 16 + 2},
               {std::string(600, 'A') + "\n日本", 511 * 16 + 2},
               {"日" + std::string(520, 'A'), 510 * 16 + 2}};
  for (const auto& l : lines) {
    int32_t w = 0, h = 0;
    MeasureText(l.strLine, &w, &h);
    EXPECT_EQ(w, l.w) << l.strLine.size();
  }
  // A text wider than a whole surface keeps its size; its surface holds a
  // band of it.
  cTextObj text;
  const std::string strLong(300, 'A');
  SetupWriting(State(), text, strLong.c_str(), TEXTSHOW_UNTIL_STAGE_END, 0, 0);
  EXPECT_EQ(text.m_nWidth, 300 * 16 + 2);
  ASSERT_NE(text.m_pSurface, nullptr);
  EXPECT_EQ(text.m_pSurface->nWidth, kTextBand);
  EXPECT_EQ(text.m_pSurface->nHeight, 18);
}

TEST_F(TextDrawing, AFramedKeyWaitGrowsInOverNineFramesBeforeItsWriting) {
  // "AB": 34 x 18 at the centre: (320 - 17, 240 - 9).
  const int x = 303, y = 231, w = 34, h = 18;
  const struct {
    int32_t bFramed, nDispMode, bNoGrowIn;
    int nFirstWritten;  // the frame that first shows the writing
  } cases[] = {
      {1, TEXTSHOW_UNTIL_KEY, 0, 10},      {0, TEXTSHOW_UNTIL_KEY, 0, 10},
      {1, TEXTSHOW_UNTIL_KEY, 1, 1},  // a message right after another
      {1, TEXTSHOW_UNTIL_STAGE_END, 0, 1}, {0, TEXTSHOW_TIMED, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bFramed << " " << c.nDispMode << " " << c.bNoGrowIn);
    cTextObj text;
    SetupWriting(State(), text, "AB", c.nDispMode, 100, c.bFramed, c.bNoGrowIn);
    for (int nFrame = 1; nFrame <= 12; ++nFrame) {
      // Waits draw still: the grow-in goes on all the same.
      ASSERT_EQ(Frame(text, 1), 0);
      EXPECT_EQ(AnyOf(kTextInk, x, y, w, h), nFrame >= c.nFirstWritten) << nFrame;
      if (nFrame < c.nFirstWritten && c.bFramed) {
        // The frame at scale nFrame / 10 around the text's centre.
        const double s = nFrame * 0.1;
        const int fx = static_cast<int>(x + w / 2 - s * w / 2);
        const int fy = static_cast<int>(y + h / 2 - s * h / 2);
        EXPECT_EQ(At(fx - 1, fy + static_cast<int>(s * h) / 2), kTextFrame) << nFrame;
        EXPECT_EQ(At(fx - 2, fy + static_cast<int>(s * h) / 2), kTextBack) << nFrame;
      }
      if (nFrame < c.nFirstWritten && !c.bFramed) {
        EXPECT_FALSE(AnyOf(kTextFrame, x - 2, y - 2, w + 4, h + 4)) << nFrame;
      }
    }
  }
}

TEST_F(TextDrawing, RefreshedEscapesRenderAgainAndResizeTheSurface) {
  g_PlayData.m_vVars[5] = 7;
  cTextObj text;
  text.Setup(State(), TEXTKIND_TEXT, "#C5", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, TEXTSHOW_UNTIL_STAGE_END,
             0, 0, 0, 0, 1, 1, 3, 0, 0, 0, 0);
  ASSERT_EQ(text.m_strText, "7");
  const DDSURFACEDATA* pFirst = text.m_pSurface;
  EXPECT_EQ(text.m_nWidth, 18);
  g_PlayData.m_vVars[5] = 1234;
  m_pPlay->Clock().m_nFrames = 4;  // not a multiple of the interval
  Frame(text, 0);
  EXPECT_EQ(text.m_strText, "7");
  m_pPlay->Clock().m_nFrames = 6;
  Frame(text, 0);
  EXPECT_EQ(text.m_strText, "1234");
  EXPECT_EQ(text.m_nWidth, 66);
  EXPECT_EQ(text.m_pSurface, pFirst) << "made again in its place";
  EXPECT_EQ(text.m_pSurface->nWidth, 66);
  EXPECT_EQ(Off_Msg.size(), 1u);
  // An interval below 1 refreshes every frame.
  text.m_nRefreshInterval = 0;
  g_PlayData.m_vVars[5] = 5;
  m_pPlay->Clock().m_nFrames = 7;
  Frame(text, 0);
  EXPECT_EQ(text.m_strText, "5");
}

TEST_F(TextDrawing, SurfacesComeAndGoWithTheirTexts) {
  {
    cTextObj a, b;
    SetupWriting(State(), a, "A", TEXTSHOW_TIMED, 1, 0);
    SetupWriting(State(), b, "BB", TEXTSHOW_UNTIL_STAGE_END, 0, 0);
    EXPECT_EQ(Off_Msg.size(), 2u);
    EXPECT_EQ(g_MsgImages.size(), 2u);
    EXPECT_EQ(Frame(a, 0), 0);
    EXPECT_EQ(Frame(a, 0), 1) << "its time is over";
    EXPECT_EQ(a.m_pSurface, nullptr);
    EXPECT_EQ(Off_Msg.size(), 1u);
    EXPECT_EQ(&Off_Msg.front(), b.m_pSurface);
    // The writing lands where the text stands, keyed over the screen.
    Frame(b, 0);
    EXPECT_TRUE(AnyOf(kTextInk, 320 - 17, 240 - 9, 34, 18));
    EXPECT_EQ(At(320 - 17, 240 - 9), kTextBack) << "the margin is see-through";
  }
  EXPECT_TRUE(Off_Msg.empty()) << "a text that goes takes its surface";
  // A set-up releases every surface at once; the texts forget theirs.
  m_pPlay->Screen().m_TextList.emplace_back();
  SetupWriting(State(), m_pPlay->Screen().m_TextList.back(), "A", TEXTSHOW_UNTIL_STAGE_END, 0, 0);
  ReleaseMessageSurfaces(State());
  EXPECT_TRUE(Off_Msg.empty());
  EXPECT_EQ(m_pPlay->Screen().m_TextList.back().m_pSurface, nullptr);
  EXPECT_EQ(Frame(m_pPlay->Screen().m_TextList.back(), 0), 0);
}

TEST_F(TextDrawing, WritingLostWithTheSurfacesIsWrittenAgain) {
  cTextObj text;
  SetupWriting(State(), text, "AB", TEXTSHOW_UNTIL_STAGE_END, 0, 0);
  DDInstallFontRestore();  // as start-up does once the fonts exist
  g_DD.lpDD->LoseSurfaces();
  const bool bRestored = g_SceneManager.CheckLostSurface();
  DDSetFontRestore({});
  ASSERT_TRUE(bRestored);
  ASSERT_EQ(text.m_pSurface->bLost, 1);
  DDFillSurface(text.m_pSurface, 0);  // what a restored surface holds
  Frame(text, 0);
  EXPECT_EQ(text.m_pSurface->bLost, 0);
  EXPECT_TRUE(AnyOf(kTextInk, 320 - 17, 240 - 9, 34, 18));
}

TEST_F(TextDrawing, TheExtraLifeIconRisesAPixelEveryFourFrames) {
  // The icon sheet: one 16 x 16 cell of ink at (0, 48).
  DDSURFACEDATA& sheet = g_SurfaceTable[49];
  ASSERT_TRUE(DDCreateSurface(&sheet, 64, 64, 1, 0, 0, 0, 0));
  DDFillRect(&sheet, 0, 0, 64, 64, 0);
  DDFillRect(&sheet, 0, 48, 16, 16, 241);
  State().Objects().m_Players.resize(1);
  cPlayerObj& player = State().Objects().m_Players.At(0);
  player.m_nId = 3;
  player.m_dX = 200;
  player.m_dY = 300;
  player.m_nDrawW = 32;
  player.m_nDrawH = 32;
  cTextObj& notice = ShowLifeNotice(State());
  // Above the player: x = 200 + 16 - 8, y = 300 - 16; counted while still.
  const int rises[] = {0, 0, 0, 1, 1, 1, 1, 2};
  for (int nFrame = 0; nFrame < 8; ++nFrame) {
    ASSERT_EQ(Frame(notice, 1), 0);
    const int yTop = 284 - rises[nFrame];
    EXPECT_EQ(At(208, yTop), kTextInk) << nFrame;
    EXPECT_EQ(At(208, yTop - 1), kTextBack) << nFrame;
  }
  DDReleaseSurface(&sheet);
}

// Long writing in both drawing modes, with and without the glyph sheets:
// characters rendered on the spot pass the font's work surface (640 x 480)
// in DirectDraw, which cut writing larger than it.
class LongWriting : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_Drawing.Ok());
    cHeadlessDrawing::SetColours(
        {{0, 0x000000}, {3, kTextBack}, {240, kTextFrame}, {241, kTextInk}});
    m_Font.emplace(std::get<1>(GetParam()));
    m_pPlay = new cPlayState(g_Stage, FlowEngineLink());
  }
  void TearDown() override {
    delete m_pPlay;
    m_Font.reset();
    Off_Msg.clear();
    g_MsgImages.clear();
  }
  cPlayState& State() { return *m_pPlay; }

  cHeadlessDrawing m_Drawing{std::get<0>(GetParam()), 32};
  std::optional<cBoxMessageFont> m_Font;
  cPlayState* m_pPlay = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Modes, LongWriting,
                         testing::Combine(testing::Values(0, 1), testing::Values(0, 1)));

TEST_P(LongWriting, EveryLineIsWrittenAndAPartIsWrittenAsTheWhole) {
  // 200 lines: 3,202 pixels, a whole surface.
  const std::string strText = NumberedLines(200);
  cTextObj text;
  SetupWriting(State(), text, strText.c_str(), TEXTSHOW_UNTIL_STAGE_END, 0, 0);
  ASSERT_NE(text.m_pSurface, nullptr);
  ASSERT_EQ(text.m_pSurface->nHeight, 200 * 16 + 2);
  const PIXELS written(text.m_pSurface);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(LineShown(written, kTextInk, i, 1, 1 + 16 * i)) << i;
  // Any part of the picture, written alone into a record its size, is that
  // part of the whole: for writing larger than the work surface, and for
  // writing that fits it (the whole written in one piece, the part not).
  for (const int nLines : {200, 20}) {
    for (const int bFramed : {0, 1}) {
      SCOPED_TRACE(testing::Message() << nLines << " lines, framed " << bFramed);
      const std::string strWriting = NumberedLines(nLines);
      cTextObj whole;
      SetupWriting(State(), whole, strWriting.c_str(), TEXTSHOW_UNTIL_STAGE_END, 0, bFramed);
      DDSURFACEDATA part;
      ASSERT_TRUE(DDCreateSurface(&part, 300, 200, 1, 0, 0, 0, 0));
      const int x0 = 37, y0 = nLines == 200 ? 555 : 11;
      WriteMessagePart(&part, strWriting, bFramed, whole.m_nWidth, whole.m_nHeight, x0, y0);
      const PIXELS partPixels(&part), wholePixels(whole.m_pSurface);
      int nDiffer = 0, nInk = 0;
      for (int y = 0; y < 200 && y0 + y < whole.m_nHeight; ++y)
        for (int x = 0; x < 300 && x0 + x < whole.m_nWidth; ++x) {
          nDiffer += partPixels.At(x, y) != wholePixels.At(x0 + x, y0 + y);
          nInk += partPixels.At(x, y) == kTextInk;
        }
      EXPECT_EQ(nDiffer, 0);
      EXPECT_GT(nInk, 1000);
      DDReleaseSurface(&part);
    }
  }
}

// A credits roll of 2,000 lines (32,002 pixels) as one text, scrolled
// over the screen: wherever it stands, every line on the screen is drawn,
// from a band of the writing its surface holds.
TEST_P(LongWriting, ARollOfTwoThousandLinesShowsEveryLineAsItScrolls) {
  for (const int bFramed : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "framed " << bFramed);
    const std::string strText = NumberedLines(2000);
    cTextObj text;
    text.Setup(State(), TEXTKIND_TEXT, strText.c_str(), 0, 0, 0, TEXTPOS_SCREEN_CELL, 0, 0, 40, 0,
               0, 1, TEXTSHOW_UNTIL_STAGE_END, 0, 0, 0, 1, 0, 0, 0, bFramed, 0, 0, 0);
    ASSERT_EQ(text.m_nHeight, 2000 * 16 + 2);
    ASSERT_NE(text.m_pSurface, nullptr);
    EXPECT_EQ(text.m_pSurface->nHeight, kTextBand);
    EXPECT_EQ(text.RoomPixels(), int64_t{text.m_nWidth} * kTextBand);
    std::set<int> seen;
    // Down the roll by 23 pixels a frame, and a few leaps.
    std::vector<int> tops;
    for (int y = 100; y > -1200; y -= 23) tops.push_back(y);
    for (int y : {-9000, -16000, -16003, -24500, -(text.m_nHeight - 470), -(text.m_nHeight - 480)})
      tops.push_back(y);
    for (const int y : tops) {
      text.m_nOffsetY = y;
      DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
      ASSERT_EQ(Draw(State(), text, &BackBuffer, 0), 0);
      const PIXELS screen(&BackBuffer);
      for (int i = std::max(0, (-y - 1) / 16); i < 2000 && y + 1 + 16 * i + 16 <= 480; ++i) {
        if (y + 1 + 16 * i < 0) continue;
        ASSERT_TRUE(LineShown(screen, kTextInk, i, 41, y + 1 + 16 * i))
            << "line " << i << " at " << y;
        seen.insert(i);
      }
      if (bFramed) {
        // The frame's outline down its left side, and along its bottom once
        // that is on the screen.
        EXPECT_EQ(screen.At(40, std::max(y, 0) + 5), kTextFrame) << y;
        if (y + text.m_nHeight <= 480) {
          EXPECT_EQ(screen.At(60, y + text.m_nHeight - 1), kTextFrame);
        }
      }
    }
    EXPECT_GE(seen.size(), 150u);
    EXPECT_TRUE(seen.count(1999));
  }
}

// The message command's texts, by ID, in the play of a stage.
class MessageCommand : public cPlayFixture {
 protected:
  void SetUp() override {
    cPlayFixture::SetUp();
    ASSERT_TRUE(m_Drawing.Ok());
    const DDFONTDATA& d = g_FontSpec[1];
    g_Font[1].Create(d.szFace, d.nWidth, d.nHeight, d.nPitch, d.nLineHeight, d.nPalNum, nullptr,
                     d.nFrameThickness, d.nFrameColor, nullptr, 0);
    Floor(14);
    Player(2, 13);
    Chara(6, 13);
    StartPlaying();
  }
  void TearDown() override {
    cPlayFixture::TearDown();
    g_Font[1].Release();
  }
  // A command showing the text until the stage ends, with ID mode and ID.
  static cFlowCmd Message(const char* szText, int32_t nId, int32_t bErase = 0) {
    cFlowCmd cmd;
    cmd.m_vecParams.assign(18, 0);
    cmd.m_vecParams[6] = TEXTSHOW_UNTIL_STAGE_END;
    cmd.m_vecParams[12] = nId != 0;
    cmd.m_vecParams[13] = nId;
    cmd.m_vecParams[15] = bErase;
    cmd.m_strText = szText;
    return cmd;
  }
  cTextObj* Show(const cFlowCmd& cmd, int32_t bShown = 0) {
    int bWait = 0;
    return ShowMessage(State(), ThePlayerObj(), cmd, bShown, bWait);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const cTextObj& text : State().Screen().m_TextList) v.push_back(text.m_strText);
    return v;
  }

  boxglyphs::cUseGlyphs m_Glyphs;
  cHeadlessDrawing m_Drawing;
};

TEST_F(MessageCommand, TextsByIdAreReplacedInPlaceOrErased) {
  cTextObj* pFirst = Show(Message("ABC", 1));
  Show(Message("Z", 2));
  ASSERT_NE(pFirst, nullptr);
  const DDSURFACEDATA* pSurface = pFirst->m_pSurface;
  // The same size: the same text and surface, written again.
  EXPECT_EQ(Show(Message("XYZ", 1)), pFirst);
  EXPECT_EQ(pFirst->m_pSurface, pSurface);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"XYZ", "Z"}));
  // Longer: a new text takes the old one's place in the drawing order.
  Show(Message("LONGER", 1));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"LONGER", "Z"}));
  EXPECT_EQ(Off_Msg.size(), 2u);
  // Without ID mode a text is added at the end.
  Show(Message("Q", 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"LONGER", "Z", "Q"}));
  // Erasing an ID no text carries does nothing and shows nothing.
  EXPECT_EQ(Show(Message("", 9, 1)), nullptr);
  EXPECT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Show(Message("", 2, 1)), nullptr);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"LONGER", "Q"}));
  EXPECT_EQ(Off_Msg.size(), 2u);
  // A text that ended while a wait showed the screen is not replaced: the
  // new one comes at the end.
  State().Screen().m_TextList.front().m_bEnded = 1;
  Show(Message("NEW", 1));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"LONGER", "Q", "NEW"}));
  // Nothing while the window closes.
  State().Wait().m_bCloseRequest = 1;
  EXPECT_EQ(Show(Message("R", 0)), nullptr);
  EXPECT_EQ(Texts().size(), 3u);
  State().Wait().m_bCloseRequest = 0;
  EXPECT_EQ(TakeCloses(), 0);
}

// The texts on the screen hold at most their room together: their count,
// their surfaces' pixels at their measured sizes and their writing's bytes.
// A message past it shows nothing, unless its flow waits on it: that one is
// shown all the same, and waits. What a text gives back as it goes (erased,
// or replaced by its ID) is room again.
TEST_F(MessageCommand, TextsHoldAtMostTheirRoomTogether) {
  const cTextRoom& room = State().Screen().m_TextRoom;
  auto Matches = [&] {
    int64_t nPixels = 0, nBytes = 0;
    for (const cTextObj& t : State().Screen().m_TextList) {
      nPixels += int64_t{t.m_nWidth} * t.m_nHeight;
      nBytes += static_cast<int64_t>(t.m_strText.size() + t.m_strSource.size());
    }
    return nPixels == room.Pixels() && nBytes == room.Bytes();
  };
  auto NotShownLines = [&] {
    const std::string strLog = m_Dir.Read("Report_Game.txt");
    size_t n = 0;
    for (size_t at = strLog.find("message not shown"); at != std::string::npos;
         at = strLog.find("message not shown", at + 1))
      ++n;
    return n;
  };
  // 255 letters on 227 lines: 4082 x 3634 pixels, most of the room.
  std::string strLarge;
  for (int i = 0; i < 227; ++i) strLarge += std::string(255, 'W') + "\n";
  strLarge.pop_back();
  ASSERT_NE(Show(Message(strLarge.c_str(), 1)), nullptr);
  EXPECT_EQ(room.Pixels(), int64_t{4082} * 3634);
  EXPECT_TRUE(Matches());
  // A second does not fit; the same waited on is shown past the room, and
  // waits.
  cFlowCmd second = Message(strLarge.c_str(), 2);
  EXPECT_EQ(Show(second), nullptr);
  EXPECT_EQ(NotShownLines(), 1u);
  second.m_vecParams[8] = 1;
  int bWait = 0;
  const cTextObj* pWaited = ShowMessage(State(), ThePlayerObj(), second, 0, bWait);
  ASSERT_NE(pWaited, nullptr);
  EXPECT_EQ(bWait, 1);
  EXPECT_NE(pWaited->m_pSurface, nullptr);
  EXPECT_EQ(room.Pixels(), 2 * int64_t{4082} * 3634);
  EXPECT_TRUE(Matches());
  RemoveText(State(), pWaited);
  EXPECT_EQ(NotShownLines(), 1u);
  // In the place of the first it fits: the first gives its room back.
  strLarge.back() = 'X';
  EXPECT_NE(Show(Message(strLarge.c_str(), 1)), nullptr);
  EXPECT_EQ(State().Screen().m_TextList.size(), 1u);
  EXPECT_TRUE(Matches());
  EXPECT_EQ(Show(Message("", 1, 1)), nullptr);  // erased
  EXPECT_EQ(room.Pixels(), 0);
  EXPECT_EQ(room.Bytes(), 0);
  // Writing larger than the room is turned away before it is measured, and
  // even a flow that waits on it only waits.
  cFlowCmd huge =
      Message(std::string(static_cast<size_t>(cTextRoom::kMostBytes) + 1, 'W').c_str(), 0);
  EXPECT_EQ(Show(huge), nullptr);
  huge.m_vecParams[8] = 1;
  bWait = 0;
  EXPECT_EQ(ShowMessage(State(), ThePlayerObj(), huge, 0, bWait), nullptr);
  EXPECT_EQ(bWait, 1);
  EXPECT_TRUE(State().Screen().m_TextList.empty());
  // As many texts as the room counts (bare timers, the most of them), and
  // not one more but the one waited on.
  std::list<cTextObj>& texts = State().Screen().m_TextList;
  while (texts.size() < cTextRoom::kMostTexts) texts.emplace_back();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Show(Message("A", 0)), nullptr);
  EXPECT_EQ(texts.size(), cTextRoom::kMostTexts);
  cFlowCmd sign = Message("SIGN", 0);
  sign.m_vecParams[8] = 1;
  pWaited = ShowMessage(State(), ThePlayerObj(), sign, 0, bWait);
  ASSERT_NE(pWaited, nullptr);
  EXPECT_EQ(pWaited->m_strText, "SIGN");
  EXPECT_EQ(texts.size(), cTextRoom::kMostTexts + 1);
  RemoveText(State(), pWaited);
  texts.pop_front();
  EXPECT_NE(Show(Message("A", 0)), nullptr);
  EXPECT_TRUE(Matches());
  texts.clear();
  // Repeats are counted, not written.
  EXPECT_EQ(NotShownLines(), static_cast<size_t>(kReportRepeatsShown));
  EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(MessageCommand, WaitsSetTheirRecordAndAFirstKeyWaitSounds) {
  const struct {
    int32_t nDispMode, nTime, bOneFrame, bShown;
    WAITDATA want;
    int nSounds;
  } cases[] = {
      {TEXTSHOW_UNTIL_KEY, 0, 0, 0, {WAIT_MESSAGE, 10, 1, 0, 0}, 1},
      {TEXTSHOW_UNTIL_KEY, 0, 0, 1, {WAIT_MESSAGE, 0, 1, 0, 0}, 0},
      {TEXTSHOW_TIMED, 5, 0, 0, {WAIT_MESSAGE, 0, 0, 30, 0}, 0},
      {TEXTSHOW_TIMED, 5, 1, 0, {WAIT_MESSAGE, 0, 0, 1, 0}, 0},
      // Until the stage ends: the record stays as the last wait left it.
      {TEXTSHOW_UNTIL_STAGE_END, 0, 0, 0, {WAIT_PICTURE, 3, 1, 4, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nDispMode << " " << c.bOneFrame << " " << c.bShown);
    State().Wait().m_Wait = WAITDATA{WAIT_PICTURE, 3, 1, 4, 0};
    Requests().vecSounds.clear();
    cFlowCmd cmd = Message("HELLO", 0);
    cmd.m_vecParams[6] = c.nDispMode;
    cmd.m_vecParams[7] = c.nTime;
    cmd.m_vecParams[8] = 1;
    cmd.m_vecParams[17] = c.bOneFrame;
    int bWait = 0;
    cTextObj* pText = ShowMessage(State(), ThePlayerObj(), cmd, c.bShown, bWait);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(bWait, 1);
    const WAITDATA& w = State().Wait().m_Wait;
    EXPECT_EQ(w.nKind, c.want.nKind);
    EXPECT_EQ(w.nDelay, c.want.nDelay);
    EXPECT_EQ(w.bButton, c.want.bButton);
    EXPECT_EQ(w.nFrames, c.want.nFrames);
    EXPECT_EQ(static_cast<int>(Requests().vecSounds.size()), c.nSounds);
    EXPECT_EQ(pText->m_bCountWhenStill, 1) << "a waited-on text counts during its wait";
    EXPECT_EQ(pText->m_bGrowIn, c.nDispMode == TEXTSHOW_UNTIL_KEY && !c.bShown ? 1 : 0);
    RemoveText(State(), pText);
  }
  EXPECT_TRUE(State().Screen().m_TextList.empty());
  EXPECT_TRUE(Off_Msg.empty());
}

// The messages of one item's list: the first opens as a key wait does (its
// sound, its grow-in), those after it plainly; the next item's list starts
// afresh.
TEST_F(MessageCommand, TheOwnerIsTheCharacterOrThePlayerByMode) {
  ASSERT_EQ(State().Objects().m_CharaList.size(), 1u);
  cCharaObj& chara = State().Objects().m_CharaList.front();
  const int32_t nPlayer = ThePlayerObj().m_nId;
  ASSERT_NE(chara.m_nId, nPlayer);
  const int32_t owners[] = {0, chara.m_nId, chara.m_nId, chara.m_nId, nPlayer, nPlayer, nPlayer, 0,
                            0};
  for (int32_t nMode = 0; nMode <= 8; ++nMode) {
    cFlowCmd cmd = Message("A", 0);
    cmd.m_vecParams[0] = nMode;
    int bWait = 0;
    cTextObj* pText = ShowMessage(State(), chara, cmd, 0, bWait);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->m_nOwnerId, owners[nMode]) << nMode;
  }
}

// A line is measured in its first 511 bytes, and what lies past them is
// not shown: such a line is found, and the report log says so.
TEST_F(MessageCommand, ALineLongerThanItsMeasureIsSaidToBeCut) {
  const struct {
    std::string strText;
    size_t nCut;
  } cases[] = {
      {std::string(511, 'A'), 0},
      {std::string(512, 'A'), 512},
      {std::string(510, 'A') + "日", 0},  // the pair's trail alone lies past the measure
      {std::string(511, 'A') + "日", 513},
      {"short\n" + std::string(600, 'A') + "\n" + std::string(700, 'B') + "\nend", 700},
  };
  for (const auto& c : cases) EXPECT_EQ(LineCutByMeasure(c.strText), c.nCut);
  ASSERT_NE(Show(Message(std::string(600, 'A').c_str(), 0)), nullptr);
  FlushReportRepeats();
  EXPECT_NE(m_Dir.Read("Report_Game.txt").find("text cut at the first 511 bytes of a line of 600"),
            std::string::npos);
}

// Of two texts that draw the same picture at the same place in every frame
// to come, the earlier is hidden by the later for all its life (unless it
// outlasts it), and goes once both are drawn. A text with an ID, or one a
// flow waits on, stays; so do copies that differ in their place, their
// writing, their time or their grow-in, until that difference is gone.
TEST_F(MessageCommand, ACopyHiddenForAllItsLifeByALaterOneGoes) {
  cPlayerObj& owner = ThePlayerObj();  // the messages' character
  auto Timed = [](int32_t nTenths) {
    cFlowCmd cmd = Message("HELLO", 0);
    cmd.m_vecParams[6] = TEXTSHOW_TIMED;
    cmd.m_vecParams[7] = nTenths;
    return cmd;
  };
  auto With = [](int nParam, int32_t nValue) {
    cFlowCmd cmd = Message("HELLO", 0);
    cmd.m_vecParams[size_t(nParam)] = nValue;
    return cmd;
  };
  cFlowCmd aboveFixed = Message("HELLO", 0);
  aboveFixed.m_vecParams[0] = TEXTPOS_ABOVE_SELF;
  aboveFixed.m_vecParams[10] = 1;
  cFlowCmd keyWait = With(6, TEXTSHOW_UNTIL_KEY);
  keyWait.m_vecParams[14] = 1;  // framed: its window grows in
  const struct {
    const char* szName;
    cFlowCmd earlier, later;
    int nBetween;        // frames drawn between the two
    double dMoveBy = 0;  // their character moves by this, between the two
    size_t nAfterOne;    // texts after the frame the later is first drawn in
    size_t nAfterTen;    // and ten frames after it
  } cases[] = {
      {"one label until the stage ends", Message("HELLO", 0), Message("HELLO", 0), 0, 0, 1, 1},
      {"a frame apart", Message("HELLO", 0), Message("HELLO", 0), 1, 0, 1, 1},
      {"timed, the later lasting longer", Timed(5), Timed(10), 0, 0, 1, 1},
      {"timed alike, a frame apart", Timed(5), Timed(5), 1, 0, 1, 1},
      // The earlier shows again after the later has gone.
      {"timed, the later lasting less", Timed(10), Timed(5), 0, 0, 2, 2},
      {"with IDs", Message("HELLO", 1), Message("HELLO", 2), 0, 0, 2, 2},
      {"the earlier waited on", With(8, 1), Message("HELLO", 0), 0, 0, 2, 2},
      {"the later waited on", Message("HELLO", 0), With(8, 1), 0, 0, 2, 2},
      {"elsewhere", Message("HELLO", 0), With(3, 5), 0, 0, 2, 2},
      {"other writing", Message("HELLO", 0), Message("HELLO!", 0), 0, 0, 2, 2},
      {"kept where a character stood", aboveFixed, aboveFixed, 1, 0, 1, 1},
      {"kept where a character stood before it moved", aboveFixed, aboveFixed, 1, 40, 2, 2},
      // Alike once the later has grown in as well.
      {"growing in", keyWait, keyWait, 3, 0, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    State().Screen().m_TextList.clear();
    auto DrawFrame = [&] { DrawTexts(State(), &BackBuffer, 0); };
    ASSERT_NE(Show(c.earlier), nullptr);
    for (int i = 0; i < c.nBetween; ++i) DrawFrame();
    owner.m_dX += c.dMoveBy;
    const cTextObj* pLater = Show(c.later);
    ASSERT_NE(pLater, nullptr);
    DrawFrame();
    EXPECT_EQ(State().Screen().m_TextList.size(), c.nAfterOne);
    EXPECT_EQ(&State().Screen().m_TextList.back(), pLater) << "the later stays, last";
    for (int i = 0; i < 10; ++i) DrawFrame();
    EXPECT_EQ(State().Screen().m_TextList.size(), c.nAfterTen);
    owner.m_dX -= c.dMoveBy;
  }
  // What the texts that stay hold is the room's count.
  const cTextRoom& room = State().Screen().m_TextRoom;
  ASSERT_EQ(State().Screen().m_TextList.size(), 1u);
  EXPECT_EQ(room.Pixels(), State().Screen().m_TextList.back().RoomPixels());
  EXPECT_EQ(Off_Msg.size(), 1u);
  State().Screen().m_TextList.clear();
  EXPECT_EQ(room.Pixels(), 0);
  EXPECT_TRUE(Off_Msg.empty());
}

// The screen drawn with copies going is the screen drawn with every copy
// kept: a copy growing in, another text over it, a later copy over both,
// and a short timed copy, frame by frame.
TEST_F(MessageCommand, TheScreenIsTheSameWhenHiddenCopiesGo) {
  cFlowCmd keyWait = Message("HELLO", 0);
  keyWait.m_vecParams[6] = TEXTSHOW_UNTIL_KEY;
  keyWait.m_vecParams[14] = 1;
  cFlowCmd other = Message("XXXXXXXXXXX", 0);
  other.m_vecParams[4] = 6;
  cFlowCmd brief = keyWait;
  brief.m_vecParams[6] = TEXTSHOW_TIMED;
  brief.m_vecParams[7] = 1;
  auto Frames = [&](bool bFold) {
    std::list<cTextObj>& texts = State().Screen().m_TextList;
    texts.clear();
    std::vector<std::vector<uint32_t>> frames;
    for (int nFrame = 0; nFrame < 24; ++nFrame) {
      if (nFrame == 0) {
        Show(keyWait);
        Show(other);
      }
      if (nFrame == 3) Show(keyWait);
      if (nFrame == 14) Show(brief);
      DDFillRect(&BackBuffer, 0, 0, 640, 480, 3);
      if (bFold) {
        DrawTexts(State(), &BackBuffer, 0);
      } else {
        for (auto it = texts.begin(); it != texts.end();)
          it = Draw(State(), *it, &BackBuffer, 0) ? texts.erase(it) : std::next(it);
      }
      frames.push_back(cHeadlessDrawing::RgbPixels(&BackBuffer));
    }
    return std::make_pair(frames, texts.size());
  };
  const auto kept = Frames(false);
  const auto folded = Frames(true);
  EXPECT_EQ(kept.second, 3u);
  EXPECT_EQ(folded.second, 2u);
  ASSERT_EQ(kept.first.size(), folded.first.size());
  for (size_t i = 0; i < kept.first.size(); ++i) EXPECT_TRUE(kept.first[i] == folded.first[i]) << i;
  State().Screen().m_TextList.clear();
}

}  // namespace
