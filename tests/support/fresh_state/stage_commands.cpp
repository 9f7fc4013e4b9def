// The stage's commands: the music the stage asked for last.
#include "stage/commands/stage_music.h"
#include "support/between_tests.h"

namespace {

void FreshStageCommands() {
  nStageMusic = 0;
  bStageMusicLoop = 0;
}

const cFreshStateStep kFreshStageCommands(12, &FreshStageCommands);

}  // namespace
