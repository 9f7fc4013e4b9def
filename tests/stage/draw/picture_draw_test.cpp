// The pictures of a layer draw exactly what drawing each of them in turn
// draws, in every mode, while only what can be seen gets a blit: of copies
// of one look the last, and nothing under a wholly opaque picture over the
// whole screen (keyed pictures, stretched ones and pictures of the other
// layer in between). Their timed counts run whether they are drawn or not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/colour_key.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/play_screen_draw.h"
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
    // The key as a game's colour table sets it: its first colour.
    const uint8_t kKeyPixel = 0;
    const std::vector<uint8_t> key = tools::EncodeIndexedBmp(1, 1, &kKeyPixel, {0xF800F8});
    m_Dir.Write("key.bmp", std::string(key.begin(), key.end()));
    ASSERT_TRUE(DDSetTransmitFromFile((m_Dir / "key.bmp").c_str()));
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

}  // namespace
