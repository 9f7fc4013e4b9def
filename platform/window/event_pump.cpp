// Signals and the back end's events turned into window messages.
#include "platform/window/event_pump.h"

#include <pthread.h>

#include <csignal>

#include "platform/backend/backend.h"
#include "platform/present/presenter_window.h"
#include "platform/window/event_service.h"

namespace plat {

namespace {

// A signal handler can wake nothing safely: the window thread looks for
// close signals at least this often.
constexpr uint32_t kSignalLookMs = 100;

volatile std::sig_atomic_t g_nCloseSignals = 0;
std::sig_atomic_t g_nCloseSignalsSeen = 0;

extern "C" void OnCloseSignal(int) { g_nCloseSignals = g_nCloseSignals + 1; }

}  // namespace

void InitWindowEvents() { GetBackend().pEvents->Start(); }

void ShutdownWindowEvents() { GetBackend().pEvents->Stop(); }

void InstallCloseSignal() {
  struct sigaction sa {};
  sa.sa_handler = OnCloseSignal;
  sigemptyset(&sa.sa_mask);
  // The handler only counts: a read or a wait it comes in the middle of
  // goes on as if nothing had happened, and the close comes at the next pump.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // The brimvale command holds both back while the program loads: one that
  // came meanwhile is taken now.
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGTERM);
  sigaddset(&held, SIGINT);
  pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

bool IsCloseSignalPending() { return g_nCloseSignals != g_nCloseSignalsSeen; }

void PumpWindowEvents(WndHandle hMainWnd) {
  std::sig_atomic_t nSignals = g_nCloseSignals;
  if (nSignals != g_nCloseSignalsSeen) {
    g_nCloseSignalsSeen = nSignals;
    PostMessage(hMainWnd, WM_CLOSE, 0, 0);
  }
  GetBackend().pEvents->Pump(hMainWnd);
  ServicePresenter(false);
}

void WaitWindowEvents(const WAITMARK& mark) {
  if (IsCloseSignalPending()) return;
  GetBackend().pEvents->Wait(mark, kSignalLookMs);
}

}  // namespace plat
