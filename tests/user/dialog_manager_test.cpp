// The dialog manager, in the style of a conformance suite: dialogs from
// in-memory templates, dialog units, the default dialog processing and the
// keyboard interface of IsDialogMessageA, checked as message sequences. The
// expected sequences are the ones Wine showed for the same steps. Uses only
// the Win32 API.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

constexpr DWORD kMainStyle =
    WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;

// value * numerator / denominator rounded to nearest, as dialog units convert.
int Rounded(int value, int numerator, int denominator) {
  return (value * numerator + denominator / 2) / denominator;
}

class DialogManagerTest : public MessageLogTest {
 protected:
  void SetUp() override {
    DrainQueue();
    MessageLogTest::SetUp();
    DialogAnswer() = nullptr;
  }
  void TearDown() override {
    DialogAnswer() = nullptr;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    HoldKey(VK_SHIFT, false);
    MessageLogTest::TearDown();
  }
  HWND CreateDialogFrom(DWORD style, LPARAM initParam = 0) {
    TestDialogTemplate form(style, 10, 10, 307, 95, u"Test dialog");
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.get(), nullptr,
                                        RecordingDialogProc, initParam);
    return dialog;
  }
  HWND AddControl(const char* className, const char* text, DWORD style, int id, int y) {
    RECT r{5, y, 65, y + 14};
    MapDialogRect(dialog, &r);
    HWND control = CreateWindowExA(
        0, className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
  }
  // The main dialog's kinds of control: push buttons and a check box with
  // tab stops, a label and a text box without.
  void Populate() {
    button = AddControl("BUTTON", "m&UCASER", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        110, 10);
    label = AddControl("STATIC", "Original text", WS_CHILD | WS_VISIBLE | SS_LEFT, -1, 25);
    check = AddControl("BUTTON", "100,000 times ",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 140, 40);
    edit = AddControl(
        "EDIT", "text",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 130,
        55);
    exitButton = AddControl("BUTTON", "E&xit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            IDCANCEL, 70);
    RecordMessagesOf(button, "button");
    RecordMessagesOf(label, "label");
    RecordMessagesOf(check, "check");
    RecordMessagesOf(edit, "edit");
    RecordMessagesOf(exitButton, "exit");
  }
  void ShowAndSettle() {
    ShowWindow(dialog, SW_SHOW);
    PumpDialog(dialog);
    MessageLog().clear();
  }
  void PostKey(HWND to, UINT message, WPARAM key) { PostMessageA(to, message, key, 1); }

  HWND dialog = nullptr;
  HWND button = nullptr, label = nullptr, check = nullptr, edit = nullptr, exitButton = nullptr;
};

TEST_F(DialogManagerTest, CreationSendsSetFontBeforeInitDialog) {
  ASSERT_NE(CreateDialogFrom(kMainStyle, 77), nullptr);
  ASSERT_EQ(MessageLog().size(), 2u);
  HFONT font = reinterpret_cast<HFONT>(MessageLog()[0].wParam);
  ExpectSequence({
      {"dialog", WM_SETFONT, std::nullopt, 0},
      // No controls yet: no first tab stop in wParam.
      {"dialog", WM_INITDIALOG, 0u, 77},
  });
  EXPECT_NE(font, nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), font);
  EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(DialogManagerTest, TitleComesBackInTheCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the expected bytes are those of code page 1252";
  // O with diaeresis and the euro sign exist in 1252, the CJK character does
  // not.
  TestDialogTemplate form(kMainStyle, 0, 0, 100, 50, u"\u00D6\u20AC\u4E00");
  dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.get(), nullptr,
                                      RecordingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  char text[16];
  EXPECT_EQ(GetWindowTextA(dialog, text, sizeof text), 3);
  EXPECT_STREQ(text, "\xD6\x80?");
}

TEST_F(DialogManagerTest, ClientAreaIsTheTemplateSizeInDialogUnits) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  RECT base{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &base));
  int baseX = base.right, baseY = base.bottom;
  EXPECT_GT(baseX, 0);
  EXPECT_GT(baseY, 0);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, Rounded(307, baseX, 4));
  EXPECT_EQ(client.bottom, Rounded(95, baseY, 8));

  // Each edge converts on its own, so a control keeps touching its neighbour.
  RECT control{5, 14, 165, 44};
  MapDialogRect(dialog, &control);
  EXPECT_EQ(control.left, Rounded(5, baseX, 4));
  EXPECT_EQ(control.right, Rounded(165, baseX, 4));
  EXPECT_EQ(control.top, Rounded(14, baseY, 8));
  EXPECT_EQ(control.bottom, Rounded(44, baseY, 8));
}

TEST_F(DialogManagerTest, CentredDialogSitsInTheMiddleOfTheWorkArea) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  RECT work, window;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  GetWindowRect(dialog, &window);
  int dx = (window.left - work.left) - (work.right - window.right);
  int dy = (window.top - work.top) - (work.bottom - window.bottom);
  EXPECT_LE(dx < 0 ? -dx : dx, 1);
  EXPECT_LE(dy < 0 ? -dy : dy, 1);
}

TEST_F(DialogManagerTest, CloseIsPostedAsTheCancelCommand) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  // Wine posts the command: nothing more has arrived yet.
  ExpectSequence({{"dialog", WM_CLOSE}});
  PumpDialog(dialog);
  ExpectSequence({
      {"dialog", WM_CLOSE, std::nullopt, std::nullopt, kSent},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton), kPosted},
  });
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogManagerTest, CloseBoxGoesThroughCloseToTheCancelCommand) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpDialog(dialog);
  ExpectSequence({
      {"dialog", WM_SYSCOMMAND, static_cast<WPARAM>(SC_CLOSE), std::nullopt, kPosted},
      {"dialog", WM_CLOSE, std::nullopt, std::nullopt, kSent},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton), kPosted},
  });
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogManagerTest, DestroyWindowDeactivatesThenDestroysDialogFirstAndFreesItLast) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(check);
  MessageLog().clear();
  ASSERT_TRUE(DestroyWindow(dialog));
  ExpectSequence({
      {"dialog", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0)},
      {"check", WM_KILLFOCUS, 0u},
      {"dialog", WM_DESTROY},
      {"button", WM_DESTROY},
      {"label", WM_DESTROY},
      {"check", WM_DESTROY},
      {"edit", WM_DESTROY},
      {"exit", WM_DESTROY},
      {"button", WM_NCDESTROY},
      {"label", WM_NCDESTROY},
      {"check", WM_NCDESTROY},
      {"edit", WM_NCDESTROY},
      {"exit", WM_NCDESTROY},
      {"dialog", WM_NCDESTROY},
  });
  EXPECT_FALSE(IsWindow(button));
}

TEST_F(DialogManagerTest, ClickOnPushButtonPressesItAndNotifiesTheDialog) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(button);
  MessageLog().clear();
  PostMessageA(button, BM_CLICK, 0, 0);
  PumpDialog(dialog);
  ExpectSequence({
      {"button", BM_CLICK},
      {"button", WM_LBUTTONDOWN},
      {"button", WM_LBUTTONUP},
      {"button", WM_CAPTURECHANGED},
      {"dialog", WM_COMMAND, MAKEWPARAM(110, BN_CLICKED), AsParam(button)},
  });
}

bool checkedAtNotification = false;
INT_PTR NoteCheckOnCommand(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == 140)
    checkedAtNotification = SendMessageA(GetDlgItem(dialog, 140), BM_GETCHECK, 0, 0) == BST_CHECKED;
  return 0;
}

TEST_F(DialogManagerTest, ClickOnAutoCheckBoxTakesFocusAndTogglesBeforeNotifying) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(button);
  MessageLog().clear();
  DialogAnswer() = NoteCheckOnCommand;
  checkedAtNotification = false;
  PostMessageA(check, BM_CLICK, 0, 0);
  PumpDialog(dialog);
  ExpectSequence({
      {"check", BM_CLICK},
      {"check", WM_LBUTTONDOWN},
      {"button", WM_KILLFOCUS, AsWParam(check)},
      {"check", WM_SETFOCUS, AsWParam(button)},
      {"check", WM_LBUTTONUP},
      {"check", BM_SETCHECK, static_cast<WPARAM>(BST_CHECKED)},
      {"check", WM_CAPTURECHANGED},
      {"dialog", WM_COMMAND, MAKEWPARAM(140, BN_CLICKED), AsParam(check)},
      {"check", BM_GETCHECK},
  });
  EXPECT_TRUE(checkedAtNotification);
  // A second click clears it again.
  SendMessageA(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(DialogManagerTest, EscapeSendsTheCancelCommand) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  MSG msg{button, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  ExpectSequence({
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton)},
  });
}

TEST_F(DialogManagerTest, EnterWithoutDefaultButtonSendsIdOk) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // Wine: the default id of a dialog is IDOK until DM_SETDEFID.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  MessageLog().clear();
  SetFocus(check);
  MessageLog().clear();
  PostKey(check, WM_KEYDOWN, VK_RETURN);
  PumpDialog(dialog);
  // No control has id IDOK, so the command carries no window.
  ExpectSequence({
      {"dialog", DM_GETDEFID},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
  });
}

TEST_F(DialogManagerTest, EnterPressesAPushButtonThatTheKeyboardFocusedAndTheDefaultOtherwise) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // Given the focus directly, a push button does not become the default
  // (Wine sends IDOK) ...
  SetFocus(button);
  MessageLog().clear();
  PostKey(button, WM_KEYDOWN, VK_RETURN);
  PumpDialog(dialog);
  ExpectSequence({
      {"dialog", DM_GETDEFID},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
  });
  // ... reached by Tab, it does.
  SetFocus(check);
  PostKey(check, WM_KEYDOWN, VK_TAB);
  PumpDialog(dialog);
  ASSERT_EQ(GetFocus(), exitButton);
  MessageLog().clear();
  PostKey(exitButton, WM_KEYDOWN, VK_RETURN);
  PumpDialog(dialog);
  ExpectSequence({{"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton)}});
  // With a default id set, Enter on a control that is no push button uses it.
  SendMessageA(dialog, DM_SETDEFID, 110, 0);
  SetFocus(check);
  MessageLog().clear();
  PostKey(check, WM_KEYDOWN, VK_RETURN);
  PumpDialog(dialog);
  ExpectSequence({
      {"dialog", DM_GETDEFID},
      {"dialog", WM_COMMAND, MAKEWPARAM(110, BN_CLICKED), AsParam(button)},
  });
}

TEST_F(DialogManagerTest, AltMnemonicClicksTheButtonWhoseTextHasTheLetter) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(button);
  MessageLog().clear();
  PostKey(button, WM_SYSCHAR, 'x');
  PumpDialog(dialog);
  ExpectSequence({
      {"exit", BM_CLICK},
      {"exit", WM_LBUTTONDOWN},
      {"button", WM_KILLFOCUS, AsWParam(exitButton)},
      {"exit", WM_SETFOCUS, AsWParam(button)},
      {"exit", WM_LBUTTONUP},
      {"exit", WM_CAPTURECHANGED},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton)},
  });
}

TEST_F(DialogManagerTest, AltMnemonicWorksFromAMultilineTextBoxThatWantsAllKeys) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(edit);
  MessageLog().clear();
  PostKey(edit, WM_SYSCHAR, 'x');
  PumpDialog(dialog);
  // As Wine showed: the character is no business of the text box; the button
  // is clicked and the text box loses the focus to it.
  for (const LoggedMessage& entry : MessageLog())
    EXPECT_FALSE(entry.who == "edit" && entry.message == WM_SYSCHAR) << Describe(entry);
  ASSERT_FALSE(MessageLog().empty());
  EXPECT_EQ(MessageLog().back().who, "dialog");
  EXPECT_EQ(MessageLog().back().message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(MessageLog().back().wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  EXPECT_EQ(GetFocus(), exitButton);
}

int dialogCodeQueries = 0;
INT_PTR CountDialogCodeQueries(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_GETDLGCODE) ++dialogCodeQueries;
  return 0;
}

TEST_F(DialogManagerTest, OnlyKeysAndCharactersAskForTheDialogCode) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  ShowAndSettle();
  dialogCodeQueries = 0;
  DialogAnswer() = CountDialogCodeQueries;
  PostMessageA(dialog, WM_USER + 5, 0, 0);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, BN_CLICKED), 0);
  PostMessageA(dialog, WM_KEYUP, VK_TAB, 1);
  PumpDialog(dialog);
  EXPECT_EQ(dialogCodeQueries, 0);
  // A key press is offered to the window it is for.
  PostMessageA(dialog, WM_KEYDOWN, VK_F4, 1);
  PumpDialog(dialog);
  EXPECT_EQ(dialogCodeQueries, 1);
}

TEST_F(DialogManagerTest, PlainLetterIsAMnemonicOnlyWhereTheFocusWantsNoCharacters) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(check);
  MessageLog().clear();
  PostKey(check, WM_CHAR, 'U');  // the mnemonic matches either case
  PumpDialog(dialog);
  ASSERT_FALSE(MessageLog().empty());
  EXPECT_EQ(MessageLog().back().who, "dialog");
  EXPECT_EQ(MessageLog().back().message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(MessageLog().back().wParam, MAKEWPARAM(110, BN_CLICKED));

  // The text box takes characters: the letter is typed, no button runs.
  SetFocus(edit);
  MessageLog().clear();
  PostKey(edit, WM_CHAR, 'u');
  PumpDialog(dialog);
  for (const LoggedMessage& entry : MessageLog())
    EXPECT_FALSE(entry.message == WM_COMMAND && LOWORD(entry.wParam) == 110) << Describe(entry);
  bool typed = false;
  for (const LoggedMessage& entry : MessageLog())
    typed = typed || (entry.who == "edit" && entry.message == WM_CHAR && entry.wParam == 'u');
  EXPECT_TRUE(typed);
}

TEST_F(DialogManagerTest, TabAndShiftTabVisitOnlyTabStopsInCreationOrder) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(button);
  MessageLog().clear();
  PostKey(button, WM_KEYDOWN, VK_TAB);
  PumpDialog(dialog);
  // The label and the text box (no WS_TABSTOP) are skipped.
  ExpectSequence({
      {"dialog", WM_NEXTDLGCTL, 0u, 0},
      {"button", WM_KILLFOCUS, AsWParam(check)},
      {"check", WM_SETFOCUS, AsWParam(button)},
  });
  struct Step {
    bool shift;
    HWND expected;
  } const steps[] = {{false, exitButton}, {false, button}, {true, exitButton}, {true, check}};
  for (const Step& step : steps) {
    HoldKey(VK_SHIFT, step.shift);
    PostKey(GetFocus(), WM_KEYDOWN, VK_TAB);
    PumpDialog(dialog);
    HoldKey(VK_SHIFT, false);
    EXPECT_EQ(GetFocus(), step.expected);
  }
}

TEST_F(DialogManagerTest, ArrowsMoveThroughTheGroupIncludingLabelsUntilATextBoxKeepsThem) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // As Wine showed: with no WS_GROUP the dialog is one group, the label is
  // visited, and the text box wants the arrows for itself.
  SetFocus(button);
  struct Step {
    WPARAM key;
    HWND expected;
  } const downSteps[] = {{VK_DOWN, label}, {VK_DOWN, check}, {VK_DOWN, edit}, {VK_DOWN, edit}};
  for (const Step& step : downSteps) {
    PostKey(GetFocus(), WM_KEYDOWN, step.key);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), step.expected);
  }
  SetFocus(button);
  PostKey(button, WM_KEYDOWN, VK_UP);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), exitButton);
  PostKey(exitButton, WM_KEYDOWN, VK_UP);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

INT_PTR AnswerActivate(HWND, UINT message, WPARAM, LPARAM) { return message == WM_ACTIVATE; }

TEST_F(DialogManagerTest, DialogThatAnswersActivateItselfStillFocusesItsFirstTabStop) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  DialogAnswer() = AnswerActivate;
  ShowWindow(dialog, SW_SHOW);
  PumpDialog(dialog);
  // The activation hands the dialog the focus, which it passes on.
  EXPECT_EQ(GetFocus(), button);
  bool dialogFocused = false;
  for (const LoggedMessage& entry : MessageLog())
    dialogFocused = dialogFocused || (entry.who == "dialog" && entry.message == WM_SETFOCUS);
  EXPECT_TRUE(dialogFocused);
}

TEST_F(DialogManagerTest, QuitPostedToTheQueueLeavesTheDialogRunning) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  NameWindow(nullptr, "queue");
  PostQuitMessage(0);
  PostMessageA(button, BM_CLICK, 0, 0);
  PumpDialog(dialog);
  // The click is served first; the quit arrives when nothing else waits.
  ASSERT_FALSE(MessageLog().empty());
  EXPECT_EQ(MessageLog().back().who, "queue");
  EXPECT_EQ(MessageLog().back().message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(MessageLog()[MessageLog().size() - 2].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_TRUE(IsWindow(dialog));
}

INT_PTR AnswerWithMessageResult(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_USER + 9) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 42);
    return TRUE;
  }
  if (message == WM_USER + 10) {
    SetWindowLongA(dialog, DWL_MSGRESULT, -1);
    return TRUE;
  }
  if (message == WM_CLOSE) return TRUE;  // handled: no cancel command
  return 0;
}

TEST_F(DialogManagerTest, HandledMessagesAnswerWithTheMessageResult) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  DialogAnswer() = AnswerWithMessageResult;
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 9, 0, 0), 42);
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 10, 0, 0), -1);
  MessageLog().clear();
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  PumpDialog(dialog);
  ExpectSequence({{"dialog", WM_CLOSE}});
}

TEST_F(DialogManagerTest, NextTabItemWrapsAroundAndStartsAtTheFirst) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), button);
  EXPECT_EQ(GetNextDlgTabItem(dialog, exitButton, FALSE), button);
  EXPECT_EQ(GetNextDlgTabItem(dialog, button, TRUE), exitButton);
  EXPECT_EQ(GetNextDlgTabItem(dialog, label, FALSE), check);
}

}  // namespace
