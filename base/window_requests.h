// What the game side asks of the window thread: the request messages, their
// done and result flags, and the calls that send a request and wait for it,
// or hand a sound or music request over without waiting. The window
// thread's procedure serves them; the game side knows only the window to
// send to (g_hMainWnd).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/sound_request_queue.h"
#include "platform/msg/messages.h"

constexpr uint32_t WM_NAMEDLG = plat::WM_USER + 1;    // name-entry dialog
constexpr uint32_t WM_OPENSTAGE = plat::WM_USER + 2;  // choose a stage file and play it
constexpr uint32_t WM_OPENREPLAY = plat::WM_USER + 3;
constexpr uint32_t WM_SAVEREPLAY = plat::WM_USER + 4;  // wParam 0 this stage, 1 the one before
// Sound and music requests wait (TakeSoundRequests): play them.
constexpr uint32_t WM_SOUNDREQUESTS = plat::WM_USER + 5;
constexpr uint32_t WM_RESTOREDEVICE = plat::WM_USER + 100;

// Done and result flags of the requests: the window thread sets the result
// first, then done; the sender clears done before it sends.
extern std::atomic<int> bNameDlgDone;
extern std::atomic<int> bFileRequestDone;
extern std::atomic<int> bFileRequestResult;

// Send a request and wait for its done flag. RequestFile returns the result
// flag (1 a file was chosen and acted on, 0 cancelled); both give 0 when the
// program closes meanwhile.
// The name dialog edits the string named in the request (the player name of
// the options, the play's ranking name); it stays valid while the request
// waits.
int RequestNameDialog(std::string* pName);
int RequestFile(uint32_t message, uintptr_t wParam);
// The replay chooser and the load of the chosen replay, on the window
// thread; 1 when a replay was chosen.
int RequestLoadReplay();

// Ask the window thread to play sound-table entry n, or database sound n
// (entry n + 16; 0 is no sound). The request is handed over without waiting
// for the window thread; from that thread itself it is played at once.
// Without a window, or once the program closes, it is dropped.
void PlaySE(int n);
void PlayDatabaseSE(int n);
// Ask the window thread for music as PlaySE asks for a sound: nTrack 0 to 3
// the music of a menu scene's track, 4 database music nMusic (0 stops it)
// with loop flag bLoop on the stage's track. False when it was dropped.
bool RequestMusic(int nTrack, int nMusic, int bLoop);
constexpr int kStageMusicTrack = 4;
// On the window thread of hWnd: the sound and music requests that wait for
// it, oldest first (vOut is emptied first).
void TakeSoundRequests(plat::WndHandle hWnd, std::vector<SOUNDREQUEST>& vOut);
// Forgets every request that waits, and the done and result flags: a new
// run's requests owe nothing to an old window's.
void ForgetWindowRequests();

// Database sounds follow the 17 built-in entries of the sound table.
constexpr int kDatabaseSoundBase = 16;
