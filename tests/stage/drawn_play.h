// A play drawn into pixels (Direct3D, 32 bits) as the program draws it,
// the pictures of the built-in table left out, and picture 1 of the
// database the game's title picture (640 x 480).
#pragma once

#include <algorithm>
#include <iterator>

#include "base/safe_vector.h"
#include "database/database.h"
#include "draw/built_in_tables.h"
#include "draw/draw_context.h"
#include "draw/surfaces.h"
#include "support/default_game.h"
#include "support/draw_setup.h"

class cDrawnPlay {
 public:
  cDrawnPlay() : m_SavedPictures(Database.m_vecPicture) {
    std::copy(std::begin(g_ImageTable), std::end(g_ImageTable), m_SavedTable);
    for (DDIMAGEDATA& d : g_ImageTable) d.bOptional = 1;
    g_DD.lpImageTable = g_ImageTable;
    g_DD.nSurfaceNum = kBuiltInSurfaceCount;
    Database.m_vecPicture.resize(2);
    Database.m_vecPicture[1].m_strFile = (DefaultGameFolder() / "bmp" / "Title.bmp").string();
  }
  ~cDrawnPlay() {
    for (DDSURFACEDATA& sd : g_SurfaceTable) DDReleaseSurface(&sd);
    g_DD.lpImageTable = nullptr;
    g_DD.nSurfaceNum = 0;
    std::copy(std::begin(m_SavedTable), std::end(m_SavedTable), g_ImageTable);
    Database.m_vecPicture = m_SavedPictures;
  }
  cDrawnPlay(const cDrawnPlay&) = delete;
  cDrawnPlay& operator=(const cDrawnPlay&) = delete;

 private:
  cHeadlessDrawing m_Drawing{1, 32};
  DDIMAGEDATA m_SavedTable[kBuiltInSurfaceCount];
  cSafeVector<cEdPicture> m_SavedPictures;
};
