// Sizes, names and field layouts of the pixel formats.
#include "platform/gfx/pixel_format.h"

namespace plat::gfx {

// Unknown, and any value outside the enumeration, gives 0, so a caller that multiplies by it gets
// a zero-byte row.
int GetBytesPerPixel(ePixelFormat format) {
  switch (format) {
    case ePixelFormat::P8:
      return 1;
    case ePixelFormat::R5G6B5:
    case ePixelFormat::X1R5G5B5:
    case ePixelFormat::A1R5G5B5:
      return 2;
    case ePixelFormat::X8R8G8B8:
    case ePixelFormat::A8R8G8B8:
      return 4;
    default:
      return 0;
  }
}

// Derived from the byte count, so the result is 8 for P8, 16 for the 5-bit formats, 32 for the
// 8-bit formats and 0 otherwise.
int GetBitsPerPixel(ePixelFormat format) { return GetBytesPerPixel(format) * 8; }

bool HasAlpha(ePixelFormat format) {
  return format == ePixelFormat::A1R5G5B5 || format == ePixelFormat::A8R8G8B8;
}

// The returned names are string literals, which live for the whole program, so callers may keep
// the pointer.
const char* GetFormatName(ePixelFormat format) {
  switch (format) {
    case ePixelFormat::P8:
      return "P8";
    case ePixelFormat::R5G6B5:
      return "R5G6B5";
    case ePixelFormat::X1R5G5B5:
      return "X1R5G5B5";
    case ePixelFormat::A1R5G5B5:
      return "A1R5G5B5";
    case ePixelFormat::X8R8G8B8:
      return "X8R8G8B8";
    case ePixelFormat::A8R8G8B8:
      return "A8R8G8B8";
    default:
      return "Unknown";
  }
}

// Values follow the struct's order: four shifts, then four maxima. For example, A1R5G5B5 has red
// at bit 10 with maximum 31, giving the mask 31 << 10 = 0x7C00. P8 falls to the default and gets
// all zeros.
GFXFORMATBITS GetFormatBits(ePixelFormat format) {
  switch (format) {
    case ePixelFormat::R5G6B5:
      return {11, 5, 0, 16, 31, 63, 31, 0};
    case ePixelFormat::X1R5G5B5:
      return {10, 5, 0, 0, 31, 31, 31, 0};
    case ePixelFormat::A1R5G5B5:
      return {10, 5, 0, 15, 31, 31, 31, 1};
    case ePixelFormat::X8R8G8B8:
      return {16, 8, 0, 0, 255, 255, 255, 0};
    case ePixelFormat::A8R8G8B8:
      return {16, 8, 0, 24, 255, 255, 255, 255};
    default:
      return {};
  }
}

}  // namespace plat::gfx
