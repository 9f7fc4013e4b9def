// The work the flows and the items' lists do in a frame of the play, against
// the time the frame takes. A list whose loops unroll to millions of
// commands runs whole each time it is entered (a subroutine started at
// every step, an item's list at each pickup): that is its author's cost,
// and the play pays it in full. But the player sees a slow game, so a frame
// that runs a second or more while its lists ran a great many commands is
// named in the report log, once a stage: the frame, the list whose commands
// did most of its work (a flow of a character, or an item's commands), and
// how many commands that list ran in it.
//
// Counting stays cheap: each run of a list (a step or start of a flow, an
// item's list at its pickup) counts its commands as it goes, and adds them
// once it ends to the count its shared list keeps for the frame
// (WORKTALLY, in play_flows.h): a definition's flow counts for every copy
// of it that runs it. The watch keeps only the frame's heaviest list, named
// as it takes the lead, so that a list whose character went within the
// frame is named all the same.
#pragma once

#include <cstdint>
#include <string>

#include "stage/objects/play_flows.h"

class cFlowState;
class cGameObj;

class cFrameWorkWatch {
 public:
  // A frame of the play lasts a sixtieth of a second; one that runs this
  // long is far past its time.
  static constexpr int32_t kFarPastMs = 1000;
  // A frame whose heaviest list ran fewer commands than this is slow for
  // another reason (the machine, a box on the screen), and is not named; a
  // frame of a game runs a few thousand.
  static constexpr int64_t kBusyCmds = 100000;

  // A frame of the play begins at nNowMs (the program's clock); its counts
  // start afresh.
  void BeginFrame(uint32_t nNowMs);
  // nMs of the frame were no work of its lists: a wait stopped the play.
  void LeaveOut(uint32_t nMs);
  // Frame nFrame ends at nNowMs. When it ran far past its time and is the
  // first such frame of the stage, its line goes to the report log (true).
  bool EndFrame(int32_t nFrame, uint32_t nNowMs);
  // A stage is set up: the frame under way (if any) is not measured, and a
  // stage other than the one played so far may be named again.
  void NewStage(const std::string& strStage);

  // A run of flow (run, stepped or started by chara) ran nCmds commands.
  void NoteFlow(const cPlayFlow& flow, const cFlowState& run, const cGameObj& chara, int64_t nCmds);
  // An item's list ran nCmds commands: of pSet, the list its definition
  // shares, or (null) of a palette's item given by a command; of the item
  // run open now (cItemRun), if any.
  void NoteItem(const cCmdSet* pSet, int64_t nCmds);

  // The item whose list runs while it lives: its commands are counted for
  // it (an item given by another item's list, for itself).
  class cItemRun {
   public:
    cItemRun(cFrameWorkWatch& watch, std::string strName);
    ~cItemRun();
    cItemRun(const cItemRun&) = delete;
    cItemRun& operator=(const cItemRun&) = delete;

   private:
    friend class cFrameWorkWatch;
    cFrameWorkWatch& m_Watch;
    // A copy: an item's list may take the item away.
    std::string m_strName;
    cItemRun* m_pOuter;
  };

 private:
  // The list's count for this frame, nCmds more; the frame's total too.
  int64_t Add(WORKTALLY& tally, int64_t nCmds);
  // Whether a list that ran nTotal commands in the frame is its heaviest
  // so far (and heavy enough to be named).
  bool Leads(int64_t nTotal) const { return nTotal >= kBusyCmds && nTotal > m_nLeadCmds; }

  // Counts of lists carry the frame they count; 0 is no frame.
  uint32_t m_nFrame = 0;
  bool m_bInFrame = false;
  uint32_t m_nStartMs = 0;
  uint32_t m_nLeftOutMs = 0;
  int64_t m_nFrameCmds = 0;
  const void* m_pLead = nullptr;
  int64_t m_nLeadCmds = 0;
  std::string m_strLead;
  // A palette's item has no shared list to count in: its runs are counted
  // one by one.
  WORKTALLY m_Loose;
  cItemRun* m_pItemRun = nullptr;
  std::string m_strStage;
  bool m_bNamed = false;
};
