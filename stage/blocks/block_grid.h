// The block grid of the running stage: one cell per 32 x 32 square of the
// stage and its margin of 10 cells on every side, numbered row after row at
// a power-of-two pitch. A cell is a small plain record with what collision
// reads on every test (hit type, exempt group, whether its block has
// conditions, the latch of those conditions) and the index of its block
// definition in the grid's own table, where everything else of the block
// (conditions, picture, special kind, item) is kept once.
//
// The cells are kept in square pages. A page no block was ever put into is
// the one shared empty page, so a stage costs what its blocks cover and not
// its area: reading a cell never makes a page, and writing into the empty
// page first makes that page the grid's own. The pages the placed blocks
// fill are kept from one set-up to the next: play writes into them in
// place, keeping each written cell's value as built, and a set-up of the
// same stage again (a restart) puts those values back and drops the pages
// and definitions play added. Nothing of an earlier attempt (latches above
// all) survives into the next, and the grid is not built again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/safe_vector.h"
#include "palette/ed_block.h"

class cStageData;

struct BLOCKCELL {
  int32_t nDef = 0;       // block definition; 0 the empty block
  uint8_t cHitType = 0;   // 0 nothing, 1 solid, 2 deadly
  uint8_t cExempt = 255;  // hit group it lets through; 255 (-1) none
  uint8_t bConds = 0;     // its block has conditions
  uint8_t cLatch = 0;     // the conditions held once
};

// No cell index: no cell under the feet, no landing cell.
constexpr int32_t NO_CELL = -1;

class cBlockGrid {
 public:
  // A page is kPageSide x kPageSide cells of the grid.
  static constexpr int32_t kPageBits = 4;
  static constexpr int32_t kPageSide = 1 << kPageBits;
  static constexpr int32_t kPageCells = kPageSide * kPageSide;
  // Far beyond any stage the kit makes (a 2000 x 200 stage has 450,560
  // cells; the largest held, 4,076 x 16,364 blocks, fills it); a size from
  // a damaged file is refused before anything is allocated. It keeps every
  // cell index, and the sums collision makes of them, well inside 32 bits.
  static constexpr int64_t kMaxCells = int64_t{1} << 26;

  cBlockGrid();
  ~cBlockGrid();
  cBlockGrid(const cBlockGrid&) = delete;
  cBlockGrid& operator=(const cBlockGrid&) = delete;

  // The cells of a stage: all empty, then each placed block copied into its
  // cell. A stage of the size and placed blocks the grid was built from
  // last gets back the cells and definitions of that build, and keeps its
  // pages. 0 when the grid cannot be had (a size beyond any stage the kit
  // makes, or no memory); the grid is then empty.
  int Build(const cStageData& stage);
  // The cells a stage's grid takes, its margins and the rounding of its
  // rows counted; more than kMaxCells when it cannot be held.
  static int64_t CellsFor(const cStageData& stage);
  void Clear();

  int32_t Shift() const { return m_nShift; }
  int32_t Pitch() const { return m_nPitch; }
  int32_t Rows() const { return m_nRows; }
  int32_t Size() const { return static_cast<int32_t>(m_nSize); }

  // Cell of stage column c and row r (the margin not counted), in 64 bits so
  // a column or row from data cannot overflow; may lie outside the grid.
  int64_t CellOf(int32_t nColumn, int32_t nRow) const;
  // The cell a block test reads at grid column c and row r (margins
  // counted), and at the pixel (x, y): column x >> 5, row y >> 5, rounding
  // down left of and above the grid (cAddressing says what lies beyond it).
  int32_t CellAtColumnRow(int64_t nColumn, int64_t nRow) const {
    return Addressing().CellAtColumnRow(nColumn, nRow);
  }
  int32_t CellAt(int64_t x, int64_t y) const { return Addressing().CellAt(x, y); }

  // How the grid numbers its cells, held apart from the grid so that a
  // search over many cells keeps it in registers (reading a cell, with its
  // conditions, never changes it). On the grid a cell is c + (r << shift).
  // Whatever lies beyond the grid, however far (a giant reaches thousands
  // of pixels past the stage), reads the grid's cell nearest to it on that
  // side: its own row's first or last cell, its own column's top or bottom
  // cell, a corner cell beyond a corner. Those are margin cells, so the
  // answer there is the stage's edge as its margin holds it; a column past
  // the pitch never wraps into the next row, and no cell is made for it. A
  // grid of no cells gives 0.
  class cAddressing {
   public:
    cAddressing(int32_t nPitch, int32_t nRows, int32_t nShift)
        : m_nPitch(static_cast<uint32_t>(nPitch)),
          m_nRows(static_cast<uint32_t>(nRows)),
          m_nShift(nShift) {}
    // The grid's column and row nearest to a column and a row.
    int64_t Column(int64_t nColumn) const {
      if (__builtin_expect(static_cast<uint64_t>(nColumn) < m_nPitch, 1)) return nColumn;
      return Nearest(nColumn, m_nPitch);
    }
    int64_t Row(int64_t nRow) const {
      if (__builtin_expect(static_cast<uint64_t>(nRow) < m_nRows, 1)) return nRow;
      return Nearest(nRow, m_nRows);
    }
    // The cell of a column and a row that Column and Row gave.
    int32_t Cell(int64_t nColumn, int64_t nRow) const {
      return static_cast<int32_t>(nColumn + (nRow << m_nShift));
    }
    int32_t CellAtColumnRow(int64_t nColumn, int64_t nRow) const {
      return Cell(Column(nColumn), Row(nRow));
    }
    int32_t CellAt(int64_t x, int64_t y) const { return CellAtColumnRow(x >> 5, y >> 5); }

   private:
    // 0 on a grid of no cells.
    [[gnu::cold, gnu::noinline]] static int64_t Nearest(int64_t n, uint64_t nCount) {
      return n < 0 || nCount == 0 ? 0 : static_cast<int64_t>(nCount) - 1;
    }

    uint64_t m_nPitch;
    uint64_t m_nRows;
    int32_t m_nShift;
  };
  cAddressing Addressing() const { return cAddressing(m_nPitch, m_nRows, m_nShift); }

  // Checked: an index outside the grid is reported as a fault of the data
  // and cell 0 is used (or, on a grid of no cells, one shared spare cell).
  // Reading makes no page.
  const BLOCKCELL& Cell(int32_t nIndex) const {
    const uint32_t nAt = static_cast<uint32_t>(nIndex);
    if (__builtin_expect(nAt < m_nSize, 1)) return m_vecRead[PageOf(nAt)][SlotOf(nAt)];
    return BadCell(nIndex);
  }
  // The same cell to change: a cell of the empty page gets a page of the
  // grid's own first, a cell of a built page has its value as built kept
  // for the next set-up.
  BLOCKCELL& WritableCell(int32_t nIndex);
  const cEdBlock& Def(const BLOCKCELL& cell) const { return m_vecDefs.At(cell.nDef); }
  const cEdBlock& DefAt(int32_t nIndex) const { return Def(Cell(nIndex)); }

  // Puts a block into a cell, its latch cleared. A palette block is kept
  // once however often it is put (nKey names it: list and index).
  void SetBlock(int32_t nIndex, const cEdBlock& def, int64_t nKey);
  // Back to the empty block.
  void EraseBlock(int32_t nIndex);
  // The latch of the cell Cell(nIndex) gave; a bad index, reported by that
  // read already, is not reported again.
  void SetLatch(int32_t nIndex, uint8_t cLatch);

  // What the grid holds: the pages the placed blocks filled, the pages play
  // made by writing where no block was, and the cells of built pages play
  // wrote into, since the last set-up.
  int32_t BuiltPages() const { return m_nBuiltPages; }
  int32_t MadePages() const { return static_cast<int32_t>(m_vecMade.size()); }
  int32_t ChangedCells() const { return static_cast<int32_t>(m_vecChanged.size()); }
  // The memory the grid holds: its pages, its page tables and its block
  // definitions (their own allocations not counted).
  size_t HeldBytes() const;

 private:
  struct PAGE {
    BLOCKCELL aCells[kPageCells];
  };

  uint32_t PageOf(uint32_t nAt) const {
    const uint32_t nRow = nAt >> m_nShift;
    const uint32_t nColumn = nAt & (m_nPitch - 1);
    return ((nRow >> kPageBits) << m_nPageRowShift) | (nColumn >> kPageBits);
  }
  uint32_t SlotOf(uint32_t nAt) const {
    const uint32_t nRow = nAt >> m_nShift;
    return ((nRow & (kPageSide - 1)) << kPageBits) | (nAt & (kPageSide - 1));
  }
  [[gnu::cold, gnu::noinline]] const BLOCKCELL& BadCell(int32_t nIndex) const;
  // The cell nAt (within the grid) to write into: its page made first when
  // it is the empty one, its value as built kept when it is a built page's.
  BLOCKCELL& CellToWrite(uint32_t nAt);
  static const PAGE& EmptyPage();

  // Whether the placed blocks of stage are those the built pages hold, in
  // the same order.
  bool SamePlacedBlocks(const cStageData& stage) const;
  bool IsOnGrid(const cEdBlock& placed) const;
  static void ReportOffGrid(const cEdBlock& placed);
  // Back to the cells and definitions of the last build.
  void Restore();
  int32_t AddDef(const cEdBlock& def);
  static BLOCKCELL MakeCell(int32_t nDef, const cEdBlock& def);

  // A cell of a built page that play wrote into, and its value as built.
  struct CHANGED {
    uint32_t nAt;
    BLOCKCELL built;
  };

  // Per page of the grid: the cells it is read from (the shared empty page
  // or a held one), and which held page it is (1 the first; 0 none).
  std::vector<const BLOCKCELL*> m_vecRead;
  std::vector<uint32_t> m_vecPageOf;
  // The pages the placed blocks filled, then those play made.
  std::vector<std::unique_ptr<PAGE>> m_vecPages;
  std::vector<uint32_t> m_vecMade;  // the pages play made, by grid page
  std::vector<CHANGED> m_vecChanged;
  // One bit per cell of the built pages: its value as built is kept.
  std::vector<uint64_t> m_vecKept;
  cSafeVector<cEdBlock> m_vecDefs;  // 0 the empty block
  std::map<int64_t, int32_t> m_mapPaletteDefs;
  int32_t m_nBuiltDefs = 1;  // the empty block and the placed blocks
  int32_t m_nBuiltPages = 0;
  int32_t m_nShift = 0;
  int32_t m_nPitch = 0;
  int32_t m_nRows = 0;
  int32_t m_nPageRowShift = 0;  // pages per row of pages, as a shift
  uint32_t m_nSize = 0;
};

// The row shift of the grid of a stage nWidth cells wide: the bits needed to
// write width + 19 (a negative width counts as 0).
int32_t GridShift(int32_t nWidth);
