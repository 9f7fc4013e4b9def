// Images, the colour-table object, and handing a finished image to the presenter.
#include "platform/gfx/image.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/gfx/fault_hooks.h"
#include "platform/gfx/pixel_rules.h"
#include "platform/present/presenter.h"

namespace plat::gfx {

namespace {

// Images are made and dropped on the drawing threads; nothing needs to be
// built or destroyed for the count, so images that outlive the program's
// other objects at exit still find it.
constinit std::atomic<int64_t> nLoadedPixels{0};

}  // namespace

// A relaxed load is enough, since the value is a running total and orders no other data.
int64_t LoadedImagePixels() { return nLoadedPixels.load(std::memory_order_relaxed); }

// Every entry starts zeroed, so an unset palette maps every index to the same entry.
cPalette::cPalette() { m_Entries.fill({}); }

void cPalette::SetEntries(int nStart, int nCount, const GFXPALENTRY* pEntries) {
  for (int i = 0; i < nCount; ++i) {
    const int n = nStart + i;
    // Indices outside 0..255 are skipped but still use up their input entry. nStart 250 with
    // nCount 10 writes inputs 0..5 to entries 250..255 and drops inputs 6..9.
    if (n >= 0 && n < 256) m_Entries[size_t(n)] = pEntries[i];
  }
}

void cPalette::GetEntries(int nStart, int nCount, GFXPALENTRY* pEntries) const {
  for (int i = 0; i < nCount; ++i) {
    const int n = nStart + i;
    // Out-of-range indices read back as zeroed entries, so pEntries always receives nCount values.
    pEntries[i] = (n >= 0 && n < 256) ? m_Entries[size_t(n)] : GFXPALENTRY{};
  }
}

uint32_t cPalette::GetArgb(int i) const {
  const GFXPALENTRY& e = GetEntry(i);
  // Palette colours are always opaque.
  return MakeArgb(255, e.byRed, e.byGreen, e.byBlue);
}

cImage::cImage(int nWidth, int nHeight, ePixelFormat format, ePool pool, bool bRenderTarget)
    : m_nWidth(nWidth > 0 ? nWidth : 0),
      m_nHeight(nHeight > 0 ? nHeight : 0),
      m_nPitch(0),
      m_nBytesPerPixel(plat::gfx::GetBytesPerPixel(format)),
      m_Format(format),
      m_Pool(pool),
      m_bRenderTarget(bRenderTarget) {
  // Rows are padded to a multiple of 4 bytes. Width 3 at 2 bytes per pixel needs 6 bytes and gets
  // pitch 8; width 5 at 1 byte also gets pitch 8.
  m_nPitch = (m_nWidth * m_nBytesPerPixel + 3) & ~3;
  m_nBytes = size_t(m_nPitch) * size_t(m_nHeight);
  // Asked for whole now, so running out of memory shows where the image is
  // made; the pages come when they are written.
  m_pBits = std::unique_ptr<uint8_t, cFreePixelMemory>(
      static_cast<uint8_t*>(AllocatePixelMemory(m_nBytes, true)), cFreePixelMemory(m_nBytes));
  // An allocation failure throws here, so every constructed image has its storage.
  if (!m_pBits) throw std::bad_alloc();
}

cImage::~cImage() {
  // The product is taken in 64 bits, and only images counted by CountAsLoaded are subtracted,
  // which keeps the total balanced.
  if (m_bCounted) nLoadedPixels.fetch_sub(int64_t{m_nWidth} * m_nHeight, std::memory_order_relaxed);
}

void cImage::CountAsLoaded() {
  // Repeat calls add nothing, so an image is counted at most once.
  if (m_bCounted) return;
  m_bCounted = true;
  nLoadedPixels.fetch_add(int64_t{m_nWidth} * m_nHeight, std::memory_order_relaxed);
}

void cImage::WriteUntouchedFill() const {
  // A pending fill becomes real pixels when the image stops being untouched; a zero fill is not
  // written.
  m_bUntouched = false;
  if (m_dwUntouchedFill != 0) FillRows(m_dwUntouchedFill);
}

void cImage::SwapBits(cImage& other) {
  // Storage and pending-fill state travel together, so each fill stays with its pixels; the lock,
  // lost flag, palette and key stay with each image.
  m_pBits.swap(other.m_pBits);
  std::swap(m_bUntouched, other.m_bUntouched);
  std::swap(m_dwUntouchedFill, other.m_dwUntouchedFill);
}

uint32_t cImage::ReadPixel(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight);
  const uint8_t* p = GetRow(y) + size_t(x) * size_t(m_nBytesPerPixel);
  switch (m_nBytesPerPixel) {
    case 1:
      return *p;
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 4: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    // Pixel sizes other than 1, 2 and 4 bytes read as 0, and WritePixel below leaves them
    // unwritten.
    default:
      return 0;
  }
}

void cImage::WritePixel(int x, int y, uint32_t v) {
  assert(x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight);
  uint8_t* p = GetRow(y) + size_t(x) * size_t(m_nBytesPerPixel);
  switch (m_nBytesPerPixel) {
    case 1:
      *p = uint8_t(v);
      break;
    case 2: {
      const uint16_t w = uint16_t(v);
      std::memcpy(p, &w, 2);
      break;
    }
    case 4:
      std::memcpy(p, &v, 4);
      break;
    default:
      break;
  }
}

uint32_t cImage::ReadArgb(int x, int y) const {
  const uint32_t v = ReadPixel(x, y);
  // An 8-bit image without a palette reads as opaque black.
  if (m_Format == ePixelFormat::P8) return m_pPalette ? m_pPalette->GetArgb(int(v)) : 0xFF000000u;
  return PixelToArgb(v, m_Format);
}

uint8_t* cImage::GetBitsToOverwrite() {
  // The caller will replace every pixel, so a pending fill is dropped instead of written.
  if (m_bUntouched) {
    m_bUntouched = false;
    m_dwUntouchedFill = 0;
    PreparePixelMemoryForWriting(m_pBits.get(), m_nBytes);
  }
  return m_pBits.get();
}

eGfxResult cImage::Lock(GFXLOCK& lock, bool bOverwriteAll) {
  // The lock is cleared first, so any failure leaves pBits null.
  lock = {};
  // Checks run in order: fault hook, lost, already locked. A failed lock leaves m_bLocked as it
  // was.
  if (auto f = TakeFault(eFaultPoint::LockSurface)) return *f;
  if (m_bLost) return eGfxResult::SurfaceLost;
  if (m_bLocked) return eGfxResult::SurfaceBusy;
  m_bLocked = true;
  lock.pBits = bOverwriteAll ? GetBitsToOverwrite() : Touch();
  lock.nPitch = m_nPitch;
  return eGfxResult::Ok;
}

eGfxResult cImage::Unlock() {
  if (auto f = TakeFault(eFaultPoint::UnlockSurface)) return *f;
  if (!m_bLocked) return eGfxResult::NotLocked;
  m_bLocked = false;
  return eGfxResult::Ok;
}

void cImage::SetLost(bool bLost) {
  // The contents are zeroed once, on the change to lost; an untouched image just drops its pending
  // fill.
  if (bLost && !m_bLost) {
    if (m_bUntouched)
      m_dwUntouchedFill = 0;
    else
      std::memset(m_pBits.get(), 0, m_nBytes);
  }
  // An orphaned image stays lost whatever is asked.
  m_bLost = bLost || m_bOrphaned;
}

void cImage::FillRaw(uint32_t v) {
  // An untouched image only records the value, and a later fill replaces an earlier one until the
  // image is first written.
  if (m_bUntouched) {
    m_dwUntouchedFill = v;
    return;
  }
  FillRows(v);
}

void cImage::FillRows(uint32_t v) const {
  for (int y = 0; y < m_nHeight; ++y) {
    uint8_t* row = m_pBits.get() + size_t(y) * size_t(m_nPitch);
    // 8-bit images take the low byte and 16-bit ones the low half; row padding is left as it is.
    switch (m_nBytesPerPixel) {
      case 1:
        std::memset(row, int(v & 0xFF), size_t(m_nWidth));
        break;
      case 2: {
        const uint16_t w = uint16_t(v);
        auto* p = reinterpret_cast<uint16_t*>(row);
        for (int x = 0; x < m_nWidth; ++x) p[x] = w;
        break;
      }
      case 4: {
        auto* p = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < m_nWidth; ++x) p[x] = v;
        break;
      }
      default:
        break;
    }
  }
}

namespace {

// The shown colour of every pixel value of a 16-bit format, worked out once:
// the rows of a frame are converted 60 times a second.
const uint32_t* SixteenBitColours(ePixelFormat f) {
  using TABLE = std::array<uint32_t, 65536>;
  // Each table holds 65536 opaque colours, 256 KiB, built on first use.
  const auto Make = [](ePixelFormat format) {
    auto pTable = std::make_unique<TABLE>();
    for (uint32_t v = 0; v < 65536; ++v) (*pTable)[v] = PixelToArgb(v, format) | 0xFF000000u;
    return pTable;
  };
  // Each made when a frame of its format is first shown.
  switch (f) {
    case ePixelFormat::R5G6B5: {
      // A function-local static is initialised once, even when several threads arrive together.
      static const std::unique_ptr<TABLE> pTable = Make(f);
      return pTable->data();
    }
    case ePixelFormat::X1R5G5B5: {
      static const std::unique_ptr<TABLE> pTable = Make(f);
      return pTable->data();
    }
    // Any other format arriving here, A1R5G5B5 among them, uses the A1R5G5B5 table.
    default: {
      static const std::unique_ptr<TABLE> pTable = Make(ePixelFormat::A1R5G5B5);
      return pTable->data();
    }
  }
}

}  // namespace

void PresentImage(const cImage& image) {
  const int w = image.GetWidth();
  const int h = image.GetHeight();
  // An empty image presents nothing.
  if (w <= 0 || h <= 0) return;
  struct cSource {
    const cImage* pImage;
    uint32_t lut[256];
  } src;
  src.pImage = &image;
  // The palette is expanded once per frame into 256 colours, so the row loop reads one table;
  // without a palette every index shows opaque black.
  if (image.GetFormat() == ePixelFormat::P8) {
    for (int i = 0; i < 256; ++i)
      src.lut[i] = image.GetPalette() ? image.GetPalette()->GetArgb(i) : 0xFF000000u;
  }
  // Converted straight into the frame store: one pass, nothing allocated.
  plat::PresentFrameWith(
      w, h,
      [](uint32_t* pFrame, int nWidth, int nHeight, int nPitch, const void* pContext) {
        // The callback captures nothing and reaches the image and the table through pContext.
        const cSource& s = *static_cast<const cSource*>(pContext);
        const ePixelFormat f = s.pImage->GetFormat();
        for (int y = 0; y < nHeight; ++y) {
          const uint8_t* row = s.pImage->GetRow(y);
          uint32_t* out = pFrame + size_t(y) * size_t(nPitch);
          switch (f) {
            case ePixelFormat::P8:
              for (int x = 0; x < nWidth; ++x) out[x] = s.lut[row[x]];
              break;
            case ePixelFormat::X8R8G8B8:
            case ePixelFormat::A8R8G8B8: {
              // Four pixels at a time: the rows of a frame are copied 60
              // times a second.
              using V4 = uint32_t __attribute__((vector_size(16)));
              const auto* p = reinterpret_cast<const uint32_t*>(row);
              int x = 0;
              for (; x + 4 <= nWidth; x += 4) {
                V4 v;
                std::memcpy(&v, p + x, sizeof v);
                // Alpha is forced to opaque, so X8R8G8B8's unused byte never shows through.
                v |= 0xFF000000u;
                std::memcpy(out + x, &v, sizeof v);
              }
              for (; x < nWidth; ++x) out[x] = p[x] | 0xFF000000u;
              break;
            }
            default: {
              // The remaining formats are read as 16-bit pixels and mapped through their table.
              const uint32_t* lut = SixteenBitColours(f);
              const auto* p = reinterpret_cast<const uint16_t*>(row);
              for (int x = 0; x < nWidth; ++x) out[x] = lut[p[x]];
              break;
            }
          }
        }
      },
      &src);
}

}  // namespace plat::gfx
