// The running state of a played stage, which the play scene owns and hands
// to the code that works on it: the stage it plays, the object lists, the
// screen, the counters, the flow engine's work, the combat and the block
// characters' contacts, the waits, the stage-end record and the box sizes
// the set-ups fitted. Each part keeps what belongs to one concern; the work
// on them lives with that concern and takes the state.
#pragma once

#include "base/safe_vector.h"
#include "input/input.h"
#include "stage/blocks/block_grid.h"
#include "stage/objects/block_chara_contacts.h"
#include "stage/objects/box_sizes.h"
#include "stage/objects/flow_link.h"
#include "stage/objects/flow_work.h"
#include "stage/objects/hit_work.h"
#include "stage/objects/play_clock.h"
#include "stage/objects/play_host.h"
#include "stage/objects/play_objects.h"
#include "stage/objects/play_screen.h"
#include "stage/objects/stage_end_record.h"
#include "stage/objects/table_indexes.h"
#include "stage/objects/wait_data.h"

class cGameObj;
class cStageData;

// Watches the play step from outside: every sub-step of a frame and of an
// update step names itself (with the object it works on) as it begins. A
// debugging aid and the tests' window into the order of the step; the flows'
// sub-step ("Flows") is where a test may act as the flows would.
class cPlayProbe {
 public:
  virtual ~cPlayProbe() = default;
  virtual void OnPlayStep(const char* szStep, cGameObj* pObj) = 0;
};

class cPlayState {
 public:
  // The flow engine the state's flows run by, with its table of command
  // kinds.
  cPlayState(cStageData& stage, const cFlowLink& flows)
      : m_Stage(stage), m_Flows(flows), m_Commands(flows.Commands()) {}
  cPlayState(const cPlayState&) = delete;
  cPlayState& operator=(const cPlayState&) = delete;

  // The stage being played, as loaded (the engine reads its settings here).
  cStageData& Stage() { return m_Stage; }
  const cStageData& Stage() const { return m_Stage; }
  // The flow engine, as the objects reach it, and its table of command kinds.
  const cFlowLink& Flows() const { return m_Flows; }
  const CMDTABLE& Commands() const { return m_Commands; }
  cPlayObjects& Objects() { return m_Objects; }
  const cPlayObjects& Objects() const { return m_Objects; }
  cPlayScreen& Screen() { return m_Screen; }
  const cPlayScreen& Screen() const { return m_Screen; }
  cPlayClock& Clock() { return m_Clock; }
  const cPlayClock& Clock() const { return m_Clock; }
  cFlowWork& Work() { return m_Work; }
  const cFlowWork& Work() const { return m_Work; }
  cStageEndRecord& End() { return m_End; }
  const cStageEndRecord& End() const { return m_End; }
  // The stage's block grid: the placed blocks' cells and their latches.
  cBlockGrid& Blocks() { return m_Blocks; }
  const cBlockGrid& Blocks() const { return m_Blocks; }
  cPlayWait& Wait() { return m_Wait; }
  const cPlayWait& Wait() const { return m_Wait; }
  // Combat: what the hit passes keep between update steps.
  cHitWork& Hits() { return m_Hits; }
  // Block characters as terrain: pushing, riding, crushing.
  cBlockCharaContacts& BlockCharas() { return m_BlockCharas; }
  // The stage's box sizes as the set-ups fit them.
  cBoxSizes& BoxSizes() { return m_BoxSizes; }
  // The numbers of the stage's records that choose an entry of the play's
  // tables, as the set-ups fit them.
  cTableIndexes& TableIndexes() { return m_TableIndexes; }

  // The scene that plays the state: its waits, the stage's end, and the
  // player's sight mask.
  void SetHost(cPlayHost* pHost) { m_pHost = pHost; }
  void RunWait(int bPostStart) {
    if (m_pHost) m_pHost->RunWait(bPostStart);
  }
  void EndStage() {
    if (m_pHost) m_pHost->EndStage();
  }
  void CreateSightSurfaces() {
    if (m_pHost) m_pHost->CreateSightSurfaces();
  }

  // The frame's input records, as the scene took them for the frame (or the
  // set-up): the player's step and the flows' key conditions read them here.
  const cSafeVector<cInput>& Input() const { return m_Input; }
  void TakeInput(const cSafeVector<cInput>& input) { m_Input = input; }

  void SetProbe(cPlayProbe* pProbe) { m_pProbe = pProbe; }
  cPlayProbe* GetProbe() const { return m_pProbe; }
  void Probe(const char* szStep, cGameObj* pObj = nullptr) {
    if (m_pProbe) m_pProbe->OnPlayStep(szStep, pObj);
  }

 private:
  cStageData& m_Stage;
  const cFlowLink& m_Flows;
  const CMDTABLE& m_Commands;
  cBlockGrid m_Blocks;
  cPlayObjects m_Objects;
  cPlayScreen m_Screen;
  cPlayClock m_Clock;
  cFlowWork m_Work;
  cStageEndRecord m_End;
  cPlayWait m_Wait;
  cHitWork m_Hits;
  cBlockCharaContacts m_BlockCharas;
  cBoxSizes m_BoxSizes;
  cTableIndexes m_TableIndexes;
  cSafeVector<cInput> m_Input;
  cPlayHost* m_pHost = nullptr;
  cPlayProbe* m_pProbe = nullptr;
};
