// Animation 1 of the database with frames of the given lengths (in tenths
// of a second), each locked or not, and the frame table built from it, for
// as long as the object lives; the animations and the table come back as
// they were after it, however the test ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "base/safe_vector.h"
#include "database/database.h"
#include "database/post_load_tables.h"

class cAnimeOneFrames {
 public:
  // Each frame: its tenths, and whether it is locked (a hold frame).
  explicit cAnimeOneFrames(std::initializer_list<std::pair<int32_t, int32_t>> frames)
      : m_Saved(Database.m_vecAnime), m_SavedTable(g_AnimeFrameTable) {
    Database.m_vecAnime.resize(std::max<size_t>(Database.m_vecAnime.size(), 2));
    cSafeVector<cEdAnimeFrame>& vec = Database.m_vecAnime[1].m_vecFrame;
    vec.assign(frames.size(), cEdAnimeFrame());
    size_t i = 0;
    for (const auto& [nTenths, bLock] : frames) {
      vec[i].m_nCell = static_cast<int32_t>(i);
      vec[i].m_nTime = nTenths;
      vec[i++].m_nLock = bLock;
    }
    BuildAnimeFrameTable(g_AnimeFrameTable);
  }
  ~cAnimeOneFrames() {
    Database.m_vecAnime = m_Saved;
    g_AnimeFrameTable = m_SavedTable;
  }
  cAnimeOneFrames(const cAnimeOneFrames&) = delete;
  cAnimeOneFrames& operator=(const cAnimeOneFrames&) = delete;

 private:
  const cSafeVector<cEdAnime> m_Saved;
  const cSafeVector<ANIMESEQUENCE> m_SavedTable;
};
