// What the window thread does with the game side's sound and music
// requests (WM_SOUNDREQUESTS).
#pragma once

#include <cstdint>
#include <vector>

#include "base/sound_request_queue.h"
#include "platform/msg/messages.h"

// Plays the requests in their order: each record's sounds as that many plays
// of its entry at once, and of the music requests only the last, for the
// ones before it would sound for no time at all (each is still decided, so
// a bad music number is reported).
void PlaySoundRequests(const std::vector<SOUNDREQUEST>& vRequests);

// Takes the requests that wait for hWnd and plays them, unless the program
// has begun to close: the music has been stopped for good then.
void ServeSoundRequests(plat::WndHandle hWnd);
