// The report log, the switchable debug log and the error boxes. Every line
// opens its file, writes, and closes it again, so what was written survives a
// crash; no lock is taken.
#pragma once

#include <cstdint>
#include <string>

#include "platform/msg/messages.h"

void DebugLogInit(int bEnabled, const char* szPath);
int DebugLog(const char* szText);
int DebugLogText(const char* szText);
int DebugLogF(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// Logs (when enabled) and then, enabled or not, asks the window to close.
void DebugLogFClose(plat::WndHandle hWnd, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));
bool IsDebugLogEnabled();

int ReportInit(const char* szPath);
int ReportF(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// A warning that damaged data can repeat without end (one per placed
// object, per command step, per refused start). The first few lines of one
// cause (one format) are written as ReportF writes them; later ones are only
// counted, and FlushReportRepeats writes, for every cause that had lines
// left out, the first of them with the count of the rest, and then counts
// afresh. A new report log forgets the counts.
constexpr int kReportRepeatsShown = 3;
int ReportRepeatF(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
void FlushReportRepeats();
int ReportFDebug(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
int ReportFError(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// ReportFError for a file the game cannot go on without that could not be
// read: the text (which names the file) is followed by why on a line of its
// own, and the file is noted as the cause a run that ends on it is told by
// (NoteNeededFileFailed, with the text as the program's own words).
int ReportNeededFileError(const std::string& strPath, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));
const std::string& GetReportPath();
// No report log until the next ReportInit: its lines are dropped, and the
// counts of repeated warnings and the boxes held back are forgotten.
void ForgetReportLog();

int ShowMessageBox(const char* szText, const char* szCaption, uint32_t uType);
int ErrorBox(const char* szText);
// The text of the last error box (CP932), for the line that tells whoever
// started the program why it ended; empty when none was shown.
std::string GetLastErrorBoxText();
// Forgets it, so that a step can tell whether it showed a box of its own.
void ClearLastErrorBoxText();
int ErrorBoxF(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// ErrorBoxF alike, for the boxes on such a file that go to no log.
int ErrorBoxNeededFile(const std::string& strPath, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));
int DebugErrorBoxF(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// The box "メモリが不足しています！" and a close; the run ends as failed, and
// the report log and standard error say "out of memory", followed by
// " while <strWhile>" when the caller knows what it was doing.
void OutOfMemoryClose(const std::string& strWhile = std::string());
// What the game's data asks for does not fit a bound of the play (a
// stage's loops, flows or size): strWhy goes to the report log, strBox is
// the player's box, and the run ends as failed. It is no shortage of
// memory, and the player is not told it is.
void RefusedClose(const std::string& strWhy, const std::string& strBox);
// The game cannot go on after an error of its own: unless a failure was
// reported already, the run is marked failed with strReason and the
// program's own text for it (standard error's one line), and then the close
// is posted. The box and the report log are the caller's.
void FailedClose(const std::string& strReason, const std::string& strOwnText);
// The same after an error box that said why: its text follows the reason.
void FailedClose(const std::string& strReason);
// A bitmap the game cannot go on without did not load, and the drawing
// library's box has named it: a close, and the run ends as failed with the
// box's text on standard error.
void FailedBitmapClose();

// A box over a full-screen device must be shown by the drawing library, which
// sits above the logs: it installs its box here once its device is ready, and
// from then on every box of a full-screen game goes through it. Windowed
// games, and every game before the device exists, get the desktop's box.
using SCREENBOXPROC = int (*)(const char* szText, const char* szCaption, uint32_t uType);
void SetFullScreenBoxProc(SCREENBOXPROC pfnBox);
