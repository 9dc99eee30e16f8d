// The dialog manager, in the style of a conformance suite: dialogs from
// in-memory templates, dialog units, the default dialog processing and the
// keyboard interface of IsDialogMessageA, checked as message sequences. The
// expected sequences are the ones Wine showed for the same steps. Uses only
// the Win32 API.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

// It has no WS_VISIBLE, so a dialog made with it starts hidden; a test that needs activation or
// the focus shows the dialog first, mostly through ShowAndSettle.
constexpr DWORD kMainStyle =
    WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;

// value * numerator / denominator rounded to nearest, as dialog units convert.
int Rounded(int value, int numerator, int denominator) {
  // Adding half the denominator turns the truncating division into rounding to nearest. 307
  // horizontal units with a base of 6 pixels give (1842 + 2) / 4 = 461, for an exact 460.5. This
  // holds for values that are not negative, because C++ division truncates toward zero.
  return (value * numerator + denominator / 2) / denominator;
}

// The fixture follows one dialog at a time through the member dialog, which TearDown destroys. The
// control handles are set by Populate and go stale as soon as their dialog is destroyed, so a test
// that makes several dialogs has to populate each one again. The function behind DialogAnswer() is
// shared by the whole program, hence the reset at both ends of a test.
class DialogManagerTest : public MessageLogTest {
 protected:
  void SetUp() override {
    // The message queue belongs to the thread and outlives a test, so whatever an earlier test
    // left in it is removed before this one starts.
    DrainQueue();
    MessageLogTest::SetUp();
    DialogAnswer() = nullptr;
  }
  void TearDown() override {
    // The answer function is taken away before the dialog is destroyed, so the messages of
    // destruction no longer reach a function meant for one test's steps.
    DialogAnswer() = nullptr;
    // A test may have destroyed its dialog already and left the old handle here. IsWindow turns
    // that handle away, and null as well.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    // Shift is released in case a test ended while holding it; a key left down would reverse the
    // direction of Tab in the next test.
    HoldKey(VK_SHIFT, false);
    MessageLogTest::TearDown();
  }
  // Makes a dialog without controls, 307 by 95 dialog units, and keeps its handle, null on
  // failure, in the member so that TearDown finds it. initParam arrives as the lParam of
  // WM_INITDIALOG. A previous dialog is not destroyed here, so a caller that loops has to do that
  // first.
  HWND CreateDialogFrom(DWORD style, LPARAM initParam = 0) {
    TestDialogTemplate form(style, 10, 10, 307, 95, u"Test dialog");
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                        RecordingDialogProc, initParam);
    return dialog;
  }
  HWND AddControl(const char* className, const char* text, DWORD style, int id, int y) {
    // Every control made here is 60 by 14 units, starting 5 units from the left; only y varies.
    // The units depend on the dialog's font, so the dialog must exist before MapDialogRect can
    // turn them into pixels.
    RECT r{5, y, 65, y + 14};
    MapDialogRect(dialog, &r);
    HWND control = CreateWindowExA(
        0, className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // The dialog manager hands its font only to controls it makes from a template. These are made
    // by hand, so the font is asked of the dialog and passed on.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return control;
  }
  // The main dialog's kinds of control: push buttons and a check box with
  // tab stops, a label and a text box without.
  void Populate() {
    // The order of these calls is the order Tab and the arrows follow, and many tests depend on
    // it: button, label, check, edit, exit. The tab stops among them are button, check and exit. A
    // control added after Populate comes behind exit.
    button = AddControl("BUTTON", "m&UCASER", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        110, 10);
    label = AddControl("STATIC", "Original text", WS_CHILD | WS_VISIBLE | SS_LEFT, -1, 25);
    check = AddControl("BUTTON", "100,000 times ",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 140, 40);
    edit = AddControl(
        "EDIT", "text",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 130,
        55);
    // The id IDCANCEL makes this the dialog's Cancel button: closing the dialog or pressing Esc
    // yields a command that names this window, and disabling it changes what WM_CLOSE does.
    exitButton = AddControl("BUTTON", "E&xit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            IDCANCEL, 70);
    // Recording begins only after the five controls exist, so the messages of their creation stay
    // out of the log.
    RecordMessagesOf(button, "button");
    RecordMessagesOf(label, "label");
    RecordMessagesOf(check, "check");
    RecordMessagesOf(edit, "edit");
    RecordMessagesOf(exitButton, "exit");
  }
  // Showing the dialog activates it and puts the focus on its first tab stop. The pump serves what
  // that leaves in the queue, and the log is then emptied, so that a following ExpectSequence sees
  // only the test's own steps.
  void ShowAndSettle() {
    ShowWindow(dialog, SW_SHOW);
    PumpDialog(dialog);
    MessageLog().clear();
  }
  // The lParam of 1 is a repeat count of one with the other key bits clear. The message is only
  // posted: nothing happens until PumpDialog takes it from the queue and offers it to the dialog.
  void PostKey(HWND to, UINT message, WPARAM key) { PostMessageA(to, message, key, 1); }

  HWND dialog = nullptr;
  HWND button = nullptr, label = nullptr, check = nullptr, edit = nullptr, exitButton = nullptr;
};

TEST_F(DialogManagerTest, CreationSendsSetFontBeforeInitDialog) {
  ASSERT_NE(CreateDialogFrom(kMainStyle, 77), nullptr);
  // The size is checked with ASSERT because the next line indexes the log.
  ASSERT_EQ(MessageLog().size(), 2u);
  // The font handle cannot be known beforehand. It is taken from the WM_SETFONT message, left open
  // in the expected sequence, and then compared with what WM_GETFONT answers.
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
  dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                      RecordingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  char text[16];
  // The count leaves out the terminating zero. The first two characters become the bytes D6 and
  // 80; the third has no counterpart in the code page and becomes a question mark.
  EXPECT_EQ(GetWindowTextA(dialog, text, sizeof text), 3);
  EXPECT_STREQ(text, "\xD6\x80?");
  // A lone surrogate is a character the code page lacks, and takes nothing
  // after it along: a high one before a letter, two low ones in a row.
  DestroyWindow(dialog);
  // The literal is split before the C because C is a hexadecimal digit: written in one piece, the
  // escape would run on and swallow it. The text is a high surrogate, the letter C and two low
  // surrogates, so four characters are expected, three of them question marks.
  TestDialogTemplate lone(kMainStyle, 0, 0, 100, 50, u"\xD800" u"C\xDC00\xDC01");
  dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), lone.Get(), nullptr,
                                      RecordingDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindowTextA(dialog, text, sizeof text), 4);
  EXPECT_STREQ(text, "?C??");
}

TEST_F(DialogManagerTest, ClientAreaIsTheTemplateSizeInDialogUnits) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  // By definition 4 horizontal and 8 vertical dialog units make one base unit of the font, so
  // mapping this rectangle yields the base units in pixels. The expected sizes are worked out from
  // them and hold for whatever font the system picks.
  RECT base{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &base));
  int baseX = base.right, baseY = base.bottom;
  EXPECT_GT(baseX, 0);
  EXPECT_GT(baseY, 0);
  RECT client;
  GetClientRect(dialog, &client);
  // With a base of 6 by 13 pixels, for instance, 307 units give 1844 / 4 = 461 pixels across and
  // 95 units give 1239 / 8 = 154 down.
  EXPECT_EQ(client.right, Rounded(307, baseX, 4));
  EXPECT_EQ(client.bottom, Rounded(95, baseY, 8));

  // Each edge converts on its own, so a control keeps touching its neighbour.
  RECT control{5, 14, 165, 44};
  // With a horizontal base of 6, the left edge 5 becomes 32 / 4 = 8 and the right edge 165 becomes
  // 992 / 4 = 248. The neighbour that starts at unit 165 starts at pixel 248 too, so no gap can
  // open between them.
  MapDialogRect(dialog, &control);
  EXPECT_EQ(control.left, Rounded(5, baseX, 4));
  EXPECT_EQ(control.right, Rounded(165, baseX, 4));
  EXPECT_EQ(control.top, Rounded(14, baseY, 8));
  EXPECT_EQ(control.bottom, Rounded(44, baseY, 8));
}

TEST_F(DialogManagerTest, LargerFontOfTheSameFaceMakesALargerDialog) {
  RECT sizes[2];
  HFONT fonts[2];
  const WORD points[] = {8, 12};
  // Only the point size differs between the two passes; the template's size in units is the same.
  // A larger client area can therefore come only from the larger base units. Size and font are
  // read before the dialog is destroyed, since both are asked of the window.
  for (int i = 0; i < 2; ++i) {
    TestDialogTemplate form(kMainStyle, 0, 0, 100, 50, u"", points[i]);
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                        RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    GetClientRect(dialog, &sizes[i]);
    fonts[i] = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    DestroyWindow(dialog);
  }
  EXPECT_NE(fonts[0], fonts[1]);
  EXPECT_GT(sizes[1].right, sizes[0].right);
  EXPECT_GT(sizes[1].bottom, sizes[0].bottom);
}

TEST_F(DialogManagerTest, CentredDialogSitsInTheMiddleOfTheWorkArea) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  RECT work, window;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  GetWindowRect(dialog, &window);
  // The gap on the left minus the gap on the right is 0 when the dialog is centred. An odd
  // remainder cannot be split evenly: a width of 500 in a work area of 1001 leaves 250 and 251, a
  // difference of -1, which is why 1 is allowed either way.
  int dx = (window.left - work.left) - (work.right - window.right);
  int dy = (window.top - work.top) - (work.bottom - window.bottom);
  EXPECT_LE(dx < 0 ? -dx : dx, 1);
  EXPECT_LE(dy < 0 ? -dy : dy, 1);
}

TEST_F(DialogManagerTest, OwnedDialogCountsItsPositionFromTheOwnerUnlessAbsolute) {
  // A popup without a frame: its client area starts at its corner.
  HWND owner = CreateWindowExA(0, RecordingClassName(), "owner", WS_POPUP | WS_VISIBLE, 120, 90,
                               300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  POINT origin{120, 90};
  // As Wine showed: the client area is placed, from the owner's client area,
  // or from the screen's corner with DS_ABSALIGN.
  for (DWORD absolute : {DWORD{0}, DWORD{DS_ABSALIGN}}) {
    SCOPED_TRACE(absolute ? "DS_ABSALIGN" : "relative");
    TestDialogTemplate form(WS_POPUP | WS_CAPTION | DS_SETFONT | absolute, 20, 16, 100, 50);
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), owner,
                                        RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    // Only the corner matters, so right and bottom stay 0. It is mapped with the dialog's own
    // font, which is why the dialog has to exist first.
    RECT at{20, 16, 0, 0};
    MapDialogRect(dialog, &at);
    // The position is the client area's; the frame is as wide on each side
    // and at the bottom, the caption adds to it at the top.
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // Two side frames make up the difference in width, and the bottom frame is as wide as one of
    // them; what remains of the height lies above the client area. A window of 206 by 129 around a
    // client area of 200 by 100 has a side of 3 and a top of 129 - 100 - 3 = 26.
    int side = ((window.right - window.left) - client.right) / 2;
    int top = (window.bottom - window.top) - client.bottom - side;
    EXPECT_EQ(window.left + side, at.left + (absolute ? 0 : origin.x));
    EXPECT_EQ(window.top + top, at.top + (absolute ? 0 : origin.y));
    // Each pass destroys its own dialog, because the member holds only the latest handle and
    // TearDown would miss the earlier one.
    DestroyWindow(dialog);
  }
  DestroyWindow(owner);
}

// A top-level dialog whose template places it partly off the work area is
// moved into it as it is created; one larger than the work area starts at its
// top left. Its size stays what the template asks.
TEST_F(DialogManagerTest, DialogIsMovedIntoTheWorkArea) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  struct Case {
    const char* name;
    short x, y, cx, cy;  // dialog units
  } const cases[] = {
      {"beyond the right and the bottom", 3000, 3000, 307, 95},
      {"beyond the left and the top", -3000, -3000, 307, 95},
      {"larger than the work area", 100, 100, 3000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // DS_CENTER is left out on purpose: a centred dialog would ignore the positions this test is
    // about.
    TestDialogTemplate form(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, c.x, c.y, c.cx, c.cy);
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                        RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT window, client;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    // The width in units tells the two kinds of case apart. A dialog 307 units wide is expected to
    // fit, so its four edges must lie inside; one of 3000 units cannot fit, so only its top left
    // corner is pinned.
    if (c.cx < 1000) {
      EXPECT_LE(window.right, work.right);
      EXPECT_LE(window.bottom, work.bottom);
    } else {
      EXPECT_EQ(window.left, work.left);
      EXPECT_EQ(window.top, work.top);
    }
    // With its corner at 0, the mapped right and bottom are the width and height asked for. The
    // client area must still have them after the move, even where the dialog is larger than the
    // work area.
    RECT asked{0, 0, c.cx, c.cy};
    MapDialogRect(dialog, &asked);
    EXPECT_EQ(client.right, asked.right);
    EXPECT_EQ(client.bottom, asked.bottom);
    DestroyWindow(dialog);
  }
}

TEST_F(DialogManagerTest, CloseIsPostedAsTheCancelCommand) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // SendMessageA returns only after the dialog has dealt with WM_CLOSE. A command that was sent
  // would therefore be in the log already, and one that was posted still waits in the queue.
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  // Wine posts the command: nothing more has arrived yet.
  ExpectSequence({{"dialog", WM_CLOSE}});
  PumpDialog(dialog);
  ExpectSequence({
      {"dialog", WM_CLOSE, std::nullopt, std::nullopt, kSent},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton), kPosted},
  });
  // The command is only a notification. Nothing in this test acts on it, so the dialog must still
  // exist.
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogManagerTest, CloseBoxGoesThroughCloseToTheCancelCommand) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // SC_CLOSE is the system command behind the close box. The default processing answers it by
  // sending WM_CLOSE, which in turn posts the cancel command, so the three entries differ in how
  // they were delivered.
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
  // Moving the focus off the first tab stop shows that WM_KILLFOCUS goes to the control that
  // really has it. Its wParam of 0 says that no window receives the focus in exchange.
  SetFocus(check);
  MessageLog().clear();
  ASSERT_TRUE(DestroyWindow(dialog));
  // WM_DESTROY reaches the parent before its children, and WM_NCDESTROY the children before the
  // parent. During the first a dialog can still use its controls; during the second a control's
  // parent still exists. Within each round the children follow their order of creation.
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
  // The button already has the focus, so the click adds no focus messages to the sequence. The
  // check box test covers the case where the focus moves.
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

// A dialog procedure is a plain function pointer and can capture nothing, so its finding goes
// through this variable. It keeps its value between tests and must be reset before use.
bool checkedAtNotification = false;
// Asks the check box with the id 140 for its state while its own command is being handled, which
// shows whether the toggle came before the notification. It returns 0 for each message, so the
// dialog's default processing still runs.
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
  // BM_SETCHECK standing before WM_COMMAND is the point of the test: the box toggles first and
  // notifies afterwards. The BM_GETCHECK at the end is the question NoteCheckOnCommand asks while
  // it handles that command.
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
  // The message is built by hand and given straight to IsDialogMessageA, without the queue. It is
  // addressed to a control, as a real key press would be. The command is sent rather than posted,
  // so the log is complete without pumping.
  MSG msg{button, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  ExpectSequence({
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton)},
  });
  // Wine sends it even while the Cancel button is disabled.
  EnableWindow(exitButton, FALSE);
  // Emptied after EnableWindow, which sends messages of its own to the button.
  MessageLog().clear();
  EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
  ExpectSequence({
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton)},
  });
}

TEST_F(DialogManagerTest, CloseIsRefusedWhileTheCancelButtonIsDisabled) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  EnableWindow(exitButton, FALSE);
  MessageLog().clear();
  PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpDialog(dialog);
  // The close still arrives, but no command follows it. This differs from Esc, which sends the
  // cancel command whether the button is enabled or not.
  ExpectSequence({
      {"dialog", WM_SYSCOMMAND, static_cast<WPARAM>(SC_CLOSE), std::nullopt, kPosted},
      {"dialog", WM_CLOSE, std::nullopt, std::nullopt, kSent},
  });
  EXPECT_TRUE(IsWindow(dialog));
  // Enabled again, the same close goes through.
  EnableWindow(exitButton, TRUE);
  MessageLog().clear();
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  PumpDialog(dialog);
  ExpectSequence({
      {"dialog", WM_CLOSE, std::nullopt, std::nullopt, kSent},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), AsParam(exitButton), kPosted},
  });
}

// Which command Enter sends, by how the focus got where it is, as Wine
// showed. A focused push button is the default only when the dialog manager
// put the focus there (Tab), not when it was given directly; otherwise the
// dialog is asked for its default id, IDOK until DM_SETDEFID; and a disabled
// default button makes Enter send nothing.
TEST_F(DialogManagerTest, EnterSendsTheCommandOfTheDefaultThatTheFocusLeaves) {
  // One way of placing the focus before Enter, and what Enter must then do: whether the dialog is
  // asked for its default id, and which command follows, if one does.
  struct Case {
    const char* how;
    // The functions capture the fixture and read its handles when called. The table is built
    // before the first dialog exists, so a handle stored in it directly would be null, and would
    // be stale in later passes.
    std::function<HWND()> arrange;  // puts the focus; answers where it is
    bool asksDefault;
    int command;                // 0: no command at all
    std::function<HWND()> by;   // the control the command names
  };
  // For commands that name no control. The dialog has none with the id IDOK, so the lParam of that
  // command is 0.
  auto none = [] { return HWND{nullptr}; };
  const Case cases[] = {
      {"no default id, a check box focused directly",
       [this] { SetFocus(check); return check; }, true, IDOK, none},
      {"no default id, a push button focused directly",
       [this] { SetFocus(button); return button; }, true, IDOK, none},
      {"a push button reached by Tab",
       [this] {
         // From the check box, Tab passes over the text box, which has no WS_TABSTOP, and lands on
         // the exit button. Coming there by the keyboard makes that button the default, so Enter
         // uses its id without asking the dialog.
         SetFocus(check);
         PostKey(check, WM_KEYDOWN, VK_TAB);
         PumpDialog(dialog);
         EXPECT_EQ(GetFocus(), exitButton);
         return exitButton;
       },
       false, IDCANCEL, [this] { return exitButton; }},
      {"default id set, a check box focused directly",
       [this] {
         SendMessageA(dialog, DM_SETDEFID, 110, 0);
         SetFocus(check);
         return check;
       },
       true, 110, [this] { return button; }},
      {"default id set, its button disabled, a check box focused directly",
       [this] {
         SendMessageA(dialog, DM_SETDEFID, 110, 0);
         EnableWindow(button, FALSE);
         SetFocus(check);
         return check;
       },
       true, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case needs a fresh dialog, because a default id, a disabled button or a moved focus
    // would carry over. The last dialog is left to TearDown.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
    Populate();
    ShowAndSettle();
    HWND target = c.arrange();
    MessageLog().clear();
    PostKey(target, WM_KEYDOWN, VK_RETURN);
    PumpDialog(dialog);
    std::vector<Expected> expected;
    // The question comes before the command, so it is added first. With a disabled default button
    // only the question remains; with the button reached by Tab only the command does.
    if (c.asksDefault) expected.push_back({"dialog", DM_GETDEFID});
    if (c.command != 0)
      expected.push_back({"dialog", WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED), AsParam(c.by())});
    ExpectSequence(expected);
  }
}

TEST_F(DialogManagerTest, AltMnemonicClicksTheButtonWhoseTextHasTheLetter) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  SetFocus(button);
  MessageLog().clear();
  // The letter is the one after the "&" in "E&xit". The key goes to the focused button, yet
  // another button is clicked: the dialog looks the letter up among its controls before the
  // message reaches its own window.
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

TEST_F(DialogManagerTest, AltMnemonicOfACheckBoxClicksIt) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // The text set by Populate contains no "&", so the check box gets its mnemonic here. The test
  // looks at the outcome, focus and check mark, not at the messages in between.
  SetWindowTextA(check, "100,000 &times");
  SetFocus(button);
  PostKey(button, WM_SYSCHAR, 't');
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), check);
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(DialogManagerTest, MnemonicOfALabelFocusesTheNextTabStopAndDisabledButtonsHaveNone) {
  // As Wine showed.
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // A label cannot be clicked, so its letter leads to the tab stop after it, here the check box.
  // This is how a label serves the field that follows it.
  SetWindowTextA(label, "&Original text");
  SetFocus(button);
  PostKey(button, WM_SYSCHAR, 'o');
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), check);
  // A disabled button is not clicked by its letter.
  SetFocus(button);
  // With the only control bearing this letter disabled, the key must do nothing at all: no command
  // is logged and the focus stays where it was.
  EnableWindow(exitButton, FALSE);
  MessageLog().clear();
  PostKey(button, WM_SYSCHAR, 'x');
  PumpDialog(dialog);
  for (const LoggedMessage& entry : MessageLog()) EXPECT_NE(entry.message, WM_COMMAND);
  EXPECT_EQ(GetFocus(), button);
}

TEST_F(DialogManagerTest, LabelWithNoPrefixHasNoMnemonic) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // The label shows its "&" as it is. It comes last, so that its mnemonic
  // would wrap round to the first tab stop.
  AddControl("STATIC", "&Name", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, -1, 85);
  // The focus starts on the check box because a wrongly found mnemonic would move it to the first
  // tab stop. Had it started there, that move would go unnoticed.
  SetFocus(check);
  PostKey(check, WM_SYSCHAR, 'n');
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), check);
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
  // Checked with ASSERT because back() on an empty vector is undefined.
  ASSERT_FALSE(MessageLog().empty());
  EXPECT_EQ(MessageLog().back().who, "dialog");
  EXPECT_EQ(MessageLog().back().message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(MessageLog().back().wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
  EXPECT_EQ(GetFocus(), exitButton);
}

// Shared by the function below and the test that reads it; it is set to 0 just before counting
// begins.
int dialogCodeQueries = 0;
// Counts the WM_GETDLGCODE messages that reach the dialog itself and returns 0, so the default
// processing still gives the answer.
INT_PTR CountDialogCodeQueries(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_GETDLGCODE) ++dialogCodeQueries;
  return 0;
}

TEST_F(DialogManagerTest, OnlyKeysAndCharactersAskForTheDialogCode) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  ShowAndSettle();
  // Counter and function are set only after the dialog has been shown, so questions asked while it
  // was activated do not count. The dialog has no controls here: the messages below are for the
  // dialog window, whose procedure does the counting.
  dialogCodeQueries = 0;
  DialogAnswer() = CountDialogCodeQueries;
  PostMessageA(dialog, WM_USER + 5, 0, 0);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(120, BN_CLICKED), 0);
  // Even for Tab, the release of the key asks nothing; only the press counts as a key in this
  // sense.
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
  // The same letter, now with the focus in the text box. Two things are checked: no command of the
  // button with the id 110 appears, and the character did arrive at the text box.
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
  // The first Tab is checked message by message. The dialog is asked with WM_NEXTDLGCTL, whose 0
  // and 0 mean the next tab stop, and only then does the focus move. The later steps check just
  // where the focus ends up.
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
  // Starting from the check box, Tab leads to exit and wraps round to button; Shift+Tab then wraps
  // back to exit and goes on to check.
  for (const Step& step : steps) {
    // Shift has to stay down until the queue is pumped: the direction is decided when the Tab
    // message is handled, not when it is posted.
    HoldKey(VK_SHIFT, step.shift);
    PostKey(GetFocus(), WM_KEYDOWN, VK_TAB);
    PumpDialog(dialog);
    HoldKey(VK_SHIFT, false);
    EXPECT_EQ(GetFocus(), step.expected);
  }
}

TEST_F(DialogManagerTest, TabAndShiftTabPassOverADisabledTabStop) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  EnableWindow(check, FALSE);
  // The function a program can call itself must agree with what the key does below. The third
  // argument TRUE asks for the previous tab stop.
  EXPECT_EQ(GetNextDlgTabItem(dialog, button, FALSE), exitButton);
  EXPECT_EQ(GetNextDlgTabItem(dialog, exitButton, TRUE), button);
  SetFocus(button);
  struct Step {
    bool shift;
    HWND expected;
  } const steps[] = {{false, exitButton}, {true, button}, {true, exitButton}};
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
  // Each key goes to whatever has the focus at that moment. The last step expects no move: the
  // text box claims the arrows, so the dialog manager leaves them to it.
  for (const Step& step : downSteps) {
    PostKey(GetFocus(), WM_KEYDOWN, step.key);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), step.expected);
  }
  // Up from the first control wraps to the last one, and the next Up enters the text box from
  // below.
  SetFocus(button);
  PostKey(button, WM_KEYDOWN, VK_UP);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), exitButton);
  PostKey(exitButton, WM_KEYDOWN, VK_UP);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), edit);
  // The arrows passed over the check box on the way down, and that alone must not tick it.
  EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(DialogManagerTest, ArrowsPassOverDisabledControls) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  ShowAndSettle();
  // As Wine showed: the arrows go round the group past a disabled control,
  // both ways.
  EnableWindow(label, FALSE);
  EnableWindow(exitButton, FALSE);
  SetFocus(button);
  PostKey(button, WM_KEYDOWN, VK_DOWN);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), check);
  PostKey(check, WM_KEYDOWN, VK_UP);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), button);
  // The control before button, by wrapping, is the disabled exit button, so the step goes one
  // further back, to the text box.
  PostKey(button, WM_KEYDOWN, VK_UP);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), edit);
}

// Returning TRUE claims WM_ACTIVATE as handled, so the dialog manager's own processing of that
// message, which would place the focus, is skipped.
INT_PTR AnswerActivate(HWND, UINT message, WPARAM, LPARAM) { return message == WM_ACTIVATE; }

TEST_F(DialogManagerTest, DialogThatAnswersActivateItselfStillFocusesItsFirstTabStop) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  // The function must be in place before the dialog is shown, as showing is what activates it.
  // ShowAndSettle is not used because it would empty the log, which is searched below for the
  // dialog's WM_SETFOCUS.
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
  // WM_QUIT belongs to no window, so the null handle gets a name by which its entry in the log can
  // be told.
  NameWindow(nullptr, "queue");
  // The quit is requested before the click is posted and still comes out after it: PostQuitMessage
  // marks the queue, and WM_QUIT is produced only once no posted message is left.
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
    // A dialog procedure can return only whether it handled a message. The value for the sender
    // goes into the window's message result before TRUE is returned, and SendMessageA then gives
    // back 42.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 42);
    return TRUE;
  }
  if (message == WM_USER + 10) {
    // The same through the LONG-sized call and with a negative value, which the sender must see as
    // -1.
    SetWindowLongA(dialog, DWL_MSGRESULT, -1);
    return TRUE;
  }
  if (message == WM_CLOSE) return TRUE;  // handled: no cancel command
  return 0;
}

TEST_F(DialogManagerTest, HandledMessagesAnswerWithTheMessageResult) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  // Installed after creation, so WM_INITDIALOG is still answered in the ordinary way.
  DialogAnswer() = AnswerWithMessageResult;
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 9, 0, 0), 42);
  EXPECT_EQ(SendMessageA(dialog, WM_USER + 10, 0, 0), -1);
  MessageLog().clear();
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  PumpDialog(dialog);
  // The queue has been pumped by now, so a cancel command posted by the default processing would
  // be in the log.
  ExpectSequence({{"dialog", WM_CLOSE}});
}

// --- focus memory ---------------------------------------------------------

// One step of a focus scenario: an action on the dialog or a control.
enum class Act {
  Focus,
  Deactivate,
  Activate,
  FocusDialog,
  Disable,
  DisableDialog,
  Hide,
  Show,
  NextControl,
};
// The index is used by Focus and Disable only. The other acts concern the dialog as a whole and
// carry -1 as a filler; with Focus, -1 takes the focus away from every control.
struct FocusStep {
  Act act;
  int control;  // index into the fixture's controls: 0 button, 1 check, 2 exit, -1 none
};

TEST_F(DialogManagerTest, SavedFocusComesBackOnceAfterDeactivationAndOnlyToAControlThatCanTakeIt) {
  // As Wine showed: the dialog saves the focus when it is deactivated and
  // gives it back, once, on WM_ACTIVATE or when it is given the focus itself;
  // moves by the keyboard save nothing; with nothing saved, activation leaves
  // the focus alone and WM_SETFOCUS goes to the first tab stop.
  struct Scenario {
    const char* name;
    // The steps run in order on a fresh dialog. In "only once", the deactivation saves button, the
    // first activation gives it back and forgets it, the focus then goes to exit, and the second
    // activation finds nothing saved, so exit, index 2, keeps it.
    std::vector<FocusStep> steps;
    int expected;  // -1: nothing has the focus, 3: the text box
  } const scenarios[] = {
      {"saved control comes back",
       {{Act::Focus, 0}, {Act::Deactivate, -1}, {Act::Focus, 2}, {Act::Activate, -1}},
       0},
      {"only once",
       {{Act::Focus, 0}, {Act::Deactivate, -1}, {Act::Activate, -1}, {Act::Focus, 2},
        {Act::Activate, -1}},
       2},
      {"nothing saved: activation keeps the focus", {{Act::Focus, 1}, {Act::Activate, -1}}, 1},
      {"nothing saved: activation without focus gives none",
       {{Act::Focus, -1}, {Act::Activate, -1}},
       -1},
      {"deactivation without focus keeps what was saved",
       {{Act::Focus, 2}, {Act::Deactivate, -1}, {Act::Focus, -1}, {Act::Deactivate, -1},
        {Act::Focus, 0}, {Act::Activate, -1}},
       2},
      {"focusing the dialog gives the saved control back",
       {{Act::Focus, 1}, {Act::Deactivate, -1}, {Act::Focus, 0}, {Act::FocusDialog, -1}},
       1},
      {"focusing the dialog with nothing saved goes to the first tab stop",
       {{Act::Focus, 2}, {Act::FocusDialog, -1}},
       0},
      {"a keyboard move saves nothing",
       {{Act::Focus, 0}, {Act::NextControl, -1}, {Act::Focus, 2}, {Act::FocusDialog, -1}},
       0},
      {"a disabled focused control leaves no focus after reactivation",
       {{Act::Focus, 1}, {Act::Disable, 1}, {Act::Deactivate, -1}, {Act::Activate, -1}},
       -1},
      {"a saved control disabled since is not given the focus",
       {{Act::Focus, 1}, {Act::Deactivate, -1}, {Act::Disable, 1}, {Act::Focus, 0},
        {Act::Activate, -1}},
       0},
      {"hiding saves the focus as deactivation does",
       {{Act::Focus, 1}, {Act::Hide, -1}, {Act::Show, -1}},
       1},
      {"disabling the dialog leaves the focus on its control",
       {{Act::Focus, 1}, {Act::DisableDialog, -1}},
       1},
      {"a disabled control cannot take the focus from another",
       {{Act::Focus, 0}, {Act::Disable, 2}, {Act::Focus, 2}},
       0},
  };
  // Each scenario gets its own dialog, because the saved focus is kept with the dialog and would
  // otherwise leak into the next one.
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
    Populate();
    ShowAndSettle();
    // The order must match the indices used in the scenarios. The array is filled after Populate,
    // since the handles change with each dialog.
    HWND controls[] = {button, check, exitButton, edit};
    auto at = [&](int index) { return index < 0 ? nullptr : controls[index]; };
    for (const FocusStep& step : scenario.steps) {
      switch (step.act) {
        case Act::Focus:
          SetFocus(at(step.control));
          break;
        case Act::Deactivate:
          // The message is sent by hand while the window really stays active. This exercises what
          // the dialog does with WM_ACTIVATE alone, without the focus changes Windows makes in a
          // true change of activation.
          SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
          break;
        case Act::Activate:
          SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
          break;
        case Act::FocusDialog:
          SetFocus(dialog);
          break;
        case Act::Disable:
          EnableWindow(at(step.control), FALSE);
          break;
        case Act::DisableDialog:
          EnableWindow(dialog, FALSE);
          break;
        case Act::Hide:
          // Unlike the acts above, hiding and showing change the activation for real, so saving
          // and giving back here come from the messages Windows itself sends.
          ShowWindow(dialog, SW_HIDE);
          break;
        case Act::Show:
          ShowWindow(dialog, SW_SHOW);
          break;
        case Act::NextControl:
          SendMessageA(dialog, WM_NEXTDLGCTL, 0, 0);
          break;
      }
    }
    EXPECT_EQ(GetFocus(), at(scenario.expected));
    DestroyWindow(dialog);
  }
}

// A dialog template may name a predefined window class by a number in place of a string; these are
// the numbers for buttons, edits and static text.
constexpr WORD kButtonClass = 0x80;
constexpr WORD kEditClass = 0x81;
constexpr WORD kStaticClass = 0x82;

// An edit, two push buttons and a label; the edit is the first tab stop.
TemplateWriter TemplateWithControls(DWORD style) {
  TemplateWriter t;
  // The second argument is the number of controls declared in the template's header and has to
  // match the Item calls that follow.
  t.Dialog(style, 4, 0, 0, 200, 100, u"Controls");
  // The style lacks WS_CHILD and has WS_BORDER on purpose: the creation test checks how the dialog
  // manager changes both. Other tests count on the text being 11 characters long when they look at
  // the selection.
  t.Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 5, 5, 160, 30, 100, kEditClass,
         "hello world");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 5, 40, 61, 13, 101, kButtonClass, "&Go");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, 5, 60, 50, 14, 102, kButtonClass,
         "Stop");
  t.Item(WS_CHILD | WS_VISIBLE, 0, 5, 80, 40, 9, 103, kStaticClass, "label");
  return t;
}

// Makes the dialog without an owner and with an init parameter of 0. The handle is only returned,
// so a test has to store it in its member dialog for TearDown to destroy it. With a null procedure
// the default dialog processing works alone.
HWND CreateFromTemplate(const TemplateWriter& t, DLGPROC procedure = RecordingDialogProc) {
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.Get(), nullptr, procedure, 0);
}

// TRUE in answer to WM_INITDIALOG asks the dialog manager to set the focus itself; with 0 it
// leaves the focus alone.
INT_PTR AnswerInitDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(DialogManagerTest, TemplateControlsAreMadeBeforeInitDialogEachCoordinateConverted) {
  TemplateWriter t = TemplateWithControls(WS_POPUP | WS_CAPTION | DS_SETFONT);
  dialog = CreateFromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  HWND first = GetDlgItem(dialog, 100);
  ASSERT_NE(first, nullptr);
  // The controls do not notify the dialog of their creation (Wine gives them
  // WS_EX_NOPARENTNOTIFY); the first tab stop comes with WM_INITDIALOG.
  ExpectSequence({
      {"dialog", WM_SETFONT},
      {"dialog", WM_INITDIALOG, AsWParam(first), 0},
  });
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  RECT base{0, 0, 4, 8};
  MapDialogRect(dialog, &base);
  // The client area's place on the screen, from frames of equal width on
  // three sides.
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  LONG frame = (window.right - window.left - client.right) / 2;
  // The top of the client area is measured from below, past the bottom frame and the client
  // height, so the caption's height need not be known.
  POINT origin{window.left + frame, window.bottom - frame - client.bottom};
  // Inside this test the name now means a row of this table and hides the type of the same name
  // that describes logged messages.
  struct Expected {
    int id;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int x, y, cx, cy;
  } const controls[] = {
      // An edit's plain border becomes the sunken edge, and WS_CHILD is
      // added where the template lacks it.
      {100, "hello world", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
       WS_EX_NOPARENTNOTIFY | WS_EX_CLIENTEDGE, 5, 5, 160, 30},
      {101, "&Go", WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_NOPARENTNOTIFY, 5, 40, 61, 13},
      {102, "Stop", WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_NOPARENTNOTIFY | WS_EX_CLIENTEDGE, 5,
       60, 50, 14},
      {103, "label", WS_CHILD | WS_VISIBLE, WS_EX_NOPARENTNOTIFY, 5, 80, 40, 9},
  };
  for (const Expected& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr);
    char text[32];
    GetWindowTextA(control, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    // The whole style is compared, so this also proves that WS_BORDER is gone from the edit and
    // WS_CHILD has been added.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), c.style);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)), c.exStyle);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), font);
    RECT r;
    GetWindowRect(control, &r);
    EXPECT_EQ(r.left - origin.x, Rounded(c.x, base.right, 4));
    EXPECT_EQ(r.top - origin.y, Rounded(c.y, base.bottom, 8));
    // Width and height convert on their own, not as the difference of two converted edges as with
    // MapDialogRect. With a base of 6, the width 61 of "&Go" gives 368 / 4 = 92; from its edges 5
    // and 66 it would be 99 - 8 = 91.
    EXPECT_EQ(r.right - r.left, Rounded(c.cx, base.right, 4));
    EXPECT_EQ(r.bottom - r.top, Rounded(c.cy, base.bottom, 8));
  }
}

TEST_F(DialogManagerTest, ExtendedTemplateCarriesThirtyTwoBitIdsAndStylesInItsOwnOrder) {
  TemplateWriter t;
  // The words 1 and 0xFFFF at the start mark an extended template: in an ordinary one this place
  // holds the style. The rest is written field by field, because order and widths differ from what
  // the helper for ordinary templates writes.
  t.Word(1);
  t.Word(0xFFFF);
  t.DoubleWord(99);  // help id
  t.DoubleWord(0);   // extended style, then style
  t.DoubleWord(WS_POPUP | WS_CAPTION | DS_SETFONT);
  t.Word(2);
  t.Coordinates(0, 0, 200, 100);
  // Two zero words: no menu, and the standard dialog class.
  t.Word(0);
  t.Word(0);
  t.Text("Extended");
  t.Word(8);
  t.Word(700);     // weight
  // Two single bytes written as one word. The low byte comes first in memory, so 1 lands in the
  // italic field and 0 in the character set.
  t.Word(0x0001);  // italic, character set 0
  t.Text("MS Sans Serif");
  // The id 0x12345 does not fit into 16 bits, so it comes back intact only if the full 32-bit
  // field is read.
  struct Item {
    DWORD exStyle, style;
    DWORD id;
    WORD classOrdinal;
    const char* text;
  } const items[] = {
      {0, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x12345, kButtonClass, "Wide id"},
      {WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 300, kEditClass, "typed"},
  };
  for (const Item& item : items) {
    // Each control's entry must start on a multiple of four bytes, and the texts before it can end
    // anywhere.
    t.Align();
    t.DoubleWord(7);  // help id
    t.DoubleWord(item.exStyle);
    t.DoubleWord(item.style);
    t.Coordinates(5, 14, 60, 14);
    t.DoubleWord(item.id);
    t.Ordinal(item.classOrdinal);
    t.Text(item.text);
    // The length of the creation data: there is none.
    t.Word(0);
  }
  dialog = CreateFromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  char text[32];
  GetWindowTextA(dialog, text, sizeof text);
  EXPECT_STREQ(text, "Extended");
  for (const Item& item : items) {
    HWND control = GetDlgItem(dialog, static_cast<int>(item.id));
    ASSERT_NE(control, nullptr) << item.text;
    EXPECT_EQ(GetDlgCtrlID(control), static_cast<int>(item.id));
    GetWindowTextA(control, text, sizeof text);
    EXPECT_STREQ(text, item.text);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), item.style);
    // Only this one bit is compared, as the dialog manager adds extended styles of its own to the
    // controls.
    EXPECT_EQ(GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE,
              static_cast<LONG>(item.exStyle));
  }
}

TEST_F(DialogManagerTest, ControlOfAnUnknownClassFailsTheDialogUnlessItMayGoWithout) {
  for (DWORD noFail : {DWORD{0}, static_cast<DWORD>(DS_NOFAILCREATE)}) {
    SCOPED_TRACE(noFail);
    TemplateWriter t;
    t.Dialog(WS_POPUP | noFail, 2, 0, 0, 100, 50, u"");
    // This control is written by hand because Item takes the class as a number, and here it has to
    // be a name that no window class has. The order is style, extended style, place, a 16-bit id,
    // class, text and the length of the creation data.
    t.Align();
    t.DoubleWord(WS_CHILD | WS_VISIBLE);
    t.DoubleWord(0);
    t.Coordinates(0, 0, 10, 10);
    t.Word(1);
    t.Text("NoSuchClass");
    t.Text("x");
    t.Word(0);
    // A valid control after the faulty one shows that, with DS_NOFAILCREATE, creation carries on
    // past the failure and does not stop there.
    t.Item(WS_CHILD | WS_VISIBLE, 0, 0, 20, 10, 10, 2, kButtonClass, "y");
    dialog = CreateFromTemplate(t);
    EXPECT_EQ(dialog != nullptr, noFail != 0);
    if (dialog != nullptr) {
      EXPECT_EQ(GetDlgItem(dialog, 1), nullptr);
      EXPECT_NE(GetDlgItem(dialog, 2), nullptr);
      DestroyWindow(dialog);
    }
  }
}

TEST_F(DialogManagerTest, HiddenDialogThatAnswersInitDialogFocusesItsFirstTabStopAtOnce) {
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    // The two passes differ only in the answer to WM_INITDIALOG, so it alone decides between the
    // focus on the first tab stop and no focus at all.
    DialogAnswer() = answer ? AnswerInitDialog : nullptr;
    TemplateWriter t = TemplateWithControls(WS_POPUP | WS_CAPTION | DS_SETFONT);
    dialog = CreateFromTemplate(t);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));
    HWND first = GetDlgItem(dialog, 100);
    EXPECT_EQ(GetFocus(), answer ? first : nullptr);
    DWORD start = 0, end = 0;
    SendMessageA(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // Given the focus by the dialog manager, the edit has its text selected.
    EXPECT_EQ(end - start, answer ? 11u : 0u);
    DestroyWindow(dialog);
  }
}

TEST_F(DialogManagerTest, HiddenDialogMadeWhileNothingIsActiveFocusesItsFirstTabStopAtOnce) {
  // Under Wine: with no window of the program active, the hidden dialog
  // becomes the active window and its edit has the focus and its whole text
  // selected when CreateDialogIndirectParamA returns.
  ASSERT_EQ(GetActiveWindow(), nullptr) << "a window of an earlier test is still active";
  DialogAnswer() = AnswerInitDialog;
  TemplateWriter t = TemplateWithControls(WS_POPUP | WS_CAPTION | DS_SETFONT);
  dialog = CreateFromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog));
  HWND first = GetDlgItem(dialog, 100);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // The start is set to 1 so that the expected 0 can come only from the edit's answer.
  DWORD start = 1, end = 0;
  SendMessageA(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 11u);
}

TEST_F(DialogManagerTest, FocusGivenToAHiddenDialogWithoutTabStopsGoesToItsFirstControl) {
  // Under Wine the first control takes it even when it is a label and the
  // dialog is still hidden.
  SetFocus(nullptr);
  TemplateWriter t;
  t.Dialog(WS_POPUP | WS_CAPTION | DS_SETFONT, 2, 0, 0, 200, 100, u"");
  t.Item(WS_CHILD | WS_VISIBLE, 0, 5, 5, 50, 10, 104, kStaticClass, "s");
  t.Item(WS_CHILD | WS_VISIBLE, 0, 5, 20, 50, 14, 105, kButtonClass, "b");
  dialog = CreateFromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  // Creation must leave the focus nowhere; otherwise the last check could pass without the message
  // having done anything.
  ASSERT_EQ(GetFocus(), nullptr);
  // Sent as a bare message: SetFocus would also activate the dialog, and the test wants the
  // handling of WM_SETFOCUS alone.
  SendMessageA(dialog, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 104));
}

TEST_F(DialogManagerTest, TemplateIdOfAllBitsWidensWithItsSignOnlyOnSixtyFourBits) {
  // Under Wine (32-bit) the template id 0xFFFF stays 65535; 64-bit Windows
  // widens it with its sign to -1.
  const int expected = sizeof(void*) == 8 ? -1 : 65535;
  TemplateWriter t;
  t.Dialog(WS_POPUP | WS_CAPTION | DS_SETFONT, 1, 0, 0, 200, 100, u"");
  t.Item(WS_CHILD | WS_VISIBLE, 0, 5, 5, 50, 10, 0xFFFF, kStaticClass, "s");
  dialog = CreateFromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  HWND label = GetDlgItem(dialog, expected);
  ASSERT_NE(label, nullptr);
  // The other reading of the same 16 bits must find nothing, so the id is stored in one form only.
  EXPECT_EQ(GetDlgItem(dialog, expected == -1 ? 65535 : -1), nullptr);
  EXPECT_EQ(GetDlgCtrlID(label), expected);
  EXPECT_EQ(GetWindowLongPtrA(label, GWLP_ID), expected);
}

TEST_F(DialogManagerTest, ActivationGivesAnEditTheFocusBackWithItsSelectionAsItWas) {
  TemplateWriter t = TemplateWithControls(WS_POPUP | WS_CAPTION | DS_SETFONT);
  dialog = CreateFromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  PumpDialog(dialog);
  HWND text = GetDlgItem(dialog, 100);
  SetFocus(text);
  // A partial selection from 2 to 4 can be told from both the whole text and an empty selection,
  // so it shows whether giving the focus back touched it.
  SendMessageA(text, EM_SETSEL, 2, 4);
  SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  // The focus goes elsewhere in the meantime; otherwise finding it in the edit after the
  // activation would prove nothing.
  SetFocus(GetDlgItem(dialog, 101));
  SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  EXPECT_EQ(GetFocus(), text);
  DWORD start = 0, end = 0;
  SendMessageA(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 4u);
  // Given back through WM_SETFOCUS instead, the text is selected whole.
  SendMessageA(dialog, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  // The focus is removed first, so that it can return to the edit only by way of the dialog's
  // WM_SETFOCUS.
  SetFocus(nullptr);
  SetFocus(dialog);
  EXPECT_EQ(GetFocus(), text);
  SendMessageA(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 11u);
}

TEST_F(DialogManagerTest, WithoutTabStopsTheFirstEnabledControlOrTheDialogTakesTheFocus) {
  struct Case {
    const char* name;
    bool disabledFirst;
    // Either 0 or 2: the number goes into the template's header, and for 2 the label and the
    // button are written, neither with a tab stop.
    int controls;
    // Null leaves the dialog to the default processing, which must choose the same focus without a
    // procedure's help.
    DLGPROC procedure;
    int expectedId;  // 0: the dialog itself
  } const cases[] = {
      {"a label first", false, 2, RecordingDialogProc, 104},
      {"a disabled control first, no procedure", true, 2, nullptr, 105},
      {"no controls", false, 0, RecordingDialogProc, 0},
      {"no controls, no procedure", false, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateWriter t;
    t.Dialog(WS_POPUP | WS_CAPTION | DS_SETFONT, static_cast<WORD>(c.controls), 0, 0, 200, 100,
             u"");
    if (c.controls > 0) {
      t.Item(WS_CHILD | WS_VISIBLE | (c.disabledFirst ? WS_DISABLED : 0), 0, 5, 5, 50, 10, 104,
             kStaticClass, "s");
      t.Item(WS_CHILD | WS_VISIBLE, 0, 5, 20, 50, 14, 105, kButtonClass, "b");
    }
    dialog = CreateFromTemplate(t, c.procedure);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    PumpDialog(dialog);
    EXPECT_EQ(GetFocus(), c.expectedId ? GetDlgItem(dialog, c.expectedId) : dialog);
    DestroyWindow(dialog);
  }
}

// --- dialogs of other classes, plain windows ----------------------------------

LRESULT CALLBACK PrivateDialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window procedure of a private class sees each message itself, so it records first and then
  // leaves the whole dialog behaviour to DefDlgProcA.
  Record(window, message, wParam, lParam);
  return DefDlgProcA(window, message, wParam, lParam);
}

// Places a control in pixels, not dialog units, and sends it no font, so it works with parents
// that are not dialogs. The handle is only returned; the control is destroyed along with its
// parent.
HWND MakeChild(HWND parent, const char* className, const char* text, DWORD style, int id,
               int y) {
  return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 5, y, 60, 20, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleA(nullptr), nullptr);
}

TEST_F(DialogManagerTest, WindowOfAPrivateClassThatCallsDefDlgProcIsADialog) {
  // DefDlgProcA keeps its state in the window's extra bytes, so a private dialog class has to
  // reserve DLGWINDOWEXTRA of them.
  const char* privateDialog =
      TestWindowClass("PrivateDialog", PrivateDialogClassProc, nullptr, DLGWINDOWEXTRA);
  dialog = CreateWindowExA(0, privateDialog, "private", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                           300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(dialog, nullptr);
  NameWindow(dialog, "dialog");
  HWND first = MakeChild(dialog, "BUTTON", "first", WS_TABSTOP, 30, 0);
  HWND second = MakeChild(dialog, "BUTTON", "second", WS_TABSTOP, 31, 30);
  HWND label = MakeChild(dialog, "STATIC", "label", 0, 32, 60);
  PumpDialog(dialog);

  // The low word holds the id and the high word the flag DC_HASDEFID. Before a default is set the
  // answer is already IDOK.
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  EXPECT_TRUE(SendMessageA(dialog, DM_SETDEFID, 31, 0));
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(31, DC_HASDEFID));
  // The low four bits of a button's style hold its type. Setting the default id has turned the
  // plain push button into the one with the default frame.
  EXPECT_EQ(GetWindowLongA(second, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  SetFocus(first);
  SendMessageA(dialog, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(GetFocus(), second);
  // The label is no push button, so Enter falls back on the dialog's default id, which is 31 by
  // now.
  SetFocus(label);
  MessageLog().clear();
  PostKey(label, WM_KEYDOWN, VK_RETURN);
  PumpDialog(dialog);
  bool commanded = false;
  for (const LoggedMessage& entry : MessageLog())
    commanded = commanded || (entry.message == WM_COMMAND && entry.wParam == MAKEWPARAM(31, 0));
  EXPECT_TRUE(commanded);
}

TEST_F(DialogManagerTest, KeyboardInterfaceOfAPlainWindowMovesTheFocusAndSendsCommands) {
  dialog = CreateWindowExA(0, RecordingClassName(), "plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                           0, 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(dialog, nullptr);
  NameWindow(dialog, "plain");
  HWND first = MakeChild(dialog, "BUTTON", "first", WS_TABSTOP, 20, 0);
  HWND second = MakeChild(dialog, "BUTTON", "second", WS_TABSTOP, 21, 30);
  HWND text = MakeChild(dialog, "EDIT", "text", WS_TABSTOP | WS_BORDER, 22, 60);
  PumpDialog(dialog);
  SetFocus(first);
  MessageLog().clear();
  // Tab moves the focus without asking the window (it knows no WM_NEXTDLGCTL).
  PostKey(first, WM_KEYDOWN, VK_TAB);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), second);
  // An empty sequence: the window was sent nothing that the log records.
  ExpectSequence({});
  PostKey(second, WM_KEYDOWN, VK_TAB);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), text);
  // An arrow asks with WM_NEXTDLGCTL all the same, and so moves nothing here.
  SetFocus(first);
  MessageLog().clear();
  PostKey(first, WM_KEYDOWN, VK_DOWN);
  PumpDialog(dialog);
  // TRUE in lParam means that wParam is the handle of the control to go to, not a direction. This
  // window's procedure does not act on it, so the focus stays put.
  ExpectSequence({{"plain", WM_NEXTDLGCTL, AsWParam(second), TRUE}});
  EXPECT_EQ(GetFocus(), first);
  // Enter on a push button that never became the default sends IDOK, Esc
  // IDCANCEL; neither names a window.
  SetFocus(second);
  MessageLog().clear();
  PostKey(second, WM_KEYDOWN, VK_RETURN);
  PostKey(second, WM_KEYDOWN, VK_ESCAPE);
  PumpDialog(dialog);
  // The window does not know DM_GETDEFID and names no default, so Enter falls back on IDOK. Esc
  // asks nothing. Both commands have an lParam of 0 because no child has these ids.
  ExpectSequence({
      {"plain", DM_GETDEFID},
      {"plain", WM_COMMAND, MAKEWPARAM(IDOK, 0), 0},
      {"plain", WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0},
  });
}

TEST_F(DialogManagerTest, NextTabItemDescendsIntoControlParentsAndFindsNothingBackwardFromNone) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  HWND t1 = MakeChild(dialog, "BUTTON", "t1", WS_TABSTOP, 40, 0);
  // WS_EX_CONTROLPARENT tells the tab search to look inside this window. The tab order is thus t1,
  // c1, c2, t3; t2 sits between the container and t3 but is no tab stop.
  HWND container =
      CreateWindowExA(WS_EX_CONTROLPARENT, RecordingClassName(), "", WS_CHILD | WS_VISIBLE, 80, 0,
                      100, 100, dialog, reinterpret_cast<HMENU>(50), GetModuleHandleA(nullptr),
                      nullptr);
  HWND t2 = MakeChild(dialog, "BUTTON", "t2", 0, 41, 20);
  HWND t3 = MakeChild(dialog, "BUTTON", "t3", WS_TABSTOP, 42, 40);
  HWND c1 = MakeChild(container, "BUTTON", "c1", WS_TABSTOP, 51, 0);
  HWND c2 = MakeChild(container, "BUTTON", "c2", WS_TABSTOP, 52, 30);
  // A search may start from a window that is no stop itself: from t2 it finds t3 forward and c2
  // backward. From the container it goes forward to t3, past the container's own children.
  struct Case {
    HWND from;
    BOOL previous;
    HWND expected;
  } const cases[] = {
      {nullptr, FALSE, t1}, {nullptr, TRUE, nullptr}, {t1, FALSE, c1},   {c1, FALSE, c2},
      {c2, FALSE, t3},      {t3, FALSE, t1},          {c1, TRUE, t1},    {t1, TRUE, t3},
      {t2, FALSE, t3},      {t2, TRUE, c2},           {container, FALSE, t3},
  };
  for (const Case& c : cases) {
    char from[16];
    GetWindowTextA(c.from, from, sizeof from);
    EXPECT_EQ(GetNextDlgTabItem(dialog, c.from, c.previous), c.expected)
        << (c.from ? from : "none") << (c.previous ? " backward" : " forward");
  }
  // Without tab stops a control is its own next one.
  for (HWND stop : {t1, t3, c1, c2}) SetWindowLongA(stop, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  // With no stop left, the search comes back to where it began: to t2 itself, or to null when it
  // began from none.
  EXPECT_EQ(GetNextDlgTabItem(dialog, t2, FALSE), t2);
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), nullptr);
}

TEST_F(DialogManagerTest, InvalidHandlesSetTheLastError) {
  // As Wine showed: an owner that is no window makes the dialog fail.
  TestDialogTemplate form(kMainStyle, 0, 0, 100, 50);
  // Cleared first, so that the code found afterwards must come from the call under test.
  SetLastError(0);
  EXPECT_EQ(CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(),
                                       reinterpret_cast<HWND>(0x12345678), RecordingDialogProc, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_EQ(DefDlgProcA(nullptr, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(DialogManagerTest, ClickOnAnotherPushButtonLeavesTheDefaultFrameWhereTabPutIt) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  // Made after Populate, it stands behind exit in the tab order, so Tab from the check box still
  // reaches exit first.
  HWND other = AddControl("BUTTON", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 111, 85);
  ShowAndSettle();
  SetFocus(check);
  PostKey(check, WM_KEYDOWN, VK_TAB);
  PumpDialog(dialog);
  ASSERT_EQ(GetFocus(), exitButton);
  EXPECT_EQ(GetWindowLongA(exitButton, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  // As Wine showed: a click moves the focus but not the frame, and Enter
  // then gives the dialog's default command, not the clicked button's.
  PostMessageA(other, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  // These are real mouse messages in place of BM_CLICK, at a point inside the button, counted from
  // its own top left corner.
  PostMessageA(other, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), other);
  EXPECT_EQ(GetWindowLongA(exitButton, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(other, GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
  MessageLog().clear();
  PostKey(other, WM_KEYDOWN, VK_RETURN);
  PumpDialog(dialog);
  // The clicked button has the focus but not the default frame, so the dialog is asked and IDOK is
  // sent. No control has that id, hence the lParam of 0.
  ExpectSequence({
      {"dialog", DM_GETDEFID},
      {"dialog", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0},
  });
}

TEST_F(DialogManagerTest, NextTabItemWrapsAroundAndStartsAtTheFirst) {
  ASSERT_NE(CreateDialogFrom(kMainStyle), nullptr);
  Populate();
  // The dialog has not been shown here: the search goes by the styles of the controls and does not
  // need the dialog itself to be visible.
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), button);
  EXPECT_EQ(GetNextDlgTabItem(dialog, exitButton, FALSE), button);
  EXPECT_EQ(GetNextDlgTabItem(dialog, button, TRUE), exitButton);
  EXPECT_EQ(GetNextDlgTabItem(dialog, label, FALSE), check);
}

}  // namespace
