/*
 * Holds what block, character and item entries share: reading and writing the tail before each
 * class's own part, comparing the shared members, resetting inherit flags, dropping a parent
 * outside its list, and renumbering shot-sheet pictures for older files.
 */
#include "palette/palette_entry.h"

#include <algorithm>

void cPaletteEntry::ReadHeadTail(cDataReader& r, int32_t* pCarriedItem) {
  m_sColumn = r.I16();
  m_sRow = r.I16();
  if (pCarriedItem) *pCarriedItem = r.I32();
  const uint32_t nFlags = r.Count(1);
  if (r.Failed()) return;
  // The flag list takes whatever length the file gives; ApplyInheritance ignores flags past its
  // table.
  m_vecInherit.resize(nFlags, 0);
  r.ReadBytes(m_vecInherit.data(), nFlags);
  if (r.Failed()) return;
  // The read order here must match WriteHeadTail field by field.
  ReadConditionVector(m_vecConds, r);
}

void cPaletteEntry::WriteHeadTail(cDataWriter& w, const int32_t* pCarriedItem) {
  w.I16(m_sColumn);
  w.I16(m_sRow);
  if (pCarriedItem) w.I32(*pCarriedItem);
  w.U32(static_cast<uint32_t>(m_vecInherit.size()));
  w.Bytes(m_vecInherit.data(), m_vecInherit.size());
  WriteRecordVector(m_vecConds, w);
}

bool cPaletteEntry::EntryMatches(const cPaletteEntry& o) const {
  return m_sColumn == o.m_sColumn && m_sRow == o.m_sRow && m_cInheritSrc == o.m_cInheritSrc &&
         m_sParent == o.m_sParent && m_vecInherit == o.m_vecInherit && m_strName == o.m_strName &&
         m_cCondMode == o.m_cCondMode && m_cLatch == o.m_cLatch &&
         std::equal(m_vecConds.begin(), m_vecConds.end(), o.m_vecConds.begin(), o.m_vecConds.end(),
                    [](const cCond& a, const cCond& b) { return a.Matches(b); });
}

void cPaletteEntry::ResetInheritFlags(int nGroups) { m_vecInherit.assign(nGroups, 0); }

void cPaletteEntry::ValidateParent(uint32_t nListSize) {
  if ((m_cInheritSrc == INHERIT_COMMON || m_cInheritSrc == INHERIT_STAGE) &&
      static_cast<uint32_t>(static_cast<int32_t>(m_sParent)) >= nListSize) {
    m_cInheritSrc = INHERIT_NONE;
    m_sParent = 0;
  }
}

int16_t cPaletteEntry::ShotSheetIndexPlusOne(int16_t sIndex) {
  const int32_t n = static_cast<int32_t>(sIndex) + 1;
  return static_cast<int16_t>(n > 119 ? 119 : n);
}
