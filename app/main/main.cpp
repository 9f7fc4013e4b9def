// The brimvale executable: reads the command line, picks the platform back
// end, enters the project folder and hands over to the entry routine.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/entry.h"
#include "base/exit_status.h"
#include "base/frame_limit.h"
#include "base/frame_shots.h"
#include "base/frame_timing.h"
#include "base/key_script.h"
#include "base/out_of_memory.h"
#include "base/run_options.h"
#include "draw/draw_context.h"
#include "platform/audio/audio_output.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/fs/file_system.h"
#include "platform/msg/threads.h"
#include "platform/null/null_backend.h"
#include "platform/present/presenter.h"
#include "platform/text/cp932.h"
#include "platform/window/event_pump.h"

namespace {

// Exit status of a command line that cannot be used.
constexpr int kExitUsage = 2;

std::string CurrentFolder() {
  char* szCwd = getcwd(nullptr, 0);
  if (!szCwd) return ".";
  std::string str = szCwd;
  free(szCwd);
  return str;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: whoever ends the program with SIGTERM or SIGINT,
  // however soon after its start, closes it as its close box would.
  plat::InstallCloseSignal();
  std::string strError;
  cRunOptions options;
  switch (ParseRunOptions(argc, argv, options, strError)) {
    case eRunRequest::Help:
      std::fputs(RunOptionsUsage(), stdout);
      return 0;
    case eRunRequest::Version:
      std::printf("brimvale %s\n", kAppVersion);
      return 0;
    case eRunRequest::Refused:
      std::fprintf(stderr, "brimvale: %s\n%s", strError.c_str(), RunOptionsUsage());
      return kExitUsage;
    case eRunRequest::Run:
      break;
  }
  // A headless run has no window, no sound device and nobody to answer its
  // boxes: the null back end stands in for the desktop.
  if (options.bHeadless)
    plat::null::InstallNullBackend();
  else
    plat::desktop::InstallDesktopBackend();
  // The switches go to what they change. A headless run never opens a sound
  // device; the sound layer says so in the report when start-up opens its
  // output. Without a screenshot it keeps no picture of its frames.
  plat::audio::SetSilentRequested(options.bHeadless);
  g_DD.bSkipRaster =
      options.bHeadless && options.strScreenshot.empty() && options.vecFrameShots.empty() ? 1 : 0;
  SetFramesPaced(!options.bNoWait);
  SetFrameLimit(options.nFrames);
  // The key script is read before the folder changes, from where its name
  // was typed; one that cannot be used is a command line that cannot be used.
  if (!options.strKeys.empty() && !LoadKeyScript(options.strKeys, strError)) {
    std::fprintf(stderr, "brimvale: %s\n", strError.c_str());
    return kExitUsage;
  }
  // The screenshot paths are taken before the folder changes.
  if (!options.strScreenshot.empty() && options.strScreenshot[0] != '/')
    options.strScreenshot = CurrentFolder() + "/" + options.strScreenshot;
  for (FRAMESHOT& shot : options.vecFrameShots)
    if (shot.strPath[0] != '/') shot.strPath = CurrentFolder() + "/" + shot.strPath;
  SetFrameShots(options.vecFrameShots);
  if (!options.strProject.empty() && chdir(options.strProject.c_str()) != 0) {
    // A folder that is not there is no project: a failed run, not a
    // command line that cannot be used.
    std::fprintf(stderr, "brimvale: cannot enter the project folder %s: %s\n",
                 options.strProject.c_str(), std::strerror(errno));
    return kExitFailed;
  }
  // The program writes its logs, saves and folders here: a folder it may
  // not write to would end in silence at the first of them.
  if (faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) != 0) {
    std::fprintf(stderr, "brimvale: the project folder %s cannot be written: %s\n",
                 CurrentFolder().c_str(), std::strerror(errno));
    return kExitFailed;
  }
  // Inside, file names are CP932 like the project's own; a name CP932
  // cannot spell is kept as typed.
  std::string strFile;
  if (!plat::Utf8ToCp932(options.strFile, strFile)) strFile = options.strFile;

  int nResult = 0;
  // Memory that ran out where no frame, thread or request caught it (the
  // start-up, the shut-down): said as anywhere else, and the program ends
  // at once, whatever still runs.
  if (!RunOrCloseOutOfMemory("starting or ending the program", [&] {
        nResult = WinMain(strFile.c_str(), options.bTestPlay ? kShowModeTestPlay : kShowModeNormal);
      })) {
    std::fflush(nullptr);
    _exit(kExitFailed);
  }

  if (!options.strScreenshot.empty() && !plat::SaveLastFramePng(options.strScreenshot, &strError)) {
    // A run that failed already has said why; it never got to its picture.
    if (!HasRunFailed())
      std::fprintf(stderr, "brimvale: cannot write the screenshot %s: %s\n",
                   options.strScreenshot.c_str(), strError.c_str());
    nResult = kExitFailed;
  }
  if (!CheckFrameShots(strError) && !HasRunFailed()) {
    std::fprintf(stderr, "brimvale: %s\n", strError.c_str());
    nResult = kExitFailed;
  }
  if (nResult == 0) nResult = GetRunExitStatus();
  // A thread that would not end is still running: leave without running
  // destructors under it.
  if (plat::AbandonedThreadCount() > 0) {
    std::fflush(nullptr);
    _exit(nResult);
  }
  return nResult;
}
