// The screen around file choosers.
#include "app/file_dialog_screen.h"

#include "app/system_report.h"
#include "draw/draw_context.h"

namespace {

void SetScreenEntryZero(const DDPALENTRY& entry) {
  DDPALENTRY e = entry;
  // The flags are zeroed on a copy, so the caller's entry stays unchanged.
  e.byFlags = 0;
  g_DD.lpDDPalette->SetEntries(0, 1, &e);
  // The screen shows the palette as it is now.
  if (g_DD.lpDD) g_DD.lpDD->ShowPrimary();
}

}  // namespace

void PrepareScreenForFileDialog(OPENFILENAME& ofn, bool bBefore) {
  // Nothing is done until a DirectDraw or Direct3D context exists.
  if (!g_DD.lpDDCon && !g_DD.lpDTCon) return;
  const bool bIndexedMode = !DDIsDirect3D() && g_DD.nBpp == 8 && g_DD.lpDDPalette;
  if (bBefore) {
    // The hook is added only for full-screen displays on OS version 6.0 or later.
    if (!g_DD.bWindow && IsOSAtLeast(6, 0)) {
      ofn.Flags |= OFN_ENABLEHOOK;
      ofn.lpfnHook = FileDialogHookProc;
    }
    // While the chooser is open, entry 0 holds a zeroed entry; the call after it restores the
    // displayed colour.
    if (bIndexedMode) SetScreenEntryZero(DDPALENTRY{});
  } else if (bIndexedMode) {
    SetScreenEntryZero(g_DD.DisplayPalette[0]);
  }
}

void InstallFileDialogScreen() { SetFileDialogScreenProc(PrepareScreenForFileDialog); }
