// The bundled game's own words in its system data: the system texts (stage
// select, world map and its menu, questions, pause and defeat menus,
// ranking and result captions, hints), the title, map and options menus,
// the ranking entry modes and the status bar's labels, all in English as
// the title's menu pictures are.
#pragma once

#include "files/system_data.h"

void SetGameTexts(cSystemData& system);
