// A move's direction code as a character resolves it: the codes that are
// relative to its facing, and the one that follows the input (the pad now,
// or the direction its flow started with).
#include "stage/objects/move_direction.h"

#include "base/window_requests.h"
#include "input/input.h"
#include "scenes/scene_manager.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

// Channels are tried in index order, and the first whose newest log entry ([0]) has a non-zero
// state wins. A hit on channel 0 and no hit at all both return 0.
int GetInputDirection(const cInput& input) {
  for (int ch = 0; ch < INPUT_DIR_LOGS; ++ch)
    if (input.m_DirLogs[static_cast<size_t>(ch)][0].nState != 0) return ch;
  return 0;
}

int InputToDirection(int nChannel, int bPlain, int nFacing) {
  // Only channels 1 to 8 read the table, since 0 and 9 return earlier; for example, channel 3
  // gives code 6.
  static constexpr int kCodes[10] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0};
  // This is the same pair that code 0 of ResolveMoveDirection gives: 3 when m_nFacing is 1,
  // otherwise 2.
  const int nForward = nFacing == 1 ? 3 : 2;
  if (nChannel == 0) return nForward;
  if (nChannel == 9) {
    const bool bReplay = g_SceneManager.m_nGameMode == GAMEMODE_REPLAY;
    const int32_t nVersion = nFileVersion.load();
    // A replay of file version 778 or 779 always goes forward. Otherwise channel 9 goes forward
    // unless bPlain is set or this is a replay of version 777 or lower; for example, a replay of
    // 777 with bPlain 0 gives 0.
    if (bReplay && (nVersion == 778 || nVersion == 779)) return nForward;
    if (!bPlain && !(bReplay && nVersion <= 777)) return nForward;
    return 0;
  }
  if (nChannel < 0 || nChannel > 9) return 0;
  return kCodes[nChannel];
}

int ResolveMoveDirection(cPlayState& play, cGameObj& chara, const cFlowState* pRun, int nCode,
                         int bCurrentInput, int bPlain, int bDiagonals) {
  const bool bRight = chara.m_nFacing == 1;
  // Codes 1 and 5 give the opposite of codes 0 and 4 for the same facing; any other code passes
  // through unchanged.
  switch (nCode) {
    case 0:
      return bRight ? 3 : 2;
    case 1:
      return bRight ? 2 : 3;
    case 4:
      return bRight ? 7 : 6;
    case 5:
      return bRight ? 6 : 7;
    case 12: {
      int nChannel = 0;
      // With neither the current pad nor a run, the channel stays 0, which resolves to the forward
      // code.
      if (bCurrentInput)
        nChannel = GetInputDirection(play.Input().At(0));
      else if (pRun)
        nChannel = pRun->m_nInputDir;
      int nResult = InputToDirection(nChannel, bPlain, chara.m_nFacing);
      // Without diagonals, 8 and 9 fold into 2 and 10 and 11 fold into 3.
      if (!bDiagonals) {
        if (nResult == 8 || nResult == 9) nResult = 2;
        if (nResult == 10 || nResult == 11) nResult = 3;
      }
      return nResult;
    }
    default:
      return nCode;
  }
}
