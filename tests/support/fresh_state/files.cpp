// The project and the player's files as start-up leaves them before it
// reads any: the system data and System.ini's settings, the stage and its
// copy, the world map, the play records and their replays, the options and
// story slots; the test's stand-in for the local time, and the pause of the
// replay keys' error sound.
#include "files/key_log.h"
#include "files/options.h"
#include "files/play_data.h"
#include "files/replay_requests.h"
#include "files/save_slots.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "files/system_ini.h"
#include "files/system_time.h"
#include "files/world_map.h"
#include "support/between_tests.h"

namespace {

void FreshFiles() {
  g_SystemData = cSystemData();
  SYSTEMINI = SYSTEMINIDATA{};
  g_Stage = cStageData();
  g_StageCopy = cStageData();
  g_WorldMap = cWorldMap();
  g_PlayData = cPlayData();
  g_PlayDataStart = cPlayData();
  g_PlayDataStartPrev = cPlayData();
  g_KeyLog = cKeyLog();
  g_KeyLogPrev = cKeyLog();
  g_Option = cOptionData();
  g_SaveSlots = cSafeVector<cSaveSlotData>(kStorySlotCount);
  SetTestLocalTime(nullptr);
  ForgetReplaySaveKeyPause();
}

const cFreshStateStep kFreshFiles(6, &FreshFiles);

}  // namespace
