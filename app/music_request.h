// What the window thread does with a music request: tracks 0 to 3 belong to
// the menu scenes (title, world map and its menu, stage select, options),
// track 4 to the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/safe_vector.h"
#include "base/window_requests.h"

struct MUSICORDER {
  enum { NOTHING, STOP, PLAY } eAction = NOTHING;
  bool bSetTrack = false;  // give the track strFile first
  int nTrack = -1;
  std::string strFile;
  int bLoop = 0;
};

// The scene music numbers and loop flags by track (checked access), and the
// file name of a database music entry.
struct MUSICTABLES {
  cSafeVector<int32_t>* pSceneBgm = nullptr;
  cSafeVector<uint8_t>* pSceneBgmLoop = nullptr;
  std::function<std::string(int)> MusicFile;
};

// k 0..3: the scene music of track k (0 stops the music); k 4: database
// music m on the stage's track with the stage's loop flag (0 stops it).
MUSICORDER DecideMusic(int k, int m, const MUSICTABLES& tables, int bStageLoop);

// The file of the database's music m: none, with a line in the report log,
// for a number its list does not hold (no music plays).
std::string DatabaseMusicFile(int m);

// Serves nCount like music requests in a row with the program's tables
// (each is decided, so a bad music number is reported for each); only
// with bPlay does the music manager act on them. The music number of k 4
// was kept as the stage's by its requester.
void ServeMusicRequest(int k, int m, int bLoop, int64_t nCount, bool bPlay);
