// make_large_bitmap_game SOURCE FOLDER: copies the project SOURCE to FOLDER
// with every bitmap under bmp\ made as large as one bitmap may be: 8192 x
// 8192 pixels (67,108,864, the bound of one file). Each keeps its colour
// table and its picture at the top-left; the rest is the colour of its first
// pixel (the colour key: transparent), so the colour-table picture, the key
// and every cell of the sheets stay where the game looks for them. The files
// are 8-bit and run-length encoded (about 600 KB each): what costs is what
// the program makes of them, a texture or surface of 67 million pixels each
// until the pictures loaded reach their budget. bench/large_bitmaps_cost
// plays such a project.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/bmp_reader.h"
#include "platform/null/null_backend.h"
#include "tools/indexed_bmp.h"

namespace {

using tools::PutLE;

constexpr int kSide = 8192;

// Run-length pixels of one row: equal neighbours as encoded runs of up to
// 255, then the line's end.
void PutRow(std::vector<uint8_t>& v, const std::vector<uint8_t>& row) {
  for (size_t x = 0; x < row.size();) {
    size_t n = 1;
    while (x + n < row.size() && n < 255 && row[x + n] == row[x]) ++n;
    v.push_back(uint8_t(n));
    v.push_back(row[x]);
    x += n;
  }
  v.push_back(0);
  v.push_back(0);
}

// Colour index of a direct-colour pixel in the 3-3-2 table that such
// pictures are given.
uint8_t Index332(uint32_t c) {
  return uint8_t((c >> 16 & 0xE0) | (c >> 11 & 0x1C) | (c >> 6 & 0x03));
}

std::vector<uint8_t> LargeBitmap(const plat::gfx::cBitmap& bmp) {
  std::vector<uint32_t> table(256, 0);
  if (bmp.IsIndexed()) {
    for (size_t i = 0; i < bmp.GetColorTable().size() && i < 256; ++i) {
      const plat::gfx::GFXPALENTRY& e = bmp.GetColorTable()[i];
      table[i] = uint32_t(e.byRed) << 16 | uint32_t(e.byGreen) << 8 | e.byBlue;
    }
  } else {
    for (uint32_t i = 0; i < 256; ++i)
      table[i] = (i & 0xE0) << 16 | (i & 0x1C) << 11 | (i & 0x03) << 6;
  }
  auto IndexAt = [&bmp](int x, int y) {
    return bmp.IsIndexed() ? bmp.GetIndex(x, y) : Index332(bmp.GetArgb(x, y));
  };
  const uint8_t byKey = IndexAt(0, 0);
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> row(kSide);
  for (int y = kSide - 1; y >= 0; --y) {  // bottom-up
    for (int x = 0; x < kSide; ++x)
      row[size_t(x)] = x < bmp.GetWidth() && y < bmp.GetHeight() ? IndexAt(x, y) : byKey;
    PutRow(pixels, row);
  }
  pixels.push_back(0);
  pixels.push_back(1);
  const uint32_t nOffset = 14 + 40 + 1024;
  std::vector<uint8_t> v{'B', 'M'};
  PutLE(v, nOffset + uint32_t(pixels.size()), 4);
  PutLE(v, 0, 4);
  PutLE(v, nOffset, 4);
  PutLE(v, 40, 4);
  PutLE(v, kSide, 4);
  PutLE(v, kSide, 4);
  PutLE(v, 1, 2);
  PutLE(v, 8, 2);
  PutLE(v, 1, 4);  // BI_RLE8
  PutLE(v, uint32_t(pixels.size()), 4);
  PutLE(v, 2835, 4);
  PutLE(v, 2835, 4);
  PutLE(v, 256, 4);
  PutLE(v, 0, 4);
  for (uint32_t c : table) PutLE(v, c, 4);
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

bool IsBitmapName(const std::filesystem::path& p) {
  std::string s = p.extension().string();
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s == ".bmp";
}

}  // namespace

int main(int argc, char** argv) {
  plat::null::InstallNullBackend();
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_large_bitmap_game SOURCE FOLDER\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::copy(argv[1], argv[2], fs::copy_options::recursive | fs::copy_options::overwrite_existing,
           ec);
  if (ec) {
    std::fprintf(stderr, "make_large_bitmap_game: cannot copy %s to %s: %s\n", argv[1], argv[2],
                 ec.message().c_str());
    return 1;
  }
  int nMade = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(fs::path(argv[2]) / "bmp")) {
    if (!e.is_regular_file() || !IsBitmapName(e.path())) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    plat::gfx::cBitmap bmp;
    std::string strWhy;
    if (!plat::gfx::ReadBitmap(bytes.data(), bytes.size(), bmp, &strWhy)) {
      std::fprintf(stderr, "make_large_bitmap_game: %s: %s\n", e.path().c_str(), strWhy.c_str());
      return 1;
    }
    const std::vector<uint8_t> large = LargeBitmap(bmp);
    std::ofstream out(e.path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(large.data()), std::streamsize(large.size()));
    if (!out) {
      std::fprintf(stderr, "make_large_bitmap_game: cannot write %s\n", e.path().c_str());
      return 1;
    }
    ++nMade;
  }
  std::printf("make_large_bitmap_game: %d bitmaps of %d x %d in %s\n", nMade, kSide, kSide,
              argv[2]);
  return 0;
}
