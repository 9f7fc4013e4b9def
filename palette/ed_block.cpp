/*
 * Reads, writes, checks and compares one block palette entry. Read takes the registered body
 * through cRecord, then the tail of column, row, inherit flags and conditions, renumbers old
 * shot-sheet pictures, copies the flagged groups from the parent through g_BlockInherit and
 * validates. Write validates first, then writes body and tail in the same order. The constructor
 * and Reset both give a block with no inherit flags set and the defaults below.
 */
#include "palette/ed_block.h"

#include "palette/palette_lists.h"

namespace {

// Group g copies the members of inherit group g from the parent.
const INHERITOP<cEdBlock> g_BlockInherit[cEdBlock::INHERIT_GROUPS] = {
    [](cEdBlock& d, const cEdBlock& s) { d.m_strName = s.m_strName; },
    [](cEdBlock& d, const cEdBlock& s) {
      // Group 1 moves the conditions together with their mode and latch, so a child never mixes
      // its own conditions with the parent's mode.
      CopyVector(d.m_vecConds, s.m_vecConds);
      d.m_cCondMode = s.m_cCondMode;
      d.m_cLatch = s.m_cLatch;
    },
    [](cEdBlock& d, const cEdBlock& s) {
      d.m_cGraphicKind = s.m_cGraphicKind;
      d.m_sGraphic = s.m_sGraphic;
      d.m_sGraphicCell = s.m_sGraphicCell;
    },
    [](cEdBlock& d, const cEdBlock& s) { d.m_cLayer = s.m_cLayer; },
    [](cEdBlock& d, const cEdBlock& s) { d.m_cHidden = s.m_cHidden; },
    [](cEdBlock& d, const cEdBlock& s) {
      d.m_cMarkShown = s.m_cMarkShown;
      d.m_sMark = s.m_sMark;
    },
    [](cEdBlock& d, const cEdBlock& s) { d.m_cHitType = s.m_cHitType; },
    [](cEdBlock& d, const cEdBlock& s) { d.m_cExempt = s.m_cExempt; },
    [](cEdBlock& d, const cEdBlock& s) {
      d.m_cSpecial = s.m_cSpecial;
      d.m_nSpecialParam = s.m_nSpecialParam;
    },
    [](cEdBlock& d, const cEdBlock& s) {
      d.m_cItemSrc = s.m_cItemSrc;
      d.m_sItem = s.m_sItem;
    },
    [](cEdBlock& d, const cEdBlock& s) { d.m_cSummonProof = s.m_cSummonProof; },
};

}  // namespace

cEdBlock::cEdBlock() {
  Clear();
  // Exactly INHERIT_GROUPS flags, all 0, so a new block takes nothing from a parent.
  ResetInheritFlags(INHERIT_GROUPS);
  SetDefaults();
}

void cEdBlock::SetDefaults() {
  m_cHitType = 1;
  // 255 reads as -1 in GetHitType and so exempts no faction.
  m_cExempt = 255;
  m_sGraphic = 0;
}

void cEdBlock::Reset() {
  Clear();
  ResetInheritFlags(INHERIT_GROUPS);
  SetDefaults();
}

// The order of these calls is the byte order of the body in the file, and nVersion is ignored, so
// every file version shares one layout; reordering them breaks reading stored files. The condition
// mode and latch of the shared head are registered here too.
void cEdBlock::RegisterFields(int32_t /*nVersion*/) {
  ClearFields();
  AddByte(&m_cInheritSrc);
  AddWord(&m_sParent);
  AddByte(&m_cCondMode);
  AddByte(&m_cLatch);
  AddWord(&m_sGraphic);
  AddByte(&m_cGraphicKind);
  AddWord(&m_sGraphicCell);
  AddByte(&m_cLayer);
  AddByte(&m_cHidden);
  AddByte(&m_cMarkShown);
  AddWord(&m_sMark);
  AddByte(&m_cHitType);
  AddByte(&m_cExempt);
  AddByte(&m_cSpecial);
  AddDword(&m_nSpecialParam);
  AddByte(&m_cItemSrc);
  AddWord(&m_sItem);
  AddByte(&m_cSummonProof);
  AddString(&m_strName);
}

void cEdBlock::Read(cDataReader& r) {
  cRecord::Read(r);
  if (r.Failed()) return;
  ReadHeadTail(r, nullptr);
  if (r.Failed()) return;
  // Kind 3 is the shot sheet. For a file before version 219, picture 5 becomes 6, while 118 and
  // 119 both become 119.
  if (r.FileVersion() < 219 && m_cGraphicKind == 3) m_sGraphic = ShotSheetIndexPlusOne(m_sGraphic);
  // Inheriting before Validate lets a picture taken from the parent count, so a block whose own
  // picture is 0 keeps its hit type when the parent gives one.
  Inherit();
  Validate();
}

void cEdBlock::Write(cDataWriter& w) {
  // A written block never holds a missing common or stage parent, or a hit type without a picture.
  Validate();
  cRecord::Write(w);
  WriteHeadTail(w, nullptr);
}

void cEdBlock::Inherit() {
  ApplyInheritance(*this, GetParentList<cEdBlock>(m_cInheritSrc), g_BlockInherit, INHERIT_GROUPS);
}

void cEdBlock::Validate() {
  ValidateParent(GetPaletteListSize(m_cInheritSrc, PALETTE_BLOCK));
  // A block without a picture can neither be hit nor protect its cell.
  if (m_sGraphic == 0) {
    m_cHitType = 0;
    m_cSummonProof = 0;
  }
}

void cEdBlock::ValidateItem() {
  // Only common and stage item sources are checked; when the index falls outside that item list,
  // both the source and the index become 0.
  if ((m_cItemSrc == INHERIT_COMMON || m_cItemSrc == INHERIT_STAGE) &&
      IsOutsideList(m_sItem, GetPaletteListSize(m_cItemSrc, PALETTE_ITEM))) {
    m_cItemSrc = 0;
    m_sItem = 0;
  }
}

// The shared head, the name and conditions included, is compared by EntryMatches.
bool cEdBlock::Matches(const cEdBlock& o) const {
  return EntryMatches(o) && m_sGraphic == o.m_sGraphic && m_cGraphicKind == o.m_cGraphicKind &&
         m_sGraphicCell == o.m_sGraphicCell && m_cLayer == o.m_cLayer && m_cHidden == o.m_cHidden &&
         m_cMarkShown == o.m_cMarkShown && m_sMark == o.m_sMark && m_cHitType == o.m_cHitType &&
         m_cExempt == o.m_cExempt && m_cSpecial == o.m_cSpecial &&
         m_nSpecialParam == o.m_nSpecialParam && m_cItemSrc == o.m_cItemSrc &&
         m_sItem == o.m_sItem && m_cSummonProof == o.m_cSummonProof;
}

uint8_t cEdBlock::GetHitType(int32_t nFaction, bool bConditionsHold) const {
  // A block with no conditions ignores bConditionsHold; with conditions that do not hold, it is
  // not there to hit.
  if (!m_vecConds.empty() && !bConditionsHold) return 0;
  // The exemption byte reads as signed: 255 is -1 and matches no faction.
  if (static_cast<int8_t>(m_cExempt) == nFaction) return 0;
  return m_cHitType;
}
