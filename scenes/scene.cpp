// The common frame shape of the scenes.
#include "scenes/scene.h"

#include "base/logs.h"
#include "base/program_state.h"
#include "input/input.h"

// Input filters run before Init, and m_nPhase leaves -1 even when Init fails or throws, so Init
// runs only once and m_bFailed stops every later frame.
bool cScene::BeginFrame(bool bMenuFilters, int nButtonMask) {
  if (bMenuFilters) {
    cInput& input = g_Input.At(0);
    input.ApplyRepeat();
    input.TriggerButtons(nButtonMask);
  }
  if (m_nPhase == -1) {
    try {
      if (!Init()) m_bFailed = 1;
    } catch (const char* szText) {
      DebugLogFClose(g_hMainWnd.load(), "%s", szText);
      m_bFailed = 1;
    }
    m_nPhase = 0;
  }
  return !m_bFailed;
}
