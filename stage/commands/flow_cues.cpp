// The animations a flow cues for its commands: each command with an
// animation of its own gets it started early enough that the animation
// reaches its hold frame as the command begins, and the hold frame lasts
// the command's time.
#include <algorithm>
#include <utility>
#include <vector>

#include "database/post_load_tables.h"
#include "files/stage_data.h"
#include "stage/commands/flow_engine.h"
#include "stage/objects/command_rows.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

namespace {

// The frames of an animation up to its first held frame (all of them when
// none is held).
int32_t FramesToHold(const ANIMESEQUENCE& seq) {
  int64_t n = 0;
  for (const ANIMESTEP& step : seq) {
    if (step.nCell < 0 || step.bLock) break;
    n += step.nTicks;
  }
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX / 64));
}

int32_t CueStart(const ANIMCUE& cue) { return cue.nStart; }
int32_t CueStart(int32_t nStep) { return nStep; }

}  // namespace

std::vector<ANIMCUE> BuildFlowCues(cPlayState& play, const cPlayFlow& flow,
                                   const std::vector<int32_t>& vecDurations) {
  std::vector<ANIMCUE> vecCues;
  const int32_t n = play.Stage().m_nSteps > 0 ? play.Stage().m_nSteps : 1;
  int64_t T = 0;  // the step at which command c begins when nothing waits
  // An animation fits before command c when, walking back from c - 1 over
  // the commands that are not parallel, their durations reach its steps
  // before the walk runs out. A walk back from c covers commands k..c - 1,
  // whose durations sum to W(c) - W(k) (W: the sums from the first
  // command); the farthest any walk gets is W(c) less the lowest W(k) for k
  // below c. So one pass tells it for every command, where walking back
  // from each would take the square of the list's length.
  int64_t W = 0;
  int64_t nLowestW = 0;
  const int32_t nCount = std::min(flow.CmdCount(), static_cast<int32_t>(vecDurations.size()));
  for (int32_t c = 0; c < nCount; ++c) {
    const cFlowCmd* pCmd = &flow.Cmd(c);
    const int32_t nDuration = vecDurations[static_cast<size_t>(c)];
    const int64_t nBegin = T;
    const int64_t nWalked = W;
    const int64_t nFarthest = c > 0 ? W - nLowestW : 0;
    nLowestW = c > 0 ? std::min(nLowestW, W) : W;
    if (pCmd->m_cParallel != 1) {
      W += nDuration;
      T += nDuration;
    }
    if (pCmd->m_sAnime == 0) continue;
    if (pCmd->m_pMove && !pCmd->m_pMove->m_cOwnAnime) continue;
    // An animation number outside the table has no frames to show.
    if (pCmd->m_sAnime < 0 || static_cast<size_t>(pCmd->m_sAnime) >= g_AnimeFrameTable.size())
      continue;
    const int32_t nFrames = FramesToHold(g_AnimeFrameTable[static_cast<size_t>(pCmd->m_sAnime)]);
    const int64_t nSteps = static_cast<int64_t>(nFrames) * n;
    ANIMCUE cue;
    cue.sAnime = pCmd->m_sAnime;
    cue.sCmdFrames = static_cast<int16_t>(pCmd->m_sTime * 6);
    cue.bHold = GetCmdRow(play.Commands(), *pCmd).eCue == CUE_HOLD ? 1 : 0;
    if (nSteps <= 0 || (c > 0 && nFarthest >= nSteps)) {
      cue.nStart = cue.nStart2 = static_cast<int32_t>(nBegin - nSteps);
      cue.sLength = static_cast<int16_t>(nFrames);
    } else {
      // It cannot start early enough: from step 0, part-way through.
      const int64_t nSkipped = std::min<int64_t>((nSteps - nWalked) / n, nFrames);
      cue.sSkipped = static_cast<int16_t>(nSkipped);
      cue.sLength = static_cast<int16_t>(nFrames - nSkipped);
    }
    vecCues.push_back(cue);
  }
  // In the order they start (those of one step in the order of their
  // commands), so that a step finds its own at once.
  std::stable_sort(vecCues.begin(), vecCues.end(),
                   [](const ANIMCUE& a, const ANIMCUE& b) { return a.nStart < b.nStart; });
  return vecCues;
}

const std::vector<ANIMCUE>& FlowCues(cPlayState& play, const cFlowState& run) {
  static const std::vector<ANIMCUE> s_None;
  if (!run.m_pFlow || !run.m_pFlow->m_bCued) return s_None;
  const cPlayFlow& flow = *run.m_pFlow;
  const auto it = flow.m_mapCues.find(run.m_Prep.Key());
  if (it != flow.m_mapCues.end()) return it->second;
  // The commands' times as their instances are prepared for this owner.
  std::vector<int32_t> vecDurations(static_cast<size_t>(flow.CmdCount()));
  for (int32_t c = 0; c < flow.CmdCount(); ++c) {
    cCmdState inst;
    PrepareCmdState(inst, flow.Cmd(c), run.m_Prep, play);
    vecDurations[static_cast<size_t>(c)] = inst.m_nDuration;
  }
  std::vector<ANIMCUE> vecCues = BuildFlowCues(play, flow, vecDurations);
  return flow.m_mapCues.emplace(run.m_Prep.Key(), std::move(vecCues)).first->second;
}

void StartFlowAnims(cPlayState& playState, cGameObj& chara) {
  for (const cFlowState& state : chara.m_vecFlowStates) {
    if (!state.m_nRunning || state.m_nPaused || !state.m_pFlow || !state.m_pFlow->m_bCued) continue;
    const std::vector<ANIMCUE>& cues = FlowCues(playState, state);
    const auto due =
        std::equal_range(cues.begin(), cues.end(), state.m_nStepCount,
                         [](const auto& a, const auto& b) { return CueStart(a) < CueStart(b); });
    for (auto it = due.first; it != due.second; ++it) {
      const ANIMCUE& cue = *it;
      if (cue.sAnime < 0 || static_cast<size_t>(cue.sAnime) >= g_AnimeFrameTable.size()) continue;
      cAnimPlay play;
      play.m_nCue = 1;
      play.m_nRemain = cue.sLength;
      play.m_nCmdFrames = cue.sCmdFrames;
      play.m_nSerial = state.m_nSerial;
      play.m_nPaused = 0;
      play.m_nCueIndex = static_cast<int32_t>(it - cues.begin());
      play.m_nAnime = cue.sAnime;
      play.m_Player.m_vecAnims.assign(1, g_AnimeFrameTable[static_cast<size_t>(cue.sAnime)]);
      ANIMESEQUENCE& seq = play.m_Player.m_vecAnims[0];
      if (cue.sCmdFrames >= 2 && cue.bHold)
        for (ANIMESTEP& step : seq)
          if (step.bLock) {
            step.nTicks += cue.sCmdFrames - 1;
            break;
          }
      play.m_Player.Set(0, 1);
      if (cue.sSkipped) play.m_Player.m_nTick += cue.sSkipped;
      chara.m_AnimList.PushBack(std::move(play));
    }
  }
}
