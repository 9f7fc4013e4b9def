// Character sheets of 640 x 480 as bitmap files, each of its own colours,
// and a project that holds many of them with a full-screen picture: the
// heaviest set of pictures an author loads on purpose.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "records/record.h"
#include "support/temp_folder.h"
#include "tests/platform/gfx/bmp_builder.h"

constexpr int kSheetWidth = 640;
constexpr int kSheetHeight = 480;

// Sheet nSheet as an 8-bit run-length bitmap: runs of 16 pixels whose
// colours change along each row, so a frame of 32 mirrored differs from
// itself, and from sheet to sheet. Some 10 KB however many pixels it holds.
inline std::vector<uint8_t> SheetBytes(int nSheet) {
  plat::gfx::test::cBmpBuilder b;
  b.nWidth = kSheetWidth;
  b.nHeight = kSheetHeight;
  b.nBitCount = 8;
  b.dwCompression = 1;  // RLE8
  for (uint32_t i = 0; i < 256; ++i)
    b.colorTable.push_back((i * 37 & 0xFF) << 16 | (i * 91 & 0xFF) << 8 | (i * 53 & 0xFF));
  // Rows bottom up, as the file stores them.
  for (int y = kSheetHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kSheetWidth; x += 16) {
      b.pixels.push_back(16);
      b.pixels.push_back(uint8_t(1 + (x / 16 * 7 + y / 16 * 3 + nSheet) % 255));
    }
    b.pixels.push_back(0);
    b.pixels.push_back(0);  // end of the row
  }
  b.pixels.back() = 1;  // the last row's end ends the bitmap
  return b.Build();
}

inline void WriteBytesTo(const std::string& strPath, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(WriteTestFile(strPath, bytes)) << strPath;
}

// Sheet nSheet's file ("SheetNNN.bmp").
inline std::string SheetFile(int nSheet) {
  char szName[32];
  std::snprintf(szName, sizeof szName, "Sheet%03d.bmp", nSheet);
  return szName;
}

// In the current folder's project: nSheets sheets as bitmap sets 1 to
// nSheets of the database, each its own file, and "bmp\\Scene.bmp", a
// picture of the screen's size. The files' names in the project's own
// form; the files themselves under strProject.
inline void WriteSheetsProject(const std::string& strProject, int nSheets) {
  cDatabase db;
  db.SetDefault();
  db.m_vecBmpCharaExc.resize(size_t(nSheets) + 1);
  for (int k = 1; k <= nSheets; ++k) {
    db.m_vecBmpCharaExc.At(k).m_strFile = "bmp\\" + SheetFile(k);
    WriteBytesTo(strProject + "/bmp/" + SheetFile(k), SheetBytes(k));
  }
  std::unique_ptr<cDataWriter> w = DataFileOpenWrite();
  WriteRecordVector(db.m_vecBmpCharaExc, *w);
  ASSERT_TRUE(DataFileCommit(GetDatabaseFilePath(DBFILE_BMPCHARAEXC), *w));
  WriteBytesTo(strProject + "/bmp/Scene.bmp", SheetBytes(0));
}
