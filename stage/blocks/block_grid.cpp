/*
 * Keeps a stage's blocks as cells in rows of a power-of-two pitch, padded by a margin on every
 * side. The cells are split into pages: only pages that hold a block get storage, and the rest
 * read one shared empty page. Build lays out the placed blocks, each with its own def after the
 * empty def 0. Writes during play go through CellToWrite, which gives empty pages their own copy
 * and saves each built cell's value before its first change, so Restore can return the grid to
 * what Build made.
 */
#include "stage/blocks/block_grid.h"

#include <algorithm>
#include <new>

#include "base/logs.h"
#include "files/stage_data.h"

namespace {

// Cells of padding on each side: columns and rows from -10 up to the stage's size plus 9 still
// fall on the grid.
constexpr int32_t kMargin = 10;

int32_t BitsToWrite(uint32_t v) {
  int32_t n = 0;
  while (v) {
    ++n;
    v >>= 1;
  }
  return n;
}

// The empty block every cell starts as.
cEdBlock MakeEmptyBlock() {
  cEdBlock def;
  def.m_sGraphic = 0;
  def.m_cHitType = 0;
  def.m_cSummonProof = 0;
  return def;
}

}  // namespace

// The pitch 1 << shift exceeds width + 19, which leaves room for both margins: width 100 gives
// 119, seven bits, pitch 128; width 12 gives 31, pitch 32.
int32_t GridShift(int32_t nWidth) {
  if (nWidth < 0) nWidth = 0;
  // A width that needs more than 30 bits is refused by Build; the shift only
  // has to stay a valid one.
  const int32_t n = BitsToWrite(static_cast<uint32_t>(nWidth) + 19u);
  return n > 30 ? 30 : n;
}

cBlockGrid::cBlockGrid() { Clear(); }

cBlockGrid::~cBlockGrid() = default;

// Built on first use; pages without storage read from it, and new pages start as copies of it.
const cBlockGrid::PAGE& cBlockGrid::EmptyPage() {
  static const PAGE page = [] {
    PAGE p;
    std::fill(std::begin(p.aCells), std::end(p.aCells), MakeCell(0, MakeEmptyBlock()));
    return p;
  }();
  return page;
}

void cBlockGrid::Clear() {
  // Emptied and their memory given back.
  std::vector<const BLOCKCELL*>().swap(m_vecRead);
  std::vector<uint32_t>().swap(m_vecPageOf);
  std::vector<std::unique_ptr<PAGE>>().swap(m_vecPages);
  std::vector<uint32_t>().swap(m_vecMade);
  std::vector<CHANGED>().swap(m_vecChanged);
  std::vector<uint64_t>().swap(m_vecKept);
  m_vecDefs.clear();
  m_vecDefs.shrink_to_fit();
  // Def 0 is always the empty block, so one def counts as built.
  m_vecDefs.push_back(MakeEmptyBlock());
  m_mapPaletteDefs.clear();
  m_nBuiltDefs = 1;
  m_nBuiltPages = 0;
  m_nShift = 0;
  m_nPitch = 0;
  m_nRows = 0;
  m_nPageRowShift = 0;
  m_nSize = 0;
}

// The cell copies what its def says about hits, exemption and conditions, so reading a cell needs
// no def lookup.
BLOCKCELL cBlockGrid::MakeCell(int32_t nDef, const cEdBlock& def) {
  BLOCKCELL cell;
  cell.nDef = nDef;
  cell.cHitType = def.m_cHitType;
  cell.cExempt = def.m_cExempt;
  cell.bConds = def.m_vecConds.empty() ? 0 : 1;
  cell.cLatch = 0;
  return cell;
}

int32_t cBlockGrid::AddDef(const cEdBlock& def) {
  m_vecDefs.push_back(def);
  return static_cast<int32_t>(m_vecDefs.size() - 1);
}

// Column 0, row 0 at pitch 128 gives 10 + 10 * 128 = 1290; the result may be negative or past the
// end, which IsOnGrid checks.
int64_t cBlockGrid::CellOf(int32_t nColumn, int32_t nRow) const {
  return (static_cast<int64_t>(nColumn) + kMargin) +
         ((static_cast<int64_t>(nRow) + kMargin) * (int64_t{1} << m_nShift));
}

const BLOCKCELL& cBlockGrid::BadCell(int32_t nIndex) const {
  // As every checked list does: reported, then its first element, or the
  // shared spare one when it has none.
  ReportBadIndex('V', nIndex, Size(), static_cast<int>(sizeof(BLOCKCELL)));
  if (m_nSize == 0) return SafeFallbackElement<BLOCKCELL>();
  return m_vecRead[0][0];
}

BLOCKCELL& cBlockGrid::CellToWrite(uint32_t nAt) {
  const uint32_t nPage = PageOf(nAt);
  const uint32_t nSlot = SlotOf(nAt);
  uint32_t& nHeld = m_vecPageOf[nPage];
  // nHeld is the page's place in m_vecPages plus one, or 0 while the page reads the empty page.
  if (nHeld == 0) {
    // Room in the lists first, so a failed allocation leaves the grid as
    // it was.
    m_vecMade.reserve(m_vecMade.size() + 1);
    m_vecPages.reserve(m_vecPages.size() + 1);
    m_vecPages.push_back(std::make_unique<PAGE>(EmptyPage()));
    m_vecMade.push_back(nPage);
    nHeld = static_cast<uint32_t>(m_vecPages.size());
    m_vecRead[nPage] = m_vecPages.back()->aCells;
  } else if (nHeld <= static_cast<uint32_t>(m_nBuiltPages)) {
    const size_t nBit = static_cast<size_t>(nHeld - 1) * kPageCells + nSlot;
    uint64_t& nWord = m_vecKept[nBit >> 6];
    const uint64_t nMask = uint64_t{1} << (nBit & 63);
    if (!(nWord & nMask)) {
      m_vecChanged.push_back({nAt, m_vecPages[nHeld - 1]->aCells[nSlot]});
      nWord |= nMask;
    }
  }
  // Pages made during play save nothing, because Restore drops them whole.
  return m_vecPages[nHeld - 1]->aCells[nSlot];
}

BLOCKCELL& cBlockGrid::WritableCell(int32_t nIndex) {
  const uint32_t nAt = static_cast<uint32_t>(nIndex);
  // As an unsigned value a negative index also fails this test; such writes are reported and go to
  // cell 0, which Restore still undoes.
  if (__builtin_expect(nAt < m_nSize, 1)) return CellToWrite(nAt);
  ReportBadIndex('V', nIndex, Size(), static_cast<int>(sizeof(BLOCKCELL)));
  if (m_nSize == 0) return SafeFallbackElement<BLOCKCELL>();
  return CellToWrite(0);
}

// Built defs 1 onward are the on-grid blocks in file order, so the stage matches when they match
// one for one with none left over. IsOnGrid uses the present grid size, so Build tests shift and
// rows first.
bool cBlockGrid::SamePlacedBlocks(const cStageData& stage) const {
  int32_t nDef = 1;
  for (const cEdBlock& placed : stage.m_vecBlocks) {
    if (!IsOnGrid(placed)) continue;
    if (nDef >= m_nBuiltDefs || !placed.Matches(m_vecDefs[static_cast<size_t>(nDef)])) return false;
    ++nDef;
  }
  return nDef == m_nBuiltDefs;
}

bool cBlockGrid::IsOnGrid(const cEdBlock& placed) const {
  const int64_t nIndex = CellOf(placed.m_sColumn, placed.m_sRow);
  return nIndex >= 0 && nIndex < static_cast<int64_t>(m_nSize);
}

void cBlockGrid::ReportOffGrid(const cEdBlock& placed) {
  // Only a damaged file places a block off the grid; the stage plays
  // without it.
  ReportRepeatF("block at column %d, row %d lies outside the stage", placed.m_sColumn,
                placed.m_sRow);
}

// Cells go back while the page map still names the built pages; then the pages, defs and palette
// keys made during play are dropped, and those pages read the empty page again.
void cBlockGrid::Restore() {
  for (const CHANGED& c : m_vecChanged) {
    const uint32_t nHeld = m_vecPageOf[PageOf(c.nAt)];
    const uint32_t nSlot = SlotOf(c.nAt);
    m_vecPages[nHeld - 1]->aCells[nSlot] = c.built;
    const size_t nBit = static_cast<size_t>(nHeld - 1) * kPageCells + nSlot;
    m_vecKept[nBit >> 6] &= ~(uint64_t{1} << (nBit & 63));
  }
  m_vecChanged.clear();
  for (uint32_t nPage : m_vecMade) {
    m_vecPageOf[nPage] = 0;
    m_vecRead[nPage] = EmptyPage().aCells;
  }
  m_vecMade.clear();
  m_vecPages.erase(m_vecPages.begin() + m_nBuiltPages, m_vecPages.end());
  m_vecDefs.erase(m_vecDefs.begin() + m_nBuiltDefs, m_vecDefs.end());
  m_mapPaletteDefs.clear();
}

int64_t cBlockGrid::CellsFor(const cStageData& stage) {
  const int32_t nWidth = stage.m_nWidth < 0 ? 0 : stage.m_nWidth;
  const int32_t nHeight = stage.m_nHeight < 0 ? 0 : stage.m_nHeight;
  // A width this large would need a pitch of more than 30 bits, so a count past the limit makes
  // Build refuse it.
  if (static_cast<int64_t>(nWidth) + 19 >= (int64_t{1} << 30)) return kMaxCells + 1;
  // Width 100, height 50: 70 rows of 128, 8960 cells.
  return (static_cast<int64_t>(nHeight) + 2 * kMargin) << GridShift(nWidth);
}

int cBlockGrid::Build(const cStageData& stage) {
  const int32_t nWidth = stage.m_nWidth < 0 ? 0 : stage.m_nWidth;
  const int32_t nHeight = stage.m_nHeight < 0 ? 0 : stage.m_nHeight;
  const int32_t nShift = GridShift(nWidth);
  const int64_t nRows = static_cast<int64_t>(nHeight) + 2 * kMargin;
  const int64_t nCells = CellsFor(stage);
  if (nCells > kMaxCells) {
    Clear();
    return 0;
  }
  // The same stage again: its built pages stand, only what play changed
  // goes.
  if (m_nSize != 0 && nShift == m_nShift && nRows == m_nRows && SamePlacedBlocks(stage)) {
    Restore();
    for (const cEdBlock& placed : stage.m_vecBlocks)
      if (!IsOnGrid(placed)) ReportOffGrid(placed);
    return 1;
  }

  Clear();
  const int32_t nPageRowShift = nShift - kPageBits;
  // Each row of pages is kPageSide rows high and pitch >> kPageBits pages wide; a last row of
  // pages that the rows only partly fill still counts whole.
  const int64_t nPages = ((nRows + kPageSide - 1) >> kPageBits) << nPageRowShift;
  try {
    m_vecRead.assign(static_cast<size_t>(nPages), EmptyPage().aCells);
    m_vecPageOf.assign(static_cast<size_t>(nPages), 0);
    m_vecDefs.reserve(stage.m_vecBlocks.size() + 1);
    m_nShift = nShift;
    m_nPitch = 1 << nShift;
    m_nRows = static_cast<int32_t>(nRows);
    m_nPageRowShift = nPageRowShift;
    m_nSize = static_cast<uint32_t>(nCells);

    for (const cEdBlock& placed : stage.m_vecBlocks) {
      if (!IsOnGrid(placed)) {
        ReportOffGrid(placed);
        continue;
      }
      const uint32_t nAt = static_cast<uint32_t>(CellOf(placed.m_sColumn, placed.m_sRow));
      const uint32_t nPage = PageOf(nAt);
      uint32_t& nHeld = m_vecPageOf[nPage];
      if (nHeld == 0) {
        m_vecPages.push_back(std::make_unique<PAGE>(EmptyPage()));
        nHeld = static_cast<uint32_t>(m_vecPages.size());
        m_vecRead[nPage] = m_vecPages.back()->aCells;
      }
      // Every placed block gets its own def, equal to another or not, as SamePlacedBlocks expects.
      const int32_t nDef = AddDef(placed);
      m_vecPages[nHeld - 1]->aCells[SlotOf(nAt)] = MakeCell(nDef, m_vecDefs[nDef]);
    }
    // One bit per cell of the built pages.
    m_vecKept.assign(m_vecPages.size() * kPageCells / 64, 0);
  } catch (const std::bad_alloc&) {
    Clear();
    return 0;
  }
  m_nBuiltDefs = static_cast<int32_t>(m_vecDefs.size());
  m_nBuiltPages = static_cast<int32_t>(m_vecPages.size());
  return 1;
}

// The first call with a key appends def and remembers its index; later calls with that key reuse
// the index and do not read def.
void cBlockGrid::SetBlock(int32_t nIndex, const cEdBlock& def, int64_t nKey) {
  BLOCKCELL& cell = WritableCell(nIndex);
  auto it = m_mapPaletteDefs.find(nKey);
  int32_t nDef;
  if (it != m_mapPaletteDefs.end()) {
    nDef = it->second;
  } else {
    nDef = AddDef(def);
    m_mapPaletteDefs.emplace(nKey, nDef);
  }
  cell = MakeCell(nDef, m_vecDefs[nDef]);
}

void cBlockGrid::EraseBlock(int32_t nIndex) { WritableCell(nIndex) = MakeCell(0, m_vecDefs[0]); }

void cBlockGrid::SetLatch(int32_t nIndex, uint8_t cLatch) {
  const uint32_t nAt = static_cast<uint32_t>(nIndex);
  // Like WritableCell, but an index past the grid is not reported.
  if (nAt < m_nSize)
    CellToWrite(nAt).cLatch = cLatch;
  else if (m_nSize != 0)
    CellToWrite(0).cLatch = cLatch;
  else
    SafeFallbackElement<BLOCKCELL>().cLatch = cLatch;
}

size_t cBlockGrid::HeldBytes() const {
  return m_vecPages.size() * sizeof(PAGE) + m_vecPages.capacity() * sizeof(std::unique_ptr<PAGE>) +
         m_vecRead.capacity() * sizeof(const BLOCKCELL*) +
         m_vecPageOf.capacity() * sizeof(uint32_t) + m_vecMade.capacity() * sizeof(uint32_t) +
         m_vecChanged.capacity() * sizeof(CHANGED) + m_vecKept.capacity() * sizeof(uint64_t) +
         m_vecDefs.capacity() * sizeof(cEdBlock);
}
