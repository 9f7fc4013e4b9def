// The program's boxes, dialogs and file choosers as GTK windows on the
// tests' X server, closed in each way a player closes them, again and
// again: when the call that ran one returns, its window is off the screen as
// another of the server's clients sees it, at once. So too when, as it
// closes, GTK holds the display's events back for another window's next
// frame: GTK then neither reads nor sends anything by itself, and nothing
// turns its loop again until the next box.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialog_templates.h"
#include "app/name_dialog.h"
#include "app/start_steps.h"
#include "app/window_list.h"
#include "base/file_dialogs.h"
#include "files/options.h"
#include "platform/ui/message_box.h"
#include "scenes/scene_manager.h"
#include "tests/app/desktop/chooser_entry.h"
#include "tests/app/desktop/gtk_dialog_driver.h"
#include "tests/app/desktop/x_windows.h"

namespace {

// The one box, dialog or chooser shown.
GtkWidget* ShownGtkWindow() {
  GtkWidget* pFound = nullptr;
  GList* pAll = gtk_window_list_toplevels();
  for (GList* p = pAll; p; p = p->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(p->data)) &&
        gtk_window_get_window_type(GTK_WINDOW(p->data)) == GTK_WINDOW_TOPLEVEL)
      pFound = GTK_WIDGET(p->data);
  g_list_free(pAll);
  return pFound;
}

// The button under w whose label, without its mnemonic mark, is strLabel.
GtkWidget* FindButton(GtkWidget* w, const std::string& strLabel) {
  if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w))) {
    std::string s = gtk_button_get_label(GTK_BUTTON(w));
    std::erase(s, '_');
    if (s == strLabel) return w;
  }
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GtkWidget* pFound = nullptr;
  GList* pChildren = gtk_container_get_children(GTK_CONTAINER(w));
  for (GList* p = pChildren; p && !pFound; p = p->next)
    pFound = FindButton(GTK_WIDGET(p->data), strLabel);
  g_list_free(pChildren);
  return pFound;
}

// The middle of a shown widget on the screen.
bool ScreenMiddle(GtkWidget* w, int& x, int& y) {
  GtkWidget* pTop = gtk_widget_get_toplevel(w);
  int nInTop = 0, nInTopY = 0, nLeft = 0, nTop = 0;
  if (!gtk_widget_get_mapped(w) ||
      !gtk_widget_translate_coordinates(w, pTop, gtk_widget_get_allocated_width(w) / 2,
                                        gtk_widget_get_allocated_height(w) / 2, &nInTop, &nInTopY))
    return false;
  gdk_window_get_origin(gtk_widget_get_window(pTop), &nLeft, &nTop);
  x = nLeft + nInTop;
  y = nTop + nInTopY;
  return true;
}

// What a player does to close a window, as the X server hands it over: one
// try, in one turn of the window's loop; false to be tried at the next.
using GESTURE = std::function<bool(cXWindows& x, cXWindows::XID w)>;

GESTURE Press(const char* szKey) {
  return [szKey](cXWindows& x, cXWindows::XID) {
    x.PressKey(szKey);
    return true;
  };
}

GESTURE ClickButton(const char* szLabel) {
  return [szLabel](cXWindows& x, cXWindows::XID) {
    GtkWidget* pButton = ShownGtkWindow() ? FindButton(ShownGtkWindow(), szLabel) : nullptr;
    int nX = 0, nY = 0;
    if (!pButton || !ScreenMiddle(pButton, nX, nY)) return false;
    x.Click(nX, nY, 1);
    return true;
  };
}

GESTURE PressCloseBox() {
  return [](cXWindows& x, cXWindows::XID w) {
    x.PressCloseBox(w);
    return true;
  };
}

// On the chooser's selected entry, once its folder is read and one is.
GESTURE DoubleClickEntry() {
  return [](cXWindows& x, cXWindows::XID w) {
    int nX = 0, nY = 0;
    if (!FindChosenEntry(x, w, nX, nY)) return false;
    x.Click(nX, nY, 2);
    return true;
  };
}

GESTURE OnceAnEntryIsChosen(GESTURE fn) {
  return [fn](cXWindows& x, cXWindows::XID w) {
    int nX = 0, nY = 0;
    return FindChosenEntry(x, w, nX, nY) && fn(x, w);
  };
}

struct CLOSING {
  const char* szHow;
  GESTURE fnGesture;
  int nResult;  // what the call that ran the window returns
};

// Each kind of window, closed in each way, so many times.
constexpr int kCycles = 2;

struct KIND {
  const char* szName;
  std::function<int()> fnRun;  // runs the window through the program's call
  std::vector<CLOSING> vClosings;
};

enum class eKind { Box, StageChooser, SaveChooser, StartDialog, NameEntry };
constexpr eKind kKinds[] = {eKind::Box, eKind::StageChooser, eKind::SaveChooser, eKind::StartDialog,
                            eKind::NameEntry};

class GtkDialogsClose : public GtkDialogs {
 protected:
  void SetUp() override {
    GtkDialogs::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(m_X.IsOpen());
    m_Dir.Write("data/stg4/a.stg4_783", "a");
    std::filesystem::create_directories(m_Dir / "user_data/rpl4");
    plat::fs::ForgetListings();
  }

  KIND Kind(eKind kind) const {
    const plat::WndHandle hMain = m_hMain;
    switch (kind) {
      case eKind::Box:
        return {"a box",
                [hMain] { return plat::MessageBox(hMain, "text", "caption", plat::MB_OK); },
                {{"Return", Press("Return"), plat::IDOK},
                 {"Escape", Press("Escape"), plat::IDOK},
                 {"its OK button", ClickButton("OK"), plat::IDOK},
                 {"its close box", PressCloseBox(), plat::IDOK}}};
      case eKind::StageChooser:
        return {"the stage chooser",
                [hMain] {
                  std::string strPath;
                  return OpenFileDialog(hMain, strPath, "data\\stg4\\", "Load stage file",
                                        {"StageFile ( *.stg4_*;*.rpl4_* )", "*.stg4_*;*.rpl4_*"},
                                        "stg4_*;rpl4_*");
                },
                {{"a double-click on an entry", DoubleClickEntry(), 1},
                 {"Return", OnceAnEntryIsChosen(Press("Return")), 1},
                 {"its Open button", OnceAnEntryIsChosen(ClickButton("Open")), 1},
                 {"its Cancel button", ClickButton("Cancel"), 0},
                 {"Escape", Press("Escape"), 0},
                 {"its close box", PressCloseBox(), 0}}};
      case eKind::SaveChooser:
        return {"the save chooser",
                [hMain] {
                  std::string strPath = "stage01_00";
                  return SaveFileDialog(hMain, strPath, "user_data\\rpl4\\", "Save replay file",
                                        {"ReplayFile ( *.rpl4_783 )", "*.rpl4_783"}, "rpl4_783", 1);
                },
                {{"Return", Press("Return"), 1},
                 {"its Save button", ClickButton("Save"), 1},
                 {"its Cancel button", ClickButton("Cancel"), 0},
                 {"Escape", Press("Escape"), 0}}};
      case eKind::StartDialog:
        return {
            "the start dialog",
            [] {
              SYSTEMINI.nDirect3D = 2;
              g_BootData = cBootData();
              return RunStartDialogStep() ? 1 : 0;
            },
            {{"Return", Press("Return"), 1},
             {"its Cancel button", ClickButton(reinterpret_cast<const char*>(u8"ゲーム中止")), 0},
             {"its close box", PressCloseBox(), 0}}};
      case eKind::NameEntry:
        return {"the name entry",
                [] {
                  g_SceneManager.m_nGameMode = 5;
                  g_Option.m_strName = "aaa";
                  cNameDlg* pDialog = new cNameDlg(IDD_NAME_DIALOG, &g_MainWindow, 1, &g_WindowList,
                                                   &g_Option.m_strName);
                  const int n = pDialog->DoModal(0);
                  DeleteWindowObject(pDialog);
                  return n;
                },
                {{"Return", Press("Return"), 1}, {"its close box", PressCloseBox(), 0}}};
    }
    return {};
  }

  cXWindows m_X;
};

class ClosedGtkWindow : public GtkDialogsClose, public testing::WithParamInterface<eKind> {};

const char* KindName(eKind kind) {
  const char* const kNames[] = {"Box", "StageChooser", "SaveChooser", "StartDialog", "NameEntry"};
  return kNames[static_cast<int>(kind)];
}

void PrintTo(eKind kind, std::ostream* pOut) { *pOut << KindName(kind); }

}  // namespace

TEST_P(ClosedGtkWindow, IsOffTheScreenWhenItsCallReturns) {
  cXWindows& x = m_X;
  const KIND kind = Kind(GetParam());
  for (const CLOSING& closing : kind.vClosings)
    for (int i = 0; i < kCycles; ++i) {
      SCOPED_TRACE(std::string(kind.szName) + " closed by " + closing.szHow + ", time " +
                   std::to_string(i + 1));
      cXWindows::XID w = 0;
      cDriver drive;
      // Shown, alone; given the keyboard, as a window manager would; then
      // closed.
      drive
          .Then([&] {
            const std::vector<cXWindows::XID> shown = x.ShownWindows();
            w = shown.size() == 1 ? shown[0] : 0;
            if (w) x.GiveFocus(w);
            return w != 0;
          })
          .Then([&] { return x.IsFocused(w); })
          .Then([&] { return closing.fnGesture(x, w); });
      drive.Start();
      EXPECT_EQ(kind.fnRun(), closing.nResult);
      // No wait: the call returned once the window was gone.
      const std::vector<cXWindows::XID> shown = x.ShownWindows();
      EXPECT_TRUE(shown.empty()) << shown.size() << " window(s) still shown";
      EXPECT_TRUE(drive.Finished());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ClosedGtkWindow, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<eKind>& info) {
                           return std::string(KindName(info.param));
                         });

namespace {

// A window of GTK's (a pixel off the screen) whose frame clock stops once it
// has held the display's events back for its next frame: GTK then reads no
// event and sends no request until it is let go.
class cHeldFrame {
 public:
  cHeldFrame() {
    m_pWindow = gtk_window_new(GTK_WINDOW_POPUP);
    g_object_ref_sink(m_pWindow);
    gtk_window_move(GTK_WINDOW(m_pWindow), -100, -100);
    gtk_window_resize(GTK_WINDOW(m_pWindow), 1, 1);
    gtk_widget_show(m_pWindow);
    m_pClock = gdk_window_get_frame_clock(gtk_widget_get_window(m_pWindow));
    m_nHandler = g_signal_connect_after(m_pClock, "flush-events", G_CALLBACK(OnFlush), this);
  }
  ~cHeldFrame() {
    Release();
    g_signal_handler_disconnect(m_pClock, m_nHandler);
    gtk_widget_destroy(m_pWindow);
    g_object_unref(m_pWindow);
  }
  cHeldFrame(const cHeldFrame&) = delete;
  cHeldFrame& operator=(const cHeldFrame&) = delete;

  // From the next turn of GTK's loop on.
  void Hold() {
    m_bHold = true;
    gdk_frame_clock_request_phase(m_pClock, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
  }
  bool IsHeld() const { return m_bHeld; }
  void Release() {
    m_bHold = false;
    if (!m_bHeld) return;
    m_bHeld = false;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_thaw_toplevel_updates_libgtk_only(gtk_widget_get_window(m_pWindow));
    G_GNUC_END_IGNORE_DEPRECATIONS
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }

 private:
  static void OnFlush(GdkFrameClock*, gpointer p) {
    auto* self = static_cast<cHeldFrame*>(p);
    if (!self->m_bHold || self->m_bHeld) return;
    self->m_bHeld = true;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_freeze_toplevel_updates_libgtk_only(gtk_widget_get_window(self->m_pWindow));
    G_GNUC_END_IGNORE_DEPRECATIONS
  }

  GtkWidget* m_pWindow = nullptr;
  GdkFrameClock* m_pClock = nullptr;
  gulong m_nHandler = 0;
  bool m_bHold = false;
  bool m_bHeld = false;
};

}  // namespace

TEST_F(GtkDialogsClose, EachWindowIsOffTheScreenWhenItsCallReturnsWhileGtkHoldsItsEventsBack) {
  cXWindows& x = m_X;
  // Closed as GTK's own handlers close them: no event is read meanwhile.
  const auto Respond = [](int nResponse) {
    return [nResponse] {
      GtkWidget* w = ShownGtkWindow();
      if (!w || !GTK_IS_DIALOG(w)) return false;
      gtk_dialog_response(GTK_DIALOG(w), nResponse);
      return true;
    };
  };
  const auto Button = [](const char* szLabel) {
    return [szLabel] {
      GtkWidget* pButton = ShownGtkWindow() ? FindButton(ShownGtkWindow(), szLabel) : nullptr;
      if (pButton) gtk_button_clicked(GTK_BUTTON(pButton));
      return pButton != nullptr;
    };
  };
  // How each kind is closed, in kKinds' order.
  const std::function<bool()> closes[] = {
      Respond(GTK_RESPONSE_OK), Respond(GTK_RESPONSE_CANCEL), Respond(GTK_RESPONSE_ACCEPT),
      Button(reinterpret_cast<const char*>(u8"ゲーム開始")), Button("OK")};
  ASSERT_EQ(std::size(closes), std::size(kKinds));
  for (size_t n = 0; n < std::size(kKinds); ++n) {
    const KIND kind = Kind(kKinds[n]);
    SCOPED_TRACE(kind.szName);
    cHeldFrame held;
    cDriver drive;
    drive.Then([&] { return x.ShownWindows().size() == 1; })
        .Then([&] {
          held.Hold();
          return true;
        })
        .Then([&] { return held.IsHeld() && closes[n](); });
    drive.Start();
    kind.fnRun();
    const std::vector<cXWindows::XID> shown = x.ShownWindows();
    EXPECT_TRUE(shown.empty()) << shown.size() << " window(s) still shown";
    EXPECT_TRUE(drive.Finished());
  }
}
