// Helpers of the drawing tests.
#include "draw_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/logs.h"
#include "draw/colour_key.h"
#include "draw/scene_batch.h"
#include "draw/surface_lock.h"
#include "draw/surfaces.h"
#include "platform/gfx/d3d_device.h"
#include "platform/gfx/display_config.h"
#include "platform/gfx/fault_hooks.h"

namespace drawtest {

namespace {

// Appends the low byte, then the next byte, so the value is stored little-endian as BMP headers
// need; bits above 16 are dropped.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
// Writes the low half, then the high half, so 0x12345678 becomes the bytes 78 56 34 12.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

// Builds a file header (14 bytes), an info header (40 bytes), a 256-entry colour table for 8-bit
// pictures, and then the rows; Pixels must hold nWidth * nHeight values, top row first.
std::vector<uint8_t> EncodeBmp(const BMPPICTURE& pic) {
  const int nTable = pic.nBitCount == 8 ? 256 : 0;
  // Each row is padded to a multiple of 4 bytes: 250 pixels at 24 bits are 750 bytes, stored as
  // 752.
  const int nStride = ((pic.nWidth * pic.nBitCount / 8) + 3) & ~3;
  // The pixels start at byte 54, or at byte 1078 when the 1024-byte colour table is present.
  const uint32_t nOffset = 14 + 40 + nTable * 4;
  std::vector<uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  Put32(v, nOffset + uint32_t(nStride * pic.nHeight));
  Put32(v, 0);
  Put32(v, nOffset);
  // Info header: its size (40), 1 plane, no compression, the image size, about 72 dpi both ways,
  // and the number of table entries.
  Put32(v, 40);
  Put32(v, uint32_t(pic.nWidth));
  Put32(v, uint32_t(pic.nHeight));  // bottom-up, as files usually are
  Put16(v, 1);
  Put16(v, uint32_t(pic.nBitCount));
  Put32(v, 0);
  Put32(v, uint32_t(nStride * pic.nHeight));
  Put32(v, 2835);
  Put32(v, 2835);
  Put32(v, uint32_t(nTable));
  Put32(v, 0);
  for (int i = 0; i < nTable; ++i) {
    // Entries past the given Table are black; each 0xRRGGBB is stored as blue, green, red and a
    // zero byte.
    uint32_t c = i < int(pic.Table.size()) ? pic.Table[size_t(i)] : 0;
    v.push_back(uint8_t(c));
    v.push_back(uint8_t(c >> 8));
    v.push_back(uint8_t(c >> 16));
    v.push_back(0);
  }
  // A positive height means the file is bottom-up, so rows are written from the last to the first.
  for (int y = pic.nHeight - 1; y >= 0; --y) {
    size_t nStart = v.size();
    for (int x = 0; x < pic.nWidth; ++x) {
      uint32_t c = pic.Pixels[size_t(y) * pic.nWidth + x];
      if (pic.nBitCount == 8) {
        v.push_back(uint8_t(c));
      } else {
        // Direct colour is stored blue, green, red; 32-bit pictures add a zero fourth byte.
        v.push_back(uint8_t(c));
        v.push_back(uint8_t(c >> 8));
        v.push_back(uint8_t(c >> 16));
        if (pic.nBitCount == 32) v.push_back(0);
      }
    }
    while (v.size() - nStart < size_t(nStride)) v.push_back(0);
  }
  return v;
}

std::string WriteBmp(const std::string& strName, const BMPPICTURE& pic) {
  std::string strPath = TempDir() + "/" + strName;
  std::vector<uint8_t> bytes = EncodeBmp(pic);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // path is returned.
  std::ofstream(strPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return strPath;
}

BMPPICTURE SolidBmp(int nWidth, int nHeight, uint32_t dwRgb) {
  BMPPICTURE s;
  s.nWidth = nWidth;
  s.nHeight = nHeight;
  s.Pixels.assign(size_t(nWidth) * nHeight, dwRgb);
  return s;
}

namespace {

// The process's folder of test folders, removed with everything in it when
// the process ends.
class cProcessTempDir {
 public:
  // The process id in the name keeps test processes that run at the same time in separate folders.
  cProcessTempDir()
      : m_Path(std::filesystem::temp_directory_path() /
               ("brimvale-draw-tests-" + std::to_string(getpid()))) {}
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~cProcessTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  cProcessTempDir(const cProcessTempDir&) = delete;
  cProcessTempDir& operator=(const cProcessTempDir&) = delete;
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

}  // namespace

std::string TempDir() {
  // A function-local static, made on the first call and destroyed at process exit, which deletes
  // every test's folder.
  static const cProcessTempDir dir;
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  // Outside a test the name is "none". Parameterised names contain '/', so "Modes/cFadeTest" and
  // "X/2" become the single folder "Modes_cFadeTest.X_2".
  std::string strName = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  for (char& c : strName)
    if (c == '/') c = '_';
  std::filesystem::path p = dir.Path() / strName;
  // Every call makes the folder if needed; one that already exists is kept as it is.
  std::filesystem::create_directories(p);
  return p.string();
}

std::string ReadText(const std::string& strPath) {
  std::ifstream f(strPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Must run before InitMode: it clears injected faults and resets the display configuration and
// caps, so each test starts from the defaults.
void ResetPlatform() {
  plat::gfx::ClearAllFaults();
  plat::gfx::SetDisplayConfig(plat::gfx::GFXDISPLAYCONFIG{});
  plat::gfx::SetDefaultCaps(plat::gfx::GFXCAPS{});
  std::string strDir = TempDir();
  // The debug log is made once per run; later lines only append to a file
  // that exists, so each test starts its own empty one.
  std::ofstream(strDir + "/debug.txt", std::ios::trunc);
  DebugLogInit(1, (strDir + "/debug.txt").c_str());
  ReportInit((strDir + "/report.txt").c_str());
}

bool InitMode(const DRAWMODE& mode, DDSURFACEDATA* lpTable, int nTable) {
  plat::gfx::GFXDISPLAYCONFIG display = plat::gfx::GetDisplayConfig();
  // InitMode always asks for a 640 x 480 screen at 60 Hz.
  display.nDesktopBpp = mode.nBpp;  // a windowed DirectDraw screen draws at the desktop's depth
  plat::gfx::SetDisplayConfig(display);
  return DDInit(mode.bDirect3D, nullptr, 640, 480, mode.nBpp, 0, mode.bWindow, 1, 60, 0, lpTable,
                nullptr, nTable, 0);
}

// Releases everything and zeroes the global surfaces, batches and g_DD fields so the next InitMode
// starts fresh. A fault still pending is cleared so it cannot reach the next test.
void ShutDown() {
  DDReleaseAll();
  for (DDSURFACEDATA* sd : {&PrimarySD, &BackBuffer, &VirBackBuffer, &WorkSD, &SystemWorkSD})
    DDZeroSurface(sd);
  SpriteBatch = DDSPRITEBATCH{};
  FillBatch = DDFILLBATCH{};
  g_DD.bInitialized = 0;
  g_DD.dwColorKey = 0;
  g_DD.ProgramPalette = DDPALETTE{};
  g_DD.SurfaceBits = DDPIXELBITS{};
  g_DD.BackBufferBits = DDPIXELBITS{};
  plat::gfx::ClearAllFaults();
}

std::string ReportLog() { return ReadText(TempDir() + "/report.txt"); }
std::string DebugLogText() { return ReadText(TempDir() + "/debug.txt"); }

uint32_t ReadRaw(DDSURFACEDATA* lpSD, int x, int y) {
  cSurfaceLock lock;
  if (!lock.Lock(lpSD)) {
    ADD_FAILURE() << "lock failed";
    return 0xDEADBEEF;
  }
  // The offset multiplies the pitch by the bytes per pixel, so m_nPitch counts pixels here. There
  // is no bounds check.
  const uint8_t* p = lock.m_lpBits + (size_t(y) * lock.m_nPitch + x) * lock.m_nBytesPerPixel;
  // 1- and 2-byte pixels are read as they are; any other size is read as four little-endian bytes.
  switch (lock.m_nBytesPerPixel) {
    case 1:
      return p[0];
    case 2:
      return uint32_t(p[0] | p[1] << 8);
    default:
      return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
  }
}

namespace {

// The back buffer may be redirected first. A Direct3D texture's format is used before a DirectDraw
// surface's, and Unknown is returned when neither exists.
plat::gfx::ePixelFormat FormatOf(DDSURFACEDATA* lpSD) {
  DDRedirectBackBuffer(&lpSD);
  if (lpSD->lpDT && lpSD->lpDT->lpSurface) return lpSD->lpDT->lpSurface->GetFormat();
  if (lpSD->lpDDS && lpSD->lpDDS->lpDDSurface) return lpSD->lpDDS->lpDDSurface->GetFormat();
  return plat::gfx::ePixelFormat::Unknown;
}

}  // namespace

uint32_t ReadRgb(DDSURFACEDATA* lpSD, int x, int y) {
  const uint32_t v = ReadRaw(lpSD, x, y);
  const plat::gfx::ePixelFormat f = FormatOf(lpSD);
  // 8-bit values are indices into the palette object, not colours; the alpha byte is dropped in
  // both branches.
  if (f == plat::gfx::ePixelFormat::P8) return g_DD.lpDDPalette->GetArgb(int(v)) & 0xFFFFFF;
  return plat::gfx::PixelToArgb(v, f) & 0xFFFFFF;
}

// Returns w * h values row by row. A coordinate outside the surface gives 0xDEADBEEF, so x = -1, w
// = 2 yields {0xDEADBEEF, pixel(0, y)}.
std::vector<uint32_t> ReadRgbArea(DDSURFACEDATA* lpSD, int x, int y, int w, int h) {
  std::vector<uint32_t> out;
  const plat::gfx::ePixelFormat f = FormatOf(lpSD);
  cSurfaceLock lock;
  if (!lock.Lock(lpSD)) {
    ADD_FAILURE() << "lock failed";
    return out;
  }
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      if (i < 0 || j < 0 || i >= lock.m_lpSD->nWidth || j >= lock.m_lpSD->nHeight) {
        out.push_back(0xDEADBEEF);
        continue;
      }
      const uint8_t* p = lock.m_lpBits + (size_t(j) * lock.m_nPitch + i) * lock.m_nBytesPerPixel;
      uint32_t v = p[0];
      if (lock.m_nBytesPerPixel == 2) v = uint32_t(p[0] | p[1] << 8);
      if (lock.m_nBytesPerPixel == 4)
        v = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
      out.push_back(f == plat::gfx::ePixelFormat::P8 ? g_DD.lpDDPalette->GetArgb(int(v)) & 0xFFFFFF
                                                     : plat::gfx::PixelToArgb(v, f) & 0xFFFFFF);
    }
  return out;
}

uint32_t ScreenRgbOf(uint32_t dwRgb) {
  const plat::gfx::ePixelFormat f = FormatOf(&BackBuffer);
  if (f == plat::gfx::ePixelFormat::P8) return dwRgb;  // the palette holds the colour itself
  // Packs the colour into the back buffer's format and unpacks it again, which gives the colour a
  // pixel can actually hold.
  return plat::gfx::PixelToArgb(plat::gfx::ArgbToPixel(0xFF000000u | dwRgb, f), f) & 0xFFFFFF;
}

void InstallPalette(const std::vector<std::pair<int, uint32_t>>& entries) {
  for (const auto& [i, c] : entries) {
    DDPALENTRY& e = g_DD.ProgramPalette[size_t(i)];
    int r = int(c >> 16) & 255, g = int(c >> 8) & 255, b = int(c) & 255;
    // 16-bit DirectDraw keeps raw field values, so each channel is cut to its field's maximum.
    if (!DDIsDirect3D() && g_DD.nBpp == 16) {
      r = plat::gfx::TruncateChannel(r, g_DD.SurfaceBits.nRedMax);
      g = plat::gfx::TruncateChannel(g, g_DD.SurfaceBits.nGreenMax);
      b = plat::gfx::TruncateChannel(b, g_DD.SurfaceBits.nBlueMax);
    }
    e = {uint8_t(r), uint8_t(g), uint8_t(b), 0};
  }
  // Only 8-bit DirectDraw pushes all 256 entries to the palette object; other modes keep only the
  // program palette.
  if (!DDIsDirect3D() && g_DD.nBpp == 8)
    g_DD.lpDDPalette->SetEntries(0, 256, g_DD.ProgramPalette.data());
}

void cDrawModeTest::SetUp() {
  ResetPlatform();
  // A failed InitMode ends the test before its body runs; gtest still calls TearDown.
  ASSERT_TRUE(InitMode(GetParam()));
}

void cDrawModeTest::TearDown() { ShutDown(); }

}  // namespace drawtest
