// The command kinds as their rows give them: the catalogues, the bindable
// settings with the parameter table built from them, and the reference
// checks. The tests read every row and check what must hold of each (a
// setting is kept somewhere a command of its kind has, a check repairs what
// its kind holds), and pin the few facts fixed outside the table.
#include "flow/command_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "flow/cmd_checks.h"
#include "flow/cmd_param_info.h"
#include "flow/cmd_settings.h"
#include "flow/db_ref_stub.h"
#include "flow/flow_cmd.h"
#include "flow/option_labels.h"
#include "flow/param_tables.h"

namespace {

TEST(CommandCatalogue, EveryKindButNoneHasANameOfItsOwn) {
  std::set<std::string> names;
  for (int k = 0; k < CMD_KIND_COUNT; ++k) {
    const CMDINFO& info = g_CmdCatalogue[k];
    EXPECT_GE(info.nParamCount, 0) << k;
    EXPECT_EQ(*info.szName == '\0', k == CMD_NONE) << k;
    EXPECT_TRUE(names.insert(info.szName).second) << k << " " << info.szName;
  }
}

// The kinds other rules lean on: the checks of stored commands, the
// binding's copy of p0..p4, the loop's count and length, the message that
// bindings reach by its number.
TEST(CommandCatalogue, KindsFixedByTheRulesThatUseThem) {
  struct {
    int nKind;
    const char* szName;
    int nCount;
  } const rows[] = {{0, "", 0},
                    {9, "向き変更", 1},
                    {10, "ジャンプ", 5},
                    {19, "メッセージ", 18},
                    {35, "効果音の再生", 1},
                    {38, "アレンジ", 5},
                    {39, "ループ", 2}};
  for (const auto& row : rows) {
    EXPECT_STREQ(g_CmdCatalogue[row.nKind].szName, row.szName) << row.nKind;
    EXPECT_EQ(g_CmdCatalogue[row.nKind].nParamCount, row.nCount) << row.nKind;
  }
}

TEST(CommandCatalogue, ItemKindsRepeatFlowKindsFifteenUp) {
  EXPECT_STREQ(g_ItemCmdCatalogue[0].szName, "");
  EXPECT_EQ(g_ItemCmdCatalogue[0].nParamCount, 0);
  EXPECT_STREQ(g_ItemCmdCatalogue[1].szName, "フローの変更");
  EXPECT_EQ(g_ItemCmdCatalogue[1].nParamCount, 2);
  EXPECT_EQ(ITEM_CMD_KIND_COUNT, CMD_KIND_COUNT - 15);
  for (int k = 2; k < ITEM_CMD_KIND_COUNT; ++k) {
    EXPECT_STREQ(g_ItemCmdCatalogue[k].szName, g_CmdCatalogue[k + 15].szName);
    EXPECT_EQ(g_ItemCmdCatalogue[k].nParamCount, g_CmdCatalogue[k + 15].nParamCount);
  }
  EXPECT_EQ(GetCmdInfo(0, 7), &g_CmdCatalogue[7]);
  EXPECT_EQ(GetCmdInfo(1, 4), &g_ItemCmdCatalogue[4]);
  EXPECT_EQ(GetCmdInfo(0, CMD_KIND_COUNT), nullptr);
  EXPECT_EQ(GetCmdInfo(1, ITEM_CMD_KIND_COUNT), nullptr);
  EXPECT_EQ(GetCmdInfo(0, -1), nullptr);
  EXPECT_EQ(GetCmdInfo(2, 0), nullptr);
}

// A command of kind k as a stored one arrives: its parameters (with room to
// spare, so that a setting past them is seen for what it is) and, when asked
// for, both parts.
cFlowCmd CommandOfKind(int k, bool bParts) {
  cFlowCmd cmd;
  cmd.m_cKind = static_cast<uint8_t>(k);
  cmd.m_vecParams.assign(static_cast<size_t>(g_CmdCatalogue[k].nParamCount) + 32, 0);
  if (bParts) {
    NewEdMove(cmd.m_pMove);
    NewEdShot(cmd.m_pShot);
  }
  return cmd;
}

template <typename T>
bool Inside(const void* p, int nBits, const T& object) {
  const char* pAt = static_cast<const char*>(p);
  const char* pBegin = reinterpret_cast<const char*>(&object);
  return pAt >= pBegin && pAt + nBits / 8 <= pBegin + sizeof(T);
}

// Whether a kind's settings are kept in the shot part: the kinds that have
// one.
bool KeepsSettingsInTheShotPart(int k) {
  cFlowCmd cmd = CommandOfKind(k, true);
  CMDSETTINGPLACE place;
  return FindCmdSetting(cmd, k, 0, place) && place.field.p &&
         Inside(place.field.p, place.field.cBits, *cmd.m_pShot);
}

// Every setting of every kind reaches a place of its own in a command of
// the kind: a parameter the kind has (32 bits), or a field of the movement
// part (all 16 bits) or of the shot part, at the field's width. A command
// without the part keeps the setting nowhere.
TEST(CmdSettings, EverySettingIsKeptInAPlaceOfItsOwn) {
  for (int k = 0; k < CMD_KIND_COUNT; ++k) {
    const CMDSETTINGS& row = GetCmdSettings(k);
    cFlowCmd cmd = CommandOfKind(k, true);
    cFlowCmd bare = CommandOfKind(k, false);
    std::set<const void*> places;
    std::set<std::string> labels;
    for (int n = 0; n < static_cast<int>(row.entries.size()); ++n) {
      const CMDSETTING& setting = row.entries[n];
      SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(n) + " " + setting.szLabel);
      EXPECT_NE(*setting.szLabel, '\0');
      EXPECT_TRUE(labels.insert(setting.szLabel).second);
      EXPECT_LE(setting.nMin, setting.nMax);

      CMDSETTINGPLACE place;
      ASSERT_TRUE(FindCmdSetting(cmd, k, n, place));
      ASSERT_NE(place.field.p, nullptr);
      EXPECT_TRUE(places.insert(place.field.p).second) << "shared with another setting";
      const int32_t* pParam = static_cast<const int32_t*>(place.field.p);
      const bool bParam = pParam >= cmd.m_vecParams.data() &&
                          pParam < cmd.m_vecParams.data() + cmd.m_vecParams.size();
      CMDSETTINGPLACE barePlace;
      ASSERT_TRUE(FindCmdSetting(bare, k, n, barePlace));
      if (bParam) {
        EXPECT_LT(pParam - cmd.m_vecParams.data(), g_CmdCatalogue[k].nParamCount);
        EXPECT_EQ(place.field.cBits, 32);
        EXPECT_EQ(barePlace.field.p, bare.m_vecParams.data() + (pParam - cmd.m_vecParams.data()));
      } else if (Inside(place.field.p, place.field.cBits, *cmd.m_pMove)) {
        EXPECT_EQ(place.field.cBits, 16);
        EXPECT_EQ(barePlace.field.p, nullptr);
      } else {
        EXPECT_TRUE(Inside(place.field.p, place.field.cBits, *cmd.m_pShot));
        EXPECT_TRUE(place.field.cBits == 8 || place.field.cBits == 16 || place.field.cBits == 32);
        EXPECT_EQ(barePlace.field.p, nullptr);
      }
    }
  }
}

// A formation's or a movement type's own value takes its range from the
// shot's formation or type; the row gives such a setting the widest range,
// and no other setting has a range of its own.
TEST(CmdSettings, OwnValuesTakeTheRangeOfTheShotsFormationOrType) {
  int nOwn = 0;
  for (int k = 0; k < CMD_KIND_COUNT; ++k) {
    const CMDSETTINGS& row = GetCmdSettings(k);
    for (int n = 0; n < static_cast<int>(row.entries.size()); ++n) {
      SCOPED_TRACE(std::to_string(k) + "/" + std::to_string(n));
      cFlowCmd cmd = CommandOfKind(k, true);
      cmd.m_pShot->m_cFormation = 3;
      cmd.m_pShot->m_cMoveType = 5;
      CMDSETTINGPLACE place;
      ASSERT_TRUE(FindCmdSetting(cmd, k, n, place));
      const int16_t* p = static_cast<const int16_t*>(place.field.p);
      const int16_t* pForm = cmd.m_pShot->m_sFormationParam;
      const int16_t* pMove = cmd.m_pShot->m_sMoveParam;
      const PARAMDATA* pExpected = nullptr;
      if (p >= pForm && p < pForm + 3)
        pExpected = GetFormationParam(3, static_cast<int>(p - pForm));
      if (p >= pMove && p < pMove + 3) pExpected = GetMoveTypeParam(5, static_cast<int>(p - pMove));
      EXPECT_EQ(place.pOwnRange, pExpected);
      if (!pExpected) continue;
      ++nOwn;
      EXPECT_EQ(row.entries[n].nMin, 0);
      EXPECT_EQ(row.entries[n].nMax, OWN_RANGE_MAX);
      cmd.m_pShot.reset();
      ASSERT_TRUE(FindCmdSetting(cmd, k, n, place));
      EXPECT_EQ(place.pOwnRange, nullptr);
    }
  }
  EXPECT_GT(nOwn, 0);
}

// Kinds no binding reaches drop it; a bindable kind finds nothing at a
// number past its settings. The turn-around, circle and edge-avoiding
// movements are bindable with nothing to bind; a charge binds what a
// straight movement does.
TEST(CmdSettings, WhichKindsABindingReaches) {
  for (int k = -1; k <= CMD_KIND_COUNT; ++k) {
    const CMDSETTINGS& row = GetCmdSettings(k);
    cFlowCmd cmd = CommandOfKind(k >= 0 && k < CMD_KIND_COUNT ? k : 0, true);
    CMDSETTINGPLACE place;
    EXPECT_EQ(FindCmdSetting(cmd, k, 0, place), row.bBindable) << k;
    if (!row.bBindable) continue;
    EXPECT_TRUE(FindCmdSetting(cmd, k, static_cast<int>(row.entries.size()), place)) << k;
    EXPECT_EQ(place.field.p, nullptr) << k;
    EXPECT_TRUE(FindCmdSetting(cmd, k, -1, place)) << k;
    EXPECT_EQ(place.field.p, nullptr) << k;
  }
  for (int k : {CMD_MOVE_TURN_AROUND, CMD_MOVE_CIRCLE, CMD_MOVE_AVOID_EDGE}) {
    EXPECT_TRUE(GetCmdSettings(k).bBindable) << k;
    EXPECT_TRUE(GetCmdSettings(k).entries.empty()) << k;
  }
  EXPECT_EQ(GetCmdSettings(CMD_MOVE_CHARGE).entries.data(),
            GetCmdSettings(CMD_MOVE_STRAIGHT).entries.data());
  EXPECT_EQ(GetCmdSettings(CMD_MOVE_CHARGE).entries.size(),
            GetCmdSettings(CMD_MOVE_STRAIGHT).entries.size());
}

// The parameter table is the rows' settings, label and range, one row per
// kind; a kind no binding reaches has an empty row.
TEST(CmdParamInfo, RowsAreTheKindsSettings) {
  InitCmdParamInfo();
  InitCmdParamInfo();  // a second build gives the same table
  ASSERT_EQ(g_CmdParamInfo.size(), static_cast<size_t>(CMD_KIND_COUNT));
  for (int k = 0; k < CMD_KIND_COUNT; ++k) {
    const CMDSETTINGS& settings = GetCmdSettings(k);
    ASSERT_EQ(g_CmdParamInfo[k].size(), settings.entries.size()) << k;
    for (size_t n = 0; n < settings.entries.size(); ++n) {
      EXPECT_EQ(g_CmdParamInfo[k][n].strLabel, settings.entries[n].szLabel) << k << "/" << n;
      EXPECT_EQ(g_CmdParamInfo[k][n].nMin, settings.entries[n].nMin) << k << "/" << n;
      EXPECT_EQ(g_CmdParamInfo[k][n].nMax, settings.entries[n].nMax) << k << "/" << n;
    }
  }
  // The two settings the binding rules are stated by: a shot's power and a
  // message's number.
  const CMDPARAMINFO& power = g_CmdParamInfo[11][27];
  EXPECT_EQ(power.strLabel, "威力");
  EXPECT_EQ(power.nMin, -999999);
  EXPECT_EQ(power.nMax, 999999);
  EXPECT_EQ(g_CmdParamInfo[19][0].strLabel, "メッセージID");
  EXPECT_EQ(g_CmdParamInfo[19][0].nMax, 999);
}

// Each kind's p0 is fitted to the database list its row names, and no other
// kind's p0 is touched; an item kind is fitted as its flow twin. The checks
// of the parts and of an item gift read only what their kind has.
TEST(CmdChecks, EveryKindRepairsWhatItsRowNames) {
  cDbRefStub db;  // every list 4 entries long
  for (int k = 0; k < CMD_KIND_COUNT; ++k) {
    const CMDCHECKS& checks = GetCmdChecks(k);
    const int nCount = g_CmdCatalogue[k].nParamCount;
    if (checks.eDb == DBCHECK_P0) {
      EXPECT_GE(nCount, 1) << k;
    }
    if (checks.ePalette == PALCHECK_GIFT) {
      EXPECT_GE(nCount, 2) << k;
    }
    if (checks.eDb == DBCHECK_SWORD_TYPE_TIME || checks.ePalette == PALCHECK_CARRIED_ITEM ||
        checks.ePalette == PALCHECK_SUMMON) {
      EXPECT_TRUE(KeepsSettingsInTheShotPart(k)) << k;
    }
    if (nCount == 0) continue;

    for (int nSet : {0, 1}) {
      if (nSet == 1 && k < ITEM_CMD_SHARED_FIRST + ITEM_CMD_KIND_OFFSET) continue;
      for (int32_t p0 : {3, 4, -1}) {
        cFlowCmd cmd;
        cmd.m_cCmdSet = static_cast<uint8_t>(nSet);
        cmd.m_cKind = static_cast<uint8_t>(nSet ? k - ITEM_CMD_KIND_OFFSET : k);
        cmd.m_vecParams = {p0};
        cmd.Validate();
        const bool bOutside = p0 != 3;
        const int32_t nExpected = checks.eDb == DBCHECK_P0 && bOutside ? checks.nRepair : p0;
        EXPECT_EQ(cmd.m_vecParams.At(0), nExpected) << nSet << "/" << k << " p0 " << p0;
      }
    }
  }
}

TEST(ParamTables, FormationAndMoveTypeEntries) {
  EXPECT_STREQ(GetFormationParam(2, 0)->szLabel, "角度");
  EXPECT_EQ(GetFormationParam(2, 0)->nDefault, 30);
  EXPECT_EQ(GetFormationParam(3, 1)->sMin, 1);
  EXPECT_STREQ(GetFormationParam(4, 0)->szLabel, "");
  EXPECT_EQ(GetFormationParam(6, 0), nullptr);
  EXPECT_EQ(GetMoveTypeParam(5, 1)->sMax, 999);
  EXPECT_EQ(GetMoveTypeParam(8, 2)->sMax, 359);
  EXPECT_EQ(GetMoveTypeParam(9, 3), nullptr);
  // The defaults that upgraded effect entries take.
  EXPECT_EQ(g_CharaEffectParams[4 * 5 + 4].nDefault, 2);
  EXPECT_EQ(g_CharaEffectParams[10 * 5 + 3].nDefault, 2);
  EXPECT_EQ(g_ScrEffectParams[6 * 5 + 4].nDefault, 8);
  EXPECT_EQ(g_ScrEffectParams[7 * 5 + 4].nDefault, 10);
  EXPECT_EQ(g_ScrEffectParams[10 * 5 + 3].nDefault, 8);
}

TEST(OptionLabels, ListsEndWithAnEmptyText) {
  EXPECT_EQ(CountLabels(g_szTriggerLabels), 23);
  EXPECT_EQ(CountLabels(g_szFlowIdLabels), 27);
  EXPECT_EQ(CountLabels(g_szMoveDirLabels), 13);
  EXPECT_EQ(CountLabels(g_szMoveTypeLabels), 10);
  EXPECT_EQ(CountLabels(g_szCharaEffectNames), 16);
  EXPECT_EQ(CountLabels(g_szScrEffectNames), 13);
  EXPECT_STREQ(g_szCondKindLabels[0], "");
  EXPECT_STREQ(g_szCondKindLabels[7], "距離条件");
  EXPECT_STREQ(g_szCharaVarLabels[7], "8 キャラ変数-8");
}

}  // namespace
