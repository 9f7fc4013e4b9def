// Sound: the sound table and the music manager.
#include <algorithm>
#include <iterator>

#include "sound/bgm.h"
#include "sound/sound_effects.h"
#include "support/between_tests.h"

namespace {

// Releases the sound output and the music first, then restores only the music's file-name tables
// by copying them from a newly built cBgm, so g_Bgm itself is kept rather than replaced.
void FreshSound() {
  DSRelease();
  g_SoundList.clear();
  g_SoundInfoList.clear();
  g_Bgm.Release();
  const cBgm fresh;
  std::copy(std::begin(fresh.m_strOggTable), std::end(fresh.m_strOggTable), g_Bgm.m_strOggTable);
  std::copy(std::begin(fresh.m_strMidTable), std::end(fresh.m_strMidTable), g_Bgm.m_strMidTable);
}

const cFreshStateStep kFreshSound(3, &FreshSound);

}  // namespace
