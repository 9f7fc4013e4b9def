// The play scene, in which a stage is played: its phases, the frame and its
// update steps, the stage's set-up and end, the waiting and ranking loops,
// the resources and the frame's drawing. The stage's running state is the
// play state it owns (play_state.h) and hands to the code that works on it;
// the scene is that state's host for the waits and the stage's end. The
// methods that keep their names here hand over to the work on the state.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "base/safe_vector.h"
#include "database/effect_run.h"
#include "flow/cond.h"
#include "records/menu_entry.h"
#include "scenes/scene.h"
#include "stage/combat/hit_resolver.h"
#include "stage/combat/item_pickup.h"
#include "stage/commands/conditions.h"
#include "stage/draw/play_screen_draw.h"
#include "stage/objects/blocks_underfoot.h"
#include "stage/objects/play_host.h"
#include "stage/objects/play_screen_layout.h"
#include "stage/objects/play_state.h"

class cGameObj;
class cCharaObj;
class cItemObj;
class cPlayerObj;
class cFlowState;
class cInput;
class cNestedFrames;
class cCmdState;
class cFlowCmd;
class cEdBlock;
class cEdChara;
class cEdItem;
struct BLOCKCELL;

// Phases of the play scene.
enum : int32_t {
  PLAYPHASE_FADEIN = 0,
  PLAYPHASE_READY = 1,
  PLAYPHASE_PLAY = 2,
  PLAYPHASE_PAUSE = 3,
  PLAYPHASE_STAGEEND = 4,
  PLAYPHASE_CONTINUE = 5,
  PLAYPHASE_WAITBUTTON = 6,
  PLAYPHASE_FADEOUT = 7,
};

class cPlayScene : public cPhasedScene<cPlayScene, 8>, public cPlayHost {
 public:
  cPlayScene();
  ~cPlayScene() override;
  int Run() override;
  int Init() override;
  int FadeIn() override;
  int FadeOut() override;
  void SetMeasuredFps(int nFps) override { m_State.Clock().m_nFps = nFps; }
  int GetFrameRate() const override { return m_State.Clock().m_nStageFrameRate; }
  void AskClose() override { m_State.Wait().m_bCloseRequest = CLOSE_ASKED; }

  // Phases 1 to 6.
  int PhaseReady();
  int PhasePlay();
  // The play phase's frame without its drawing: input, time and the update
  // steps. True when every step ran and the frame is to be drawn.
  bool UpdateFrame();
  int PhasePause();
  int PhaseStageEnd();
  int PhaseContinue();
  int PhaseWaitButton();

  // Space opens the pause (sound 4): the phase to return to is kept. 1 then.
  int CheckPauseKey();

  // Stage set-up (stage_setup.cpp). bLoadStage restores the stage data
  // first; nSecond changes only the music rule (1 at the scene's start).
  // Running out of memory on the way is reported and ends the program;
  // the scene then plays nothing while the close comes.
  void SetStage(int bLoadStage, int nSecond);
  // Asks for the stage's music and keeps its loop value in the play record.
  void PlayBgm(int nMusic, int nLoop);
  // The steps of a frame in which attack hits are tested.
  void BuildHitStepMask();

  // The per-frame play step (play_step.cpp).
  void CountPlayTime() { m_State.Clock().CountPlayTime(); }
  int CountDownTime(int nDelta) { return m_State.Clock().CountDownTime(nDelta); }
  void BeginStep();
  // The blocks under the player's feet (blocks_underfoot.h, item_pickup.h).
  int ApplySpecialTile(cPlayerObj& player) { return ::ApplySpecialTile(m_State, player); }
  int CheckTileEvents(cPlayerObj& player) { return ::CheckTileEvents(m_State, player); }

  // Attack hits (stage/combat/hit_resolver.h).
  int CheckAttackHits() { return ::CheckAttackHits(m_State); }

  // Stage end, results and the next scene (stage_end.cpp).
  void StageEnd();
  // The stage's end from within a step: StageEnd, then the stage-end phase.
  void EndStage() override;
  void AddStageResults();
  int GetNextStageFile(std::string& strOut, int32_t n);
  int IsLastStage(int32_t n);
  int FinishStage();
  // The results entered under the player's name and saved, then shown on
  // the ranking thread until button 1.
  void RankingEntry();
  static unsigned RankingLoopProc(void* pScene);
  // One turn's frame of the ranking display: 1 when button 1 ended it.
  int RankingFrame(int nSubMode, cNestedFrames& frames);

  // The play screen (play_draw.cpp): the frame, and what the phases draw
  // over it.
  void Draw(int bPlay, int bStill, int bTimeSound, int bNotice);
  void CreateSightSurfaces() override { ::CreateSightSurfaces(m_State); }
  void DrawWordImage(int32_t nSrcX, int32_t nSrcY, int32_t nWidth, int32_t nHeight, int32_t x,
                     int32_t y);
  void DrawWordNumber(int32_t nValue, int32_t x, int32_t y);
  void DrawClearCaption(int32_t nFrames);
  void DrawMenuBox(cSafeVector<cCmd>& vecMenu, int32_t x, int32_t y);
  void DrawMenuCursor();
  void DrawMenuTextBox(int32_t x, int32_t y);
  void DrawRankingNotice();
  void DrawResultPanel();
  // One step of the screen's fade (to black, or from it); 1 when done.
  int FadeStep(int bToBlack);
  void FillBackBuffer(uint32_t dwColour);

  // Stage resources (play_resources.cpp).
  int LoadPlayBitmaps();
  int LoadBackgroundBitmaps();
  void LoadCharaBitmaps();
  void LoadSwordImages();
  void LoadEffectImages();
  void BuildShotSheets();
  // What the loads above made: the built-in play bitmaps with the stage's
  // backgrounds, and the database's character, sword and effect images.
  static void ReleasePlayBitmaps();

  // The play screen's parts (play_draw.cpp, screen_effects.cpp; the rest
  // are drawn from the state, play_screen_draw.h).
  // DrawChara is 1 when the character's death has played and it is to go.
  void DrawPlayer(int bStill);
  int DrawChara(cCharaObj& chara, int bStill);
  // The backgrounds stand while the play is paused.
  void ScrollBackgrounds() {
    if (m_nPhase != PLAYPHASE_PAUSE) ::ScrollBackgrounds(m_State);
  }
  void DrawBackgrounds(DDSURFACEDATA* pTarget, int nLayer) {
    ::DrawBackgrounds(m_State, pTarget, nLayer);
  }
  void DrawBlocks(DDSURFACEDATA* pTarget, int nLayer) { ::DrawBlocks(m_State, pTarget, nLayer); }
  void DrawPictures(DDSURFACEDATA* pTarget, int nLayer, int bStill) {
    ::DrawPictures(m_State, pTarget, nLayer, bStill);
  }
  void DrawStatusBar(DDSURFACEDATA* pTarget) { ::DrawStatusBar(m_State, pTarget); }
  void DrawTime(DDSURFACEDATA* pTarget, int bTimeSound) {
    ::DrawTime(m_State, pTarget, bTimeSound);
  }
  void DrawScreenColor(int bStill) { ::DrawScreenColor(m_State, bStill); }
  void DrawScreenEffect(int bStill);
  // The lost life of a player whose death has played: the stage again, the
  // continue menu or the end of the game.
  void FinishPlayerDefeat();

  // Condition lists (all or any, the once latch), the single conditions and
  // the latched tests of a block cell (for the player), a character, an
  // item (for the player) and a flow about to start, on the scene's state
  // (stage/commands/conditions.h).
  int CheckConditionList(const COND_VECTOR& vecConds, int nMode, cGameObj* pChara) {
    return ::CheckConditionList(m_State, vecConds, nMode, pChara);
  }
  int EvalCondition(const cCond& cond, cGameObj* pChara) {
    return ::EvalCondition(m_State, cond, pChara);
  }
  int CheckBlockCondition(int32_t nCell) { return ::CheckBlockCondition(m_State, nCell); }
  int CheckCharaActive(cCharaObj& chara) { return ::CheckCharaActive(m_State, chara); }
  int CheckItemActive(cItemObj& item) { return ::CheckItemActive(m_State, item); }
  int CheckFlowCondition(cFlowState& state, cGameObj& chara) {
    return ::CheckFlowCondition(m_State, state, chara);
  }

  // Waits that stop the play while the screen goes on (wait_loop.cpp).
  // RunWait runs the waiting loop on the pause thread over the wait record
  // as it stands and returns when the wait is over; bPostStart hands the
  // loop its start message first. Once a close is requested no loop runs,
  // and the close, whenever in the wait it came, goes back to the window as
  // the wait is over. The loop's thread procedure takes the scene; it
  // returns 0 at once while a close is requested.
  void RunWait(int bPostStart) override;
  static unsigned WaitLoopProc(void* pScene);
  // Closes the window again for a close asked for during a wait, once: the
  // window, with no wait running now, ends the program.
  void PassOnClose();
  // One turn's frame of the waiting loop, on the loop's own wait record and
  // input records: 1 when the wait ended in it (nothing is drawn then).
  int WaitFrame(WAITDATA& wait, cSafeVector<cInput>& inputs, cNestedFrames& frames);
  // A wait record's count for one frame of input: 1 when the wait ends.
  int StepWait(WAITDATA& wait, const cInput& input);

  // A life of the play record taken: 1 when there was one (or lives are
  // unlimited).
  static int TakeLife();
  bool IsReplay() const;

  void Probe(const char* szStep, cGameObj* pObj = nullptr) { m_State.Probe(szStep, pObj); }

  // The pause's own words: the phase and sub-step it returns to, its menu.
  int32_t m_nPausedPhase = 0;
  int32_t m_nPausedSubStep = 0;
  cSafeVector<cCmd> m_PauseMenu;

  // The running state of the stage this scene plays.
  cPlayState& State() { return m_State; }
  const cPlayState& State() const { return m_State; }

 private:
  cPlayState m_State;

  // SetStage's work, which may run out of memory.
  void SetUpStage(int bLoadStage, int nSecond);
  // A list whose loops did not fit, or flows whose copies did not, were
  // refused while the stage was set up: what was built goes and the stage
  // is not played (true).
  bool RefusedForItsFlows();
  // One update step; false when it ended the frame.
  bool RunUpdateStep(int32_t nStep);
  bool StepBlockCharas();
  bool StepPlayer(cPlayerObj& player);
  bool StepOtherCharas();
  void RunRemovalPasses();
  // The player dies (sound 8); the stage ends when its death ends it.
  void DefeatPlayer();
  // A death cause of the player: its log lines, then the defeat.
  void KillPlayer(cPlayerObj& player, const char* szCause, bool bSqueezed);
  // An outcome of a check: 1 ends the stage, 2 defeats the player; true
  // when the frame ends.
  bool EndsFrame(int nResult);
  void ResetPlayCounters();
  void BuildPauseMenu();
};
