// The world map: the default map byte for byte, the grid and its resizing,
// the repairs of a read, the entries at every version and the stage-entry
// query.
#include "files/world_map.h"

#include <gtest/gtest.h>

#include "files/files_test_support.h"
#include "files/play_data.h"
#include "flow/record_fuzz.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The expected file is built field by field and must match the save exactly. It is then read back
// and saved again, so any field the load drops or rewrites shows up as a byte difference.
TEST(WorldMap, DefaultMapLayout) {
  cWorldMap map;
  EXPECT_EQ(map.m_nPitch, 32);
  EXPECT_EQ(map.m_nShift, 5);
  // The default width of 20 is padded to a pitch of 32, and a shift of 5 gives 1 << 5 = 32. The
  // 480 cells are 15 rows × 32, not 15 × 20.
  EXPECT_EQ(map.m_vCells.size(), 480u);
  Bytes file = map.SaveToBytes();
  cByteBuilder b = cByteBuilder::File(783);
  // The eight numbers are width 20, height 15, pitch 32, shift 5, and the start cell (9, 7),
  // followed by 16 and 0.
  b.Count(8).I32(20).I32(15).I32(32).I32(5).I32(9).I32(7).I32(16).I32(0);
  b.Count(2).Str("ワールド").Str("");
  b.Count(10);
  // There are ten terrain entries. The first five carry a 1 and one label, the last five a 0 and
  // the other label, and each carries its own index as its third number.
  for (int i = 0; i < 10; ++i)
    b.Count(3).I32(0).I32(i < 5).I32(i).Count(2).Str("").Str(i < 5 ? "通行不可" : "通行可");
  // Each of the 480 cells takes four zero bytes, matching the size checked above.
  b.Count(480).Zeros(480 * 4);
  b.Count(0);  // no points
  // One template point named "デフォルト" with one default entry: 14
  // numbers, all 0 but suffix number 1.
  b.Count(1).Count(2).I32(0).I32(0).Count(1).Str("デフォルト").Count(1).Count(14);
  for (int i = 0; i < 14; ++i) b.I32(i == 12 ? 1 : 0);
  b.Count(2).Str("").Str("");
  EXPECT_EQ(file, b.Bytes());
  cWorldMap back;
  ASSERT_EQ(back.LoadFromBytes(file.data(), file.size()), 1);
  EXPECT_EQ(back.SaveToBytes(), file);
}

// The pitch becomes the smallest power of two at least the width. So 33 and 40 give 64 with shift
// 6, 32 stays 32, and 1 gives 1 with shift 0.
TEST(WorldMap, SetSizeKeepsCellsWhereBothGridsHaveThem) {
  struct CASE {
    int32_t w, h, nPitch, nShift;
  };
  const CASE cases[] = {
      {20, 15, 32, 5}, {33, 2, 64, 6}, {1, 1, 1, 0}, {32, 3, 32, 5}, {40, 15, 64, 6}};
  for (const CASE& c : cases) {
    cWorldMap map;
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) map.m_vCells[x + (y << 5)] = 100 * y + x;
    ASSERT_EQ(map.SetSize(c.w, c.h), 1);
    EXPECT_EQ(map.m_nPitch, c.nPitch);
    EXPECT_EQ(map.m_nShift, c.nShift);
    // The cell count is height × pitch, not height × width. For 33×2 that is 2 × 64 = 128 cells.
    ASSERT_EQ(map.m_vCells.size(), static_cast<size_t>(c.h * c.nPitch));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        EXPECT_EQ(map.GetCell(x, y), (x < 20 && y < 15) ? 100 * y + x : 0) << x << "," << y;
  }
  cWorldMap map;
  // A zero width or height is refused with 0, and the map keeps its old width.
  EXPECT_EQ(map.SetSize(0, 5), 0);
  EXPECT_EQ(map.SetSize(5, 0), 0);
  EXPECT_EQ(map.m_nWidth, 20);
}

// The points sit at (3,4), (30,1), (19,14) and (-1,2) on a 20×15 grid. Only p0 and p2 lie inside
// it, and they keep their order.
TEST(WorldMap, ReadRepairsStartCellPointsAndGrid) {
  cWorldMap map;
  map.m_vecPoints.resize(4);
  const int32_t cells[4][2] = {{3, 4}, {30, 1}, {19, 14}, {-1, 2}};
  for (int i = 0; i < 4; ++i) {
    map.m_vecPoints[i].m_nX = cells[i][0];
    map.m_vecPoints[i].m_nY = cells[i][1];
    map.m_vecPoints[i].m_strName = "p" + std::to_string(i);
  }
  cDataWriter w;
  w.U32(783);
  // The generic block by hand: a start column equal to the width, and a
  // grid whose cells are short and laid out for another width.
  w.U32(8);
  // The start (20, 40) must come back as (19, 14), the last column and row. The pitch 16 with
  // shift 4 is too narrow for width 20 and is replaced by 32 with shift 5.
  for (int32_t n : {20, 15, 16, 4, 20, 40, 16, 0}) w.I32(n);
  w.U32(2);
  w.String("map");
  w.String("");
  WriteRecordVector(map.m_vecTerrain, w);
  w.U32(3);
  // Only three cells are stored for 300. They land at the front of row 0 under the rebuilt pitch,
  // and the rest are zero.
  for (int32_t n : {5, 6, 7}) w.I32(n);
  WriteRecordVector(map.m_vecPoints, w);
  WriteRecordVector(map.m_vecTemplates, w);
  cWorldMap back;
  ASSERT_EQ(back.LoadFromBytes(w.Data().data(), w.Data().size()), 1);
  EXPECT_EQ(back.m_nStartX, 19);
  EXPECT_EQ(back.m_nStartY, 14);
  ASSERT_EQ(back.m_vecPoints.size(), 2u);
  EXPECT_EQ(back.m_vecPoints[0].m_strName, "p0");
  EXPECT_EQ(back.m_vecPoints[1].m_strName, "p2");
  EXPECT_EQ(back.m_nPitch, 32);
  EXPECT_EQ(back.m_vCells.size(), 480u);
  EXPECT_EQ(back.GetCell(0, 0), 5);
  EXPECT_EQ(back.GetCell(2, 0), 7);
  EXPECT_EQ(back.GetCell(19, 14), 0);
  EXPECT_EQ(back.FindPointXY(19, 14), &back.m_vecPoints[1]);
  // (30, 1) belonged to a dropped point, so no point is found there.
  EXPECT_EQ(back.FindPointXY(30, 1), nullptr);
}

TEST(WorldMap, StageEntriesAtEveryVersion) {
  cWorldStage src;
  // The values read back below run 40, 49 and 50 to 53, so each expectation shows which stored
  // field reached which member.
  FillDistinct(src, 40);
  src.m_strTitle = "一面";
  src.m_strStageFile = "data\\stg4\\s01-1.stg4";
  struct CASE {
    uint32_t v;
    uint32_t nFields;
    int32_t nMinScore, bSuffix, nSuffix1, nSuffix2;
  };
  // Fields a version lacks take the defaults seen here. Before 209 the minimum score is 0. Before
  // 758 the suffix flag is 0, the first suffix number 1 and the second 0.
  const CASE cases[] = {{208, 10, 0, 0, 1, 0},
                        {209, 11, 50, 0, 1, 0},
                        {757, 11, 50, 0, 1, 0},
                        {758, 14, 50, 51, 52, 53},
                        {783, 14, 50, 51, 52, 53}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.v);
    cByteBuilder b = cByteBuilder::File(c.v);
    b.Count(8).I32(4).I32(4).I32(4).I32(2).I32(0).I32(0).I32(16).I32(0).Count(2).Str("").Str("");
    // There are no terrain entries, and 16 cells of four zero bytes each for the 4×4 grid.
    b.Count(0).Count(16).Zeros(64);
    // One point at (1, 1) named "pt" holds one stage entry, written with the field table of the
    // case's version.
    b.Count(1).Count(2).I32(1).I32(1).Count(1).Str("pt").Count(1);
    AppendFields(b, src, static_cast<int32_t>(c.v));
    b.Count(0);
    cWorldMap map;
    ASSERT_EQ(map.LoadFromBytes(b.Bytes().data(), b.Size()), 1);
    ASSERT_EQ(map.m_vecPoints.size(), 1u);
    const cWorldStage& e = map.m_vecPoints[0].m_vecStages.at(0);
    EXPECT_EQ(src.GetFieldTable(static_cast<int32_t>(c.v)).vFields.size(), c.nFields);
    EXPECT_EQ(e.m_nKind, 40);
    EXPECT_EQ(e.m_nCompare, 49);
    EXPECT_EQ(e.m_nMinScore, c.nMinScore);
    EXPECT_EQ(e.m_bSuffix, c.bSuffix);
    EXPECT_EQ(e.m_nSuffix1, c.nSuffix1);
    EXPECT_EQ(e.m_nSuffix2, c.nSuffix2);
    EXPECT_EQ(e.m_strTitle, "一面");
    EXPECT_EQ(e.m_strStageFile, "data\\stg4\\s01-1.stg4");
  }
}

// An entry with nothing set applies. Each condition added turns it off until the play data meets
// it. A minimum score of 100 is met by a best total of exactly 100.
TEST(WorldMap, EntryAppliesByClearedStageVariableAndScore) {
  cPlayData play;
  cWorldStage e;
  EXPECT_TRUE(e.Applies(play));
  e.m_nRequired = 7;
  EXPECT_FALSE(e.Applies(play));
  play.m_vCleared[7] = 1;
  EXPECT_TRUE(e.Applies(play));
  e.m_nVariable = 1000;
  e.m_nCompare = 2;
  e.m_nCompareValue = 5;
  EXPECT_FALSE(e.Applies(play));
  play.m_vVars[1000] = 5;
  EXPECT_TRUE(e.Applies(play));
  e.m_nMinScore = 100;
  EXPECT_FALSE(e.Applies(play));
  play.m_nBestTotal = 100;
  EXPECT_TRUE(e.Applies(play));

  // With the first entry needing 101, the search skips it and returns the second. Once both need
  // 101, it returns null.
  cWorldPoint point;
  point.m_vecStages.assign(2, e);
  point.m_vecStages[0].m_nMinScore = 101;
  EXPECT_EQ(point.FindCurrentEntry(play), &point.m_vecStages[1]);
  point.m_vecStages[1].m_nMinScore = 101;
  EXPECT_EQ(point.FindCurrentEntry(play), nullptr);
}

// A match needs the same base name, compared case by case so "ABC." fails, and the same suffix
// flag and numbers. The road entry is never matched even by its own name.
TEST(WorldMap, HasStageEntryMatchesBaseNameAndSuffix) {
  EXPECT_EQ(MapEntryBaseName("data\\stg4\\c01-1.stg4"), "data\\stg4\\c01.");
  EXPECT_EQ(MapEntryBaseName("data\\stg4\\abc.stg4"), "data\\stg4\\abc.");
  cWorldMap map;
  map.m_vecPoints.resize(1);
  cWorldPoint& p = map.m_vecPoints[0];
  p.m_vecStages.resize(3);
  p.m_vecStages[0].m_nKind = WORLDSTAGE_ROAD;
  p.m_vecStages[0].m_strStageFile = "data\\stg4\\road-1.stg4";
  p.m_vecStages[1].m_strStageFile = "data\\stg4\\c01-1.stg4";
  p.m_vecStages[1].m_bSuffix = 1;
  p.m_vecStages[1].m_nSuffix1 = 7;
  p.m_vecStages[1].m_nSuffix2 = 2;
  p.m_vecStages[2].m_strStageFile = "data\\stg4\\abc.stg4";
  cStageResult res;
  struct CASE {
    const char* szName;
    int32_t bSuffix, a, b;
    int nResult;
  };
  const CASE cases[] = {
      {"data\\stg4\\c01.", 1, 7, 2, 1}, {"data\\stg4\\c01.", 1, 7, 3, 0},
      {"data\\stg4\\c01.", 0, 0, 0, 0}, {"data\\stg4\\abc.", 0, 0, 0, 1},
      {"data\\stg4\\ABC.", 0, 0, 0, 0}, {"data\\stg4\\road.", 0, 0, 0, 0},
  };
  for (const CASE& c : cases) {
    res.m_strName = c.szName;
    EXPECT_EQ(map.HasStageEntry(res, c.bSuffix, c.a, c.b), c.nResult) << c.szName << c.bSuffix;
  }
}

TEST(WorldMap, DamagedFilesFailCleanly) {
  cWorldMap map;
  map.SetSize(5, 3);
  map.m_vecPoints.resize(2);
  map.m_vecPoints[1].m_nX = 4;
  map.m_vecPoints[1].m_vecStages.resize(2);
  Bytes file = map.SaveToBytes();
  ExpectTruncationFails<cWorldMap>(file);
  ExpectHugeCountsSurvive<cWorldMap>(file);
  // A grid no editor makes is refused instead of built.
  for (int32_t w : {-1, 1 << 22}) {
    Bytes bad = file;
    // Bytes 8 to 11, after the version and the count of 8, hold the width, written low byte first.
    for (int k = 0; k < 4; ++k) bad[8 + k] = static_cast<uint8_t>(w >> (8 * k));
    cWorldMap back;
    EXPECT_EQ(back.LoadFromBytes(bad.data(), bad.size()), 0) << w;
  }
}

}  // namespace
