// Surface records: texture size rules, video-memory shortage, creation
// failures with their lines, sharing and mirrored source rectangles,
// release, and locks of render targets.
#include "draw/surfaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/surface_lock.h"
#include "draw_fixture.h"
#include "platform/gfx/d3d_device.h"
#include "platform/gfx/fault_hooks.h"

using namespace drawtest;
using plat::gfx::eFaultPoint;
using plat::gfx::eGfxResult;

namespace {

// Each test starts on a reset platform and shuts down afterwards; StartD3D puts the default caps
// in place before InitMode starts the mode, so the device starts with those limits.
class cSurfaceTest : public testing::Test {
 protected:
  void SetUp() override { ResetPlatform(); }
  void TearDown() override { ShutDown(); }
  void StartD3D(bool bPow2, bool bSquare, int nMax = 4096) {
    plat::gfx::GFXCAPS caps;
    caps.bPow2Only = bPow2;
    caps.bSquareOnly = bSquare;
    caps.nMaxTextureWidth = caps.nMaxTextureHeight = nMax;
    plat::gfx::SetDefaultCaps(caps);
    ASSERT_TRUE(InitMode(kModes[5]));
  }
};

TEST_F(cSurfaceTest, TextureSizeRules) {
  struct ROW {
    bool bPow2, bSquare;
    int w, h, tw, th;
  };
  // Power-of-two rounding takes 640 by 480 to 1024 by 512 and 1 by 3 to 1 by 4, while 256 stays
  // 256. Square-only then takes the larger side for both, giving 1024 by 1024, or 30 by 30 from 30
  // by 10 without rounding.
  const ROW rows[] = {
      {false, false, 640, 480, 640, 480}, {true, false, 640, 480, 1024, 512},
      {true, true, 640, 480, 1024, 1024}, {true, false, 256, 256, 256, 256},
      {true, false, 1, 3, 1, 4},          {false, true, 30, 10, 30, 30},
  };
  for (const ROW& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << r.w << "x" << r.h << " pow2 " << r.bPow2 << " square " << r.bSquare);
    // The caps take effect only through StartD3D, so each row restarts the platform and shuts it
    // down again at the end of the row.
    ResetPlatform();
    StartD3D(r.bPow2, r.bSquare);
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateSurface(&sd, r.w, r.h, 0, 0, 0, 0, 0));
    // The record keeps the requested size in nWidth and nHeight; only the texture sizes grow.
    EXPECT_EQ(sd.nWidth, r.w);
    EXPECT_EQ(sd.nHeight, r.h);
    EXPECT_EQ(sd.nTexWidth, r.tw);
    EXPECT_EQ(sd.nTexHeight, r.th);
    EXPECT_STREQ(sd.szName, "OffScreen");
    EXPECT_STREQ(sd.szFileName, "E");
    ShutDown();
  }
}

TEST_F(cSurfaceTest, OversizedTexturesAreReportedAndStillMade) {
  StartD3D(false, false, 512);
  DDSURFACEDATA sd;
  // Both sides pass the 512 limit, yet creation still returns true; the report gets one line for
  // each side and a closing line, and each is looked for on its own.
  EXPECT_TRUE(DDCreateSurface(&sd, 600, 700, 0, 0, 0, 0, 0));
  const std::string strReport = ReportLog();
  EXPECT_NE(strReport.find("このビデオカードでは横幅512を超える画像はサポートされていません！"),
            std::string::npos);
  EXPECT_NE(strReport.find("このビデオカードでは縦幅512を超える画像はサポートされていません！"),
            std::string::npos);
  EXPECT_NE(strReport.find("上記の理由でテクスチャの描画が失敗する可能性があります。(空)"),
            std::string::npos);
}

TEST_F(cSurfaceTest, PaddedTexturesMapTheVisiblePartExactly) {
  StartD3D(true, false);
  BMPPICTURE pic;
  pic.nWidth = 6;
  pic.nHeight = 3;
  // Each texel is distinct: a column adds 0x100000 and a row adds 0x20, so (0,0) is 0x100020 and
  // (5,2) is 0x600060.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) pic.Pixels.push_back(uint32_t(0x100000 * (x + 1) + 0x20 * (y + 1)));
  DDSURFACEDATA sd;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, WriteBmp("odd.bmp", pic).c_str(), 0, 32, 0, 0, nullptr, 0,
                                    0, 0, 0),
            0);
  // Six by three rounds up to an 8 by 4 texture, so columns 6 and 7 and row 3 are padding that no
  // draw below may show.
  EXPECT_EQ(sd.nTexWidth, 8);
  EXPECT_EQ(sd.nTexHeight, 4);
  DDBlt(&BackBuffer, 5, 5, 6, 3, &sd, 0, 0, 0);
  DDBltStretch(&BackBuffer, 20, 5, 3, 3, &sd, 0, 0, 6, 3, 0);  // 2:1 picks the odd columns
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(ReadRgb(&BackBuffer, 5 + x, 5 + y), pic.Pixels[size_t(y) * 6 + x]);
    // For k = 2, target column 22 must show source column 5, the last visible one, so the halved
    // draw maps the visible width and not the texture's 8.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(ReadRgb(&BackBuffer, 20 + k, 5 + y), pic.Pixels[size_t(y) * 6 + 2 * k + 1]);
  }
}

TEST_F(cSurfaceTest, VideoMemoryShortageMovesToSystemMemory) {
  StartD3D(false, false);
  DDSURFACEDATA blank, file;
  // Two failures are armed, one for the blank surface and one for the file's texture; both fall
  // back to system memory, and the blank surface stops being a render target.
  plat::gfx::FailNext(eFaultPoint::CreateVideoImage, eGfxResult::OutOfVideoMemory, 2);
  ASSERT_TRUE(DDCreateSurface(&blank, 16, 16, 1, 0, 0, 0, 0));
  EXPECT_EQ(blank.lpDT->nMemoryType, DTMEMORYTYPE_SYSTEM);
  EXPECT_EQ(blank.lpDT->bRenderTarget, 0);
  const std::string strPath = WriteBmp("pic.bmp", SolidBmp(4, 4, 0x123456));
  EXPECT_EQ(DDCreateSurfaceFromFile(&file, strPath.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(file.lpDT->nMemoryType, DTMEMORYTYPE_SYSTEM);
  // The report names each fallback: the line for the blank surface ends in a fixed bracketed text,
  // and the file's line ends in its path.
  const std::string strReport = ReportLog();
  EXPECT_NE(strReport.find("VRAM不足のためシステムメモリにテクスチャを作成します。(空)"),
            std::string::npos);
  EXPECT_NE(
      strReport.find("VRAM不足のためシステムメモリにテクスチャを作成します。(" + strPath + ")"),
      std::string::npos);
  // A system-memory source takes the software path and still draws.
  DDBlt(&BackBuffer, 0, 0, 4, 4, &file, 0, 0, 0);
  EXPECT_EQ(ReadRgb(&BackBuffer, 3, 3), 0x123456u);
  ShutDown();

  // DirectDraw: silently into system memory.
  ResetPlatform();
  ASSERT_TRUE(InitMode(kModes[2]));
  // DirectDraw falls back as well, with no report line checked; only the record's nMemory, now 1,
  // shows it.
  plat::gfx::FailNext(eFaultPoint::CreateVideoImage, eGfxResult::OutOfVideoMemory, 1);
  ASSERT_TRUE(DDCreateSurface(&blank, 16, 16, 1, 0, 0, 0, 0));
  EXPECT_EQ(blank.nMemory, 1);
}

TEST_F(cSurfaceTest, CreationFailuresAndTheirLines) {
  StartD3D(false, false);
  g_DD.lpDTCon->strTextureError = "";
  DDSURFACEDATA sd;
  // A render target failing for another reason than memory: false, silently.
  plat::gfx::FailNext(eFaultPoint::CreateVideoImage, eGfxResult::Fail, 1);
  EXPECT_FALSE(DDCreateSurface(&sd, 8, 8, 0, 0, 0, 0, 0));
  // A system-memory texture that cannot be made ends the program.
  plat::gfx::FailNext(eFaultPoint::CreateSystemImage, eGfxResult::Fail, 1);
  // With memory type system, the failure is reported under one device call, and the same fault
  // with the default arguments below is reported under another; the test matches only each call's
  // name and its hr.
  EXPECT_FALSE(DDCreateSurface(&sd, 8, 8, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  EXPECT_NE(ReportLog().find("D3DXCreateTexture Err hr = 80004005"), std::string::npos);
  plat::gfx::FailNext(eFaultPoint::CreateSystemImage, eGfxResult::Fail, 1);
  EXPECT_FALSE(DDCreateSurface(&sd, 8, 8, 0, 0, 0, 0, 0));
  EXPECT_NE(ReportLog().find("CreateOffscreenPlainSurface Err hr = 80004005"), std::string::npos);
  // A failed vertex buffer also fails the creation and is logged.
  plat::gfx::FailNext(eFaultPoint::CreateVertexBuffer, eGfxResult::Fail, 1);
  EXPECT_FALSE(DDCreateSurface(&sd, 8, 8, 0, 0, 0, 0, 0));
  EXPECT_NE(ReportLog().find("CreateVertexBuffer Err"), std::string::npos);

  // Files: missing (with and without a name), and a texture the device refuses.
  EXPECT_EQ(DDCreateSurfaceFromFile(&sd, "", 1, 32, 0, 0, nullptr, 0, 0, 0, 0), LOADIMAGE_ERR);
  EXPECT_EQ(ReportLog().find("LoadImage Err \n"), std::string::npos);
  EXPECT_EQ(DDCreateSurfaceFromFile(&sd, "/nonexistent/x.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, 0),
            LOADIMAGE_ERR);
  EXPECT_NE(ReportLog().find("LoadImage Err /nonexistent/x.bmp"), std::string::npos);
  const std::string strPath = WriteBmp("pic.bmp", SolidBmp(4, 4, 0x123456));
  plat::gfx::FailNext(eFaultPoint::CreateVideoImage, eGfxResult::Fail, 1);
  // When the device refuses the file's texture, the result is a non-zero code; DDLogSurfaceError
  // then writes the creation-failed line with the path and returns true.
  const int nCode = DDCreateSurfaceFromFile(&sd, strPath.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0);
  EXPECT_NE(nCode, 0);
  EXPECT_TRUE(DDLogSurfaceError(nCode));  // loaders go on without the texture
  EXPECT_NE(ReportLog().find("テクスチャの作成に失敗。(" + strPath + ")"), std::string::npos);
}

TEST_F(cSurfaceTest, MemoryTypeTwoIsTypeZero) {
  StartD3D(false, false);
  DDSURFACEDATA blank, file;
  // Asking for DTMEMORYTYPE_VIDEO_NORT gives DTMEMORYTYPE_VIDEO_RT: a blank surface becomes a
  // render target with a system copy, a file's texture gets neither, and the debug log notes the
  // request as unsupported.
  ASSERT_TRUE(DDCreateSurface(&blank, 32, 32, 1, 0, DTMEMORYTYPE_VIDEO_NORT, 0, 0));
  EXPECT_EQ(blank.lpDT->nMemoryType, DTMEMORYTYPE_VIDEO_RT);
  EXPECT_EQ(blank.lpDT->bRenderTarget, 1);
  EXPECT_TRUE(blank.lpDT->lpSystemSurface != nullptr);
  const std::string strPath = WriteBmp("pic.bmp", SolidBmp(4, 4, 0x123456));
  EXPECT_EQ(DDCreateSurfaceFromFile(&file, strPath.c_str(), 1, 32, 0, DTMEMORYTYPE_VIDEO_NORT,
                                    nullptr, 0, 0, 0, 0),
            0);
  EXPECT_EQ(file.lpDT->nMemoryType, DTMEMORYTYPE_VIDEO_RT);
  EXPECT_EQ(file.lpDT->bRenderTarget, 0);
  EXPECT_TRUE(file.lpDT->lpSystemSurface == nullptr);
  EXPECT_NE(DebugLogText().find("DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"), std::string::npos);
}

TEST_F(cSurfaceTest, NewRenderTargetsStartInTheKeyColourAndReleaseIsClean) {
  StartD3D(false, false);
  // The key colour is set before creation, so the new render target's last pixel, (7,7), reads it
  // back as its starting value.
  g_DD.lpDTCon->dwTransmitColor = 0xFF102030;
  {
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateSurface(&sd, 8, 8, 1, 0, 0, 0, 0));
    EXPECT_EQ(ReadRaw(&sd, 7, 7), 0xFF102030u);
    EXPECT_EQ(TextureList.back(), &sd);
    const size_t nCount = TextureList.size();
    // Release takes the record off TextureList, leaving it exactly one entry shorter.
    DDReleaseSurface(&sd);
    EXPECT_EQ(TextureList.size(), nCount - 1);
    DDReleaseSurface(&sd);  // twice: nothing left to do
    EXPECT_TRUE(sd.lpDT == nullptr);
    EXPECT_EQ(sd.nWidth, 8);  // sizes and names stay
    EXPECT_STREQ(sd.szName, "OffScreen");
    // The record is made again here so that leaving the scope, not DDReleaseSurface, is what must
    // take it off the list checked below.
    ASSERT_TRUE(DDCreateSurface(&sd, 8, 8, 1, 0, 0, 0, 0));
  }
  // A record that goes away leaves the list.
  for (DDSURFACEDATA* p : TextureList) EXPECT_TRUE(p == &VirBackBuffer || p == &WorkSD);
}

TEST_F(cSurfaceTest, SharedRecordsDrawTheOwnersTextureMirroredByFrame) {
  StartD3D(false, false);
  // Two 4-pixel frames: columns have distinct colours.
  BMPPICTURE pic;
  pic.nWidth = 8;
  pic.nHeight = 1;
  // Column x gets 0x10 times (x + 1), so the eight columns read 0x10 to 0x80.
  for (int x = 0; x < 8; ++x) pic.Pixels.push_back(uint32_t(0x10 * (x + 1)));
  const std::string strPath = WriteBmp("frames.bmp", pic);
  DDSURFACEDATA owner, mirrored;
  ASSERT_EQ(DDCreateSurfaceFromFile(&owner, strPath.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
  const size_t nListed = TextureList.size();
  // Passing the owner and a width of 4 makes this record draw through the owner's texture, so it
  // adds nothing to TextureList.
  ASSERT_EQ(DDCreateSurfaceFromFile(&mirrored, strPath.c_str(), 1, 32, 0, 0, &owner, 0, 4, 0, 0),
            0);
  EXPECT_EQ(TextureList.size(), nListed);  // owns no texture
  mirrored.lpShareSD = &owner;

  struct ROW {
    int sx, sw;
    std::vector<uint32_t> cols;  // expected source columns left to right
  };
  // Within a 4-wide frame, column c shows column 3 - c of that frame: a 2-wide draw from 1 gives 2
  // then 1, and a draw from 4 gives 7, 6, 5, 4. An 8-wide draw from 0 that spans both frames shows
  // the columns in their own order.
  const ROW rows[] = {
      {0, 4, {3, 2, 1, 0}}, {4, 4, {7, 6, 5, 4}}, {1, 2, {2, 1}}, {0, 8, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const ROW& r : rows) {
    SCOPED_TRACE(testing::Message() << r.sx << "+" << r.sw);
    DDBlt(&BackBuffer, 0, 0, r.sw, 1, &mirrored, r.sx, 0, 1);
    for (size_t k = 0; k < r.cols.size(); ++k)
      EXPECT_EQ(ReadRgb(&BackBuffer, int(k), 0), pic.Pixels[r.cols[k]]) << k;
  }
  DDReleaseSurface(&mirrored);  // owns nothing: the owner still draws
  // Source column 5 of the owner must still read 0x60.
  DDBlt(&BackBuffer, 0, 0, 1, 1, &owner, 5, 0, 1);
  EXPECT_EQ(ReadRgb(&BackBuffer, 0, 0), pic.Pixels[5]);
}

TEST_F(cSurfaceTest, DirectDrawGivesASharedEntryASurfaceOfItsOwn) {
  ASSERT_TRUE(InitMode(kModes[2]));
  const std::string strPath = WriteBmp("pic.bmp", SolidBmp(4, 4, 0x123456));
  DDSURFACEDATA owner, copy;
  ASSERT_EQ(DDCreateSurfaceFromFile(&owner, strPath.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
  // In DirectDraw the copy gets its own surface rather than the owner's, and it keeps the file's
  // path as its name.
  ASSERT_EQ(DDCreateSurfaceFromFile(&copy, strPath.c_str(), 1, 32, 0, 0, &owner, 0, 0, 0, 0), 0);
  ASSERT_TRUE(copy.lpDDS && copy.lpDDS->lpDDSurface);
  EXPECT_NE(copy.lpDDS->lpDDSurface, owner.lpDDS->lpDDSurface);
  EXPECT_STREQ(copy.szFileName, strPath.c_str());
}

TEST_F(cSurfaceTest, RenderTargetLocksReadBackAndWriteBack) {
  StartD3D(false, false);
  {
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&WorkSD));
    // The pitch counts pixels, not bytes: it is 640 for the 640-wide work surface, so the byte
    // offset of (20,10) is (10 * 640 + 20) * 4.
    EXPECT_EQ(lock.m_nPitch, 640);
    uint32_t v = 0xFF00FF00;
    std::memcpy(lock.m_lpBits + (10 * lock.m_nPitch + 20) * 4, &v, 4);
  }
  EXPECT_EQ(WorkSD.lpDT->lpSurface->ReadPixel(20, 10), 0xFF00FF00u);  // written back
  DDBlt(&BackBuffer, 0, 0, 640, 480, &WorkSD, 0, 0, 0);
  // Drawn to the screen, the green shows without its alpha byte, as 0x00FF00.
  EXPECT_EQ(ReadRgb(&BackBuffer, 20, 10), 0x00FF00u);

  struct ROW {
    eFaultPoint point;
    const char* szLine;
  };
  // A fault at either step, the read-back from the render target or the lock of the system copy,
  // makes Lock return false with no record held and writes the failing call's text to the debug
  // log.
  const ROW rows[] = {
      {eFaultPoint::GetRenderTargetData,
       "FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) "
       ")"},
      {eFaultPoint::LockSurface, "FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )"},
  };
  for (const ROW& r : rows) {
    plat::gfx::FailNext(r.point, eGfxResult::Fail, 1);
    cSurfaceLock lock;
    EXPECT_FALSE(lock.Lock(&WorkSD));
    EXPECT_TRUE(lock.m_lpSD == nullptr);
    EXPECT_NE(DebugLogText().find(r.szLine), std::string::npos) << r.szLine;
  }
  // The back buffer is locked directly, without a read-back.
  plat::gfx::FailNext(eFaultPoint::GetRenderTargetData, eGfxResult::Fail, 1);
  cSurfaceLock back;
  EXPECT_TRUE(back.Lock(&BackBuffer));
  back.Unlock();
  // The back-buffer lock never reached the read-back fault, so it is cleared here before it can
  // fail a later lock.
  plat::gfx::ClearAllFaults();
  // A failed unlock of the system copy: no write-back.
  {
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&WorkSD));
    std::memset(lock.m_lpBits + (10 * lock.m_nPitch + 20) * 4, 0, 4);
    // The unlock fault is armed inside the scope, so it hits this lock's own unlock when lock goes
    // out of scope.
    plat::gfx::FailNext(eFaultPoint::UnlockSurface, eGfxResult::Fail, 1);
  }
  EXPECT_NE(DebugLogText().find("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();"),
            std::string::npos);
  // The zero written under the lock never reached the render target, which still holds 0xFF00FF00.
  EXPECT_EQ(WorkSD.lpDT->lpSurface->ReadPixel(20, 10), 0xFF00FF00u);
}

TEST_F(cSurfaceTest, DirectDrawLockInDirect3DIsRefused) {
  StartD3D(false, false);
  DDLOCKDESC desc;
  uint8_t* lpBits = nullptr;
  // DDLock still returns true in Direct3D, so only the null bits pointer and the log line show the
  // refusal.
  EXPECT_TRUE(DDLock(&WorkSD, &desc, &lpBits, 32));
  EXPECT_TRUE(lpBits == nullptr);
  EXPECT_NE(DebugLogText().find("D3DではDDLockは未対応"), std::string::npos);
}

TEST_F(cSurfaceTest, BadBitmapFilesFailTheLoadWithItsLines) {
  const std::vector<uint8_t> good = EncodeBmp(SolidBmp(4, 4, 0x102030));
  struct ROW {
    const char* szName;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> lying = good;
  // In the little-endian BMP header, offsets 18 to 21 hold the width and 22 to 25 the height; the
  // original width of 4 becomes 0xFFFF here, which is 65535.
  lying[18] = 0xFF;  // width far beyond the pixel data
  lying[19] = 0xFF;
  std::vector<uint8_t> giant = good;
  // Three bytes of 0xFF give 16,777,215 for both the width and the height.
  giant[18] = giant[19] = giant[20] = 0xFF;  // 16 M pixels wide
  giant[22] = giant[23] = giant[24] = 0xFF;
  // The rows cover an empty file, 20 bytes that stop inside the info header, a file 20 bytes short
  // of its pixels, and the two rewritten sizes.
  const ROW rows[] = {{"empty.bmp", {}},
                      {"header.bmp", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
                      {"truncated.bmp", std::vector<uint8_t>(good.begin(), good.end() - 20)},
                      {"lying.bmp", lying},
                      {"giant.bmp", giant}};
  for (const DRAWMODE& mode : {kModes[1], kModes[5]}) {
    ResetPlatform();
    ASSERT_TRUE(InitMode(mode));
    for (const ROW& r : rows) {
      SCOPED_TRACE(testing::Message() << mode.szName << " " << r.szName);
      const std::string strPath = TempDir() + "/" + r.szName;
      std::FILE* f = std::fopen(strPath.c_str(), "wb");
      ASSERT_TRUE(f);
      if (!r.bytes.empty()) std::fwrite(r.bytes.data(), 1, r.bytes.size(), f);
      std::fclose(f);
      DDSURFACEDATA sd;
      EXPECT_EQ(
          DDCreateSurfaceFromFile(&sd, strPath.c_str(), 1, mode.nBpp, 0, 0, nullptr, 0, 0, 0, 0),
          LOADIMAGE_ERR);
      // Direct3D writes the failure to the report log as LoadImage Err with the path; the other
      // mode only needs the path to appear somewhere in the debug log.
      if (mode.bDirect3D)
        EXPECT_NE(ReportLog().find("LoadImage Err " + strPath), std::string::npos);
      else
        EXPECT_NE(DebugLogText().find(strPath), std::string::npos);
    }
    ShutDown();
  }
}

// An 8-bit RLE bitmap of w x h whose pixel data ends at once: 1,080 bytes
// however large it says it is.
std::vector<uint8_t> RleBomb(int w, int h) {
  // Only the 14-byte file header and the 40-byte info header of a real bitmap are kept, and they
  // are then rewritten field by field.
  std::vector<uint8_t> v = EncodeBmp(SolidBmp(1, 1, 0));
  v.resize(14 + 40);
  auto Put32At = [&v](size_t at, uint32_t n) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(n >> (8 * i));
  };
  // Pixel data starts at 54 + 1024 = 1078, after 256 four-byte table entries.
  Put32At(10, 14 + 40 + 1024);  // the pixels after a full colour table
  Put32At(18, uint32_t(w));
  Put32At(22, uint32_t(h));
  v[28] = 8;
  Put32At(30, 1);  // RLE8
  // 1024 zero bytes make the table, followed by the two-byte end-of-bitmap code: 1078 + 2 = 1080
  // bytes for any w and h.
  v.resize(v.size() + 1024, 0);
  v.push_back(0);
  v.push_back(1);  // end of bitmap
  return v;
}

// The pictures loaded from files share one budget of pixels, whatever each
// one's size: a load that would pass it fails as an unreadable file does,
// before the file's pixels are read, and the report log says why. Pictures
// loaded earlier stand in as pixels no one touches. A file whose header
// alone claims more than the whole budget is refused however much room is
// left.
TEST_F(cSurfaceTest, PicturesFromFilesHoldAtMostTheirBudgetOfPixelsTogether) {
  const std::string strTile = WriteBmp("tile.bmp", SolidBmp(64, 64, 0x102030));
  const std::string strDot = WriteBmp("dot.bmp", SolidBmp(1, 1, 0x102030));
  const auto WriteBomb = [](const std::string& strName, int w, int h) {
    const std::string strPath = TempDir() + "/" + strName;
    const std::vector<uint8_t> bomb = RleBomb(w, h);
    EXPECT_EQ(bomb.size(), 1080u);
    std::FILE* f = std::fopen(strPath.c_str(), "wb");
    EXPECT_TRUE(f);
    if (!f) return strPath;
    std::fwrite(bomb.data(), 1, bomb.size(), f);
    std::fclose(f);
    return strPath;
  };
  // 8192 by 8192 claims 67,108,864 pixels from 1080 bytes.
  const std::string strBomb = WriteBomb("bomb.bmp", 8192, 8192);
  // This header alone asks for more than the whole budget, as the static_assert below checks at
  // compile time.
  const std::string strGiant = WriteBomb("giant.bmp", 65535, 8192);
  static_assert(int64_t{65535} * 8192 > kMostLoadedPixels);
  const std::string strOver = " not loaded: the pictures loaded would hold more than " +
                              std::to_string(kMostLoadedPixels) + " pixels";
  // Whatever is counted before the modes start is the baseline each mode must return to by its
  // end.
  const int64_t nHeldBefore = plat::gfx::LoadedImagePixels();
  for (const DRAWMODE& mode : {kModes[0], kModes[2], kModes[5]}) {
    SCOPED_TRACE(mode.szName);
    ResetPlatform();
    ASSERT_TRUE(InitMode(mode));
    const auto Load = [&mode](DDSURFACEDATA& sd, const std::string& strPath) {
      return DDCreateSurfaceFromFile(&sd, strPath.c_str(), 1, mode.nBpp, 0, 0, nullptr, 0, 0, 0, 0);
    };
    DDSURFACEDATA giant;
    EXPECT_EQ(Load(giant, strGiant), LOADIMAGE_ERR);
    EXPECT_NE(ReportLog().find("bitmap " + strGiant + strOver), std::string::npos) << ReportLog();
    // The refused giant charges nothing.
    EXPECT_EQ(plat::gfx::LoadedImagePixels(), nHeldBefore);
    {
      // Room for two 64 x 64 tiles is left.
      const int64_t nFill = kMostLoadedPixels - 2 * 4096 - plat::gfx::LoadedImagePixels();
      // The fill is split into nFill / 8192 rows of 8192 plus one partial row of nFill % 8192, so
      // together the two images hold exactly nFill.
      plat::gfx::cImage earlier(8192, int(nFill / 8192), plat::gfx::ePixelFormat::P8,
                                plat::gfx::ePool::System, false);
      plat::gfx::cImage earlierRest(int(nFill % 8192), 1, plat::gfx::ePixelFormat::P8,
                                    plat::gfx::ePool::System, false);
      // CountAsLoaded charges both images to the same budget that file loads use.
      earlier.CountAsLoaded();
      earlierRest.CountAsLoaded();
      ASSERT_EQ(plat::gfx::LoadedImagePixels(), kMostLoadedPixels - 2 * 4096);
      DDSURFACEDATA first, second, more, bomb;
      EXPECT_EQ(Load(first, strTile), 0);
      EXPECT_EQ(Load(second, strTile), 0);
      EXPECT_EQ(plat::gfx::LoadedImagePixels(), kMostLoadedPixels);
      // With the budget exactly full, a one-pixel dot fails, and so does the bomb; neither changes
      // the count.
      EXPECT_EQ(Load(more, strDot), LOADIMAGE_ERR);
      EXPECT_EQ(Load(bomb, strBomb), LOADIMAGE_ERR);
      EXPECT_EQ(plat::gfx::LoadedImagePixels(), kMostLoadedPixels);
      EXPECT_NE(ReportLog().find("bitmap " + strDot + strOver), std::string::npos) << ReportLog();
      // A picture that goes gives its pixels back.
      DDReleaseSurface(&first);
      // With one tile released the dot fits, leaving the count at the budget - 4096 + 1.
      EXPECT_EQ(Load(more, strDot), 0);
      EXPECT_EQ(plat::gfx::LoadedImagePixels(), kMostLoadedPixels - 4096 + 1);
      DDReleaseSurface(&second);
      DDReleaseSurface(&more);
    }
    // Leaving the block destroys the two earlier images, and with the rest released the count is
    // back at its baseline.
    EXPECT_EQ(plat::gfx::LoadedImagePixels(), nHeldBefore);
    ShutDown();
  }
}

// Direct3D counts a texture at the size the device rounds it up to.
TEST_F(cSurfaceTest, TexturesCountAtTheirDevicesSize) {
  // Power-of-two rounding makes the 33 by 5 picture a 64 by 8 texture, so 512 pixels are charged,
  // not 165.
  StartD3D(true, false);
  const int64_t nBefore = plat::gfx::LoadedImagePixels();
  const std::string strPath = WriteBmp("odd.bmp", SolidBmp(33, 5, 0x102030));
  DDSURFACEDATA sd, shared;
  ASSERT_EQ(DDCreateSurfaceFromFile(&sd, strPath.c_str(), 1, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(plat::gfx::LoadedImagePixels() - nBefore, 64 * 8);
  // A record drawing through another's texture holds nothing of its own.
  ASSERT_EQ(DDCreateSurfaceFromFile(&shared, strPath.c_str(), 1, 32, 0, 0, &sd, 0, 0, 0, 0), 0);
  EXPECT_EQ(plat::gfx::LoadedImagePixels() - nBefore, 64 * 8);
  // The shared record was never released, yet the count is back at the baseline, so it held
  // nothing.
  DDReleaseSurface(&sd);
  EXPECT_EQ(plat::gfx::LoadedImagePixels(), nBefore);
}

TEST_F(cSurfaceTest, RestoreThatRunsShortOfVideoMemoryStillMakesTheTexture) {
  StartD3D(false, false);
  DDSURFACEDATA sys, rt;
  ASSERT_TRUE(DDCreateSurface(&sys, 8, 8, 1, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&rt, 8, 8, 1, 0, 0, 0, 0));
  // The system texture is kept aside to compare with after the restore.
  const plat::gfx::cImagePtr kept = sys.lpDT->lpTexture;
  // What a device restore does: video textures go, then every record is
  // made again in restore mode.
  rt.lpDT->lpTexture.reset();
  rt.lpDT->lpSurface.reset();
  // One video failure hits the render target's remake, which then uses a single system texture as
  // both its texture and its surface.
  plat::gfx::FailNext(eFaultPoint::CreateVideoImage, eGfxResult::OutOfVideoMemory, 1);
  ASSERT_TRUE(DDCreateSurface(&rt, 8, 8, 1, 0, 0, 0, 1));
  EXPECT_EQ(rt.lpDT->nMemoryType, DTMEMORYTYPE_SYSTEM);
  ASSERT_TRUE(rt.lpDT->lpTexture != nullptr);
  EXPECT_EQ(rt.lpDT->lpSurface, rt.lpDT->lpTexture);
  // The final 1 asks for restore mode; the system record already holds a texture and gets it back
  // unchanged.
  ASSERT_TRUE(DDCreateSurface(&sys, 8, 8, 1, 1, DTMEMORYTYPE_SYSTEM, 0, 1));
  EXPECT_EQ(sys.lpDT->lpTexture, kept);  // a system texture keeps what it has
}

}  // namespace
