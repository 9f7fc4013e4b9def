#include "stage/objects/table_indexes.h"

#include <algorithm>

#include "base/logs.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/flow_cmd.h"
#include "palette/common_palette.h"
#include "stage/objects/flow_work.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_objects.h"

namespace {

// A character's status selector 0 is one of its variables, and the system
// (its time, scroll speeds, score and lives) is the subject after the four
// target slots; a variable's scope is 0 for the common variables and 1 for
// the stage's.
constexpr int kVariableSelector = 0;
constexpr int kSystemSubject = 5;
constexpr int kCommonScope = 0;
constexpr int kStageScope = 1;

// Condition kinds that read a variable, and the operand sources of a
// status comparison or operation.
enum : int { COND_COMMON_VAR = 1, COND_STAGE_VAR = 2, COND_CHARA_VAR = 3, COND_STATUS = 4 };
enum : int { OPERAND_STATUS = 2, OPERAND_VARIABLE = 3 };

// Shot movement kinds that look for the nearest character of a hit group,
// and which of the three movement values names it.
constexpr int kAimNearest = 2;
constexpr int kHomeNearest = 5;
constexpr int kHomeNearestAgain = 7;

// The target command's choices that search one hit group.
constexpr int kChooseNearest = 2;
constexpr int kChooseById = 3;

// One line per field: each its own cause of the report log's repeats, so
// that one field out of range does not hide another.
#define INDEX_LINE(FIELD) "stage %s: %s: " FIELD " is %d, outside %d to %d; it is played as %d"

constexpr const char* kHitGroupLine = INDEX_LINE("its hit group");
constexpr const char* kInputLine = INDEX_LINE("its input player");
constexpr const char* kActGroupLine = INDEX_LINE("its activation group");
constexpr const char* kFlowGroupLine = INDEX_LINE("its group");
constexpr const char* kShotGroupLine = INDEX_LINE("the hit group of its shots");
constexpr const char* kSummonGroupLine = INDEX_LINE("the hit group it gives what it summons");
constexpr const char* kAimGroupLine = INDEX_LINE("the hit group its shots look for");
constexpr const char* kSearchGroupLine = INDEX_LINE("the hit group it searches");
constexpr const char* kVanishGroupLine = INDEX_LINE("the hit group it removes");
constexpr const char* kCommonVarLine = INDEX_LINE("the common variable");
constexpr const char* kStageVarLine = INDEX_LINE("the stage variable");
constexpr const char* kCharaVarLine = INDEX_LINE("the character variable");
constexpr const char* kOperandCommonVarLine = INDEX_LINE("the common variable of its operand");
constexpr const char* kOperandStageVarLine = INDEX_LINE("the stage variable of its operand");
constexpr const char* kOperandCharaVarLine = INDEX_LINE("the character variable of its operand");

#undef INDEX_LINE

constexpr const char* kCarriedItemLine =
    "stage %s: %s: its carried item %d is none of the stage's %zu placed items; it carries none";

// Where a number stands: a chain from the palette or placed list down to
// the flow, command or condition, written out only for a line of the log.
struct WHERE {
  const WHERE* pOuter = nullptr;
  const char* szWhat = "";
  size_t nIndex = 0;  // in its list, from 0 for entries and from 1 below them
  const cPaletteEntry* pEntry = nullptr;
  bool bPlaced = false;
  const cFlowCmd* pCmd = nullptr;
};

std::string Describe(const WHERE& w) {
  std::string s = w.pOuter ? Describe(*w.pOuter) + ", " : std::string();
  s += w.szWhat;
  s += " " + std::to_string(w.nIndex);
  if (w.pEntry) {
    if (!w.pEntry->m_strName.empty()) s += " \"" + w.pEntry->m_strName + "\"";
    if (w.bPlaced)
      s += " at column " + std::to_string(w.pEntry->m_sColumn) + ", row " +
           std::to_string(w.pEntry->m_sRow);
  }
  if (w.pCmd) {
    const CMDINFO* pInfo = GetCmdInfo(w.pCmd->m_cCmdSet, w.pCmd->m_cKind);
    if (pInfo && *pInfo->szName) s += std::string(" (") + pInfo->szName + ")";
  }
  return s;
}

// The flow kind whose body a command runs; -1 for the item kinds without a
// flow twin.
int FlowKindOf(const cFlowCmd& cmd) {
  if (cmd.m_cCmdSet == 0) return cmd.m_cKind;
  if (cmd.m_cCmdSet == 1 && cmd.m_cKind >= ITEM_CMD_SHARED_FIRST)
    return cmd.m_cKind + ITEM_CMD_KIND_OFFSET;
  return -1;
}

class cFitter {
 public:
  cFitter(const cStageData& stage, const TABLESIZES& sizes, bool bTell)
      : m_strStage(stage.m_strPath), m_Sizes(sizes), m_bTell(bTell) {}

  bool Told() const { return m_bTold; }

  // A placed character carries an item of the stage's placed items, or
  // none (-1).
  void CarriedItem(cEdChara& d, size_t nPlacedItems, const WHERE& w) {
    const int32_t n = d.m_nCarriedItem;
    if (n == -1 || (n >= 0 && static_cast<size_t>(n) < nPlacedItems)) return;
    if (m_bTell) {
      const std::string strWhere = Describe(w);
      ReportRepeatF(kCarriedItemLine, m_strStage.c_str(), strWhere.c_str(), n, nPlacedItems);
    }
    m_bTold = true;
    d.m_nCarriedItem = -1;
  }

  void Chara(cEdChara& d, const WHERE& w) {
    d.m_cFaction = static_cast<uint8_t>(Fit(d.m_cFaction, 0, kHitGroups - 1, kHitGroupLine, w));
    // Only a player-operated character reads a player's input.
    if (d.m_cOperator == 0)
      d.m_cInputPlayer =
          static_cast<uint8_t>(Fit(d.m_cInputPlayer, 0, m_Sizes.nInputs - 1, kInputLine, w));
    if (d.m_cActGroupUsed)
      d.m_sActGroup =
          static_cast<int16_t>(Fit(d.m_sActGroup, 0, kGroupFlags - 1, kActGroupLine, w));
    Conds(d.m_vecConds, w);
    Flows(d.m_vecFlows, w);
  }

  void Item(cEdItem& d, const WHERE& w) {
    Conds(d.m_vecConds, w);
    Cmds(d.m_vecCmds, w);
  }

  void Block(cEdBlock& d, const WHERE& w) { Conds(d.m_vecConds, w); }

 private:
  // v within nLow..nHigh: as it is, or the nearest end with a line.
  int32_t Fit(int32_t v, int32_t nLow, int32_t nHigh, const char* szLine, const WHERE& w) {
    if (nHigh < nLow || (v >= nLow && v <= nHigh)) return v;
    const int32_t nFitted = std::clamp(v, nLow, nHigh);
    if (m_bTell) {
      const std::string strWhere = Describe(w);
      ReportRepeatF(szLine, m_strStage.c_str(), strWhere.c_str(), v, nLow, nHigh, nFitted);
    }
    m_bTold = true;
    return nFitted;
  }

  template <typename T>
  void FitVariable(int nScope, T& nIndex, const char* szCommon, const char* szStage,
                   const WHERE& w) {
    if (nScope == kCommonScope)
      nIndex = static_cast<T>(Fit(nIndex, 0, m_Sizes.nCommonVars - 1, szCommon, w));
    else if (nScope == kStageScope)
      nIndex = static_cast<T>(Fit(nIndex, 0, kStageVars - 1, szStage, w));
  }

  template <typename T>
  void FitCharaVar(T& nIndex, const char* szLine, const WHERE& w) {
    nIndex = static_cast<T>(Fit(nIndex, 0, kCharaVars - 1, szLine, w));
  }

  // A status operand (of a condition or a status operation): the variable
  // it reads, or the character variable among the statuses it reads.
  template <typename T>
  void Operand(int nSource, int nScope, int nSubject, int nSelector, T& nIndex, const WHERE& w) {
    if (nSource == OPERAND_VARIABLE)
      FitVariable(nScope, nIndex, kOperandCommonVarLine, kOperandStageVarLine, w);
    else if (nSource == OPERAND_STATUS && nSubject != kSystemSubject &&
             nSelector == kVariableSelector)
      FitCharaVar(nIndex, kOperandCharaVarLine, w);
  }

  void Cond(cCond& c, const WHERE& w) {
    switch (c.m_cKind) {
      case COND_COMMON_VAR:
        c.m_sVarNum =
            static_cast<int16_t>(Fit(c.m_sVarNum, 0, m_Sizes.nCommonVars - 1, kCommonVarLine, w));
        break;
      case COND_STAGE_VAR:
        c.m_sVarNum = static_cast<int16_t>(Fit(c.m_sVarNum, 0, kStageVars - 1, kStageVarLine, w));
        break;
      case COND_CHARA_VAR:
        FitCharaVar(c.m_sVarNum, kCharaVarLine, w);
        break;
      case COND_STATUS:
        Operand(c.m_cRightSource, c.m_cRightVarScope, c.m_cRightObject, c.m_cRightStatus,
                c.m_sRightVarNum, w);
        if (c.m_cLeftKind == 1)
          FitVariable(c.m_cVarScope, c.m_sVarNum, kCommonVarLine, kStageVarLine, w);
        else if (c.m_cLeftKind == 0 && c.m_cObject != kSystemSubject &&
                 c.m_cStatus == kVariableSelector)
          FitCharaVar(c.m_sVarNum, kCharaVarLine, w);
        break;
      default:
        break;
    }
  }

  void Conds(COND_VECTOR& v, const WHERE& w) {
    for (size_t i = 0; i < v.size(); ++i) Cond(v[i], WHERE{&w, "condition", i + 1});
  }

  void Flows(FLOW_VECTOR& v, const WHERE& w) {
    for (size_t i = 0; i < v.size(); ++i) {
      cFlow& f = v[i];
      const WHERE at{&w, "flow", i + 1};
      f.m_cGroup = static_cast<uint8_t>(Fit(f.m_cGroup, 0, kFlowGroups - 1, kFlowGroupLine, at));
      Conds(f.m_vecConds, at);
      Cmds(f.m_vecCmds, at);
    }
  }

  void Cmds(CMD_VECTOR& v, const WHERE& w) {
    for (size_t i = 0; i < v.size(); ++i) {
      WHERE at{&w, "command", i + 1};
      at.pCmd = &v[i];
      Cmd(v[i], at);
    }
  }

  void Cmd(cFlowCmd& cmd, const WHERE& w) {
    cSafeVector<int32_t>& p = cmd.m_vecParams;
    // A command read from a file holds its kind's parameters; one that holds
    // fewer reads the rest as 0, which every table holds.
    const auto Has = [&p](size_t n) { return p.size() >= n; };
    const auto Group = [&](int32_t& n, const char* szLine) {
      n = Fit(n, 0, kHitGroups - 1, szLine, w);
    };
    const int nKind = FlowKindOf(cmd);
    switch (nKind) {
      case CMD_SHOT:
      case CMD_SWORD: {
        if (!cmd.m_pShot) break;
        cEdShot& s = *cmd.m_pShot;
        if (s.m_cFactionFromShooter == 0)
          s.m_cFaction =
              static_cast<int8_t>(Fit(s.m_cFaction, 0, kHitGroups - 1, kShotGroupLine, w));
        // A sword's movement kind is its sword type.
        if (nKind != CMD_SHOT) break;
        int16_t* pGroup = nullptr;
        if (s.m_cMoveType == kAimNearest)
          pGroup = &s.m_sMoveParam[1];
        else if (s.m_cMoveType == kHomeNearest || s.m_cMoveType == kHomeNearestAgain)
          pGroup = &s.m_sMoveParam[2];
        if (pGroup)
          *pGroup = static_cast<int16_t>(Fit(*pGroup, 0, kHitGroups - 1, kAimGroupLine, w));
        break;
      }
      case CMD_SUMMON_CHARA:
        // The summon reads the number as an unsigned byte.
        if (cmd.m_pShot && cmd.m_pShot->m_cSummonFaction == 2)
          cmd.m_pShot->m_cFaction =
              static_cast<int8_t>(Fit(static_cast<uint8_t>(cmd.m_pShot->m_cFaction), 0,
                                      kHitGroups - 1, kSummonGroupLine, w));
        break;
      case CMD_SET_TARGET:
        if (!Has(13)) break;
        if ((p[1] == kChooseNearest || p[1] == kChooseById) && p[3] == 0)
          Group(p[2], kSearchGroupLine);
        if (p[11] != 0) FitCharaVar(p[12], kCharaVarLine, w);
        break;
      case CMD_VANISH:
        if (Has(2) && (p[0] == 0 || p[0] == 1)) Group(p[1], kVanishGroupLine);
        break;
      case CMD_STATUS_OP:
        if (!Has(14)) break;
        Operand(p[6], p[10], p[12], p[13], p[11], w);
        if (p[0] == 1)
          FitVariable(p[1], p[2], kCommonVarLine, kStageVarLine, w);
        else if (p[0] == 0 && p[3] >= 0 && p[3] < kSystemSubject && p[4] == kVariableSelector)
          FitCharaVar(p[2], kCharaVarLine, w);
        break;
      default:
        break;
    }
    if (cmd.m_pCondList) Conds(cmd.m_pCondList->m_vecConds, w);
    Flows(cmd.m_vecFlows, w);
  }

  const std::string& m_strStage;
  const TABLESIZES& m_Sizes;
  const bool m_bTell;
  bool m_bTold = false;
};

template <typename T, typename FITONE>
void FitList(cSafeVector<T>& v, const char* szWhat, bool bPlaced, FITONE fitOne) {
  for (size_t i = 0; i < v.size(); ++i) {
    WHERE w;
    w.szWhat = szWhat;
    w.nIndex = i;
    w.pEntry = &v[i];
    w.bPlaced = bPlaced;
    fitOne(v[i], w);
  }
}

}  // namespace

void cTableIndexes::Fit(cStageData& stage, cCommonPalette& common, const TABLESIZES& sizes) {
  const bool bTell =
      std::find(m_vecTold.begin(), m_vecTold.end(), stage.m_strPath) == m_vecTold.end();
  cFitter fit(stage, sizes, bTell);
  auto Chara = [&fit](cEdChara& d, const WHERE& w) { fit.Chara(d, w); };
  auto Item = [&fit](cEdItem& d, const WHERE& w) { fit.Item(d, w); };
  auto Block = [&fit](cEdBlock& d, const WHERE& w) { fit.Block(d, w); };
  const size_t nPlacedItems = stage.m_vecItems.size();
  FitList(stage.m_vecCharas, "placed character", true, [&](cEdChara& d, const WHERE& w) {
    fit.CarriedItem(d, nPlacedItems, w);
    fit.Chara(d, w);
  });
  FitList(stage.m_vecItems, "placed item", true, Item);
  FitList(stage.m_vecBlocks, "placed block", true, Block);
  FitList(stage.m_vecPalCharas, "stage palette character", false, Chara);
  FitList(stage.m_vecPalItems, "stage palette item", false, Item);
  FitList(stage.m_vecPalBlocks, "stage palette block", false, Block);
  FitList(common.m_vecChara, "common palette character", false, Chara);
  FitList(common.m_vecItem, "common palette item", false, Item);
  FitList(common.m_vecBlock, "common palette block", false, Block);
  if (bTell && fit.Told()) m_vecTold.push_back(stage.m_strPath);
}
