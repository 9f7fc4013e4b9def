// The numbers of a stage's records that choose an entry of one of the
// play's tables (hit groups, the player's input record, activation groups,
// flow groups, variables), one row per field: a number inside its table is
// played as stored; one outside it (a damaged file, or one another tool
// wrote) is brought to the nearest one inside as the stage is set up, with
// one line in the report log naming the stage, the entry and the field, the
// first time that stage file is set up. The play goes on, and never ends on
// a checked access.
#include "stage/objects/table_indexes.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "database/database.h"
#include "database/post_load_tables.h"
#include "flow/ed_shot.h"
#include "palette/common_palette.h"
#include "stage/flow_of_commands.h"
#include "stage/play_fixture.h"
#include "support/test_paths.h"

namespace {

// A stage of every kind of owner a number can stand in: the player and a
// character with flows, the character's and an item's and a block's
// conditions, a character of the stage palette and one of the common
// palette that the player summons. Each row puts its number into it.
class TableIndexes : public cPlayFixture {
 public:
  // The common palette is saved before any row runs, because BuildStage resizes it and renames its
  // character 1; TearDown puts it back, so no row's palette reaches a later test.
  void SetUp() override {
    cPlayFixture::SetUp();
    m_SavedCommon = CommonPalette;
  }
  void TearDown() override {
    // The palette is put back before the play fixture's own tear-down runs.
    CommonPalette = m_SavedCommon;
    cPlayFixture::TearDown();
  }

  // Builds a command carrying its own cEdShot record (count 1, speed 20, graphic 3). Shot, sword
  // and summon commands keep the numbers the rows test in this record, not in their parameters.
  static cFlowCmd PartCommand(eCmdKind eKind) {
    cFlowCmd cmd = Command(eKind, {}, 1);
    cmd.m_pShot = std::make_unique<cEdShot>();
    cmd.m_pShot->m_cShotCount = 1;
    cmd.m_pShot->m_sSpeed = 20;
    cmd.m_pShot->m_sGraphic = 3;
    return cmd;
  }
  // A command with its kind's parameters, p set as given.
  static cFlowCmd ParamCommand(eCmdKind eKind, std::vector<std::pair<int, int32_t>> set) {
    // The parameter vector takes its length from the command kind's info and starts all zero. When
    // GetCmdInfo finds no info, the vector is empty.
    const CMDINFO* pInfo = GetCmdInfo(0, eKind);
    std::vector<int32_t> params(static_cast<size_t>(pInfo ? pInfo->nParamCount : 0), 0);
    // Only the listed parameters are changed, and each index must be below the kind's parameter
    // count. The rest stay zero, so a row states only the parameters its case turns on.
    for (const auto& [i, v] : set) params[static_cast<size_t>(i)] = v;
    return Command(eKind, params, 1);
  }

  // The path every expected report line names. ExpectedLine reads it, and the file test sets it
  // again after reloading.
  static constexpr const char* kStagePath = "data/stg4/indexes.stg4_783";

  // Builds the same stage for every row, so the entry names in the cases (columns, rows, entry
  // numbers) hold for each value. The player is placed before the enemy, which is why ThePlayer is
  // character 0 and Enemy is character 1.
  static void BuildStage(bool bFloor = true) {
    MakeStage(20, 15, 1);
    g_Stage.m_strPath = kStagePath;
    // Without the floor, the player falls out of the stage; the restart test builds it that way.
    if (bFloor) Floor(14);
    cEdChara& player = Player(3, 13);
    // Both characters get flow 0 holding a single wait of time 2, so the flow rows and
    // PlayerCommand always find a flow 0.
    player.m_vecFlows.push_back(FlowOfCommands(0, {Command(CMD_WAIT, {})}));
    player.m_vecFlows.back().m_vecCmds.back().m_sTime = 2;
    cEdChara& enemy = Chara(8, 13);
    enemy.m_strName = "enemy";
    enemy.m_vecFlows.push_back(FlowOfCommands(0, {Command(CMD_WAIT, {})}));
    enemy.m_vecFlows.back().m_vecCmds.back().m_sTime = 2;
    // The item gets one condition, so the item row can write m_vecConds[0] directly.
    Item(6, 13).m_vecConds.emplace_back();
    // With the floor, this block is the last one, and its row's log names it placed block 20.
    // Without the floor it has no condition, and the block row cannot run.
    if (bFloor) Block(10, 10).m_vecConds.emplace_back();
    // Two palette entries on each side make index 1, the one Summon names, valid. Common entry 1
    // is reset to a default character first, so saved common data does not reach the rows.
    g_Stage.m_vecPalCharas.resize(2);
    g_Stage.m_vecPalCharas[1].m_strName = "guard";
    g_Stage.m_vecPalCharas[1].m_nMaxHP = 10;
    CommonPalette.m_vecChara.resize(2);
    CommonPalette.m_vecChara[1] = cEdChara{};
    CommonPalette.m_vecChara[1].m_strName = "bat";
  }
  static cEdChara& ThePlayer() { return g_Stage.m_vecCharas[0]; }
  static cEdChara& Enemy() { return g_Stage.m_vecCharas[1]; }
  // The player's first flow, with a command put in front of its wait.
  static cFlowCmd& PlayerCommand(cFlowCmd cmd) {
    CMD_VECTOR& cmds = ThePlayer().m_vecFlows[0].m_vecCmds;
    cmds.insert(cmds.begin(), std::move(cmd));
    return cmds.front();
  }
  // The enemy starts with no conditions, so the first call adds condition 1. The reference is lost
  // on the next emplace_back.
  static cCond& EnemyCond(uint8_t cKind) {
    Enemy().m_vecConds.emplace_back();
    Enemy().m_vecConds.back().m_cKind = cKind;
    return Enemy().m_vecConds.back();
  }
  // The player summons palette character 1 (0 common, 1 stage palette).
  static cEdShot& Summon(int8_t cPalette) {
    cFlowCmd& cmd = PlayerCommand(PartCommand(CMD_SUMMON_CHARA));
    cmd.m_pShot->m_cSummonPalette = cPalette;
    cmd.m_pShot->m_sSummonIndex = 1;
    return *cmd.m_pShot;
  }

  // Filled in SetUp and copied back in TearDown.
  cCommonPalette m_SavedCommon;
};

// One field: where the row puts a number, where the set-up leaves it, the
// numbers it tries with what each is played as (a number inside the table
// is played as stored, and no line is written for it), and what the report
// log's line names.
struct FIELDCASE {
  // The row's name, used with the stored number in the trace of a failing check.
  const char* szName;
  // put writes the stored number into the stage BuildStage has just made; get reads the field
  // after play has begun, to see what the set-up left there.
  std::function<void(int32_t)> put;
  std::function<int32_t()> get;
  // Pairs of {stored, played}. A pair with equal members is inside its table and must write no
  // line.
  std::vector<std::pair<int32_t, int32_t>> values;
  std::string strEntry;  // where the number stands
  std::string strField;  // which it is
  std::string strTable;  // and the numbers of its table
};

// Counts matches by searching again one character past each hit, so overlapping matches count too.
// Both forms of a report line hold "; it " once, so counting that part counts lines.
size_t Occurrences(const std::string& strLog, const std::string& strPart) {
  size_t n = 0;
  for (size_t at = strLog.find(strPart); at != std::string::npos; at = strLog.find(strPart, at + 1))
    ++n;
  return n;
}

// Builds the exact line the log must hold. For example, the enemy's hit group stored as 8 gives:
// stage data/stg4/indexes.stg4_783: placed character 1 "enemy" at column 8, row 13: its hit group
// is 8, outside 0 to 7; it is played as 7.
std::string ExpectedLine(const FIELDCASE& c, int32_t nStored, int32_t nPlayed) {
  // A reference to what is not there is dropped.
  if (nPlayed == -1)
    return std::string("stage ") + TableIndexes::kStagePath + ": " + c.strEntry + ": " +
           c.strField + " " + std::to_string(nStored) + " is none of " + c.strTable +
           "; it carries none";
  // When the played number is -1, a carried item stored as 1 gives instead: ...its carried item 1
  // is none of the stage's 1 placed items; it carries none.
  return std::string("stage ") + TableIndexes::kStagePath + ": " + c.strEntry + ": " + c.strField +
         " is " + std::to_string(nStored) + ", outside " + c.strTable + "; it is played as " +
         std::to_string(nPlayed);
}

// The table is built once and shared by all three tests that use it. Its lambdas reach g_Stage
// through the fixture's statics, so each put must run after BuildStage.
const std::vector<FIELDCASE>& Cases() {
  using T = TableIndexes;
  // In each row, a number above the table's top is played as the top and one below zero as 0: 8,
  // 127 or 255 for a hit group of 0 to 7 all become 7.
  static const std::vector<FIELDCASE> kCases = {
      {"a character's hit group",
       [](int32_t v) { T::Enemy().m_cFaction = static_cast<uint8_t>(v); },
       [] { return int32_t{T::Enemy().m_cFaction}; },
       {{0, 0}, {7, 7}, {8, 7}, {127, 7}, {128, 7}, {255, 7}},
       "placed character 1 \"enemy\" at column 8, row 13",
       "its hit group",
       "0 to 7"},
      {"the player's hit group",
       [](int32_t v) { T::ThePlayer().m_cFaction = static_cast<uint8_t>(v); },
       [] { return int32_t{T::ThePlayer().m_cFaction}; },
       {{0, 0}, {8, 7}, {255, 7}},
       "placed character 0 \"player\" at column 3, row 13",
       "its hit group",
       "0 to 7"},
      {"a summoned stage palette character's hit group",
       [](int32_t v) {
         // The summon command puts palette character 1 into the play, so its hit group is fitted
         // as the stage is set up.
         T::Summon(1);
         g_Stage.m_vecPalCharas[1].m_cFaction = static_cast<uint8_t>(v);
       },
       [] { return int32_t{g_Stage.m_vecPalCharas[1].m_cFaction}; },
       {{3, 3}, {8, 7}, {200, 7}},
       "stage palette character 1 \"guard\"",
       "its hit group",
       "0 to 7"},
      {"a summoned common palette character's hit group",
       [](int32_t v) {
         // Palette 0 is the common palette here, so the number is fitted in CommonPalette itself,
         // which SetUp saved.
         T::Summon(0);
         CommonPalette.m_vecChara[1].m_cFaction = static_cast<uint8_t>(v);
       },
       [] { return int32_t{CommonPalette.m_vecChara[1].m_cFaction}; },
       {{5, 5}, {128, 7}, {255, 7}},
       "common palette character 1 \"bat\"",
       "its hit group",
       "0 to 7"},
      {"the player's input player",
       [](int32_t v) { T::ThePlayer().m_cInputPlayer = static_cast<uint8_t>(v); },
       [] { return int32_t{T::ThePlayer().m_cInputPlayer}; },
       {{0, 0}, {1, 0}, {8, 0}, {255, 0}},
       "placed character 0 \"player\" at column 3, row 13",
       "its input player",
       "0 to 0"},
      {"the placed item a character carries",
       [](int32_t v) { T::Enemy().m_nCarriedItem = v; },
       [] { return T::Enemy().m_nCarriedItem; },
       {{-1, -1}, {0, 0}, {1, -1}, {-2, -1}, {INT32_MAX, -1}},
       "placed character 1 \"enemy\" at column 8, row 13",
       "its carried item",
       "the stage's 1 placed items"},
      {"a character's activation group",
       [](int32_t v) {
         // The activation group is marked in use first; its rows show -1 and -32768 played as 0,
         // and 60 and 1000 as 59.
         T::Enemy().m_cActGroupUsed = 1;
         T::Enemy().m_sActGroup = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::Enemy().m_sActGroup}; },
       {{0, 0}, {59, 59}, {60, 59}, {1000, 59}, {-1, 0}, {-32768, 0}},
       "placed character 1 \"enemy\" at column 8, row 13",
       "its activation group",
       "0 to 59"},
      {"a flow's group",
       [](int32_t v) { T::Enemy().m_vecFlows[0].m_cGroup = static_cast<uint8_t>(v); },
       [] { return int32_t{T::Enemy().m_vecFlows[0].m_cGroup}; },
       {{26, 26}, {27, 26}, {255, 26}},
       "placed character 1 \"enemy\" at column 8, row 13, flow 1",
       "its group",
       "0 to 26"},
      {"the hit group of a shot not the shooter's",
       [](int32_t v) {
         // A shooter flag of 0 makes the shot carry its own hit group. The field is a signed byte,
         // so -1 and -128 are brought up to 0.
         cFlowCmd& cmd = T::PlayerCommand(T::PartCommand(CMD_SHOT));
         cmd.m_pShot->m_cFactionFromShooter = 0;
         cmd.m_pShot->m_cFaction = static_cast<int8_t>(v);
       },
       [] { return int32_t{T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_pShot->m_cFaction}; },
       {{7, 7}, {8, 7}, {127, 7}, {-1, 0}, {-128, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ショット)",
       "the hit group of its shots",
       "0 to 7"},
      {"the hit group of a sword not the wielder's",
       [](int32_t v) {
         // The same shooter flag of 0 on a sword command. Its line still says "the hit group of
         // its shots".
         cFlowCmd& cmd = T::PlayerCommand(T::PartCommand(CMD_SWORD));
         cmd.m_pShot->m_cFactionFromShooter = 0;
         cmd.m_pShot->m_cFaction = static_cast<int8_t>(v);
       },
       [] { return int32_t{T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_pShot->m_cFaction}; },
       {{2, 2}, {8, 7}, {-1, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ソード)",
       "the hit group of its shots",
       "0 to 7"},
      {"the hit group a summon gives by its number",
       [](int32_t v) {
         // A summon given by its number keeps the group in the shot's m_cFaction.
         cEdShot& shot = T::Summon(1);
         shot.m_cSummonFaction = 2;
         shot.m_cFaction = static_cast<int8_t>(v);
       },
       [] {
         // Read back as unsigned. A stored 128 is the int8_t -128 and is played as 7, not 0; so is
         // 255, the byte of -1.
         return int32_t{
             static_cast<uint8_t>(T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_pShot->m_cFaction)};
       },
       // The summon reads the byte unsigned.
       {{6, 6}, {8, 7}, {127, 7}, {128, 7}, {255, 7}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (キャラ召喚)",
       "the hit group it gives what it summons",
       "0 to 7"},
      {"the hit group an aimed shot looks for",
       [](int32_t v) {
         // Move type 2 makes m_sMoveParam[1] the hit group the shot looks for.
         cFlowCmd& cmd = T::PlayerCommand(T::PartCommand(CMD_SHOT));
         cmd.m_pShot->m_cMoveType = 2;
         cmd.m_pShot->m_sMoveParam[1] = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_pShot->m_sMoveParam[1]}; },
       {{1, 1}, {8, 7}, {-1, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ショット)",
       "the hit group its shots look for",
       "0 to 7"},
      {"the hit group a homing shot looks for",
       [](int32_t v) {
         // Move type 7 uses m_sMoveParam[2] for it instead. 32767 shows the int16_t top fitted to
         // 7.
         cFlowCmd& cmd = T::PlayerCommand(T::PartCommand(CMD_SHOT));
         cmd.m_pShot->m_cMoveType = 7;
         cmd.m_pShot->m_sMoveParam[2] = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_pShot->m_sMoveParam[2]}; },
       {{1, 1}, {32767, 7}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ショット)",
       "the hit group its shots look for",
       "0 to 7"},
      {"the hit group a target search looks in",
       [](int32_t v) {
         // Parameter 1 is set to 2 and parameter 2 carries the number. INT32_MAX is played as 7
         // and INT32_MIN as 0, so the full int32_t range is fitted without overflow.
         T::PlayerCommand(T::ParamCommand(CMD_SET_TARGET, {{1, 2}, {2, v}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[2]; },
       {{1, 1}, {8, 7}, {INT32_MAX, 7}, {INT32_MIN, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ターゲットの設定)",
       "the hit group it searches",
       "0 to 7"},
      {"the character variable a target search tests",
       [](int32_t v) {
         // With parameter 11 set to 1, parameter 12 names a character variable, 0 to 8.
         T::PlayerCommand(T::ParamCommand(CMD_SET_TARGET, {{1, 2}, {11, 1}, {12, v}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[12]; },
       {{8, 8}, {9, 8}, {-1, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ターゲットの設定)",
       "the character variable",
       "0 to 8"},
      {"the hit group a vanish removes",
       [](int32_t v) {
         // Parameter 1 carries the group a vanish removes; -5 is played as 0.
         T::PlayerCommand(T::ParamCommand(CMD_VANISH, {{1, v}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[1]; },
       {{0, 0}, {8, 7}, {-5, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (消滅)",
       "the hit group it removes",
       "0 to 7"},
      {"the common variable a status operation changes",
       [](int32_t v) {
         // With parameter 0 at 1, parameter 1 chooses the table of parameter 2: 0 here gives the
         // common variables, 0 to 1000.
         T::PlayerCommand(T::ParamCommand(CMD_STATUS_OP, {{0, 1}, {1, 0}, {2, v}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[2]; },
       {{1000, 1000}, {1001, 1000}, {-1, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ステータスの操作)",
       "the common variable",
       "0 to 1000"},
      {"the stage variable a status operation changes",
       [](int32_t v) {
         // Parameter 1 at 1 gives the stage variables instead, 0 to 999, so 1000 is played as 999.
         T::PlayerCommand(T::ParamCommand(CMD_STATUS_OP, {{0, 1}, {1, 1}, {2, v}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[2]; },
       {{999, 999}, {1000, 999}, {INT32_MIN, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ステータスの操作)",
       "the stage variable",
       "0 to 999"},
      {"the character variable a status operation changes",
       [](int32_t v) {
         // With parameter 0 left at 0, the same parameter 2 names a character variable, 0 to 8.
         T::PlayerCommand(T::ParamCommand(CMD_STATUS_OP, {{2, v}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[2]; },
       {{8, 8}, {9, 8}, {-1, 0}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ステータスの操作)",
       "the character variable",
       "0 to 8"},
      {"the variable a status operation reads",
       [](int32_t v) {
         // Parameters 6, 10 and 4 set to 3, 1 and 1 make parameter 11 a stage variable read as an
         // operand, 0 to 999.
         T::PlayerCommand(T::ParamCommand(CMD_STATUS_OP, {{6, 3}, {10, 1}, {11, v}, {4, 1}}));
       },
       [] { return T::ThePlayer().m_vecFlows[0].m_vecCmds[0].m_vecParams[11]; },
       {{5, 5}, {1000, 999}},
       "placed character 0 \"player\" at column 3, row 13, flow 1, command 1 (ステータスの操作)",
       "the stage variable of its operand",
       "0 to 999"},
      {"the common variable a condition tests",
       [](int32_t v) { T::EnemyCond(1).m_sVarNum = static_cast<int16_t>(v); },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sVarNum}; },
       {{1000, 1000}, {1001, 1000}, {32767, 1000}, {-1, 0}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the common variable",
       "0 to 1000"},
      {"the stage variable a condition tests",
       [](int32_t v) { T::EnemyCond(2).m_sVarNum = static_cast<int16_t>(v); },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sVarNum}; },
       {{0, 0}, {1000, 999}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the stage variable",
       "0 to 999"},
      {"the character variable a condition tests",
       [](int32_t v) { T::EnemyCond(3).m_sVarNum = static_cast<int16_t>(v); },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sVarNum}; },
       {{8, 8}, {9, 8}, {-32768, 0}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the character variable",
       "0 to 8"},
      {"the variable a status condition tests",
       [](int32_t v) {
         // Condition kind 4 with m_cLeftKind 1 tests a common variable, so 2000 is played as 1000.
         cCond& c = T::EnemyCond(4);
         c.m_cLeftKind = 1;
         c.m_sVarNum = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sVarNum}; },
       {{7, 7}, {2000, 1000}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the common variable",
       "0 to 1000"},
      {"the character variable among the statuses a condition tests",
       [](int32_t v) { T::EnemyCond(4).m_sVarNum = static_cast<int16_t>(v); },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sVarNum}; },
       {{1, 1}, {9, 8}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the character variable",
       "0 to 8"},
      {"the variable a status condition compares with",
       [](int32_t v) {
         // m_cRightSource 3 makes m_sRightVarNum a common variable, 0 to 1000.
         cCond& c = T::EnemyCond(4);
         c.m_cRightSource = 3;
         c.m_sRightVarNum = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sRightVarNum}; },
       {{3, 3}, {1001, 1000}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the common variable of its operand",
       "0 to 1000"},
      {"the character variable a status condition compares with",
       [](int32_t v) {
         // m_cRightSource 2 makes it a character variable, so -2 is played as 0.
         cCond& c = T::EnemyCond(4);
         c.m_cRightSource = 2;
         c.m_sRightVarNum = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::Enemy().m_vecConds.back().m_sRightVarNum}; },
       {{3, 3}, {-2, 0}},
       "placed character 1 \"enemy\" at column 8, row 13, condition 1",
       "the character variable of its operand",
       "0 to 8"},
      {"the variable a flow's start condition tests",
       [](int32_t v) {
         // The enemy's flow 0 gets its first start condition, named flow 1, condition 1, with kind
         // 3 testing a character variable.
         T::Enemy().m_vecFlows[0].m_vecConds.emplace_back();
         T::Enemy().m_vecFlows[0].m_vecConds.back().m_cKind = 3;
         T::Enemy().m_vecFlows[0].m_vecConds.back().m_sVarNum = static_cast<int16_t>(v);
       },
       [] { return int32_t{T::Enemy().m_vecFlows[0].m_vecConds.back().m_sVarNum}; },
       {{9, 8}},
       "placed character 1 \"enemy\" at column 8, row 13, flow 1, condition 1",
       "the character variable",
       "0 to 8"},
      {"the variable an item's condition tests",
       [](int32_t v) {
         // The item's condition comes from BuildStage; kind 2 makes 1200 a stage variable, played
         // as 999.
         g_Stage.m_vecItems[0].m_vecConds[0].m_cKind = 2;
         g_Stage.m_vecItems[0].m_vecConds[0].m_sVarNum = static_cast<int16_t>(v);
       },
       [] { return int32_t{g_Stage.m_vecItems[0].m_vecConds[0].m_sVarNum}; },
       {{1200, 999}},
       "placed item 0 at column 6, row 13, condition 1",
       "the stage variable",
       "0 to 999"},
      {"the variable a block's condition tests",
       [](int32_t v) {
         // back() is the conditioned block only when the floor was built; kind 1 makes -7 a common
         // variable, played as 0.
         g_Stage.m_vecBlocks.back().m_vecConds[0].m_cKind = 1;
         g_Stage.m_vecBlocks.back().m_vecConds[0].m_sVarNum = static_cast<int16_t>(v);
       },
       [] { return int32_t{g_Stage.m_vecBlocks.back().m_vecConds[0].m_sVarNum}; },
       {{-7, 0}},
       "placed block 20 at column 10, row 10, condition 1",
       "the common variable",
       "0 to 1000"},
  };
  // The same static vector is returned on every call.
  return kCases;
}

// Each value gets a fresh log, a fresh stage and a fresh scene. The play must still be in its play
// phase after 30 frames, with no close posted and no run failure marked.
TEST_F(TableIndexes, NumbersOutsideTheirTablesArePlayedAsTheNearestInside) {
  for (const FIELDCASE& c : Cases()) {
    for (const auto& [nStored, nPlayed] : c.values) {
      SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(nStored));
      // ASSERT stops the test if the log cannot be opened, since the checks that follow read it.
      ASSERT_EQ(ReportInit((m_Dir / "Report_Game.txt").c_str()), 1);
      BuildStage();
      c.put(nStored);
      StartPlaying();
      Frames(30);
      EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
      EXPECT_EQ(TakeCloses(), 0);
      EXPECT_FALSE(HasRunFailed());
      // Cleared here so a failure marked by one value cannot make a later value fail.
      ResetRunFailure();
      // Pending repeated lines are written before the log is read, so the count below sees them.
      FlushReportRepeats();
      EXPECT_EQ(c.get(), nPlayed);
      const std::string strLog = m_Dir.Read("Report_Game.txt");
      // No line of any kind may hold "err ". A fitted number is reported only by the lines checked
      // below.
      EXPECT_EQ(strLog.find("err "), std::string::npos) << strLog;
      const std::string strLine = ExpectedLine(c, nStored, nPlayed);
      // The line must be present exactly when the number was outside its table. A comparison of
      // two bools covers both cases.
      EXPECT_EQ(strLog.find(strLine) != std::string::npos, nStored != nPlayed) << strLine << "\n"
                                                                               << strLog;
      // One line for the number, and none for a number inside its table.
      EXPECT_EQ(Occurrences(strLog, "; it "), nStored != nPlayed ? 1u : 0u) << strLog;
      // The scene is deleted and cleared so that the next StartPlaying builds a new one.
      delete m_pScene;
      m_pScene = nullptr;
    }
  }
}

// The database's numbers the play meets as it plays: an animation set of
// fewer than the four basic animations, a frame that switches to an
// animation that is not there, a sword type of no frames, and a command
// that names a sword type, or a character or screen effect, the database
// does not hold. The play takes the nearest
// animation there, or shows nothing and says so, and never ends on a
// checked access. (The database's own line for such animations is written
// as it is loaded: tests/database/anime_checks_test.cpp.)
class DatabaseNumbers : public TableIndexes {
 public:
  // Saves the database and both frame tables, since the cases resize the database and rebuild the
  // tables from it. TearDown restores them before the base class puts back the common palette.
  void SetUp() override {
    TableIndexes::SetUp();
    m_SavedDatabase = Database;
    m_SavedAnimes = g_AnimeFrameTable;
    m_SavedEffects = g_EffectFrameTable;
  }
  void TearDown() override {
    Database = m_SavedDatabase;
    g_AnimeFrameTable = m_SavedAnimes;
    g_EffectFrameTable = m_SavedEffects;
    TableIndexes::TearDown();
  }
  // A frame of the given cell and time. The cases pass ANIMESTEP_SWITCH as the cell to make a
  // frame that switches animation.
  static cEdAnimeFrame Frame(int32_t nCell, int32_t nTenths) {
    cEdAnimeFrame f;
    f.m_nCell = nCell;
    f.m_nTime = nTenths;
    return f;
  }

  cDatabase m_SavedDatabase;
  cSafeVector<ANIMESEQUENCE> m_SavedAnimes;
  cSafeVector<ANIMESEQUENCE> m_SavedEffects;
};

TEST_F(DatabaseNumbers, PlayAsTheNearestThereOrNothing) {
  using T = DatabaseNumbers;
  const struct {
    const char* szName;
    std::function<void()> put;
    std::string strLine;  // what the report log says of it as it plays
  } kCases[] = {
      {"a flying character of an animation set of two",
       [] {
         // Set 1 is given only two animations, fewer than the four basic ones, and the enemy flies
         // with it.
         Database.m_vecAnimeSet.resize(2);
         Database.m_vecAnimeSet[1].m_vecAnime.resize(2);
         T::Enemy().m_sAnimeSet = 1;
         T::Enemy().m_cFlying = 1;
       },
       ""},
      {"an animation set with no animation",
       [] {
         // Set 1 is left with no animation at all, and the player uses it.
         Database.m_vecAnimeSet.resize(2);
         Database.m_vecAnimeSet[1].m_vecAnime.clear();
         T::ThePlayer().m_sAnimeSet = 1;
       },
       ""},
      {"an animation of a set that switches past the set",
       [] {
         // Set 1's first animation shows cell 0, then switches to an animation the set does not
         // hold.
         Database.m_vecAnimeSet.resize(2);
         Database.m_vecAnimeSet[1].m_vecAnime[0].m_vecFrame = {T::Frame(0, 1),
                                                               T::Frame(ANIMESTEP_SWITCH, 1)};
         T::Enemy().m_sAnimeSet = 1;
       },
       ""},
      {"a stand-alone animation that switches to another",
       [] {
         // Animation 1 switches to animation 2, which resize(2) does not make. The frame table is
         // rebuilt so the play sees the new frames.
         Database.m_vecAnime.resize(2);
         Database.m_vecAnime[1].m_vecFrame = {T::Frame(0, 1), T::Frame(ANIMESTEP_SWITCH, 2)};
         BuildAnimeFrameTable(g_AnimeFrameTable);
         T::PlayerCommand(T::ParamCommand(CMD_ANIME, {{0, 1}}));
       },
       ""},
      {"an effect that switches to another",
       [] {
         // An effect made of a single switch frame, to effect 3, which resize(2) does not make;
         // its table is rebuilt as well.
         Database.m_vecEffect.resize(2);
         cEdEffectFrame f;
         f.m_nCell = ANIMESTEP_SWITCH;
         f.m_nTime = 3;
         Database.m_vecEffect[1].m_vecFrame.push_back(f);
         BuildEffectFrameTable(g_EffectFrameTable);
         T::PlayerCommand(T::ParamCommand(CMD_EFFECT, {{0, 1}, {6, 100}}));
       },
       ""},
      {"a sword type without frames",
       [] {
         // The database holds one sword type with its frames cleared. The sword command names type
         // 0, as its expected line shows.
         Database.m_vecSwordType.resize(1);
         Database.m_vecSwordType[0].m_vecFrame.clear();
         T::PlayerCommand(T::PartCommand(CMD_SWORD));
       },
       "ソード: sword type 0 is not in the database's list of 1 or has no frame; nothing is "
       "swung"},
      {"a sword type the database does not hold",
       [] {
         Database.m_vecSwordType.resize(1);
         // Move type 4 on a sword command names sword type 4, past the database's list of one.
         T::PlayerCommand(T::PartCommand(CMD_SWORD)).m_pShot->m_cMoveType = 4;
       },
       "ソード: sword type 4 is not in the database's list of 1"},
      {"a character effect the database does not hold",
       [] {
         // Entry 9 is past the character effects the database holds.
         T::PlayerCommand(T::ParamCommand(CMD_CHARA_EFFECT, {{0, 9}}));
       },
       "キャラエフェクトの実行: entry 9 is not in the database's list of"},
      {"a screen effect the database does not hold",
       [] {
         // A negative entry, -3, is reported the same way as one past the end.
         T::PlayerCommand(T::ParamCommand(CMD_SCREEN_EFFECT, {{0, -3}}));
       },
       "画面エフェクトの実行: entry -3 is not in the database's list of"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    // The database is put back before each case, since every case changes it.
    Database = m_SavedDatabase;
    ASSERT_EQ(ReportInit((m_Dir / "Report_Game.txt").c_str()), 1);
    BuildStage();
    c.put();
    StartPlaying();
    Frames(60);
    EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
    EXPECT_EQ(TakeCloses(), 0);
    EXPECT_FALSE(HasRunFailed());
    ResetRunFailure();
    FlushReportRepeats();
    const std::string strLog = m_Dir.Read("Report_Game.txt");
    EXPECT_EQ(strLog.find("err "), std::string::npos) << strLog;
    // An empty expected line means the case checks only that play goes on without an error line.
    if (!c.strLine.empty()) {
      EXPECT_NE(strLog.find(c.strLine), std::string::npos) << strLog;
    }
    delete m_pScene;
    m_pScene = nullptr;
  }
}

// A stage whose play starts again and again (its player falls out of it,
// and has lives without end): its numbers are told at its first set-up
// alone, and every set-up plays the same fitted numbers.
TEST_F(TableIndexes, AStageFileTellsItsNumbersOnceHoweverOftenItStartsAgain) {
  // No floor, so the player falls out and the play restarts.
  BuildStage(false);
  // Three fields are stored outside their tables: faction 255 is played as 7, group 27 as 26 and
  // variable 1001 as 1000, which makes three lines.
  Enemy().m_cFaction = 255;
  Enemy().m_vecFlows[0].m_cGroup = 27;
  EnemyCond(1).m_sVarNum = 1001;
  Enemy().m_cCondMode = 1;
  // Lives without end let the play start again for as long as the loop runs.
  g_PlayData.m_nLifeCount = kUnlimitedLives;
  StartPlaying();
  int nStarts = 1;
  int32_t nLastFrames = 0;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    // A frame count smaller than the last one marks a new start. At each new start, the first
    // character in the list is expected in group 7, with one member in group 7, so every set-up
    // uses the fitted number.
    if (State().Clock().m_nFrames < nLastFrames) {
      ++nStarts;
      ASSERT_FALSE(State().Objects().m_CharaList.empty());
      EXPECT_EQ(State().Objects().m_CharaList.front().m_nGroup, 7);
      EXPECT_EQ(State().Objects().m_CharaGroups.At(7).size(), 1u);
    }
    nLastFrames = State().Clock().m_nFrames;
  }
  // At least four starts in 400 frames, so the three lines below cover more than one set-up.
  EXPECT_GE(nStarts, 4);
  EXPECT_EQ(TakeCloses(), 0);
  EXPECT_FALSE(HasRunFailed());
  FlushReportRepeats();
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  EXPECT_EQ(strLog.find("err "), std::string::npos) << strLog;
  // Three lines in all, one per field, however many starts there were.
  EXPECT_EQ(Occurrences(strLog, "; it is played as "), 3u) << strLog;
}

// Every number of the table outside its table at once, in a stage file as
// the stage loading reads it (inheritance, validation and all): the file
// plays, each field is told, and the log stays short. The file is a seed of
// the play fuzz target too (tests/data/fuzz/play/table-indexes), which
// BRIMVALE_RECORD_FUZZ_SEEDS=1 writes again.
TEST_F(TableIndexes, AFileWithEveryNumberOutsideItsTablePlays) {
  // Every row's first stored number that differs from its played number goes into one stage. The
  // rows that add a command stack their commands at the front of the player's flow.
  BuildStage();
  for (const FIELDCASE& c : Cases()) {
    for (const auto& [nStored, nPlayed] : c.values) {
      if (nStored == nPlayed) continue;
      c.put(nStored);
      break;
    }
  }
  const std::vector<uint8_t> file = g_Stage.SaveToBytes();
  // The seed file is this marker byte followed by the saved stage bytes.
  std::vector<uint8_t> seed = {0};  // a stage, not a replay
  seed.insert(seed.end(), file.begin(), file.end());
  const std::string strSeed = TestDataDir() + "/fuzz/play/table-indexes";
  // When the variable is set and not empty, the seed is written before the comparison, so the run
  // that records it also passes.
  if (const char* szRecord = std::getenv("BRIMVALE_RECORD_FUZZ_SEEDS"); szRecord && *szRecord) {
    std::ofstream out(strSeed, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.data()),
              static_cast<std::streamsize>(seed.size()));
  }
  // The seed must stay within 64 KiB.
  EXPECT_LE(seed.size(), size_t{65536});
  EXPECT_TRUE(ReadTestFile(strSeed) == seed)
      << strSeed << " is not this stage: BRIMVALE_RECORD_FUZZ_SEEDS=1 writes it";

  // The stage is reset and loaded back from the saved bytes, so the play sees the numbers as
  // loading leaves them.
  g_Stage.Reset();
  ASSERT_TRUE(g_Stage.LoadFromBytes(file.data(), file.size()));
  // The path is set after loading, so the report lines name kStagePath.
  g_Stage.m_strPath = kStagePath;
  ASSERT_EQ(ReportInit((m_Dir / "Report_Game.txt").c_str()), 1);
  StartPlaying();
  Frames(60);
  EXPECT_EQ(Scene().m_nPhase, PLAYPHASE_PLAY);
  EXPECT_EQ(TakeCloses(), 0);
  EXPECT_FALSE(HasRunFailed());
  FlushReportRepeats();
  const std::string strLog = m_Dir.Read("Report_Game.txt");
  EXPECT_EQ(strLog.find("err "), std::string::npos) << strLog;
  for (const FIELDCASE& c : Cases()) {
    // Each row's field name must appear after ": " somewhere in the log.
    EXPECT_NE(strLog.find(": " + c.strField + " "), std::string::npos) << c.szName << "\n"
                                                                       << strLog;
  }
  // A line for a field, or for the first of the entries it leaves out.
  EXPECT_LE(Occurrences(strLog, "; it is played as "), Cases().size()) << strLog;
}

}  // namespace
