// The pictures of a layer draw exactly what drawing each of them in turn
// draws, in every mode, while only what can be seen gets a blit: of copies
// of one look the last, and nothing under a wholly opaque picture over the
// whole screen (keyed pictures, stretched ones and pictures of the other
// layer in between). A layer's drawing meets every look its target can
// show, wherever the camera is, and blits at most its bound of pixels.
// Their timed counts run whether they are drawn or not, as each picture
// counted alone would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/logs.h"
#include "base/trunc_int.h"
#include "draw/colour_key.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/off_target.h"
#include "stage/draw/play_screen_draw.h"
#include "stage/objects/picture_room.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/picture_records.h"
#include "stage/play_fixture.h"
#include "support/draw_setup.h"
#include "tools/indexed_bmp.h"

namespace {

class PictureDrawing : public cPlayFixture {
 protected:
  // A w x h bitmap whose pixel (x, y) takes colour index fnIndex(x, y) of
  // a table where index 1 is the key's colour (a magenta that 16 bits
  // hold exactly).
  template <class FN>
  std::string WriteBmp(const std::string& strName, int w, int h, FN fnIndex) {
    std::vector<uint8_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = uint8_t(fnIndex(x, y));
    std::vector<uint32_t> table(256);
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint32_t(i * 0x010305u + 0x203040u);
    table[1] = 0xF800F8;
    const std::vector<uint8_t> bytes = tools::EncodeIndexedBmp(w, h, px.data(), table);
    m_Dir.Write(strName, std::string(bytes.begin(), bytes.end()));
    return m_Dir / strName;
  }
  // The key as a game's colour table sets it: its first colour, the
  // magenta of index 1 of the bitmaps.
  void UseKey() {
    const uint8_t kKeyPixel = 0;
    const std::vector<uint8_t> key = tools::EncodeIndexedBmp(1, 1, &kKeyPixel, {0xF800F8});
    m_Dir.Write("key.bmp", std::string(key.begin(), key.end()));
    ASSERT_TRUE(DDSetTransmitFromFile((m_Dir / "key.bmp").c_str()));
  }
  // A sprite with a key pixel in every third.
  DDSURFACEDATA* KeyedSprite() {
    return Load(WriteBmp("keyed.bmp", 48, 40, [](int x, int y) { return (x + y) % 3 ? 2 + x : 1; }),
                0);
  }
  // The file loaded as the picture command loads it, into the memory it
  // asks for.
  DDSURFACEDATA* Load(const std::string& strFile, int nMemory) {
    DDIMAGEDATA image;
    DDSetSurfaceName(image.szFileName, strFile.c_str());
    image.bColorKey = 1;
    image.nMemory = image.nMemoryType = nMemory;
    cPictureLoads& loads = State().Screen().m_PictureLoads;
    DDSURFACEDATA& sd = loads.Add(image);
    EXPECT_EQ(DDCreateSurfaceFromFile(&sd, image.szFileName, 1, g_DD.nBpp, nMemory, nMemory,
                                      nullptr, 0, 0, 0, 0),
              0);
    loads.Loaded(&sd);
    return &sd;
  }
  static std::vector<uint8_t> Pixels() {
    cSurfaceLock lock;
    EXPECT_TRUE(lock.Lock(&BackBuffer));
    const size_t nRow = size_t(BackBuffer.nWidth) * size_t(lock.m_nBytesPerPixel);
    std::vector<uint8_t> out;
    for (int y = 0; y < BackBuffer.nHeight; ++y) {
      const uint8_t* p = lock.m_lpBits + size_t(y) * size_t(lock.m_nPitch) * lock.m_nBytesPerPixel;
      out.insert(out.end(), p, p + nRow);
    }
    return out;
  }
  // Layer 0 drawn picture by picture, as each would be drawn alone, and as
  // the layer's drawing draws it, over the same screen: the two frames, and
  // how many pictures the layer's drawing gave a blit.
  size_t CompareLayer() {
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 5);
    for (cPictureObj& p : State().Screen().m_PictureList)
      if (p.m_nLayer == 0) Draw(State(), p, &BackBuffer, p.Surface(), 1);
    const std::vector<uint8_t> one = Pixels();
    DDFillRect(&BackBuffer, 0, 0, 640, 480, 5);
    DrawPictures(State(), &BackBuffer, 0, 1);
    EXPECT_TRUE(one == Pixels());
    size_t nBlits = 0;
    for (const cPictureObj& p : State().Screen().m_PictureList)
      nBlits += p.m_nLayer == 0 &&
                cPictureList::IsDrawn(p, State().Screen().m_PictureList.LastDrawPass());
    return nBlits;
  }
};

TEST_F(PictureDrawing, ALayerDrawsWhatEachPictureDrawnInTurnDrawsAndBlitsOnlyWhatIsSeen) {
  MakeStage(40, 15, 1);
  Player(3, 5);
  Start();
  State().Screen().m_ScrollX.m_dPos = 0;
  State().Screen().m_ScrollY.m_dPos = 0;
  const struct { int bDirect3D, nBpp; } modes[] = {{1, 32}, {1, 16}, {0, 32}, {0, 16}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(std::to_string(mode.bDirect3D) + " " + std::to_string(mode.nBpp));
    cHeadlessDrawing drawing(mode.bDirect3D, mode.nBpp);
    UseKey();
    // A keyed sprite (a key pixel in every third), an opaque tile, and an
    // opaque panel of the screen's size.
    const std::string strKeyed =
        WriteBmp("keyed.bmp", 48, 40, [](int x, int y) { return (x + y) % 3 ? 2 + x : 1; });
    const std::string strTile = WriteBmp("tile.bmp", 32, 32, [](int, int y) { return 60 + y; });
    const std::string strPanel =
        WriteBmp("panel.bmp", 640, 480, [](int x, int y) { return 100 + (x ^ y) % 100; });
    DDSURFACEDATA* pKeyed = Load(strKeyed, 0);
    DDSURFACEDATA* pKeyedStretched = Load(strKeyed, mode.bDirect3D);
    DDSURFACEDATA* pTile = Load(strTile, 0);
    DDSURFACEDATA* pPanel = Load(strPanel, 0);
    const cPictureLoads& loads = State().Screen().m_PictureLoads;
    EXPECT_FALSE(loads.IsOpaque(pKeyed));
    EXPECT_TRUE(loads.IsOpaque(pTile));
    EXPECT_TRUE(loads.IsOpaque(pPanel));
    auto Keyed = [&](double x, double y, int32_t nLayer = 0) {
      return ShowRecord(State(), {1, x, y, 48, 40, nLayer}, pKeyed);
    };
    auto Tile = [&](double x, double y) { return ShowRecord(State(), {2, x, y, 32, 32}, pTile); };
    auto Stretched = [&](double x, double y) {
      PICTURERECORD r{4, x, y, 72, 60};
      r.nPercent = 150;
      return ShowRecord(State(), r, pKeyedStretched);
    };
    Keyed(10, 10);
    Tile(30, 25);
    Keyed(10.5, 10.9);  // the same look: the first is drawn over again
    Keyed(10, 10);      // joins the one before it
    Stretched(100, 90);
    Tile(120, 100);
    Stretched(100, 90);
    Keyed(12, 12, 1);   // the other layer
    Tile(600, 460);     // part off the screen
    Keyed(-100, -100);  // wholly off
    PICTURERECORD anchored{1, 200, 200, 48, 40};
    anchored.bAnchored = 1;
    ShowRecord(State(), anchored, pKeyed);
    cPictureList& pictures = State().Screen().m_PictureList;
    EXPECT_EQ(pictures.size(), 10u);
    EXPECT_EQ(pictures.Copies(), 11);
    // Seen: the second and third keyed (one look), both tiles, the second
    // stretched, the tile at the edge and the anchored one.
    EXPECT_EQ(CompareLayer(), 6u);
    // A panel over the whole screen, a picture after it: only those two.
    const auto itPanel = ShowRecord(State(), {3, 0, 0, 640, 480}, pPanel);
    Keyed(300, 200);
    EXPECT_EQ(CompareLayer(), 2u);
    // A keyed panel hides nothing; a stretched opaque one larger than the
    // screen does.
    pictures.Erase(itPanel);
    ShowRecord(State(), {1, -5, -5, 700, 500}, pKeyed);
    EXPECT_EQ(CompareLayer(), 8u);
    PICTURERECORD big{3, -30, -20, 700, 520};
    big.nPercent = 110;
    ShowRecord(State(), big, Load(strPanel, mode.bDirect3D));
    EXPECT_EQ(CompareLayer(), 1u);
    ReleasePictures(State());
  }
}

// A timed picture under a panel that hides it counts its frames all the
// same, and goes when they run out; copies joined in one record go
// together.
TEST_F(PictureDrawing, HiddenPicturesCountTheirTime) {
  MakeStage(40, 15, 1);
  Player(3, 5);
  Start();
  cHeadlessDrawing drawing(1, 32);
  DDSURFACEDATA* pPanel =
      Load(WriteBmp("panel.bmp", 640, 480, [](int x, int) { return 2 + x % 200; }), 0);
  const cPictureList& pictures = State().Screen().m_PictureList;
  PICTURERECORD timed{1, 5, 5, 0, 0};
  timed.nDispMode = PICTURE_TIMED;
  timed.nFrames = 2;
  ShowRecord(State(), timed);
  ShowRecord(State(), timed);
  ShowRecord(State(), {3, 0, 0, 640, 480}, pPanel);
  timed.nFrames = 3;
  ShowRecord(State(), timed);
  EXPECT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures.Copies(), 4);
  const std::vector<int64_t> copiesAfter = {4, 4, 2, 1};
  for (int64_t nCopies : copiesAfter) {
    DrawPictures(State(), &BackBuffer, 0, 0);
    EXPECT_EQ(pictures.Copies(), nCopies);
  }
  ReleasePictures(State());
}

// Pictures of every size, from a few pixels to thousands (mirrored ones
// too, and some of no size), strewn over a stage far wider than the
// screen, at stage places and at screen places, many of them sharing a
// look with others: wherever the camera is, the layer's drawing blits the
// top copy of every look that shows on the screen and no other, and draws
// what each picture drawn in turn draws.
TEST_F(PictureDrawing, ALayerMeetsEveryLookItsTargetCanShowWhereverTheCameraIs) {
  MakeStage(400, 300, 1);
  Player(3, 5);
  Start();
  cHeadlessDrawing drawing(1, 32);
  UseKey();
  // Pictures 1 and 2 keyed, 3 an opaque tile.
  DDSURFACEDATA* pKeyed = KeyedSprite();
  DDSURFACEDATA* pTile = Load(WriteBmp("tile.bmp", 32, 32, [](int, int y) { return 60 + y; }), 0);
  cPictureList& pictures = State().Screen().m_PictureList;
  std::mt19937 rng(57);
  auto Roll = [&](int nFrom, int nTo) {
    return std::uniform_int_distribution<int>(nFrom, nTo)(rng);
  };
  // The old walk: every record of the layer from the top down, the first of
  // each look on the target claiming it. A look that runs backwards is on
  // the target where its mirrored rectangle is; one of no size draws
  // nothing.
  auto Expected = [&] {
    std::set<const cPictureObj*> drawn;
    std::set<PICTURELOOK> claimed;
    for (auto it = pictures.end(); it != pictures.begin();) {
      const cPictureObj& p = *--it;
      if (p.m_nLayer != 0 || !p.Surface() || p.m_nWidth == 0 || p.m_nHeight == 0) continue;
      int64_t x = p.m_bAnchored ? p.m_nScreenX
                                : int64_t{TruncI32(p.m_dX)} - TruncI32(State().Screen().CameraX());
      int64_t y = p.m_bAnchored ? p.m_nScreenY
                                : int64_t{TruncI32(p.m_dY)} - TruncI32(State().Screen().CameraY());
      if (p.m_nWidth < 0) x += p.m_nWidth;
      if (p.m_nHeight < 0) y += p.m_nHeight;
      if (OffTarget(&BackBuffer, x, y, std::abs(int64_t{p.m_nWidth}),
                    std::abs(int64_t{p.m_nHeight})))
        continue;
      if (!claimed.insert(p.Look()).second) continue;
      drawn.insert(&p);
      // An opaque one over the whole screen hides the rest.
      const int64_t w = p.m_bScaled ? p.m_nWidth : std::min(p.m_nWidth, p.Surface()->nWidth);
      const int64_t h = p.m_bScaled ? p.m_nHeight : std::min(p.m_nHeight, p.Surface()->nHeight);
      if (p.IsOpaque() && x <= 0 && y <= 0 && x + w >= 640 && y + h >= 480) break;
    }
    return drawn;
  };
  for (int nLayout = 0; nLayout < 6; ++nLayout) {
    SCOPED_TRACE(nLayout);
    for (int i = 0; i < 400; ++i) {
      PICTURERECORD r;
      r.nPicture = Roll(0, 9) ? 1 + Roll(0, 1) : 3;
      // Most on places of a grid, so that looks repeat; the rest anywhere.
      r.x = Roll(0, 3) ? 40.0 * Roll(0, 75) : Roll(-9000, 12000) + 0.5;
      r.y = Roll(0, 3) ? 40.0 * Roll(0, 50) : Roll(-7000, 9000) + 0.25;
      const int nSize = Roll(0, 9);
      r.nWidth = nSize < 5 ? 48 : nSize < 8 ? Roll(1, 700) : nSize == 8 ? Roll(600, 9000) : 0;
      r.nHeight = nSize < 5 ? 40 : nSize < 8 ? Roll(1, 500) : nSize == 8 ? Roll(400, 7000) : 0;
      if (nSize == 9) {
        r.nWidth = Roll(-300, 300);
        r.nHeight = Roll(-300, 300);
      }
      r.nPercent = nSize < 5 ? 100 : 150;
      r.nLayer = Roll(0, 5) ? 0 : 1;
      r.bAnchored = Roll(0, 4) == 0;
      if (r.bAnchored) {
        r.x += State().Screen().CameraX() - 3000;
        r.y += State().Screen().CameraY() - 1500;
      }
      ShowRecord(State(), r, r.nPicture == 3 ? pTile : pKeyed);
    }
    for (int nCamera = 0; nCamera < 8; ++nCamera) {
      // Most over the grid, the rest anywhere.
      const bool bOverGrid = Roll(0, 3) != 0;
      State().Screen().m_ScrollX.m_dPos = Roll(0, bOverGrid ? 2600 : 12000) + 0.75;
      State().Screen().m_ScrollY.m_dPos = Roll(0, bOverGrid ? 1700 : 9000);
      CompareLayer();
      std::set<const cPictureObj*> drawn;
      for (const cPictureObj& p : pictures)
        if (cPictureList::IsDrawn(p, pictures.LastDrawPass())) drawn.insert(&p);
      const std::set<const cPictureObj*> want = Expected();
      ASSERT_EQ(drawn, want) << State().Screen().CameraX() << " " << State().Screen().CameraY();
    }
    // Some go, from anywhere in the list.
    for (auto it = pictures.begin(); it != pictures.end();)
      it = Roll(0, 2) ? std::next(it) : pictures.Erase(it);
  }
  ReleasePictures(State());
}

// Pictures of 1,100 looks, each as large as the screen and all on it: a
// layer's drawing blits the top 1,024 screens of them and not those under
// them, and the report log says so; with fewer, all of them.
TEST_F(PictureDrawing, ALayerBlitsAtMostItsBoundOfPixelsAFrame) {
  MakeStage(40, 15, 1);
  Player(3, 5);
  Start();
  cHeadlessDrawing drawing(1, 32);
  UseKey();
  DDSURFACEDATA* pKeyed = KeyedSprite();
  g_DD.bSkipRaster = 1;
  cPictureList& pictures = State().Screen().m_PictureList;
  for (int i = 0; i < 1100; ++i) {
    PICTURERECORD r{1, State().Screen().CameraX() + i % 600 - 300,
                    State().Screen().CameraY() + i / 600, 640, 480};
    r.nPercent = 150;
    ShowRecord(State(), r, pKeyed);
  }
  constexpr int64_t kScreens = cPictureRoom::kMostDrawnPixels / (640 * 480);
  auto Drawn = [&] {
    DrawPictures(State(), &BackBuffer, 0, 0);
    std::vector<bool> v;
    for (const cPictureObj& p : pictures)
      v.push_back(cPictureList::IsDrawn(p, pictures.LastDrawPass()));
    return v;
  };
  std::vector<bool> want(1100, true);
  std::fill(want.begin(), want.end() - kScreens, false);
  EXPECT_EQ(Drawn(), want);
  FlushReportRepeats();
  EXPECT_NE(m_Dir.Read("Report_Game.txt").find("picture 1 not drawn in a frame"),
            std::string::npos);
  for (int i = 0; i < 100; ++i) pictures.Erase(std::prev(pictures.end()));
  EXPECT_EQ(Drawn(), std::vector<bool>(1000, true));
  g_DD.bSkipRaster = 0;
  ReleasePictures(State());
}

// Timed pictures in two layers and in one no drawing draws, counting in
// play only or also while still, some run out at once: after every
// drawing of a layer (in play or still) and every picture shown, the list
// holds what counting each picture down alone leaves, each with the frames
// that leaves it. A timed copy shown with the frames the one before it has
// left joins it, and they go together.
TEST_F(PictureDrawing, TimedPicturesCountAsEachCountedAlone) {
  MakeStage(40, 15, 1);
  Player(3, 5);
  Start();
  cPictureList& pictures = State().Screen().m_PictureList;
  struct MODEL {
    int32_t nPicture, nLayer, bTimed, bCountWhenStill, nFrames;
  };
  std::vector<MODEL> model;
  std::mt19937 rng(7);
  auto Roll = [&](int nFrom, int nTo) {
    return std::uniform_int_distribution<int>(nFrom, nTo)(rng);
  };
  auto Show = [&](const MODEL& m) {
    cPictureList::LIST one(1);
    one.front().Setup(State(), m.nPicture, 0, 0, 0, 0, 0, m.nLayer, 100,
                      m.bTimed ? PICTURE_TIMED : 1, m.nFrames, m.bCountWhenStill, 0, 0);
    return pictures.Show(std::move(one), pictures.end());
  };
  int32_t nNext = 1;
  for (int nTurn = 0; nTurn < 3000; ++nTurn) {
    if (Roll(0, 2) == 0) {
      const int32_t layers[] = {0, 1, 5};
      const MODEL m{nNext++, layers[Roll(0, 2)], Roll(0, 4) != 0, Roll(0, 1), Roll(-2, 40)};
      Show(m);
      model.push_back(m);
    } else {
      const int32_t nLayer = Roll(0, 1);
      const int bStill = Roll(0, 3) == 0;
      DrawPictures(State(), &BackBuffer, nLayer, bStill);
      std::vector<MODEL> left;
      for (MODEL m : model) {
        if (m.nLayer == nLayer && m.bTimed && (m.bCountWhenStill || !bStill)) {
          if (m.nFrames <= 0) continue;
          --m.nFrames;
        }
        left.push_back(m);
      }
      model = left;
    }
    ASSERT_EQ(pictures.size(), model.size()) << nTurn;
    auto it = pictures.begin();
    for (const MODEL& m : model) {
      ASSERT_EQ(it->m_nPicture, m.nPicture) << nTurn;
      ASSERT_EQ(pictures.FramesLeft(*it), m.nFrames) << nTurn << " " << m.nPicture;
      ++it;
    }
  }
  ReleasePictures(State());
  // A copy with the frames left joins; drawn on, the two go as one.
  const MODEL timed{1, 0, 1, 0, 5};
  Show(timed);
  for (int i = 0; i < 3; ++i) DrawPictures(State(), &BackBuffer, 0, 0);
  EXPECT_EQ(pictures.FramesLeft(pictures.front()), 2);
  MODEL copy = timed;
  copy.nFrames = 2;
  Show(copy);
  EXPECT_EQ(pictures.size(), 1u);
  copy.nFrames = 3;
  Show(copy);
  EXPECT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures.Copies(), 3);
  for (int i = 0; i < 3; ++i) DrawPictures(State(), &BackBuffer, 0, 0);
  EXPECT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures.Copies(), 1);
  DrawPictures(State(), &BackBuffer, 0, 0);
  EXPECT_TRUE(pictures.empty());
}

}  // namespace
