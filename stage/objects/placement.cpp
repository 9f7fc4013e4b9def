#include "stage/objects/placement.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/logs.h"
#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "palette/ed_block.h"
#include "stage/objects/block_collision.h"
#include "stage/objects/play_state.h"

namespace {

// Centre of the cell column c (row r), the margin not counted.
double CellCentre(int32_t n) { return (static_cast<double>(n) + 10) * 32 + 16; }

// The arrangement offset of copy i on the four edges, and (unless the old
// rule holds) on the point the movement commands start from.
void OffsetCopy(cCharaObj& c, const cEdChara& def, int i) {
  const double ox = def.GetPosX(i, def.m_cMoveMirror);
  const double oy = def.GetPosY(i, def.m_cMoveMirror);
  c.m_dX += ox;
  c.m_dRight += ox;
  c.m_dY += oy;
  c.m_dBottom += oy;
  if (!g_SystemData.m_bCompat768) {
    c.m_dHomeX += ox;
    c.m_dHomeY += oy;
  }
}

int32_t Lifetime(const cPlayState& play, const SUMMONRULES& rules) {
  const int64_t n = static_cast<int64_t>(rules.nLifeTenths) * play.Stage().m_nSteps * 6;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX - 1));
}

}  // namespace

bool HasRoomForChara(const cPlayState& play, const CHARALIST& list) {
  if (list.size() < play.Objects().m_nPlacedCharas + kMostCharasSummoned) return true;
  ReportRepeatF("summon left out: %zu characters summoned beyond those placed are on the stage",
                kMostCharasSummoned);
  return false;
}

bool HasRoomForItem(const cPlayState& play, const ITEMLIST& list) {
  if (list.size() < play.Objects().m_nPlacedItems + kMostItemsSummoned) return true;
  ReportRepeatF("summon left out: %zu items summoned beyond those placed are on the stage",
                kMostItemsSummoned);
  return false;
}

namespace {

// The definition without its flows, and its flows as the play runs them,
// built once for all the copies made from it.
std::shared_ptr<const cFlowSet> TakeFlowsOut(cPlayState& play, cEdChara& def) {
  FLOW_VECTOR vecFlows = std::move(def.m_vecFlows);
  def.m_vecFlows.clear();
  return play.Flows().SharedFlows(play, std::move(vecFlows), def.m_cOperator == 0 ? 1 : 0,
                                  def.m_strName);
}

}  // namespace

void PlaceChara(cPlayState& play, CHARALIST& list, int32_t nColumn, int32_t nRow, int32_t& nSerial,
                const cEdChara& placement, const cItemObj* pItem) {
  cEdChara def = placement;
  const std::shared_ptr<const cFlowSet> pFlows = TakeFlowsOut(play, def);
  for (int i = 0; i <= def.m_cExtraCopies; ++i) {
    // Built where it will live: a copy that stays keeps its address.
    cCharaObj& c = list.emplace_back();
    c.SetUp(play, nSerial, def, pItem, CellCentre(nColumn), CellCentre(nRow),
            static_cast<int16_t>(i), pFlows);
    c.PlaceOnCell(play, nColumn, nRow);
    OffsetCopy(c, def, i);
    if (!c.IsInsideStage(play, 1)) {
      list.pop_back();
      continue;
    }
    c.OnMovedX(play);
    c.OnMovedY(play);
    c.UpdateScreenRect(play);
    ++nSerial;
  }
}

void PlaceItem(cPlayState& play, ITEMLIST& list, int32_t nColumn, int32_t nRow, int32_t& nSerial,
               const cEdItem& placement) {
  cItemObj& item = list.emplace_back();
  item.SetUp(play, nSerial, placement, 0);
  item.SetCell(play, nColumn, nRow);
  item.m_dX += placement.m_sWordA;
  item.m_dRight += placement.m_sWordA;
  item.m_dY += placement.m_sWordB;
  item.m_dBottom += placement.m_sWordB;
  if (!item.IsInsideStage(play, 1)) {
    list.pop_back();
    return;
  }
  item.ClampX(play, 2);
  item.ClampY(play, 2);
  item.UpdateScreenRect(play);
  ++nSerial;
}

void SummonChara(cPlayState& play, CHARALIST& list, double x, double y, int32_t nFacing,
                 int32_t nGroup, const SUMMONRULES& rules, const cEdChara& def, int32_t& nSerial,
                 cGameObj* pParent) {
  if (!HasRoomForChara(play, list)) return;
  // Its flows built once for the copies (or found built for the summons
  // before them).
  cEdChara base = def;
  const std::shared_ptr<const cFlowSet> pFlows = TakeFlowsOut(play, base);
  for (int i = 0; i <= def.m_cExtraCopies; ++i) {
    if (i > 0 && !HasRoomForChara(play, list)) return;
    cEdChara rec = base;
    rec.m_cMoveMirror = static_cast<uint8_t>(nFacing);
    rec.m_cFaction = static_cast<uint8_t>(nGroup);
    if (rules.bClearScore) rec.m_nScore = 0;
    cCharaObj& c = list.emplace_back();
    c.SetUp(play, nSerial, rec, nullptr, x + 16, y + 16, static_cast<int16_t>(i), pFlows);
    // Where a placed character would stand in a cell at this pixel.
    c.m_dX = x + c.m_nBaseDrawDX + 0.5;
    c.m_dY = y + c.m_nBaseDrawDY;
    c.KeepCentreX(play, c.GetScale(), 1);
    c.OnSizeChange(play, c.GetScale(), 1);
    c.OnMovedX(play);
    c.OnMovedY(play);
    OffsetCopy(c, rec, i);
    if (!c.IsInsideStage(play, 1)) {
      list.pop_back();
      continue;
    }
    c.OnMovedX(play);
    c.OnMovedY(play);
    if (IsPlaceBlocked(play, c)) {
      // In a wall or another block character: gone in the same step.
      list.pop_back();
      continue;
    }
    c.SetParent(play, pParent);
    if (rules.bLifetime) c.m_nLife = Lifetime(play, rules);
    c.m_nParentCredit = rules.nCredit;
    c.m_cParentKey = rules.cKey;
    play.Objects().JoinHitGroup(c);
    c.UpdateScreenRect(play);
    ++nSerial;
  }
}

void SummonItem(cPlayState& play, ITEMLIST& list, double x, double y, const SUMMONRULES& rules,
                const cEdItem& def, int32_t& nSerial) {
  if (!HasRoomForItem(play, list)) return;
  cItemObj& item = list.emplace_back();
  item.SetUp(play, nSerial, def, 0);
  // Where a placed item would stand in a cell at this pixel.
  item.m_dX = x + item.m_nBaseDrawDX + 0.5 + def.m_sWordA;
  item.m_dY = y + item.m_nBaseDrawDY + def.m_sWordB;
  item.m_dRight = item.m_dX + item.m_nWidth - 1;
  item.m_dBottom = item.m_dY + item.m_nHeight - 1;
  if (!item.IsInsideStage(play, 1)) {
    list.pop_back();
    return;
  }
  item.ClampX(play, 2);
  item.ClampY(play, 2);
  if (rules.bLifetime) item.m_nLife = Lifetime(play, rules);
  item.UpdateScreenRect(play);
  ++nSerial;
}

namespace {

// A block that meets its conditions and refuses summons keeps its cell.
bool IsProtectedCell(cPlayState& play, int32_t nCell) {
  const cEdBlock& cur = play.Blocks().DefAt(nCell);
  if (g_SystemData.m_bCompat637) return cur.m_cSummonProof != 0;
  return cur.m_sGraphic != 0 && play.Flows().CheckBlockCondition(play, nCell) &&
         cur.m_cSummonProof != 0;
}

// Places the block; false when a not-over rule refused it (the cell is as
// it was).
bool PlaceSummonedBlock(cPlayState& play, int32_t nCell, int32_t nColumn, int32_t nRow,
                        const SUMMONRULES& rules, const cEdBlock& def, int64_t nDefKey) {
  if (!rules.bNotOverPlayer && !rules.bNotOverChara) {
    play.Blocks().SetBlock(nCell, def, nDefKey);
    CheckSummonCrush(play, nCell, nColumn, nRow, rules);
    return true;
  }
  const BLOCKCELL old = play.Blocks().Cell(nCell);
  play.Blocks().SetBlock(nCell, def, nDefKey);
  if (CheckSummonCrush(play, nCell, nColumn, nRow, rules) == 1) {
    play.Blocks().WritableCell(nCell) = old;
    return false;
  }
  return true;
}

}  // namespace

int SummonBlock(cPlayState& play, double x, double y, const SUMMONRULES& rules, const cEdBlock& def,
                int64_t nDefKey) {
  const int32_t nColumn = TruncI32(x + 16.5) >> 5;
  const int32_t nRow = TruncI32(y + 16.5) >> 5;
  // Only the whole index is checked: a column past the row's end reaches
  // into the next row, as the grid is laid out.
  const int64_t nIndex = static_cast<int64_t>(nColumn) +
                         static_cast<int64_t>(nRow) * (int64_t{1} << play.Blocks().Shift());
  if (nIndex < 0 || nIndex >= play.Blocks().Size()) return 0;
  const int32_t nCell = static_cast<int32_t>(nIndex);
  if (IsProtectedCell(play, nCell)) return 0;
  switch (rules.nBlockMode) {
    case 0:
      PlaceSummonedBlock(play, nCell, nColumn, nRow, rules, def, nDefKey);
      break;
    case 1:
      play.Blocks().EraseBlock(nCell);
      break;
    case 2: {
      cSafeVector<int32_t>& cells = play.Objects().m_SummonedCells;
      if (std::find(cells.begin(), cells.end(), nCell) != cells.end()) break;
      if (play.Blocks().DefAt(nCell).m_sGraphic != 0 &&
          play.Flows().CheckBlockCondition(play, nCell)) {
        play.Blocks().EraseBlock(nCell);
        cells.push_back(nCell);
      } else if (PlaceSummonedBlock(play, nCell, nColumn, nRow, rules, def, nDefKey)) {
        cells.push_back(nCell);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

int CheckSummonCrush(cPlayState& play, int32_t nCell, int32_t nColumn, int32_t nRow,
                     const SUMMONRULES& rules) {
  const double dLeft = static_cast<double>(nColumn) * 32;
  const double dRight = dLeft + 32 - 0.1;
  const double dTop = static_cast<double>(nRow) * 32;
  const double dBottom = dTop + 32 - 0.1;
  auto Under = [&](const cGameObj& o) {
    return o.m_dX <= dRight && o.m_dRight >= dLeft && o.m_dY <= dBottom && o.m_dBottom >= dTop;
  };
  for (cPlayerObj& p : play.Objects().m_Players) {
    if (p.m_nDying != 0 || GetCellHitType(play, nCell, p.m_nGroup) == 0 || !Under(p)) continue;
    p.m_nCrushGrace = 2;
    if (rules.bNotOverPlayer) return 1;
  }
  for (cCharaObj& c : play.Objects().m_CharaList) {
    if (c.m_nDying != 0 || !c.m_nActive) continue;
    if (GetCellHitType(play, nCell, c.m_nGroup) == 0 || !Under(c)) continue;
    c.m_nCrushGrace = 2;
    if (rules.bNotOverChara) return 1;
  }
  return 0;
}
