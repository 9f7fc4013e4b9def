// Threads of the message layer: each has an id that messages can be posted
// to. A thread cannot be killed: one that does not end when asked is left to
// run and counted, and the process ends with _exit after shut-down.
#pragma once

#include <cstdint>

#include "platform/msg/messages.h"

namespace plat {

struct cThreadRecord;
using ThreadProc = unsigned (*)(void*);

// Starts pfnProc(pArg) on a new thread; null (and outId 0) when no thread
// could be made. outId is set before the thread runs.
cThreadRecord* StartThread(ThreadProc pfnProc, void* pArg, ThreadId& outId);

bool HasThreadEnded(const cThreadRecord* pThread);

// Frees the record: an ended thread is joined; one still running is left to
// run on its own and counted as abandoned.
void CloseThread(cThreadRecord* pThread);

int AbandonedThreadCount();

// The polls of a millisecond a wait for a thread's end gives the thread
// before going on without it: nPolls, the caller's own bound, unless tests
// have asked for more patience.
int ThreadEndPolls(int nPolls);

// For tests: every wait for a thread's end gives the thread at least nPolls
// (0: each caller's own bound). The program's bounds are chosen for a
// player's machine; a machine running many test programs at once can leave
// a thread unscheduled for longer than that.
void SetThreadEndPatience(int nPolls);

}  // namespace plat
