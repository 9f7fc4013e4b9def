#include "stage/objects/picture_looks.h"

#include <algorithm>
#include <limits>

#include "stage/objects/picture_obj.h"

namespace {

constexpr size_t kUnplaced = std::numeric_limits<size_t>::max();
constexpr int kFirstCellBits = 8;  // cells of 256 pixels at level 0
constexpr int64_t kWrap = int64_t{1} << 32;
// What a look's corner can be: its place, less its size when it runs
// backwards (a mirrored blit).
constexpr int64_t kLeast = int64_t{std::numeric_limits<int32_t>::min()} * 2;
constexpr int64_t kMost = std::numeric_limits<int32_t>::max();

// A look's rectangle, turned forwards: the corner it draws from and its
// size on each axis.
struct SPAN {
  int64_t nLeft, nTop, nWidth, nHeight;
};
SPAN SpanOf(const PICTURELOOK& look) {
  const int64_t w = look.nWidth, h = look.nHeight;
  return {look.nX + std::min<int64_t>(w, 0), look.nY + std::min<int64_t>(h, 0), w < 0 ? -w : w,
          h < 0 ? -h : h};
}

// The level whose cells are at least a span of that size on either axis.
int LevelOf(const SPAN& span) {
  const int64_t nSize = std::max(span.nWidth, span.nHeight);
  int nLevel = 0;
  while ((int64_t{1} << (kFirstCellBits + nLevel)) < nSize) ++nLevel;
  return nLevel;
}

uint64_t CellKey(int nLevel, int64_t cx, int64_t cy) {
  constexpr uint64_t kMask = (uint64_t{1} << 29) - 1;
  return uint64_t(nLevel) << 58 | (uint64_t(cx) & kMask) << 29 | (uint64_t(cy) & kMask);
}

}  // namespace

bool cPictureLooks::BYORDER::operator()(const cPictureObj* a, const cPictureObj* b) const {
  return a->Order() < b->Order();
}

cPictureLooks::LOOKS::iterator cPictureLooks::Add(cPictureObj& record, const PICTURELOOK& look) {
  const auto [it, bNew] = m_Looks.try_emplace(look);
  if (bNew) Place(it);
  it->second.records.insert(&record);
  return it;
}

void cPictureLooks::Remove(LOOKS::iterator it, cPictureObj& record) {
  it->second.records.erase(&record);
  if (!it->second.records.empty()) return;
  Unplace(it);
  m_Looks.erase(it);
}

void cPictureLooks::Clear() {
  m_Looks.clear();
  m_Planes.clear();
}

void cPictureLooks::Place(LOOKS::iterator it) {
  LOOK& look = it->second;
  const SPAN span = SpanOf(it->first);
  if (span.nWidth == 0 || span.nHeight == 0) {
    look.nSlot = kUnplaced;
    return;
  }
  const int nLevel = LevelOf(span);
  const int nShift = kFirstCellBits + nLevel;
  PLANE& plane = m_Planes[PlaneOf(it->first)];
  ++plane.anLooks[static_cast<size_t>(nLevel)];
  look.nCell = CellKey(nLevel, span.nLeft >> nShift, span.nTop >> nShift);
  std::vector<LOOKS::iterator>& cell = plane.cells[look.nCell];
  look.nSlot = cell.size();
  cell.push_back(it);
}

void cPictureLooks::Unplace(LOOKS::iterator it) {
  const LOOK& look = it->second;
  if (look.nSlot == kUnplaced) return;
  const auto itPlane = m_Planes.find(PlaneOf(it->first));
  PLANE& plane = itPlane->second;
  const auto itCell = plane.cells.find(look.nCell);
  std::vector<LOOKS::iterator>& cell = itCell->second;
  cell[look.nSlot] = cell.back();
  cell[look.nSlot]->second.nSlot = look.nSlot;
  cell.pop_back();
  if (cell.empty()) plane.cells.erase(itCell);
  int64_t& nAtLevel = plane.anLooks[static_cast<size_t>(LevelOf(SpanOf(it->first)))];
  if (--nAtLevel == 0 && plane.cells.empty()) m_Planes.erase(itPlane);
}

void cPictureLooks::CellsSeen(int nLevel, int64_t nLeft, int64_t nTop, int32_t nW, int32_t nH) {
  // A look of this level shows on the target when its corner, less the
  // camera's, lies less than a cell before the target's corner and within
  // the target; the drawing takes that difference in 32 bits, so a corner
  // a turn of 2^32 away is the same place.
  const int nShift = kFirstCellBits + nLevel;
  const int64_t nCell = int64_t{1} << nShift;
  const auto Ranges = [&](int64_t nFrom, int32_t nSize,
                          std::array<std::pair<int64_t, int64_t>, 3>& r) {
    size_t n = 0;
    for (int64_t nTurn : {-kWrap, int64_t{0}, kWrap}) {
      const int64_t lo = std::max(nFrom + nTurn - (nCell - 1), kLeast);
      const int64_t hi = std::min(nFrom + nTurn + nSize - 1, kMost);
      if (lo <= hi) r[n++] = {lo >> nShift, hi >> nShift};
    }
    return n;
  };
  std::array<std::pair<int64_t, int64_t>, 3> xs{}, ys{};
  const size_t nXs = Ranges(nLeft, nW, xs), nYs = Ranges(nTop, nH, ys);
  for (size_t i = 0; i < nXs; ++i)
    for (size_t j = 0; j < nYs; ++j)
      for (int64_t cx = xs[i].first; cx <= xs[i].second; ++cx)
        for (int64_t cy = ys[j].first; cy <= ys[j].second; ++cy)
          m_vCells.push_back(CellKey(nLevel, cx, cy));
}

void cPictureLooks::FindSeen(int32_t nLayer, int32_t nCamX, int32_t nCamY, int32_t nW, int32_t nH,
                             std::vector<cPictureObj*>& vTops) {
  vTops.clear();
  if (nW <= 0 || nH <= 0) return;
  for (int32_t bAnchored : {0, 1}) {
    const auto itPlane = m_Planes.find({nLayer, bAnchored});
    if (itPlane == m_Planes.end()) continue;
    const PLANE& plane = itPlane->second;
    m_vCells.clear();
    for (int nLevel = 0; nLevel < kLevels; ++nLevel)
      if (plane.anLooks[static_cast<size_t>(nLevel)])
        CellsSeen(nLevel, bAnchored ? 0 : nCamX, bAnchored ? 0 : nCamY, nW, nH);
    // The turns of 2^32 can meet one of the largest cells twice.
    std::sort(m_vCells.begin(), m_vCells.end());
    m_vCells.erase(std::unique(m_vCells.begin(), m_vCells.end()), m_vCells.end());
    for (uint64_t nKey : m_vCells) {
      const auto itCell = plane.cells.find(nKey);
      if (itCell == plane.cells.end()) continue;
      for (const LOOKS::iterator& it : itCell->second)
        vTops.push_back(*it->second.records.rbegin());
    }
  }
  std::sort(vTops.begin(), vTops.end(),
            [](const cPictureObj* a, const cPictureObj* b) { return a->Order() > b->Order(); });
}
