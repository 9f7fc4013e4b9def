// The stage's music: the number and loop flag of the music the play engine
// plays, and its request to the window thread.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> nStageMusic;      // database music entry now playing in the stage
extern std::atomic<int32_t> bStageMusicLoop;  // the loop flag of the stage's latest request

// Asks the window thread to play database music n on the stage's track,
// and keeps n as the music now playing in the stage and its play record.
void PlayStageMusic(int nMusic, int bLoop);
// The stage's music asked for, its loop value kept in the play record.
void PlayBgm(int nMusic, int nLoop);
