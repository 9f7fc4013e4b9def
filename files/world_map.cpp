/*
 * Holds the world map records, each stored through cRecord field registration: terrain kinds,
 * stage entries, points holding entries, and the map itself. The map keeps its cells in one vector
 * whose rows are a power-of-two pitch apart, so cell (x, y) sits at x + (y << shift). SetSize and
 * Validate rebuild that layout through ShiftForWidth and CopyCells. Read and Write handle the
 * registered fields and then terrain, cells, points and templates in the same order, so the two
 * must change together. Entries choose themselves against play progress through Applies.
 */
#include "files/world_map.h"

#include <algorithm>

#include "base/global_order.h"
#include "base/logs.h"
#include "base/paths.h"
#include "base/text_helpers.h"
#include "files/play_data.h"
#include "flow/compare_values.h"

GLOBAL_OBJECT(GLOBAL_WORLD_MAP) cWorldMap g_WorldMap;

namespace {

// A grid larger than this is no map an editor makes: such a file is refused
// rather than building cells it does not hold.
constexpr int64_t kMaxWorldCells = int64_t{1} << 22;

// How many times w - 1 can be halved before it reaches 0: the shift whose
// power of two is the smallest at or above w.
int32_t ShiftForWidth(int32_t w) {
  // Width 20 halves 19 → 9 → 4 → 2 → 1 → 0, giving shift 5 and pitch 32. Width 16 gives shift 4,
  // width 1 gives shift 0, and a width of 0 or less also gives 0.
  int32_t nShift = 0;
  for (int32_t n = w - 1; n > 0; n /= 2) ++nShift;
  return nShift;
}

// Cells of the old layout copied into a new one, row by row, as far as both
// hold them.
void CopyCells(const cSafeVector<int32_t>& vOld, int32_t nOldW, int32_t nOldH, int32_t nOldShift,
               cSafeVector<int32_t>& vNew, int32_t nNewW, int32_t nNewH, int32_t nNewShift) {
  const int32_t nRows = std::min(nOldH, nNewH);
  const int32_t nCols = std::min(nOldW, nNewW);
  for (int32_t y = 0; y < nRows; ++y) {
    for (int32_t x = 0; x < nCols; ++x) {
      const int64_t nFrom = x + (int64_t{y} << nOldShift);
      const int64_t nTo = x + (int64_t{y} << nNewShift);
      // The old vector may be shorter than its stated layout (a file's cells are read as they
      // stand), so out-of-range indices are skipped rather than read.
      if (nFrom < static_cast<int64_t>(vOld.size()) && nTo < static_cast<int64_t>(vNew.size()))
        vNew[nTo] = vOld[nFrom];
    }
  }
}

}  // namespace

std::string MapEntryBaseName(const std::string& strStageFile) {
  std::string str = strStageFile;
  RemoveExtensionStr(str);
  const size_t nAt = str.rfind("-1");
  // Everything from the last "-1" onward is dropped, so "c01-12" also gives "c01.".
  if (nAt != std::string::npos) str.resize(nAt);
  str += '.';
  return str;
}

// --- cWorldTerrain ----------------------------------------------------------

void cWorldTerrain::RegisterFields(int32_t /*nVersion*/) {
  // The order of the Add calls is the order of the fields in the file.
  ClearFields();
  AddDword(&m_nKept);
  AddDword(&m_bBlocked);
  AddDword(&m_nTile);
  AddString(&m_strKept);
  AddString(&m_strName);
}

// --- cWorldStage ------------------------------------------------------------

void cWorldStage::RegisterFields(int32_t v) {
  ClearFields();
  AddDword(&m_nKind);
  AddDword(&m_nIconRow);
  AddDword(&m_nStageNo);
  AddDword(&m_bPass);
  AddDword(&m_bReplay);
  AddDword(&m_nAfter);
  AddDword(&m_nRequired);
  AddDword(&m_nVariable);
  AddDword(&m_nCompareValue);
  AddDword(&m_nCompare);
  // These fields are only registered for data of version 209 or later, and the suffix ones for
  // version 758 or later.
  if (v >= 209) AddDword(&m_nMinScore);
  if (v >= 758) {
    AddDword(&m_bSuffix);
    AddDword(&m_nSuffix1);
    AddDword(&m_nSuffix2);
  }
  AddString(&m_strTitle);
  AddString(&m_strStageFile);
}

bool cWorldStage::Applies(const cPlayData& play) const {
  // A stage or variable number past the play's lists (a damaged map) is a
  // condition that does not hold, not a reason to end the game.
  if (m_nRequired > 0 && (m_nRequired >= static_cast<int32_t>(play.m_vCleared.size()) ||
                          play.m_vCleared[m_nRequired] == 0))
    return false;
  // A variable number of 0 means no condition. A negative one counts as a condition that fails.
  if (m_nVariable != 0 &&
      (m_nVariable < 0 || m_nVariable >= static_cast<int32_t>(play.m_vVars.size()) ||
       !CompareValues(play.m_vVars[m_nVariable], m_nCompareValue, m_nCompare)))
    return false;
  return play.m_nBestTotal >= m_nMinScore;
}

// --- cWorldPoint ------------------------------------------------------------

void cWorldPoint::RegisterFields(int32_t /*nVersion*/) {
  ClearFields();
  AddDword(&m_nX);
  AddDword(&m_nY);
  AddString(&m_strName);
}

void cWorldPoint::Reset() {
  Clear();
  // A fresh point holds one entry.
  m_vecStages.assign(1, cWorldStage());
}

void cWorldPoint::Read(cDataReader& r) {
  cRecord::Read(r);
  if (r.Failed()) return;
  // The entries follow the point's own fields and are read only when those were read without
  // failure.
  ReadRecordVector(m_vecStages, r, cWorldStage());
}

void cWorldPoint::Write(cDataWriter& w) {
  cRecord::Write(w);
  WriteRecordVector(m_vecStages, w);
}

const cWorldStage* cWorldPoint::FindCurrentEntry(const cPlayData& play) const {
  for (const cWorldStage& e : m_vecStages) {
    // Entries are tried in stored order, so an earlier entry that applies hides every later one.
    if (e.Applies(play)) return &e;
  }
  return nullptr;
}

// --- cWorldMap ----------------------------------------------------------------

cWorldMap::cWorldMap() { SetDefault(); }

void cWorldMap::RegisterFields(int32_t /*nVersion*/) {
  ClearFields();
  AddDword(&m_nWidth);
  AddDword(&m_nHeight);
  AddDword(&m_nPitch);
  AddDword(&m_nShift);
  AddDword(&m_nStartX);
  AddDword(&m_nStartY);
  AddDword(&m_nBackColour);
  AddDword(&m_bPicture);
  AddString(&m_strName);
  AddString(&m_strPicture);
}

void cWorldMap::SetDefault() {
  Clear();
  m_strName = "ワールド";
  m_nStartX = 9;
  m_nStartY = 7;
  m_nBackColour = 16;
  m_bPicture = 0;
  m_vecTerrain.resize(10, cWorldTerrain());
  for (int i = 0; i < 10; ++i) {
    cWorldTerrain& t = m_vecTerrain[i];
    t.m_nTile = i;
    // Tiles 0 to 4 are blocked and 5 to 9 are open.
    t.m_bBlocked = i < 5 ? 1 : 0;
    t.m_strName = i < 5 ? "通行不可" : "通行可";
  }
  // Emptying the cells first makes SetSize build a fresh zeroed grid instead of copying old cells
  // into it.
  m_vCells.clear();
  SetSize(20, 15);
  m_vecPoints.clear();
  m_vecTemplates.assign(1, cWorldPoint());
  m_vecTemplates[0].m_strName = "デフォルト";
}

int cWorldMap::SetSize(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) {
    DebugErrorBoxF("SetSize()で 0 を指定しました！");
    return 0;
  }
  const int32_t nBeforeWidth = m_nWidth;
  const int32_t nBeforeHeight = m_nHeight;
  const int32_t nBeforeShift = m_nShift;
  cSafeVector<int32_t> vOld;
  if (!m_vCells.empty()) {
    DebugErrorBoxF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", nBeforeWidth,
                   m_nPitch, nBeforeShift);
    // The old cells are copied out before assign overwrites the vector; an empty grid has nothing
    // to keep.
    vOld = m_vCells;
  }
  m_nWidth = w;
  m_nHeight = h;
  m_nShift = ShiftForWidth(w);
  m_nPitch = int32_t{1} << m_nShift;
  // For 20 x 15 the shift is 5 and the pitch 32, so the grid holds 15 × 32 = 480 cells, of which
  // 20 per row are used.
  m_vCells.assign(static_cast<size_t>(h) * static_cast<size_t>(m_nPitch), 0);
  if (!vOld.empty())
    CopyCells(vOld, nBeforeWidth, nBeforeHeight, nBeforeShift, m_vCells, w, h, m_nShift);
  return 1;
}

void cWorldMap::Validate() {
  // The start is clamped from above before it is clamped from below, so on a map of width 0 the -1
  // this produces ends at 0.
  if (m_nStartX >= m_nWidth) m_nStartX = m_nWidth - 1;
  if (m_nStartY >= m_nHeight) m_nStartY = m_nHeight - 1;
  // A map of no width would put the cursor at -1.
  if (m_nStartX < 0) m_nStartX = 0;
  if (m_nStartY < 0) m_nStartY = 0;
  // Unsigned: a point at a negative cell lies outside the grid as well.
  for (size_t i = 0; i < m_vecPoints.size();) {
    const cWorldPoint& p = m_vecPoints[i];
    // Casting to unsigned makes a negative coordinate compare as a huge one, so one test rejects
    // both sides.
    if (static_cast<uint32_t>(p.m_nX) >= static_cast<uint32_t>(m_nWidth) ||
        static_cast<uint32_t>(p.m_nY) >= static_cast<uint32_t>(m_nHeight))
      m_vecPoints.erase(m_vecPoints.begin() + static_cast<ptrdiff_t>(i));
    else
      ++i;
  }
  // The cells must cover the grid the width and height describe: a layout
  // that does not match the width is laid out again, missing cells are 0.
  if (m_nWidth <= 0 || m_nHeight <= 0) return;
  const int32_t nShift = ShiftForWidth(m_nWidth);
  const int32_t nPitch = int32_t{1} << nShift;
  const size_t nNeed = static_cast<size_t>(m_nHeight) * static_cast<size_t>(nPitch);
  if (m_nShift != nShift || m_nPitch != nPitch) {
    cSafeVector<int32_t> vNew(nNeed, 0);
    // The old cells are copied only when the stored shift and pitch agree with each other and the
    // shift is below 31; otherwise their positions cannot be worked out, and the grid stays all 0.
    if (m_nShift >= 0 && m_nShift < 31 && m_nPitch == (int32_t{1} << m_nShift))
      CopyCells(m_vCells, m_nWidth, m_nHeight, m_nShift, vNew, m_nWidth, m_nHeight, nShift);
    m_vCells = std::move(vNew);
    m_nShift = nShift;
    m_nPitch = nPitch;
  } else if (m_vCells.size() < nNeed) {
    // The layout is right but the vector is short, so the missing cells are padded with 0.
    m_vCells.resize(nNeed, 0);
  }
}

void cWorldMap::Read(cDataReader& r) {
  cRecord::Read(r);
  if (r.Failed()) return;
  ReadRecordVector(m_vecTerrain, r, cWorldTerrain());
  ReadValueVector(m_vCells, r);
  ReadRecordVector(m_vecPoints, r, cWorldPoint());
  ReadRecordVector(m_vecTemplates, r, cWorldPoint());
  if (r.Failed()) return;
  // The shift is clamped so the 64-bit shift stays defined. Width 3000 gives shift 12, and height
  // 2000 then gives 8,192,000 cells, over the 4,194,304 limit, so the file is refused.
  const int64_t nCells = static_cast<int64_t>(m_nHeight)
                         << std::clamp<int32_t>(ShiftForWidth(m_nWidth), 0, 31);
  if (m_nWidth < 0 || m_nHeight < 0 || nCells > kMaxWorldCells) {
    DebugLogF("WorldMap: a grid of %d x %d cells", m_nWidth, m_nHeight);
    // Marking the reader failed makes the load as a whole fail rather than keep a partly read map.
    r.Fail();
    return;
  }
  Validate();
}

void cWorldMap::Write(cDataWriter& w) {
  // Validating first means the written cells, start and points always match the written width and
  // height.
  Validate();
  cRecord::Write(w);
  WriteRecordVector(m_vecTerrain, w);
  WriteValueVector(m_vCells, w);
  WriteRecordVector(m_vecPoints, w);
  WriteRecordVector(m_vecTemplates, w);
}

int32_t cWorldMap::GetCell(int32_t x, int32_t y) const {
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_nWidth) ||
      static_cast<uint32_t>(y) >= static_cast<uint32_t>(m_nHeight))
    return -1;
  // The unsigned test above keeps x and y inside the grid before the index is built.
  return m_vCells.At(x + (y << m_nShift));
}

int32_t cWorldMap::GetCellIndex(int32_t x, int32_t y) const {
  x = std::max(0, std::min(x, m_nWidth - 1));
  if (y < 0) return x;
  if (y >= m_nHeight) y = std::max(m_nHeight - 1, 0);
  // Width 20 (shift 5), height 15: (25, -3) gives 19, and (3, 100) clamps the row to 14 and gives
  // 3 + 448 = 451. The unsigned cast and the & 31 keep the shift defined.
  return x + static_cast<int32_t>(static_cast<uint32_t>(y) << (m_nShift & 31));
}

cWorldPoint* cWorldMap::FindPointXY(int32_t x, int32_t y) {
  for (cWorldPoint& p : m_vecPoints) {
    if (p.m_nX == x && p.m_nY == y) return &p;
  }
  return nullptr;
}

int cWorldMap::HasStageEntry(const cStageResult& result, int32_t bSuffix, int32_t nSuffix1,
                             int32_t nSuffix2) const {
  for (const cWorldPoint& p : m_vecPoints) {
    for (const cWorldStage& e : p.m_vecStages) {
      // Only stage entries count. With bSuffix 0 an entry matches only if it has no suffix;
      // otherwise it needs the suffix flag and both numbers to match.
      if (e.m_nKind != WORLDSTAGE_STAGE) continue;
      if (MapEntryBaseName(e.m_strStageFile) != result.m_strName) continue;
      if (bSuffix == 0) {
        if (e.m_bSuffix == 0) return 1;
      } else if (e.m_bSuffix != 0 && e.m_nSuffix1 == nSuffix1 && e.m_nSuffix2 == nSuffix2) {
        return 1;
      }
    }
  }
  return 0;
}

bool LoadWorldMapAtStartUp() {
  const char* szPath = g_Paths[PATH_WORLD_MAP];
  if (g_WorldMap.Load(szPath)) return true;
  ReportNeededFileError(szPath, "%s のロードに失敗！", szPath);
  // false reports that start-up cannot go on without the map.
  return false;
}
