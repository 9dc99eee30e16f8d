// The "BUTTON" class: what a click, a Space press and BM_CLICK send and change,
// check states, dialog codes, and presses that end without a click. The
// expected sequences are those Wine shows. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

// The tests send messages straight to a button and check what it sends back, what state it holds
// and who has the focus and capture. The fixture builds a parent whose messages are logged and a
// second button that can hold the focus. Sequence tests follow one order: make a recorded button,
// which also empties the log, act on it, strip the parent's unrelated messages, then compare what
// is left. The log is shared, so anything done between emptying and comparing can show up in it.
constexpr int kButtonId = 101;

class ButtonTest : public MessageLogTest {
 protected:
  // The base set-up runs first, and the parent must exist before MakeButton, which passes it as
  // the parent window. The second button has id 102, so its notifications cannot pass for those of
  // id 101, and it starts at x 120, clear of the default button's span of 10 to 90.
  void SetUp() override {
    MessageLogTest::SetUp();
    parent = CreateWindowExA(0, RecordingClassName(), "parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0,
                             300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    NameWindow(parent, "parent");
    other = MakeButton("other", BS_PUSHBUTTON, 102, 120);
  }
  void TearDown() override {
    // Destroying the parent destroys its child buttons too, so a test may leave its own behind.
    // The check covers a set-up that stopped before the window was made.
    if (IsWindow(parent)) DestroyWindow(parent);
    MessageLogTest::TearDown();
  }
  // For a child window the menu argument carries the control id, which comes back in the low word
  // of WM_COMMAND's wParam. The result is not checked here.
  HWND MakeButton(const char* text, DWORD type, int id = kButtonId, int x = 10) {
    return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, x, 10, 80, 20,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  }
  // A button whose messages are recorded as "button".
  HWND RecordedButton(DWORD type) {
    // The order matters: the focus goes to the other button so that a later click has to move it
    // and produce WM_SETFOCUS, and the log is emptied last so that this preparation leaves no
    // entries.
    HWND button = MakeButton("&Button", type);
    RecordMessagesOf(button, "button");
    SetFocus(other);
    MessageLog().clear();
    return button;
  }
  // Of the parent's messages only the notifications matter here; what it gets
  // for activation and focus differs between systems.
  static void KeepParentCommandsOnly() {
    // Entries of other windows stay, and the order is kept. Call it after the action and before
    // comparing, since it rewrites the log itself.
    std::vector<LoggedMessage> kept;
    for (const LoggedMessage& entry : MessageLog())
      if (entry.who != "parent" || entry.message == WM_COMMAND) kept.push_back(entry);
    MessageLog() = kept;
  }
  static bool IsPushed(HWND button) { return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
  // BN_CLICKED is 0, so the value is simply the id, 101.
  WPARAM Clicked() const { return MAKEWPARAM(kButtonId, BN_CLICKED); }

  HWND parent = nullptr;
  HWND other = nullptr;
};

TEST_F(ButtonTest, ClickMessageOnPushButtonPressesReleasesAndNotifies) {
  HWND button = RecordedButton(BS_PUSHBUTTON);
  SendMessageA(button, BM_CLICK, 0, 0);
  KeepParentCommandsOnly();
  // The capture is given up before the parent is told, so the parent's handler runs with the mouse
  // already free.
  ExpectSequence({
      {"button", BM_CLICK},
      {"button", WM_LBUTTONDOWN, 0, 0},
      {"button", WM_SETFOCUS},
      {"button", WM_LBUTTONUP, 0, 0},
      {"button", WM_CAPTURECHANGED},
      {"parent", WM_COMMAND, Clicked(), AsParam(button)},
  });
  EXPECT_EQ(GetFocus(), button);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(IsPushed(button));
}

// BM_SETCHECK comes before WM_COMMAND, so a parent that reads the check state in its handler gets
// the new value.
TEST_F(ButtonTest, ClickMessageOnAutoCheckBoxTogglesBeforeNotifying) {
  HWND box = RecordedButton(BS_AUTOCHECKBOX);
  SendMessageA(box, BM_CLICK, 0, 0);
  KeepParentCommandsOnly();
  ExpectSequence({
      {"button", BM_CLICK},
      {"button", WM_LBUTTONDOWN, 0, 0},
      {"button", WM_SETFOCUS},
      {"button", WM_LBUTTONUP, 0, 0},
      {"button", BM_SETCHECK, BST_CHECKED},
      {"button", WM_CAPTURECHANGED},
      {"parent", WM_COMMAND, Clicked(), AsParam(box)},
  });
}

TEST_F(ButtonTest, EachClickChangesTheCheckStateByType) {
  struct Case {
    // The expected states belong to three successive clicks on one button. BS_AUTO3STATE, for
    // example, goes from 0 to 1, then 2, then back to 0.
    DWORD type;
    std::vector<LRESULT> afterEachClick;
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},  // the parent decides
      {BS_PUSHBUTTON, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    HWND button = MakeButton("b", c.type);
    for (LRESULT expected : c.afterEachClick) {
      // Emptied for each click, so that the count below is for this click alone and not a running
      // total.
      MessageLog().clear();
      SendMessageA(button, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), expected);
      int notifications = 0;
      for (const LoggedMessage& entry : MessageLog())
        if (entry.who == "parent" && entry.message == WM_COMMAND) ++notifications;
      EXPECT_EQ(notifications, 1);  // every click notifies, whatever the type
    }
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, SetCheckKeepsTheValuesEachTypeCanShow) {
  struct Case {
    DWORD type;
    WPARAM set;
    LRESULT got;
  };
  const Case cases[] = {
      {BS_AUTOCHECKBOX, BST_CHECKED, BST_CHECKED},
      {BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_CHECKED},  // two-state boxes show it ticked
      {BS_AUTO3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},  // push buttons have no check state
      {BS_DEFPUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    HWND button = MakeButton("b", c.type);
    SendMessageA(button, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.got) << "type " << c.type << " set " << c.set;
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, StateReportsCheckPushAndFocus) {
  HWND box = MakeButton("b", BS_AUTOCHECKBOX);
  EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0), BST_UNCHECKED);
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(box, BM_SETSTATE, TRUE, 0);
  // The mask keeps the check, pushed and focus bits and ignores higher ones. Here the result is 1
  // | 4 = 5; after the release and the focus change below it is 1 | 8 = 9.
  EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0) & 0xF, BST_CHECKED | BST_PUSHED);
  SendMessageA(box, BM_SETSTATE, FALSE, 0);
  SetFocus(box);
  EXPECT_EQ(SendMessageA(box, BM_GETSTATE, 0, 0) & 0xF, BST_CHECKED | BST_FOCUS);
}

TEST_F(ButtonTest, SpacePressesOnKeyDownAndClicksOnKeyUp) {
  HWND box = RecordedButton(BS_AUTOCHECKBOX);
  // The focus is set before the log is emptied, so the sequence below starts at the key press
  // without a WM_SETFOCUS.
  SetFocus(box);
  MessageLog().clear();
  SendMessageA(box, WM_KEYDOWN, VK_SPACE, 0x00390001);
  EXPECT_TRUE(IsPushed(box));
  EXPECT_EQ(GetCapture(), box);
  // Bits 30 and 31 are set as in a real key release. The check changes only now: BM_SETCHECK
  // follows WM_KEYUP in the sequence.
  SendMessageA(box, WM_KEYUP, VK_SPACE, 0xC0390001);
  KeepParentCommandsOnly();
  ExpectSequence({
      {"button", WM_KEYDOWN, VK_SPACE},
      {"button", WM_KEYUP, VK_SPACE},
      {"button", BM_SETCHECK, BST_CHECKED},
      {"button", WM_CAPTURECHANGED},
      {"parent", WM_COMMAND, Clicked(), AsParam(box)},
  });
  EXPECT_FALSE(IsPushed(box));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, MousePressFollowsThePointerAndReleaseOutsideIsNoClick) {
  HWND button = RecordedButton(BS_PUSHBUTTON);
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetFocus(), button);
  EXPECT_EQ(GetCapture(), button);
  EXPECT_TRUE(IsPushed(button));
  // The button is 80 by 20, so x 200 lies outside and the button pops up, yet the press is not
  // over: moving back to (6, 5) pushes it down again.
  SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
  EXPECT_FALSE(IsPushed(button));
  SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 5));
  EXPECT_TRUE(IsPushed(button));
  // Now x is within the button and only y is outside, above the top edge, so the vertical bound is
  // tested by itself.
  SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, -3));
  EXPECT_FALSE(IsPushed(button));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(6, -3));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(IsPushed(button));
  KeepParentCommandsOnly();
  for (const LoggedMessage& entry : MessageLog()) EXPECT_NE(entry.message, WM_COMMAND);
}

TEST_F(ButtonTest, PressEndsWithoutClickWhenCaptureOrFocusIsLost) {
  HWND button = RecordedButton(BS_PUSHBUTTON);
  // The mouse capture is taken away in the middle of a press.
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Losing the capture ends the press. The release that follows is at (5, 5), inside the button,
  // so only the ended press keeps it from being a click.
  ReleaseCapture();
  EXPECT_FALSE(IsPushed(button));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // The focus moves away while Space is held.
  SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
  // Space took the capture as well, so losing the focus must give it up and cancel the press
  // before the key comes up. The log was not emptied in between, so the final loop covers both
  // halves.
  SetFocus(other);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(IsPushed(button));
  SendMessageA(button, WM_KEYUP, VK_SPACE, 0xC0390001);
  KeepParentCommandsOnly();
  for (const LoggedMessage& entry : MessageLog()) EXPECT_NE(entry.message, WM_COMMAND);
}

TEST_F(ButtonTest, FocusIsNotifiedOnlyWithBsNotify) {
  for (DWORD notify : {DWORD{0}, DWORD{BS_NOTIFY}}) {
    SCOPED_TRACE(notify ? "BS_NOTIFY" : "without BS_NOTIFY");
    HWND button = RecordedButton(BS_PUSHBUTTON | notify);
    // The focus starts on the other button, so these two calls make the tested one gain and then
    // lose it. The other button lacks BS_NOTIFY and adds no commands of its own.
    SetFocus(button);
    SetFocus(other);
    std::vector<WPARAM> commands;
    for (const LoggedMessage& entry : MessageLog())
      if (entry.who == "parent" && entry.message == WM_COMMAND) commands.push_back(entry.wParam);
    const std::vector<WPARAM> notified{MAKEWPARAM(kButtonId, BN_SETFOCUS),
                                       MAKEWPARAM(kButtonId, BN_KILLFOCUS)};
    EXPECT_EQ(commands, notify ? notified : std::vector<WPARAM>{});
    DestroyWindow(button);
  }
}

TEST_F(ButtonTest, DialogCodeFollowsTheButtonType) {
  struct Case {
    DWORD type;
    LRESULT code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},
  };
  for (const Case& c : cases) {
    HWND button = MakeButton("b", c.type);
    // The code is asked for twice, without a message and with Enter waiting. The answers must
    // match: a button does not claim the Enter key for itself.
    MSG key{button, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.code) << "type " << c.type;
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&key)), c.code);
    DestroyWindow(button);
  }
  // The dialog manager moves the default look with BM_SETSTYLE.
  HWND button = MakeButton("b", BS_PUSHBUTTON);
  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // Only the button type changes; the window style bits given at creation must survive.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON));
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ButtonTest, TextAndFontAreKept) {
  HWND button = MakeButton("m&UCASER", BS_PUSHBUTTON);
  char text[32];
  // The length is 8 because the ampersand counts as a character and the terminating NUL does not.
  EXPECT_EQ(GetWindowTextA(button, text, sizeof text), 8);
  EXPECT_STREQ(text, "m&UCASER");
  EXPECT_TRUE(SetWindowTextA(button, "E&xit"));
  GetWindowTextA(button, text, sizeof text);
  EXPECT_STREQ(text, "E&xit");
  EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), 0);
}

// A parent that destroys the button it is told about.
LRESULT CALLBACK DestroyingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The high word of wParam is the notification code and lParam is the button's handle. The button
  // is destroyed while its own procedure is still sending this message.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    DestroyWindow(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ButtonTest, ParentMayDestroyTheButtonInAnswerToTheClick) {
  HWND host = CreateWindowExA(0, TestWindowClass("ButtonDestroyingParent", DestroyingParentProc),
                              "", WS_OVERLAPPED | WS_CAPTION, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  // The check box is tried as well because it has changed its check state before it notifies.
  for (DWORD type : {static_cast<DWORD>(BS_PUSHBUTTON), static_cast<DWORD>(BS_AUTOCHECKBOX)}) {
    HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE | type, 0, 0, 50, 20, host,
                                  reinterpret_cast<HMENU>(7), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(button));
    EXPECT_EQ(GetCapture(), nullptr);
  }
  // This host is not the fixture's parent, so TearDown would not destroy it.
  DestroyWindow(host);
}

}  // namespace
