// Dialog controls bound to program variables, and the edit's line limits,
// on an in-memory dialog: what the player's clicks and keys leave in the
// control and in the bound variable.
#include "app/dialog_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exit_status.h"
#include "base/program_state.h"
#include "platform/input/keyboard.h"
#include "tests/app/dialog_harness.h"

namespace {

using plat::eDlgItemKind;

class DialogControls : public testing::Test {
 protected:
  // Clears scripted answers so that no dialog here takes an answer left by an earlier test.
  void SetUp() override { plat::SetScriptedDialogAnswers({}); }
  // The Backspace test holds a key down and FindCheckCtrl posts WM_CLOSE; both are undone here so
  // that the next test starts with no keys down and an empty queue.
  void TearDown() override {
    plat::ReleaseAllKeys();
    plat::MSG msg;
    while (plat::PeekMessage(msg, true)) {
    }
  }
};

TEST_F(DialogControls, RadioPairAndCheckBoxShowAndStoreTheirInts) {
  struct Case {
    const char* szName;
    int nStart;         // the bound int before the dialog
    uint16_t nClick;    // what the player clicks, 0 nothing; 99 unchecks both radios
    int nWantRadio100;  // shown check states
    int nWantRadio101;
    int nWantStored;
  };
  // The want columns are the checks shown on opening, before any click. r0 stands for 1 and r1 for
  // 0, so 7 matches neither and nothing shows checked; clicking 101 from 1 stores 0.
  const Case cases[] = {
      {"int 1 checks the first button", 1, 0, 1, 0, 1},
      {"storing with the second checked writes 0", 1, 101, 1, 0, 0},
      {"int 0 checks the second", 0, 100, 0, 1, 1},
      {"neither checked leaves the int", 7, 0, 0, 0, 7},
      {"both cleared by the program leaves the int", 1, 99, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    int nValue = c.nStart;
    int nCheck = 1;
    // Controls and variables are fresh for each case, so no check state carries over.
    cRadioCtrl r0, r1;
    cCheckCtrl check;
    cHarnessDialog dlg(
        [&](cHarnessDialog& d) {
          // Both radio buttons are bound to the same int, each with the value it stands for; the
          // check box is bound to nCheck, which opens at 1.
          r0.Bind(&d, 100);
          r0.m_pnValue = &nValue;
          r0.m_nValue = 1;
          r1.Bind(&d, 101);
          r1.m_pnValue = &nValue;
          r1.m_nValue = 0;
          check.Bind(&d, 102);
          check.m_pnValue = &nCheck;
          d.AddControl(&r0);
          d.AddControl(&r1);
          d.AddControl(&check);
        },
        [&](cHarnessDialog& d, plat::cMemoryDialogWindow& w) {
          EXPECT_EQ(w.GetCheck(100), c.nWantRadio100);
          EXPECT_EQ(w.GetCheck(101), c.nWantRadio101);
          EXPECT_EQ(w.GetCheck(102), 1);
          // 99 unchecks both radios through the window, not by a click; reading then leaves the
          // int as it was.
          if (c.nClick == 99) {
            w.SetCheck(100, 0);
            w.SetCheck(101, 0);
          } else if (c.nClick) {
            w.Click(c.nClick);
          }
          // The check box is clicked in every case, so nCheck is always expected to end at 0.
          w.Click(102);
          // ReadControls stores the control states into the bound variables before End closes the
          // dialog with 1, which Run then returns.
          d.ReadControls();
          d.End(1);
        });
    EXPECT_EQ(dlg.Run(HarnessTemplate({HarnessItem(100, eDlgItemKind::RadioButton, true),
                                       HarnessItem(101, eDlgItemKind::RadioButton),
                                       HarnessItem(102, eDlgItemKind::CheckBox, true)})),
              1);
    EXPECT_EQ(nValue, c.nWantStored);
    EXPECT_EQ(nCheck, 0);
  }
}

// One edit, created from its parameters when the dialog opens, then typed
// into by the body.
struct EditRun {
  std::string strBound;
  EDITPARAMS params;
  cEditCtrl edit;

  template <typename BODY>
  void Run(BODY fnBody) {
    // The edit takes id 100 and writes into strBound; the other fields are whatever the test set
    // in params before Run.
    params.nId = 100;
    params.pstrText = &strBound;
    cHarnessDialog dlg(
        [&](cHarnessDialog& d) {
          edit.Create(&d, params);
          d.AddControl(&edit);
        },
        [&](cHarnessDialog& d, plat::cMemoryDialogWindow& w) {
          fnBody(w);
          d.ReadControls();
          d.End(1);
        });
    plat::DLGITEM item = HarnessItem(100, eDlgItemKind::Edit);
    // Fails the test if the dialog did not end through the body's End(1).
    ASSERT_EQ(dlg.Run(HarnessTemplate({item})), 1);
  }
};

std::string Selection(plat::cMemoryDialogWindow& w) {
  int nStart = 0, nEnd = 0;
  w.GetSelection(100, nStart, nEnd);
  return std::to_string(nStart) + "," + std::to_string(nEnd);
}

TEST_F(DialogControls, EditLimitsOfZeroTakeTheirDefaults) {
  EditRun run;
  run.Run([](plat::cMemoryDialogWindow&) {});
  EXPECT_EQ(run.edit.m_nMaxTotal, 4096);
  EXPECT_EQ(run.edit.m_nMaxPerLine, 1024);
  EXPECT_EQ(run.edit.m_nMaxLines, 32);

  cCtrlBinding b;
  std::string s;
  // 3 per line and 1 line, as set through the binding, give a total of 4.
  b.Set(1003, &s, 3, 1);
  EXPECT_EQ(b.params.nMaxTotal, 4);
  EXPECT_EQ(b.params.nMaxPerLine, 3);
  EXPECT_EQ(b.params.nMaxLines, 1);
  b.Set(1003, &s, 3, 0);
  EXPECT_EQ(b.params.nMaxPerLine, 0);  // the default per line in byte mode
}

TEST_F(DialogControls, AThreeCharacterFieldRefusesAFourthCharacter) {
  struct Case {
    const char* szName;
    std::string strBound;  // what the field opens with
    std::string strTyped;
    std::string strWant;
    std::string strWantSel;
  };
  const Case cases[] = {
      {"three letters", "", "abcd", "abc", "3,3"},
      {"two double-byte and one single-byte make three", "", "あいa", "あいa", "5,5"},
      {"a double-byte fourth is refused", "", "あいうえ", "あいう", "6,6"},
      {"a bound name too long opens cut to three", "abcdef", "", "abc", "3,3"},
      {"a lead byte pairs with the byte typed after it", "ab\x82", "c",
       "ab\x82"
       "c",
       "4,4"},
      {"a bound name ending in a lone lead byte opens without it", "abc\x82", "", "abc", "3,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    EditRun run;
    run.strBound = c.strBound;
    cCtrlBinding b;
    b.Set(100, &run.strBound, 3, 1);
    run.params = b.params;
    run.Run([&](plat::cMemoryDialogWindow& w) {
      const int nEnd = static_cast<int>(w.GetItemText(100).size());
      // The caret goes to the end of whatever the field opened with, already cut to three
      // characters.
      w.SetSelection(100, nEnd, nEnd);
      if (!c.strTyped.empty()) w.Type(100, c.strTyped);
      EXPECT_EQ(w.GetItemText(100), c.strWant);
      EXPECT_EQ(Selection(w), c.strWantSel);
    });
    // The bound string receives exactly what the field shows.
    EXPECT_EQ(run.strBound, c.strWant);
  }
}

TEST_F(DialogControls, ALongLineWrapsOntoTheNextWithTheCaret) {
  for (int bCharMode : {0, 1}) {
    SCOPED_TRACE(bCharMode);
    EditRun run;
    run.params.nMaxPerLine = 5;
    run.params.nMaxLines = 3;
    run.params.bCharMode = bCharMode;
    run.Run([](plat::cMemoryDialogWindow& w) {
      // Five per line: "abcdef" breaks after e, and the caret at 8 is 5 letters, then "\r\n", then
      // f.
      w.Type(100, "abcdef");
      EXPECT_EQ(w.GetItemText(100), "abcde\r\nf");
      EXPECT_EQ(Selection(w), "8,8");
      // A line beyond the third is refused: text and caret as they were.
      w.Type(100, "ghijklmnop");
      // Lines two and three take g through o; p would start a fourth line and is refused.
      EXPECT_EQ(w.GetItemText(100), "abcde\r\nfghij\r\nklmno");
      w.Type(100, "q");
      EXPECT_EQ(w.GetItemText(100), "abcde\r\nfghij\r\nklmno");
      // 5 + 2 + 5 + 2 + 5 = 19, the end of the text.
      EXPECT_EQ(Selection(w), "19,19");
    });
    EXPECT_EQ(run.strBound, "abcde\r\nfghij\r\nklmno");
  }
}

TEST_F(DialogControls, BackspaceRefusesToJoinOntoAFullLine) {
  struct Case {
    const char* szName;
    int bCharMode;
    std::string strText;  // typed first (wrapping at three per line)
    int nCaret;           // where Backspace is pressed
    std::string strWant;
  };
  // Caret 5 in "abc\r\nde" is at the start of the second line; joining would give "abcde", past
  // three, so Backspace does nothing.
  const Case cases[] = {
      {"first line full", 1, "abcde", 5, "abc\r\nde"},
      {"first line with room", 1, "ab\r\nc", 4, "abc"},
      {"later line: the line break above counts", 1, "ab\r\ncd\r\nf", 8, "ab\r\ncd\r\nf"},
      {"later line of one character joins", 1, "ab\r\nc\r\nf", 7, "ab\r\ncf"},
      {"byte mode: two bytes earlier", 0, "ab\r\nc\r\nf", 7, "ab\r\nc\r\nf"},
      {"byte mode: an empty line above joins", 0, "ab\r\n\r\nf", 6, "ab\r\nf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.szName);
    EditRun run;
    run.params.nMaxPerLine = 3;
    run.params.nMaxLines = 3;
    run.params.bCharMode = c.bCharMode;
    run.Run([&](plat::cMemoryDialogWindow& w) {
      w.Type(100, c.strText);
      w.SetSelection(100, c.nCaret, c.nCaret);
      // The key is held around Backspace and released afterwards; TearDown releases all keys in
      // any case.
      plat::SetKeyDown(plat::VK_BACK, true);
      w.Backspace(100);
      plat::SetKeyDown(plat::VK_BACK, false);
      EXPECT_EQ(w.GetItemText(100), c.strWant);
    });
  }
}

TEST_F(DialogControls, AMissingCheckBoxClosesTheRunAsFailedAndGivesNothing) {
  // Clears failure left by earlier code, so HasRunFailed below reflects only this lookup.
  ResetRunFailure();
  cSafeVector<CHECKENTRY> v(1);
  v.At(0).nId = 1004;
  EXPECT_EQ(FindCheckCtrl(v, 1004), &v.At(0).ctrl);
  // The window's procedure answers 0 to everything; it exists only as the target of the posted
  // close.
  plat::WndHandle hMain = plat::CreateWnd(
      [](plat::WndHandle, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; }, nullptr);
  g_hMainWnd = hMain;
  // A missing id yields null and, as checked next, posts WM_CLOSE to g_hMainWnd.
  EXPECT_EQ(FindCheckCtrl(v, 1005), nullptr);
  plat::MSG msg;
  ASSERT_TRUE(plat::PeekMessage(msg, true));
  EXPECT_EQ(msg.hWnd, hMain);
  EXPECT_EQ(msg.message, plat::WM_CLOSE);
  // Its box shows only with the debug log on; the status tells all the same.
  EXPECT_TRUE(HasRunFailed());
  ResetRunFailure();
  // g_hMainWnd is cleared before the window is destroyed, so later tests do not post to it.
  g_hMainWnd = nullptr;
  plat::DestroyWnd(hMain);
}

}  // namespace
