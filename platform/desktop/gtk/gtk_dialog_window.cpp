// Dialog templates as GTK windows.
#include "platform/desktop/gtk/gtk_dialog_window.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstring>
#include <set>

#include "platform/desktop/gtk/gdk_keys.h"
#include "platform/desktop/gtk/gtk_windows.h"

namespace plat::desktop {

namespace {

// The command a dialog gets for Escape: the cancel command, which the
// program's dialogs leave alone.
constexpr uint16_t kCancelCommand = 2;
// The style class every dialog window carries; the style sheets Build adds for the whole screen
// select on it, so their font reaches these dialogs and the controls inside them and nothing else.
constexpr const char* kDialogCssClass = "brimvale-dialog";

// UTF-8 from a GTK control in CP932; a character CP932 cannot hold (only
// text the program itself put there can have one) becomes '?'.
std::string ToCp932(cGtkHost& host, const char* szUtf8) {
  // One conversion of the whole text comes first; only when it fails is the text taken a character
  // at a time, so with one refused character "aXb" becomes "a?b".
  std::string out;
  if (host.Utf8ToCp932(szUtf8, out)) return out;
  out.clear();
  // g_utf8_next_char steps over a whole UTF-8 sequence, so each piece handed to the conversion is
  // one complete character.
  for (const char* p = szUtf8; *p; p = g_utf8_next_char(p)) {
    std::string one;
    if (host.Utf8ToCp932(std::string_view(p, static_cast<size_t>(g_utf8_next_char(p) - p)), one))
      out += one;
    else
      out += '?';
  }
  return out;
}

// Byte offset in the CP932 text of the first nChars characters.
int CharsToBytes(cGtkHost& host, const char* szUtf8, int nChars) {
  // The offset is the length of the converted prefix: two characters that each take two CP932
  // bytes give 4.
  const char* pEnd = g_utf8_offset_to_pointer(szUtf8, nChars);
  return static_cast<int>(ToCp932(host, std::string(szUtf8, pEnd).c_str()).size());
}

// Characters of the UTF-8 text before byte nBytes of its CP932 form.
int BytesToChars(cGtkHost& host, const char* szUtf8, int nBytes) {
  // The whole text is converted, nBytes is clamped to its length, and that many bytes are turned
  // back into UTF-8 and counted: with three two-byte characters, 4 gives 2, and -1 or 9 gives 3.
  const std::string strCp932 = ToCp932(host, szUtf8);
  if (nBytes < 0 || nBytes > static_cast<int>(strCp932.size()))
    nBytes = static_cast<int>(strCp932.size());
  const std::string strPrefix = host.Cp932ToUtf8(std::string_view(strCp932).substr(0, nBytes));
  return static_cast<int>(g_utf8_strlen(strPrefix.c_str(), -1));
}

// Quotes a font name for a CSS rule, putting a backslash before each quote and backslash so the
// name cannot end the string early: a"b becomes "a\"b".
std::string CssString(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// One dialog template as a modal GTK top-level window whose controls sit at fixed pixel positions;
// whatever the person does comes back to the dialog as WM_COMMAND or WM_CLOSE through the host,
// and the program's own changes are fenced off by m_nSetting.
class cGtkDialogWindow : public cDialogWindow {
 public:
  cGtkDialogWindow(cGtkHost& host, const DLGTEMPLATE& tpl, WndHandle hDlg, cGtkGameWindow* pGame);
  ~cGtkDialogWindow() override { Close(); }

  bool HasItem(uint16_t nId) const override { return Find(nId) != nullptr; }
  void SetItemText(uint16_t nId, const std::string& strText) override;
  std::string GetItemText(uint16_t nId) override;
  void SetCheck(uint16_t nId, int nState) override;
  int GetCheck(uint16_t nId) override;
  void GetSelection(uint16_t nId, int& nStart, int& nEnd) override;
  void SetSelection(uint16_t nId, int nStart, int nEnd) override;
  void SetFocus(uint16_t nId) override;
  void EnableItem(uint16_t nId, bool bEnable) override;
  bool GetItemRect(uint16_t nId, int& x, int& y, int& cx, int& cy) override;
  void SetTitle(const std::string& strTitle) override;
  void Move(int x, int y) override;
  void GetPosition(int& x, int& y) override;
  void GetClientSize(int& cx, int& cy) override;
  void Show(bool bShow) override;
  void Enable(bool bEnable) override;
  bool IsComposing() override;
  void Close() override;

 private:
  // The address of each item is the user data of its control's signal handlers; unique_ptr keeps
  // that address unchanged while m_vItems grows.
  struct cItem {
    cGtkDialogWindow* pOwner = nullptr;
    uint16_t nId = 0;
    eDlgItemKind kind = eDlgItemKind::Label;
    GtkWidget* pWidget = nullptr;
    GtkWidget* pNoneRadio = nullptr;  // checked when none of the group is
    std::string strPreedit;           // what an input method is composing
  };
  cItem* Find(uint16_t nId) const;
  void Build(const DLGTEMPLATE& tpl);
  void Send(uint16_t nId, uint16_t nCode);

  // The window's handlers get the dialog as p, the controls' handlers get their cItem.
  static gboolean OnKey(GtkWidget*, GdkEventKey* pEvent, gpointer p);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer p);
  static void OnClicked(GtkButton*, gpointer p);
  static void OnChanged(GtkEditable*, gpointer p);
  static gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer p);
  static void OnInsertText(GtkEditable* pEditable, gchar* szText, gint nLength, gint*, gpointer p);
  static void OnPreedit(GtkEntry*, gchar* szPreedit, gpointer p);

  cGtkHost& m_Host;
  WndHandle m_hDlg;
  cGtkGameWindow* m_pGame;
  GtkWidget* m_pWindow = nullptr;
  // The last DefPushButton of the template, when there are several; Enter presses it.
  GtkWidget* m_pDefault = nullptr;
  GtkWidget* m_pFocus = nullptr;  // the control to have the keys once shown
  std::vector<std::unique_ptr<cItem>> m_vItems;
  // The hidden radios are never put in a container, so these references alone keep them alive
  // until Close drops them.
  std::vector<GtkWidget*> m_vNoneRadios;
  // Virtual keys down while the dialog has the keyboard; a press of a key already here is reported
  // as a repeat.
  std::set<int> m_Pressed;
  // Pixel size of the template's client area, fixed when Build runs.
  int m_nClientWidth = 0;
  int m_nClientHeight = 0;
  int m_nSetting = 0;  // the program is changing a control: its signals are not the person's
};

cGtkDialogWindow::cGtkDialogWindow(cGtkHost& host, const DLGTEMPLATE& tpl, WndHandle hDlg,
                                   cGtkGameWindow* pGame)
    : m_Host(host), m_hDlg(hDlg), m_pGame(pGame) {
  // Placement is left to the program's Move (GTK_WIN_POS_NONE), and the size to the template.
  m_pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_type_hint(GTK_WINDOW(m_pWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_modal(GTK_WINDOW(m_pWindow), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(m_pWindow), FALSE);
  gtk_window_set_decorated(GTK_WINDOW(m_pWindow), tpl.bCaption ? TRUE : FALSE);
  // The templates have no system menu: closing is left to the window
  // manager's own keys, which ask the dialog as its close box would.
  gtk_window_set_deletable(GTK_WINDOW(m_pWindow), FALSE);
  gtk_window_set_position(GTK_WINDOW(m_pWindow), GTK_WIN_POS_NONE);
  gtk_style_context_add_class(gtk_widget_get_style_context(m_pWindow), kDialogCssClass);
  // Presses and releases both go to OnKey; every window handler gets this, and checks m_pWindow so
  // that nothing is done once Close has begun.
  g_signal_connect(m_pWindow, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(m_pWindow, "key-release-event", G_CALLBACK(OnKey), this);
  g_signal_connect(m_pWindow, "delete-event", G_CALLBACK(OnDelete), this);
  Build(tpl);
}

void cGtkDialogWindow::Build(const DLGTEMPLATE& tpl) {
  // The template's font, with the Japanese faces this desktop has after it.
  std::string strFamily = m_Host.Cp932ToUtf8(tpl.strFace);
  std::string strCss =
      "window." + std::string(kDialogCssClass) + ", window." + kDialogCssClass +
      " * { font-family: " + CssString(strFamily) +
      ", \"IPAPGothic\", \"IPAGothic\", sans-serif; font-size: " + std::to_string(tpl.nPointSize) +
      "pt; }";
  // One style sheet per font the templates ask for, for the whole run.
  static std::set<std::string> s_Fonts;
  // The set's insert is new only for a rule text not seen before, so each face and size adds one
  // provider; after the unref the screen keeps its own reference.
  if (s_Fonts.insert(strCss).second) {
    GtkCssProvider* pCss = gtk_css_provider_new();
    gtk_css_provider_load_from_data(pCss, strCss.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(pCss),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(pCss);
  }

  // Dialog units measured on the dialog's own font: a quarter of the
  // font's average letter width, an eighth of its height.
  PangoFontDescription* pDesc = pango_font_description_new();
  // The same fallback faces as the style sheet, so the measuring font matches the one the controls
  // draw with.
  pango_font_description_set_family(pDesc, (strFamily + ",IPAPGothic,IPAGothic,Sans").c_str());
  pango_font_description_set_size(pDesc, tpl.nPointSize * PANGO_SCALE);
  PangoLayout* pLayout = gtk_widget_create_pango_layout(m_pWindow, nullptr);
  pango_layout_set_font_description(pLayout, pDesc);
  pango_layout_set_text(pLayout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int nTextWidth = 0, nTextHeight = 0;
  pango_layout_get_pixel_size(pLayout, &nTextWidth, &nTextHeight);
  g_object_unref(pLayout);
  pango_font_description_free(pDesc);
  // Half of one letter's width plus a half, then a quarter of that: a 52-letter text 364 pixels
  // wide gives (14 + 1) / 2 / 4 = 1.875 pixels a unit; a height of 16 gives 2.0, and heights under
  // 8 count as 8.
  const double dUnitX = std::max(1.0, (nTextWidth / 26.0 + 1.0) / 2.0) / 4.0;
  const double dUnitY = std::max(8, nTextHeight) / 8.0;
  // Rounded to the nearest pixel: 100 units at 1.875 give 188.
  auto X = [&](int n) { return static_cast<int>(std::lround(n * dUnitX)); };
  auto Y = [&](int n) { return static_cast<int>(std::lround(n * dUnitY)); };

  GtkWidget* pFixed = gtk_fixed_new();
  m_nClientWidth = X(tpl.cx);
  m_nClientHeight = Y(tpl.cy);
  gtk_widget_set_size_request(pFixed, m_nClientWidth, m_nClientHeight);
  gtk_container_add(GTK_CONTAINER(m_pWindow), pFixed);

  // Radio grouping carried across the loop; bNewGroup starts true, so the first radio button of
  // the template always opens a group.
  GSList* pGroup = nullptr;
  bool bNewGroup = true;
  GList* pChain = nullptr;
  GtkWidget* pFirstStop = nullptr;
  for (const DLGITEM& def : tpl.vItems) {
    auto item = std::make_unique<cItem>();
    item->pOwner = this;
    item->nId = def.nId;
    item->kind = def.kind;
    const std::string strText = m_Host.Cp932ToUtf8(def.strText);
    // bGroup on an item of any kind, not only a radio button, makes the next radio button start a
    // new group.
    if (def.bGroup) bNewGroup = true;
    GtkWidget* w = nullptr;
    switch (def.kind) {
      case eDlgItemKind::Picture:
        w = gtk_drawing_area_new();
        break;
      case eDlgItemKind::Label:
        w = gtk_label_new(strText.c_str());
        gtk_label_set_line_wrap(GTK_LABEL(w), TRUE);
        gtk_label_set_xalign(GTK_LABEL(w), 0.0f);
        gtk_label_set_yalign(GTK_LABEL(w), 0.0f);
        // Wrapping with a one-character width keeps the label's own width small, so the template's
        // size request sets how wide it is.
        gtk_label_set_max_width_chars(GTK_LABEL(w), 1);
        break;
      case eDlgItemKind::GroupBox:
        w = gtk_frame_new(strText.c_str());
        break;
      case eDlgItemKind::PushButton:
      case eDlgItemKind::DefPushButton:
        w = gtk_button_new_with_label(strText.c_str());
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), item.get());
        if (def.kind == eDlgItemKind::DefPushButton) {
          gtk_widget_set_can_default(w, TRUE);
          m_pDefault = w;
        }
        break;
      case eDlgItemKind::RadioButton:
        if (bNewGroup || !pGroup) {
          // Each group gets one member that is never shown; ref_sink takes its floating reference
          // so it outlives Build.
          GtkWidget* pNone = gtk_radio_button_new(nullptr);
          g_object_ref_sink(pNone);
          m_vNoneRadios.push_back(pNone);
          pGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(pNone));
          bNewGroup = false;
        }
        w = gtk_radio_button_new_with_label(pGroup, strText.c_str());
        pGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
        item->pNoneRadio = m_vNoneRadios.back();
        // A new group starts with nothing checked, as the dialog shows it.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(item->pNoneRadio), TRUE);
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), item.get());
        break;
      case eDlgItemKind::CheckBox:
        w = gtk_check_button_new_with_label(strText.c_str());
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), item.get());
        break;
      case eDlgItemKind::Edit:
        w = gtk_entry_new();
        gtk_entry_set_has_frame(GTK_ENTRY(w), TRUE);
        gtk_entry_set_width_chars(GTK_ENTRY(w), 1);
        g_signal_connect(w, "insert-text", G_CALLBACK(OnInsertText), item.get());
        g_signal_connect(w, "changed", G_CALLBACK(OnChanged), item.get());
        g_signal_connect(w, "focus-out-event", G_CALLBACK(OnFocusOut), item.get());
        g_signal_connect(w, "preedit-changed", G_CALLBACK(OnPreedit), item.get());
        // The template's own text is not checked by OnInsertText.
        ++m_nSetting;
        gtk_entry_set_text(GTK_ENTRY(w), strText.c_str());
        --m_nSetting;
        break;
    }
    // Every item gets its template position and size, converted from dialog units to pixels.
    gtk_widget_set_size_request(w, X(def.cx), Y(def.cy));
    gtk_fixed_put(GTK_FIXED(pFixed), w, X(def.x), Y(def.y));
    // Items that are neither tab stops, labels nor group boxes can never take the keyboard focus.
    if (def.bTabStop) {
      pChain = g_list_append(pChain, w);
      if (!pFirstStop) pFirstStop = w;
    } else if (def.kind != eDlgItemKind::Label && def.kind != eDlgItemKind::GroupBox) {
      gtk_widget_set_can_focus(w, FALSE);
    }
    item->pWidget = w;
    m_vItems.push_back(std::move(item));
  }
  // Tab visits the template's tab stops in its order.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(pFixed), pChain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(pChain);
  if (m_pDefault) gtk_window_set_default(GTK_WINDOW(m_pWindow), m_pDefault);
  // Show gives the focus to the first tab stop unless SetFocus named another.
  m_pFocus = pFirstStop;
}

// A linear search; when ids repeat, the first item with that id wins.
cGtkDialogWindow::cItem* cGtkDialogWindow::Find(uint16_t nId) const {
  for (const auto& p : m_vItems)
    if (p->nId == nId) return p.get();
  return nullptr;
}

// Does nothing once Close has cleared m_pWindow.
void cGtkDialogWindow::Send(uint16_t nId, uint16_t nCode) {
  if (!m_pWindow) return;
  // The code goes in the high 16 bits and the id in the low ones: code 1 for id 2 gives 0x10002.
  m_Host.SendMessage(m_hDlg, WM_COMMAND, (static_cast<uintptr_t>(nCode) << 16) | nId, 0);
}

void cGtkDialogWindow::SetItemText(uint16_t nId, const std::string& strText) {
  cItem* p = Find(nId);
  if (!p || !m_pWindow) return;
  const std::string s = m_Host.Cp932ToUtf8(strText);
  // OnClicked and OnInsertText ignore signals while this is above zero; OnChanged does not, so an
  // edit's new text still sends EN_UPDATE.
  ++m_nSetting;
  switch (p->kind) {
    case eDlgItemKind::Label:
      gtk_label_set_text(GTK_LABEL(p->pWidget), s.c_str());
      break;
    case eDlgItemKind::GroupBox:
      gtk_frame_set_label(GTK_FRAME(p->pWidget), s.c_str());
      break;
    case eDlgItemKind::PushButton:
    case eDlgItemKind::DefPushButton:
    case eDlgItemKind::RadioButton:
    case eDlgItemKind::CheckBox:
      gtk_button_set_label(GTK_BUTTON(p->pWidget), s.c_str());
      break;
    case eDlgItemKind::Edit:
      // A new text puts the caret at its start; the change is reported.
      gtk_entry_set_text(GTK_ENTRY(p->pWidget), s.c_str());
      gtk_editable_set_position(GTK_EDITABLE(p->pWidget), 0);
      break;
    case eDlgItemKind::Picture:
      break;
  }
  --m_nSetting;
}

std::string cGtkDialogWindow::GetItemText(uint16_t nId) {
  cItem* p = Find(nId);
  if (!p || !m_pWindow) return std::string();
  switch (p->kind) {
    case eDlgItemKind::Label:
      return ToCp932(m_Host, gtk_label_get_text(GTK_LABEL(p->pWidget)));
    case eDlgItemKind::GroupBox: {
      const char* sz = gtk_frame_get_label(GTK_FRAME(p->pWidget));
      return sz ? ToCp932(m_Host, sz) : std::string();
    }
    case eDlgItemKind::PushButton:
    case eDlgItemKind::DefPushButton:
    case eDlgItemKind::RadioButton:
    case eDlgItemKind::CheckBox: {
      const char* sz = gtk_button_get_label(GTK_BUTTON(p->pWidget));
      return sz ? ToCp932(m_Host, sz) : std::string();
    }
    case eDlgItemKind::Edit:
      return ToCp932(m_Host, gtk_entry_get_text(GTK_ENTRY(p->pWidget)));
    case eDlgItemKind::Picture:
      break;
  }
  return std::string();
}

void cGtkDialogWindow::SetCheck(uint16_t nId, int nState) {
  cItem* p = Find(nId);
  // Only toggle buttons, check boxes and radio buttons, have a check; any other item is ignored.
  if (!p || !m_pWindow || !GTK_IS_TOGGLE_BUTTON(p->pWidget)) return;
  ++m_nSetting;
  // Any nonzero state checks; checking a radio button unchecks the rest of its group.
  if (nState != 0) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p->pWidget), TRUE);
  } else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(p->pWidget))) {
    // A radio group can show nothing checked: its hidden member takes the
    // check.
    if (p->pNoneRadio)
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p->pNoneRadio), TRUE);
    else
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(p->pWidget), FALSE);
  }
  --m_nSetting;
}

int cGtkDialogWindow::GetCheck(uint16_t nId) {
  cItem* p = Find(nId);
  if (!p || !m_pWindow || !GTK_IS_TOGGLE_BUTTON(p->pWidget)) return 0;
  // Only 0 or 1, whatever SetCheck was given.
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(p->pWidget)) ? 1 : 0;
}

void cGtkDialogWindow::GetSelection(uint16_t nId, int& nStart, int& nEnd) {
  // Both ends stay 0 for a missing item or one that is not an edit.
  nStart = nEnd = 0;
  cItem* p = Find(nId);
  if (!p || !m_pWindow || p->kind != eDlgItemKind::Edit) return;
  gint nCharStart = 0, nCharEnd = 0;
  // Without a selection both ends are the caret, so a caret after the third character gives the
  // same offset twice.
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(p->pWidget), &nCharStart, &nCharEnd))
    nCharStart = nCharEnd = gtk_editable_get_position(GTK_EDITABLE(p->pWidget));
  const char* szText = gtk_entry_get_text(GTK_ENTRY(p->pWidget));
  // GTK counts characters and the dialog counts CP932 bytes, so each end is converted.
  nStart = CharsToBytes(m_Host, szText, nCharStart);
  nEnd = CharsToBytes(m_Host, szText, nCharEnd);
}

void cGtkDialogWindow::SetSelection(uint16_t nId, int nStart, int nEnd) {
  cItem* p = Find(nId);
  if (!p || !m_pWindow || p->kind != eDlgItemKind::Edit) return;
  const char* szText = gtk_entry_get_text(GTK_ENTRY(p->pWidget));
  ++m_nSetting;
  gtk_editable_select_region(GTK_EDITABLE(p->pWidget), BytesToChars(m_Host, szText, nStart),
                             nEnd < 0 ? -1 : BytesToChars(m_Host, szText, nEnd));
  --m_nSetting;
}

void cGtkDialogWindow::SetFocus(uint16_t nId) {
  cItem* p = Find(nId);
  if (!p || !m_pWindow) return;
  // Remembered while the dialog is hidden; Show gives it the focus then.
  m_pFocus = p->pWidget;
  if (gtk_widget_get_mapped(m_pWindow)) gtk_widget_grab_focus(p->pWidget);
}

void cGtkDialogWindow::EnableItem(uint16_t nId, bool bEnable) {
  cItem* p = Find(nId);
  if (p && m_pWindow) gtk_widget_set_sensitive(p->pWidget, bEnable ? TRUE : FALSE);
}

bool cGtkDialogWindow::GetItemRect(uint16_t nId, int& x, int& y, int& cx, int& cy) {
  cItem* p = Find(nId);
  if (!p || !m_pWindow) return false;
  GtkAllocation a;
  // The allocation is added to the screen origin of the dialog's GdkWindow; before the window is
  // realised that origin counts as 0,0.
  gtk_widget_get_allocation(p->pWidget, &a);
  int nLeft = 0, nTop = 0;
  GdkWindow* pGdk = gtk_widget_get_window(m_pWindow);
  if (pGdk) gdk_window_get_origin(pGdk, &nLeft, &nTop);
  x = nLeft + a.x;
  y = nTop + a.y;
  cx = a.width;
  cy = a.height;
  return true;
}

void cGtkDialogWindow::SetTitle(const std::string& strTitle) {
  if (m_pWindow) gtk_window_set_title(GTK_WINDOW(m_pWindow), m_Host.Cp932ToUtf8(strTitle).c_str());
}

void cGtkDialogWindow::Move(int x, int y) {
  if (m_pWindow) gtk_window_move(GTK_WINDOW(m_pWindow), x, y);
}

void cGtkDialogWindow::GetPosition(int& x, int& y) {
  x = y = 0;
  if (m_pWindow) gtk_window_get_position(GTK_WINDOW(m_pWindow), &x, &y);
}

void cGtkDialogWindow::GetClientSize(int& cx, int& cy) {
  // The template's size in pixels, not the window's current one.
  cx = m_nClientWidth;
  cy = m_nClientHeight;
}

void cGtkDialogWindow::Show(bool bShow) {
  if (!m_pWindow) return;
  if (!bShow) {
    gtk_widget_hide(m_pWindow);
    return;
  }
  KeepAboveGameWindow(m_pWindow, m_pGame);
  gtk_widget_show_all(m_pWindow);
  // The keys go where the dialog put them, else to its first tab stop;
  // the containers on the way learn it too, so Tab goes on from there.
  if (m_pFocus) gtk_widget_grab_focus(m_pFocus);
  // Brings the dialog to the front once it has been shown and given its focus.
  gtk_window_present(GTK_WINDOW(m_pWindow));
}

void cGtkDialogWindow::Enable(bool bEnable) {
  if (m_pWindow) gtk_widget_set_sensitive(m_pWindow, bEnable ? TRUE : FALSE);
}

bool cGtkDialogWindow::IsComposing() {
  // True while any edit has preedit text, that is while an input method is composing in it.
  for (const auto& p : m_vItems)
    if (!p->strPreedit.empty()) return true;
  return false;
}

void cGtkDialogWindow::Close() {
  if (!m_pWindow) return;
  // m_pWindow is cleared before the window is destroyed, so handlers run during the destruction
  // find it null; a second Close, as the destructor makes, does nothing.
  GtkWidget* pWindow = m_pWindow;
  m_pWindow = nullptr;
  DestroyShownWindow(pWindow);
  // Drops the references Build took on the hidden radios.
  for (GtkWidget* w : m_vNoneRadios) g_object_unref(w);
  m_vNoneRadios.clear();
  // Keys let go while the dialog had the keyboard never reached the game
  // window.
  m_Host.ReleaseAllKeys();
}

// Every key the dialog gets is first passed on as key state and to the dialog key hook; only
// presses then get the dialog's own handling.
gboolean cGtkDialogWindow::OnKey(GtkWidget*, GdkEventKey* pEvent, gpointer p) {
  auto* self = static_cast<cGtkDialogWindow*>(p);
  if (!self->m_pWindow) return TRUE;
  const bool bRelease = pEvent->type == GDK_KEY_RELEASE;
  const int nVk = VirtualKeyFromKeyval(pEvent->keyval);
  if (nVk != 0) {
    const bool bRepeat = !bRelease && self->m_Pressed.count(nVk) != 0;
    if (bRelease)
      self->m_Pressed.erase(nVk);
    else
      self->m_Pressed.insert(nVk);
    self->m_Host.SetKeyDown(nVk, !bRelease);
    // The hardware keycode less 8: keycode 9 gives 1, and codes under 8 give 0.
    const int nScan = pEvent->hardware_keycode >= 8 ? pEvent->hardware_keycode - 8 : 0;
    self->m_Host.CallDialogKeyHook(nVk, bRelease, bRepeat, nScan);
  }
  // m_pWindow is read again since the hook may have closed the dialog; releases go on to GTK, and
  // presses to a closed dialog are swallowed.
  if (bRelease || !self->m_pWindow) return bRelease ? FALSE : TRUE;
  // What a dialog does with Escape and Enter of its own: Escape asks for
  // command 2; Enter presses the focused push button, else the default one,
  // unless an input method takes it to finish its text.
  switch (pEvent->keyval) {
    case GDK_KEY_Escape:
      self->Send(kCancelCommand, BN_CLICKED);
      return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
      // FALSE leaves Enter to the entry and its input method.
      if (self->IsComposing()) return FALSE;
      GtkWidget* pFocus = gtk_window_get_focus(GTK_WINDOW(self->m_pWindow));
      // A focused push button takes Enter through GTK itself; a focused check box or radio button
      // falls through to the default button.
      if (pFocus && GTK_IS_BUTTON(pFocus) && !GTK_IS_TOGGLE_BUTTON(pFocus)) return FALSE;
      if (self->m_pDefault && gtk_widget_is_sensitive(self->m_pDefault))
        gtk_button_clicked(GTK_BUTTON(self->m_pDefault));
      // Enter is taken even when there is no default button or it is disabled.
      return TRUE;
    }
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_Up:
    case GDK_KEY_Down: {
      // Arrows move among a group's radio buttons and check the one they
      // reach: the choice follows the keys, not only the focus.
      GtkWidget* pFocus = gtk_window_get_focus(GTK_WINDOW(self->m_pWindow));
      // Away from radio buttons the arrows keep GTK's own handling.
      if (!pFocus || !GTK_IS_RADIO_BUTTON(pFocus)) return FALSE;
      const GtkDirectionType dir = pEvent->keyval == GDK_KEY_Left    ? GTK_DIR_LEFT
                                   : pEvent->keyval == GDK_KEY_Right ? GTK_DIR_RIGHT
                                   : pEvent->keyval == GDK_KEY_Up    ? GTK_DIR_UP
                                                                     : GTK_DIR_DOWN;
      gtk_widget_child_focus(self->m_pWindow, dir);
      // Moving the focus runs focus handlers that may close the dialog, so m_pWindow is read
      // again.
      GtkWidget* pNew =
          self->m_pWindow ? gtk_window_get_focus(GTK_WINDOW(self->m_pWindow)) : nullptr;
      // Only a radio button that moved the focus and is unchecked is clicked, so an arrow onto the
      // checked one sends nothing.
      if (pNew && pNew != pFocus && GTK_IS_RADIO_BUTTON(pNew) &&
          !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(pNew)))
        gtk_button_clicked(GTK_BUTTON(pNew));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

gboolean cGtkDialogWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer p) {
  auto* self = static_cast<cGtkDialogWindow*>(p);
  // TRUE keeps GTK from destroying the window itself.
  if (self->m_pWindow) self->m_Host.SendMessage(self->m_hDlg, WM_CLOSE, 0, 0);
  return TRUE;  // the dialog decides; its run closes the window
}

void cGtkDialogWindow::OnClicked(GtkButton*, gpointer p) {
  auto* item = static_cast<cItem*>(p);
  // The program's own changes are not reported.
  if (item->pOwner->m_nSetting > 0) return;
  // A radio button reports only becoming checked, as a click on it does.
  if (item->kind == eDlgItemKind::RadioButton &&
      !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(item->pWidget)))
    return;
  item->pOwner->Send(item->nId, BN_CLICKED);
}

void cGtkDialogWindow::OnChanged(GtkEditable*, gpointer p) {
  auto* item = static_cast<cItem*>(p);
  // Sent for every change, including the program's own SetItemText.
  item->pOwner->Send(item->nId, EN_UPDATE);
}

gboolean cGtkDialogWindow::OnFocusOut(GtkWidget*, GdkEvent*, gpointer p) {
  auto* item = static_cast<cItem*>(p);
  item->pOwner->Send(item->nId, EN_KILLFOCUS);
  // FALSE lets GTK finish the focus change.
  return FALSE;
}

void cGtkDialogWindow::OnInsertText(GtkEditable* pEditable, gchar* szText, gint nLength, gint*,
                                    gpointer p) {
  auto* item = static_cast<cItem*>(p);
  if (item->pOwner->m_nSetting > 0) return;
  // Typed text must be CP932 text: anything else is refused whole.
  std::string strOut;
  // A negative length means the text ends at its NUL.
  const size_t nBytes = nLength < 0 ? std::strlen(szText) : static_cast<size_t>(nLength);
  if (!item->pOwner->m_Host.Utf8ToCp932(std::string_view(szText, nBytes), strOut)) {
    // Stopping the emission drops the whole insertion, so a paste with one character CP932 cannot
    // hold inserts none of it.
    g_signal_stop_emission_by_name(pEditable, "insert-text");
    gtk_widget_error_bell(GTK_WIDGET(pEditable));
  }
}

void cGtkDialogWindow::OnPreedit(GtkEntry*, gchar* szPreedit, gpointer p) {
  // An empty preedit, or none at all, means this item is no longer composing.
  static_cast<cItem*>(p)->strPreedit = szPreedit ? szPreedit : "";
}

}  // namespace

std::unique_ptr<cDialogWindow> MakeGtkDialogWindow(cGtkHost& host, const DLGTEMPLATE& tpl,
                                                   WndHandle hDlg, cGtkGameWindow* pGame) {
  // The window is built here, with all its controls, but stays hidden until Show(true).
  return std::make_unique<cGtkDialogWindow>(host, tpl, hDlg, pGame);
}

}  // namespace plat::desktop
