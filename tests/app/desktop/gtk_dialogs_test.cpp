// The program's dialogs and file choosers as GTK windows on an X server of
// the tests' own, driven by synthetic key events while the program's own
// loop runs them: what the player's keys leave in the program's records and
// files.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/boot_data.h"
#include "app/dialog_templates.h"
#include "app/main_window.h"
#include "app/name_dialog.h"
#include "app/start_steps.h"
#include "app/window_list.h"
#include "base/file_dialogs.h"
#include "base/text_helpers.h"
#include "files/options.h"
#include "files/system_data.h"
#include "files/system_ini.h"
#include "platform/clock/clock.h"
#include "platform/fs/file_system.h"
#include "platform/msg/window.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/message_box.h"
#include "scenes/scene_manager.h"
#include "support/temp_folder.h"
#include "tests/app/desktop/gtk_dialog_driver.h"

namespace {

const char* U8(const char8_t* sz) { return reinterpret_cast<const char*>(sz); }

std::string ButtonLabel(GtkWidget* w) {
  return w && GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w))
             ? gtk_button_get_label(GTK_BUTTON(w))
             : std::string();
}

TEST_F(GtkDialogs, TheStartDialogTakesThePlayersChoiceFromTheKeys) {
  SYSTEMINI.nDirect3D = 2;
  g_SystemData.m_strTitle = "テスト";
  std::string strTitle, strFirstFocus;
  cDriver drive;
  drive.Then([&] { return ShownWindow(false) != nullptr; })
      .Then([&] {
        strTitle = gtk_window_get_title(ShownWindow(false))
                       ? gtk_window_get_title(ShownWindow(false))
                       : "";
        strFirstFocus = ButtonLabel(Focus(ShownWindow(false)));
        return Key(false, GDK_KEY_Tab);  // to Cancel
      })
      .Then([] { return Key(false, GDK_KEY_Tab); })      // to the checked drawing mode
      .Then([] { return Key(false, GDK_KEY_Right); })    // DirectDraw, checked
      .Then([] { return Key(false, GDK_KEY_Tab); })      // the check box
      .Then([] { return Key(false, GDK_KEY_space); })    // ticked
      .Then([] { return Key(false, GDK_KEY_Return); });  // the default button: Start
  drive.Start();
  EXPECT_TRUE(RunStartDialogStep());
  EXPECT_TRUE(drive.Finished());
  EXPECT_EQ(strTitle, U8(u8"テスト"));
  EXPECT_EQ(strFirstFocus, U8(u8"ゲーム開始"));
  EXPECT_EQ(SYSTEMINI.nDirect3D, 0);
  EXPECT_EQ(BootFile(), std::string("\x0f\x03\0\0\x02\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0", 20));
  g_SystemData = cSystemData();
}

TEST_F(GtkDialogs, EscapeLeavesTheStartDialogOpenItsCloseRequestCancels) {
  SYSTEMINI.nDirect3D = 2;
  cDriver drive;
  drive.Then([&] { return ShownWindow(false) != nullptr; })
      .Then([] { return Key(false, GDK_KEY_Escape); })
      .Then([] {
        // Still there a tick later; then the window manager's close.
        GtkWindow* w = ShownWindow(false);
        if (w) gtk_window_close(w);
        return w != nullptr;
      });
  drive.Start();
  EXPECT_FALSE(RunStartDialogStep());
  EXPECT_TRUE(drive.Finished());
  EXPECT_EQ(BootFile(), "");
}

TEST_F(GtkDialogs, TheNameEntryTakesTypedTextUpToThreeCharacters) {
  g_SceneManager.m_nGameMode = 5;
  const std::string strOld = g_Option.m_strName;
  g_Option.m_strName = "aaa";
  std::string strSelected;
  auto Insert = [](const char* szUtf8) {
    GtkWindow* w = ShownWindow(false);
    GtkWidget* f = Focus(w);
    if (!f || !GTK_IS_ENTRY(f)) return false;
    // What an input method's committed text does.
    g_signal_emit_by_name(f, "insert-at-cursor", szUtf8);
    return true;
  };
  cDriver drive;
  drive.Then([&] { return ShownWindow(false) != nullptr; })
      .Then([&] {
        GtkWidget* f = Focus(ShownWindow(false));
        gint s = 0, e = 0;
        if (f && GTK_IS_ENTRY(f) && gtk_editable_get_selection_bounds(GTK_EDITABLE(f), &s, &e))
          strSelected = std::to_string(s) + "," + std::to_string(e);
        return Key(false, GDK_KEY_x);  // types over the whole name
      })
      .Then([&] { return Insert(U8(u8"😀")); })  // no Shift-JIS character: refused
      .Then([] { return Key(false, GDK_KEY_y); })
      .Then([&] { return Insert(U8(u8"あ")); })
      .Then([] { return Key(false, GDK_KEY_z); })  // a fourth character: refused
      .Then([] { return Key(false, GDK_KEY_Return); });
  drive.Start();
  cNameDlg* pDialog =
      new cNameDlg(IDD_NAME_DIALOG, &g_MainWindow, 1, &g_WindowList, &g_Option.m_strName);
  EXPECT_EQ(pDialog->DoModal(0), 1);
  DeleteWindowObject(pDialog);
  EXPECT_TRUE(drive.Finished());
  EXPECT_EQ(strSelected, "0,3");
  EXPECT_EQ(g_Option.m_strName, "xyあ");
  g_Option.m_strName = strOld;
  g_SceneManager.m_nGameMode = 0;
}

TEST_F(GtkDialogs, ACloseRequestDuringTheNameEntryKeepsTheNameAndClosesAfterIt) {
  g_SceneManager.m_nGameMode = 5;
  const std::string strOld = g_Option.m_strName;
  g_Option.m_strName = "aaa";
  cDriver drive;
  drive.Then([&] { return ShownWindow(false) != nullptr; })
      .Then([] { return Key(false, GDK_KEY_q); })
      .Then([&] { return plat::PostMessage(m_hMain, plat::WM_CLOSE, 0, 0); });
  drive.Start();
  cNameDlg* pDialog =
      new cNameDlg(IDD_NAME_DIALOG, &g_MainWindow, 1, &g_WindowList, &g_Option.m_strName);
  EXPECT_EQ(pDialog->DoModal(0), 0);
  DeleteWindowObject(pDialog);
  EXPECT_EQ(g_Option.m_strName, "aaa");
  std::vector<plat::MSG> msgs = TakeMessages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].hWnd, m_hMain);
  EXPECT_EQ(msgs[0].message, plat::WM_CLOSE);
  g_Option.m_strName = strOld;
  g_SceneManager.m_nGameMode = 0;
}

constexpr char kStageFilter[] = "StageFile ( *.stg4_*;*.rpl4_* )\0*.stg4_*;*.rpl4_*\0";

TEST_F(GtkDialogs, TheStageChooserOpensWhatIsTypedIntoIt) {
  m_Dir.Write("data/stg4/a.stg4_783", "a");
  m_Dir.Write("data/stg4/c.txt", "c");
  std::string strFolder;
  bool bStageShown = false, bTextShown = true;
  cDriver drive;
  drive.Then([&] { return ShownWindow(true) != nullptr; }).Then([&] {
    GtkFileChooser* c = GTK_FILE_CHOOSER(ShownWindow(true));
    gchar* sz = gtk_file_chooser_get_current_folder(c);
    strFolder = sz ? sz : "";
    g_free(sz);
    GtkFileFilter* f = gtk_file_chooser_get_filter(c);
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = "A.STG4_783";
    bStageShown = f && gtk_file_filter_filter(f, &info);
    info.display_name = "c.txt";
    bTextShown = f && gtk_file_filter_filter(f, &info);
    return Key(true, GDK_KEY_l, GDK_CONTROL_MASK);  // the location field
  });
  // The field takes the focus in a later turn of the chooser's own work;
  // keys sent before that land in the file list.
  drive.Then([] {
    GtkWidget* f = Focus(ShownWindow(true));
    return f && GTK_IS_ENTRY(f);
  });
  for (const char* p = "a.stg4_783"; *p; ++p) {
    const guint nKeyval = gdk_unicode_to_keyval(static_cast<guint32>(*p));
    drive.Then([nKeyval] { return Key(true, nKeyval); });
  }
  // The field completes names from a listing read in the background; Return
  // goes once the field holds just the typed name. When the list of
  // completions has come up meanwhile, the first Return only takes the
  // completion and puts the list away, as it does for a player: Return again.
  // The chooser closing ends the program's loop, so this step is never seen
  // to finish; the Returns it sent are counted instead.
  int nTicks = 0, nReturns = 0;
  drive.Then([&] {
    GtkWidget* f = Focus(ShownWindow(true));
    if (nTicks++ % 10 == 0 && f && GTK_IS_ENTRY(f) &&
        std::strcmp(gtk_entry_get_text(GTK_ENTRY(f)), "a.stg4_783") == 0 &&
        Key(true, GDK_KEY_Return))
      ++nReturns;
    return false;
  });
  drive.Start();
  char szPath[MAX_PATH];
  EXPECT_EQ(OpenFileDialog(m_hMain, szPath, MAX_PATH, "data\\stg4\\", "Load stage file",
                           kStageFilter, "stg4_*;rpl4_*", 0, nullptr),
            1);
  EXPECT_GE(nReturns, 1);
  EXPECT_STREQ(szPath, "data\\stg4\\a.stg4_783");
  EXPECT_EQ(std::filesystem::path(strFolder), std::filesystem::path(m_Dir / "data/stg4"));
  EXPECT_TRUE(bStageShown);
  EXPECT_FALSE(bTextShown);
}

TEST_F(GtkDialogs, ACancelledOrInterruptedChooserChoosesNothing) {
  m_Dir.Write("data/stg4/a.stg4_783", "a");
  char szPath[MAX_PATH];
  {
    cDriver drive;
    drive.Then([] { return ShownWindow(true) != nullptr; }).Then([] {
      return Key(true, GDK_KEY_Escape);
    });
    drive.Start();
    EXPECT_EQ(OpenFileDialog(m_hMain, szPath, MAX_PATH, "data\\stg4\\", "t", kStageFilter,
                             "stg4_*;rpl4_*", 0, nullptr),
              0);
    EXPECT_STREQ(szPath, "");
  }
  {
    cDriver drive;
    drive.Then([] { return ShownWindow(true) != nullptr; }).Then([&] {
      return plat::PostMessage(m_hMain, plat::WM_CLOSE, 0, 0);
    });
    drive.Start();
    EXPECT_EQ(OpenFileDialog(m_hMain, szPath, MAX_PATH, "data\\stg4\\", "t", kStageFilter,
                             "stg4_*;rpl4_*", 0, nullptr),
              0);
    std::vector<plat::MSG> msgs = TakeMessages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, plat::WM_CLOSE);
  }
}

TEST_F(GtkDialogs, TheSaveChooserOffersTheProposedNameAndAddsTheExtension) {
  std::filesystem::create_directories(m_Dir / "user_data/rpl4");
  plat::fs::ForgetListings();
  std::string strOffered;
  cDriver drive;
  drive.Then([] { return ShownWindow(true) != nullptr; }).Then([&] {
    gchar* sz = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(ShownWindow(true)));
    strOffered = sz ? sz : "";
    g_free(sz);
    return Key(true, GDK_KEY_Return);
  });
  drive.Start();
  char szPath[MAX_PATH] = "stage01_00";
  EXPECT_EQ(SaveFileDialog(m_hMain, szPath, "user_data\\rpl4\\", "Save replay file",
                           "ReplayFile ( *.rpl4_783 )\0*.rpl4_783\0", "rpl4_783", 1),
            1);
  EXPECT_TRUE(drive.Finished());
  EXPECT_EQ(strOffered, "stage01_00");
  EXPECT_STREQ(szPath, "user_data\\rpl4\\stage01_00.rpl4_783");
}

// Escape closes a box by destroying its window; the box's loop still has to
// read its answer afterwards.
TEST_F(GtkDialogs, EscapeOnAMessageBoxGivesItsDefaultAnswer) {
  const struct {
    uint32_t uType;
    int nAnswer;
  } kCases[] = {{plat::MB_OK, plat::IDOK},
                {plat::MB_OKCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL},
                {plat::MB_YESNO | plat::MB_ICONEXCLAMATION, plat::IDNO}};
  for (const auto& c : kCases) {
    cDriver drive;
    drive.Then([] {
      GtkWidget* pBox = nullptr;
      GList* pAll = gtk_window_list_toplevels();
      for (GList* p = pAll; p; p = p->next)
        if (GTK_IS_MESSAGE_DIALOG(p->data) && gtk_widget_get_mapped(GTK_WIDGET(p->data)))
          pBox = GTK_WIDGET(p->data);
      g_list_free(pAll);
      if (!pBox) return false;
      // What Escape is bound to on a box; a synthetic key would outlive its
      // window when let go.
      g_signal_emit_by_name(pBox, "close");
      return true;
    });
    drive.Start();
    EXPECT_EQ(plat::MessageBox(m_hMain, "text", "caption", c.uType), c.nAnswer) << c.uType;
  }
}

}  // namespace
