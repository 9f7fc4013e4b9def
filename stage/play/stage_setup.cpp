// Stage set-up: the whole play state of a stage from the played stage record,
// at the scene's start and at every restart (a retry, a continue, a defeat
// with lives left, a replay that ran out). Nothing of an earlier attempt
// survives it: the objects, the grid and its latches, the summoned cells,
// the counters and the random numbers all start again.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/frame_timing.h"
#include "base/logs.h"
#include "base/out_of_memory.h"
#include "base/program_state.h"
#include "base/window_requests.h"
#include "draw/draw_context.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "flow/trigger_kinds.h"
#include "input/input.h"
#include "palette/common_palette.h"
#include "platform/clock/clock.h"
#include "scenes/menu_cursor.h"
#include "scenes/scene_manager.h"
#include "stage/combat/defeat.h"
#include "stage/commands/flow_engine.h"
#include "stage/commands/stage_music.h"
#include "stage/draw/message_release.h"
#include "stage/objects/box_sizes.h"
#include "stage/objects/object_removal.h"
#include "stage/objects/placement.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_view.h"
#include "stage/objects/stage_surfaces.h"
#include "stage/play/play_scene.h"

namespace {

// The settings the play may have changed come back from the stage as it
// was loaded; its placements and palette stay.
void RestoreStageSettings(cStageData& stage, cStageData& loaded) {
  if (&stage == &loaded) return;
  stage.Copy(loaded);
  stage.m_vecBgs = loaded.m_vecBgs;
  stage.m_vecTexts = loaded.m_vecTexts;
  stage.m_aRules = loaded.m_aRules;
  stage.m_vRanking = loaded.m_vRanking;
}

bool RuleHasSide(const cStageParam8& rule) {
  return rule.m_bLeft || rule.m_bRight || rule.m_bTop || rule.m_bBottom;
}

// The set-up ran out of memory: the player hears it, whoever started the
// program learns it, and the program closes.
void ReportSetUpOutOfMemory(const std::string& strWhile) {
  const std::string strWhat = "out of memory while " + strWhile;
  ReportF("%s", strWhat.c_str());
  const char* szText = "メモリ不足により、ステージの初期設定に失敗しました！";
  ErrorBoxF("%s", szText);
  FailedClose(strWhat, szText);
}

// A stage larger than the block grid holds: the play ends with a line and
// a box that name its size. It is no shortage of memory, and the player
// should not be told it is.
void RefuseStageSize(const cStageData& stage) {
  const std::string strSize =
      std::to_string(stage.m_nWidth) + " x " + std::to_string(stage.m_nHeight) + " blocks";
  const std::string strWhy = "the stage's " + strSize + " make a block grid of more than the " +
                             std::to_string(cBlockGrid::kMaxCells) +
                             " cells the play holds, its margins counted; the stage does not fit";
  const std::string strBox = "ステージが大きすぎるため、ステージを続けられません！\n" + strSize;
  RefusedClose(strWhy, strBox);
}

constexpr const char* kSettingUp = "setting up the stage";

}  // namespace

void cPlayScene::PlayBgm(int nMusic, int nLoop) { ::PlayBgm(nMusic, nLoop); }

bool cPlayScene::RefusedForItsFlows() {
  // A list whose loops do not fit, or flows whose copies do not, have been
  // refused with a line and a box that name them: the stage is not played, and nothing of it is
  // kept while the close comes.
  if (!m_State.Work().m_FlowBounds.m_bFlowsRefused) return false;
  ClearObjects(m_State);
  m_State.Objects().m_Players.clear();
  m_State.Blocks().Clear();
  m_bFailed = 1;
  return true;
}

void cPlayScene::BuildHitStepMask() {
  const int32_t s = m_State.Stage().m_nSteps;
  const int32_t n = m_State.Stage().m_nAttackTests;
  m_State.Clock().m_HitStepMask.clear();
  // No steps, no mask (and nothing to divide by).
  if (s < 1) return;
  // Every step tests hits; a count outside the settings (only a damaged
  // file; two billion would make this loop that often) as well.
  if (n <= 0 || n > kMostAttackTests) {
    m_State.Clock().m_HitStepMask.assign(s, 1);
    return;
  }
  m_State.Clock().m_HitStepMask.assign(s, 0);
  const double d = static_cast<double>(s) / n;
  double p = 0;
  int32_t nSet = 0;
  do {
    m_State.Clock().m_HitStepMask.At(static_cast<int32_t>(p)) = 1;
    ++nSet;
    p += d;
  } while (static_cast<int32_t>(p) < s);
  if (nSet < n) m_State.Clock().m_HitStepMask.At(s - 1) = 1;
}

void cPlayScene::SetStage(int bLoadStage, int nSecond) {
  // What the attempt before counted goes to the log before this set-up's
  // own warnings; those are counted apart from the play's.
  FlushReportRepeats();
  // What was built goes first: the report and the close need memory too.
  auto Fail = [this](const std::exception& e) {
    ClearObjects(m_State);
    m_State.Objects().m_Players.clear();
    m_State.Blocks().Clear();
    ReportSetUpOutOfMemory(OutOfMemoryWhile(kSettingUp, e));
    m_bFailed = 1;
  };
  try {
    SetUpStage(bLoadStage, nSecond);
  } catch (const std::bad_alloc& e) {
    Fail(e);
  } catch (const std::length_error& e) {
    // A size no memory could hold.
    Fail(e);
  }
  FlushReportRepeats();
}

void cPlayScene::SetUpStage(int bLoadStage, int nSecond) {
  Probe("SetStage");
  DebugLogF("In SetStage bLoadStage = %d", bLoadStage);
  m_State.Clock().m_nFrames = 0;
  m_State.Work().m_FlowBounds.NewStage();
  m_State.Work().m_FlowLibrary.Clear();
  m_State.Work().m_Starts.NewStage();
  m_State.Work().m_Gifts.NewStage();
  m_State.Work().m_WorkWatch.NewStage(m_State.Stage().m_strPath);
  // The players take their input records from the state's.
  m_State.TakeInput(g_Input);

  m_State.Objects().m_ShotGroups.resize(kHitGroups);
  m_State.Objects().m_CharaGroups.resize(kHitGroups);
  ClearObjects(m_State);

  const bool bReplay = IsReplay();
  if (bLoadStage) {
    if (bReplay) {
      // The replay's own stage, log and play record, read again; its
      // settings part goes nowhere (the copy of the loaded stage has it).
      cStageData settings;
      if (!g_KeyLog.LoadReplay(m_State.Stage().m_strPath, m_State.Stage(), settings, g_PlayData))
        FailedClose("cannot play " + m_State.Stage().m_strPath + " again");
    }
    RestoreStageSettings(m_State.Stage(), g_StageCopy);
  }

  // The random numbers of the play: a replay's recorded seed; a new seed
  // from the clock when the run is recorded (and for the scene's first
  // start); otherwise the one the last start used, so a retry repeats it.
  if (bReplay) {
    m_State.Work().m_nSeed = g_KeyLog.m_nSeed;
    g_KeyLog.Rewind();
  } else if (g_SystemData.m_bReplayRecord) {
    g_PlayDataStartPrev = g_PlayDataStart;
    g_PlayDataStart = g_PlayData;
    g_KeyLogPrev = g_KeyLog;
    g_KeyLog.Reset();
    m_State.Work().m_nSeed = static_cast<int32_t>(plat::GetTickMs());
    g_KeyLog.m_nSeed = m_State.Work().m_nSeed;
    g_KeyLog.NoteStartPlace(m_State.Stage());
  } else if (!m_State.Work().m_bSeeded) {
    m_State.Work().m_nSeed = static_cast<int32_t>(plat::GetTickMs());
  }
  m_State.Work().m_bSeeded = 1;
  m_State.Work().m_Rand.Seed(static_cast<uint32_t>(m_State.Work().m_nSeed));

  const int nPlayerPlace = m_State.Stage().FindPlayer();
  if (m_State.Stage().m_bTakeStatus)
    g_PlayData.RestoreCharaStatus(0, m_State.Stage().m_vecCharas.At(nPlayerPlace));

  const int32_t nMusic = m_State.Stage().m_nBgm;
  const bool bSameMusic = nMusic == g_PlayData.m_nBgm;
  if (nSecond ? (!m_State.Stage().m_bKeepBgm || !bSameMusic || nMusic == 0) : !bSameMusic)
    PlayBgm(nMusic, m_State.Stage().m_nBgmLoop);

  // The next menu scene starts its music again.
  g_SceneManager.m_nMusicNo = 0;
  m_State.Objects().m_nCharaSerial = m_State.Objects().m_nItemSerial =
      m_State.Objects().m_nShotSerial = 0;

  m_State.Stage().SetHitLevel(m_State.Stage().m_nHitLevel);
  m_State.BoxSizes().Fit(m_State.Stage());
  TABLESIZES tables;
  tables.nInputs = static_cast<int32_t>(m_State.Input().size());
  tables.nCommonVars = static_cast<int32_t>(g_PlayData.m_vVars.size());
  m_State.TableIndexes().Fit(m_State.Stage(), CommonPalette, tables);
  cScrollAxis::SetUpAxes(m_State.Screen().m_ScrollX, m_State.Screen().m_ScrollY, m_State.Stage());
  if (cBlockGrid::CellsFor(m_State.Stage()) > cBlockGrid::kMaxCells) {
    RefuseStageSize(m_State.Stage());
    m_bFailed = 1;
    return;
  }
  if (!m_State.Blocks().Build(m_State.Stage())) {
    ReportSetUpOutOfMemory(std::string(kSettingUp) + ", making its block grid");
    // Half set up, the stage is not played while the close comes.
    m_bFailed = 1;
    return;
  }

  m_State.Objects().m_nPlayerCount = 1;
  m_State.Objects().m_Players.clear();
  m_State.Objects().m_Players.resize(static_cast<size_t>(m_State.Objects().m_nPlayerCount));
  DebugLogF("A");
  for (int i = 0; i < m_State.Objects().m_nPlayerCount; ++i) {
    // A stage without a player never gets here (its load is refused); the
    // checked access would report it and use placement 0.
    cEdChara& place = m_State.Stage().m_vecCharas.At(m_State.Stage().FindPlayer());
    cPlayData& play = g_PlayData;
    if (play.m_bStartOverride) place.m_cMoveMirror = static_cast<uint8_t>(play.m_nOverrideDir);
    cPlayerObj& player = m_State.Objects().m_Players.At(i);
    player.m_nId = m_State.Objects().m_nCharaSerial++;
    player.SetUp(m_State, place, (static_cast<double>(place.m_sColumn) + 10) * 32 + 16,
                 (static_cast<double>(place.m_sRow) + 10) * 32 + 16, 0);
    if (play.m_bStartOverride) {
      place.m_sColumn = static_cast<int16_t>(play.m_nOverrideX);
      place.m_sRow = static_cast<int16_t>(play.m_nOverrideY);
    }
    player.SetCell(m_State, place.m_sColumn, place.m_sRow);
    const double ox = place.GetPosX(0, place.m_cMoveMirror);
    const double oy = place.GetPosY(0, place.m_cMoveMirror);
    player.m_dX += ox;
    player.m_dRight += ox;
    player.m_dY += oy;
    player.m_dBottom += oy;
    if (m_State.Stage().m_bTakeStatus) play.RestoreExtraStatus(0, &player.m_nHP, &player.m_nSP);
    // Its standing pose, or its flying one.
    player.m_Anim.Set(player.m_nFlying ? 2 : 0, 1);
  }

  DebugLogF("B");
  cPlayerObj& player = m_State.Objects().Player();
  m_State.Screen().m_ScrollX.m_dPos = player.m_dX + player.m_nWidth / 2 - 320;
  m_State.Screen().m_ScrollX.ClampPosition();
  m_State.Screen().m_ScrollY.m_dPos = player.m_dY + player.m_nHeight / 2 - 240;
  m_State.Screen().m_ScrollY.ClampPosition();
  player.UpdateScreenRect(m_State);
  if (player.m_Def.m_cSightShape != 0) CreateSightSurfaces();
  m_State.Work().m_StageVar.assign(kStageVars, 0);

  DebugLogF("10");
  std::vector<uint8_t> vecCarried(m_State.Stage().m_vecItems.size(), 0);
  for (cEdChara& place : m_State.Stage().m_vecCharas) {
    // Only the computer's characters are placed; the player is made above.
    if (place.m_cOperator != 1) continue;
    if (place.m_nCarriedItem == -1) {
      PlaceChara(m_State, m_State.Objects().m_CharaList, place.m_sColumn, place.m_sRow,
                 m_State.Objects().m_nCharaSerial, place, nullptr);
      continue;
    }
    cItemObj item;
    item.SetUp(m_State, m_State.Objects().m_nItemSerial++,
               m_State.Stage().m_vecItems.At(place.m_nCarriedItem), 1);
    PlaceChara(m_State, m_State.Objects().m_CharaList, place.m_sColumn, place.m_sRow,
               m_State.Objects().m_nCharaSerial, place, &item);
    if (static_cast<size_t>(place.m_nCarriedItem) < vecCarried.size())
      vecCarried[static_cast<size_t>(place.m_nCarriedItem)] = 1;
  }
  for (size_t i = 0; i < m_State.Stage().m_vecItems.size(); ++i) {
    if (vecCarried[i]) continue;
    const cEdItem& place = m_State.Stage().m_vecItems[i];
    PlaceItem(m_State, m_State.Objects().m_ItemList, place.m_sColumn, place.m_sRow,
              m_State.Objects().m_nItemSerial, place);
  }
  m_State.Objects().m_nPlacedCharas = m_State.Objects().m_CharaList.size();
  m_State.Objects().m_nPlacedItems = m_State.Objects().m_ItemList.size();
  if (RefusedForItsFlows()) return;
  DebugLogF("11");
  DebugLogF("12");
  DebugLogF("C");
  DebugLogF("D");

  m_State.Objects().JoinHitGroup(player);
  for (cCharaObj& c : m_State.Objects().m_CharaList) m_State.Objects().JoinHitGroup(c);

  m_State.Objects().m_bRemoveCharaOut = RuleHasSide(m_State.Stage().m_aRules[RULE_CHARAS]) ? 1 : 0;
  m_State.Objects().m_bRemoveBlockCharaOut =
      RuleHasSide(m_State.Stage().m_aRules[RULE_BLOCK_CHARAS]) ? 1 : 0;
  m_State.Objects().m_bRemoveItemOut = RuleHasSide(m_State.Stage().m_aRules[RULE_ITEMS]) ? 1 : 0;

  m_State.Screen().m_TextList.clear();
  m_State.Screen().m_EffectList.clear();
  m_State.Screen().m_ScrEffect = cScrEffectRun{};
  m_State.Screen().m_ScreenColor.Reset();
  m_State.Wait().m_Wait.nReserved = 0;
  ReleasePictures(m_State);
  ReleaseMessageSurfaces(m_State);
  // A place-or-erase summon of an earlier attempt leaves no trace.
  m_State.Objects().m_SummonedCells.clear();

  BuildHitStepMask();
  m_State.Clock().m_nStepResult = 0;
  m_State.Clock().m_nPhaseFrames = m_State.Clock().m_nWordFrames = 0;
  if (m_State.Stage().m_bTimeLimit) {
    m_State.Clock().m_bNoTimeLimit = 0;
    m_State.Clock().m_nTime = m_State.Stage().m_nTimeLimit;
  } else {
    m_State.Clock().m_nTime = 999;
    m_State.Clock().m_bNoTimeLimit = 1;
  }
  m_State.Clock().m_nPlayFrames = m_State.Clock().m_nPlayTime = 0;
  m_State.Work().m_GroupFlags.assign(kGroupFlags, 0);
  m_State.End().m_nNextStage = 0;
  m_State.Clock().m_nStepNo = m_State.Clock().m_nStepCount = 0;

  cPlayData& play = g_PlayData;
  play.m_nStageScore = 0;
  if (bReplay || (bTestPlay && bCommandLineStage)) {
    play.m_nTotalScore = 0;
    play.m_nTimeSum = play.m_nPlayTimeSum = play.m_nHPSum = play.m_nSPSum = 0;
  }
  play.SaveRetryState();

  for (cInput& input : g_Input) {
    input.ClearHistory();
    input.TrimLogs();
  }
  m_State.TakeInput(g_Input);
  g_Cursor.Reset();
  FrameSkipCounter(0, 0);
  for (cStageBg& bg : m_State.Stage().m_vecBgs) bg.m_dOffsetX = bg.m_dOffsetY = 0;
  // A screen colour of the attempt before may have left the 8-bit colour table
  // tinted: the stage starts from the palette as it was loaded.
  if (g_DD.nBpp == 8 && !DDIsDirect3D()) {
    g_DD.DisplayPalette = g_DD.ProgramPalette;
    if (g_DD.lpDDPalette) g_DD.lpDDPalette->SetEntries(0, 256, g_DD.DisplayPalette.data());
  }
  // A stage of no frames per second runs at one.
  m_State.Clock().m_nStageFrameRate = std::max<int32_t>(m_State.Stage().m_nFps, 1);
  g_SceneManager.m_nFrameRate = m_State.Clock().m_nStageFrameRate;

  player.SetParent(m_State, nullptr);
  for (cCharaObj& c : m_State.Objects().m_CharaList) c.SetParent(m_State, nullptr);

  // "Before the stage starts": the old rule fires it on every character,
  // the new one only on those active after a first activation pass.
  const bool bOldRule = g_SystemData.m_bCompat697 != 0;
  if (!bOldRule) BeginStep();
  FireTrigger(m_State, player, TRIGGER_STAGE_START);
  for (cListWalk<cCharaObj> walk(m_State.Objects().m_CharaWalks, m_State.Objects().m_CharaList);
       !walk.AtEnd(); walk.Next()) {
    cCharaObj& c = walk.Get();
    if (!bOldRule && !c.m_nActive) continue;
    FireTrigger(m_State, c, TRIGGER_STAGE_START);
    if (walk.Left()) continue;
    if (c.m_nVanish) {
      RemoveFromHitGroup(m_State, walk.It());
    } else if (c.m_nHP < 1) {
      OnCharaDefeated(m_State, c);
      if (!walk.Left()) RemoveFromHitGroup(m_State, walk.It());
    }
  }
  BeginStep();
  // The shots the stage's start fired are seen at once.
  UpdateShotViews(m_State);
  m_State.Screen().m_bStatusBar = m_State.Stage().m_bStatusBar;
  // A screen effect of the attempt before may have left the drawing on the
  // virtual back buffer; a new effect switches it on again.
  DDSetVirtualBackBuffer(0);
  if (RefusedForItsFlows()) return;
  DebugLogF("Out SetStage");
}
