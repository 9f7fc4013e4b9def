// GTK's file chooser.
#include "platform/desktop/gtk/gtk_file_chooser.h"

#include <fnmatch.h>
#include <gtk/gtk.h>

#include <filesystem>

#include "platform/desktop/gtk/gtk_windows.h"

namespace plat::desktop {

namespace {

// Holds one filter's semicolon-split patterns; handed to GTK as the custom filter's data and
// deleted by FreeFilter when GTK frees the filter.
struct cFilterPatterns {
  std::vector<std::string> vPatterns;
};

// Matches a file's display name against each pattern case-insensitively through FNM_CASEFOLD, so
// "*.sav" matches "Slot1.SAV"; a file with no display name is hidden.
gboolean MatchFilter(const GtkFileFilterInfo* pInfo, gpointer p) {
  if (!pInfo->display_name) return FALSE;
  for (const std::string& s : static_cast<cFilterPatterns*>(p)->vPatterns)
    if (fnmatch(s.c_str(), pInfo->display_name, FNM_CASEFOLD) == 0) return TRUE;
  return FALSE;
}

void FreeFilter(gpointer p) { delete static_cast<cFilterPatterns*>(p); }

// Answer shared between the response handler and the polling loop; nResponse stays cancel when the
// loop ends without a response.
struct cChooserRun {
  bool bDone = false;
  int nResponse = GTK_RESPONSE_CANCEL;
};

void OnChooserResponse(GtkDialog*, gint nResponse, gpointer p) {
  auto* run = static_cast<cChooserRun*>(p);
  run->nResponse = nResponse;
  run->bDone = true;
}

// The chooser takes the size it opens at only as it is shown: asked for it
// now, it can be placed by that size before it is shown.
void TakeDefaultSize(GtkWidget* pDialog) {
  GtkWidget* pArea = gtk_dialog_get_content_area(GTK_DIALOG(pDialog));
  GList* pChildren = gtk_container_get_children(GTK_CONTAINER(pArea));
  // Only a file chooser widget whose type has the signal gets it; the lookup keeps the emit from
  // being made for a signal the type lacks.
  for (GList* p = pChildren; p; p = p->next)
    if (GTK_IS_FILE_CHOOSER_WIDGET(p->data) &&
        g_signal_lookup("default-size-changed", G_OBJECT_TYPE(p->data)) != 0)
      g_signal_emit_by_name(p->data, "default-size-changed");
  g_list_free(pChildren);
}

}  // namespace

bool RunGtkFileChooser(cGtkHost& host, const FILECHOOSERREQUEST& req,
                       std::vector<std::string>& vChosen, cModalTurn& turn, cGtkGameWindow* pGame) {
  vChosen.clear();
  const GtkFileChooserAction action =
      req.bSave ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWidget* pDialog = gtk_file_chooser_dialog_new(
      host.Cp932ToUtf8(req.strTitle).c_str(), nullptr, action, g_dgettext("gtk30", "_Cancel"),
      GTK_RESPONSE_CANCEL, req.bSave ? g_dgettext("gtk30", "_Save") : g_dgettext("gtk30", "_Open"),
      GTK_RESPONSE_ACCEPT, nullptr);
  // Escape destroys the chooser before the loop below sees its answer; our
  // own reference keeps it valid until we destroy it.
  g_object_ref(pDialog);
  GtkFileChooser* pChooser = GTK_FILE_CHOOSER(pDialog);
  gtk_dialog_set_default_response(GTK_DIALOG(pDialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_local_only(pChooser, TRUE);
  gtk_file_chooser_set_select_multiple(pChooser, req.bMultiple ? TRUE : FALSE);
  gtk_file_chooser_set_do_overwrite_confirmation(pChooser, req.bOverwritePrompt ? TRUE : FALSE);
  for (const auto& [strName, strPatterns] : req.vFilters) {
    auto* pPatterns = new cFilterPatterns;
    size_t nPos = 0;
    // The <= takes the piece after the last ';' too; empty pieces are skipped. "*.sav;*.bak" (11
    // chars) gives "*.sav" ending at 5, then from 6 "*.bak" up to 11, then nPos 12 ends the loop.
    while (nPos <= strPatterns.size()) {
      size_t nEnd = strPatterns.find(';', nPos);
      if (nEnd == std::string::npos) nEnd = strPatterns.size();
      std::string s = host.Cp932ToUtf8(strPatterns.substr(nPos, nEnd - nPos));
      if (!s.empty()) pPatterns->vPatterns.push_back(s);
      nPos = nEnd + 1;
    }
    GtkFileFilter* pFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(pFilter, host.Cp932ToUtf8(strName).c_str());
    // Ownership of pPatterns passes to the filter here; FreeFilter deletes it when GTK frees the
    // filter.
    gtk_file_filter_add_custom(pFilter, GTK_FILE_FILTER_DISPLAY_NAME, MatchFilter, pPatterns,
                               FreeFilter);
    gtk_file_chooser_add_filter(pChooser, pFilter);
  }
  if (!req.strInitialFolder.empty())
    gtk_file_chooser_set_current_folder(pChooser, req.strInitialFolder.c_str());
  if (req.bSave && !req.strInitialName.empty())
    gtk_file_chooser_set_current_name(pChooser, host.Cp932ToUtf8(req.strInitialName).c_str());

  // Written by OnChooserResponse while FlushEvents handles GTK's events, and read by the loop
  // below.
  cChooserRun run;
  g_signal_connect(pDialog, "response", G_CALLBACK(OnChooserResponse), &run);
  KeepAboveGameWindow(pDialog, pGame);
  // The order matters: KeepAboveGameWindow realizes the window, the default size is then taken,
  // and centring uses that size, all before the window is shown.
  TakeDefaultSize(pDialog);
  CentreOverGameWindow(pDialog, pGame);
  gtk_widget_show_all(pDialog);
  gtk_window_present(GTK_WINDOW(pDialog));
  // Each pass handles pending GTK events, then lets turn.Turn() serve the game side, then sleeps 2
  // ms.
  while (!run.bDone) {
    FlushEvents();
    // Checked again so an answer that arrived during FlushEvents is not followed by one more turn.
    if (run.bDone) break;
    if (!turn.Turn()) break;  // a close request: as a cancel
    host.SleepMs(2);
  }
  // A stop from turn.Turn() leaves bDone false, so nothing is collected and false is returned.
  if (run.bDone && run.nResponse == GTK_RESPONSE_ACCEPT) {
    GSList* pFiles = gtk_file_chooser_get_filenames(pChooser);
    for (GSList* p = pFiles; p; p = p->next) {
      // A name that cannot be converted to UTF-8 is skipped; each list entry is freed either way.
      gchar* szUtf8 =
          g_filename_to_utf8(static_cast<const char*>(p->data), -1, nullptr, nullptr, nullptr);
      if (szUtf8) {
        std::string s = szUtf8;
        // A saved name typed without an extension gets the default one.
        const std::string strBase = std::filesystem::path(s).filename().string();
        // Only a plain extension is added, never one holding '*', '?' or ';', and the dot test is
        // on the base name alone: "slot" with "sav" becomes "slot.sav", while "slot.bak" stays.
        if (req.bSave && !req.strDefaultExt.empty() &&
            req.strDefaultExt.find_first_of("*?;") == std::string::npos &&
            strBase.find('.') == std::string::npos)
          s += "." + host.Cp932ToUtf8(req.strDefaultExt);
        vChosen.push_back(s);
      }
      g_free(szUtf8);
      g_free(p->data);
    }
    g_slist_free(pFiles);
  }
  // The window is destroyed and synced first; only then is the extra reference taken above
  // dropped.
  DestroyShownWindow(pDialog);
  g_object_unref(pDialog);
  host.ReleaseAllKeys();
  return !vChosen.empty();
}

}  // namespace plat::desktop
