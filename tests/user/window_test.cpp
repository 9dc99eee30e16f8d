// Windows of the window system: creation and destruction messages, window
// state (text, longs, visibility, enabling, rectangles), focus, capture and
// the default window procedure. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

// Runs each test on real windows and compares what the calls return and which messages arrive with
// a fixed expectation. The windows belong to a recording class (one test uses its own recording
// procedure) whose messages go into the shared MessageLog. A typical test builds its windows,
// clears the log so that creation traffic drops out, performs one action and hands the expected
// order to ExpectSequence. NameWindow ties a handle to the readable name the expectations use, so
// it has to come before the action under test. Top-level windows are kept in made for teardown,
// and children go with their parents.
class WindowTest : public MessageLogTest {
 protected:
  // Destroys what is left before the base class's teardown runs. Several tests destroy their top
  // window themselves, so a handle in the list may already be dead, and IsWindow skips it. It also
  // skips a null handle left by a failed creation.
  void TearDown() override {
    for (HWND window : made)
      if (IsWindow(window)) DestroyWindow(window);
    MessageLogTest::TearDown();
  }
  // The default style lacks WS_VISIBLE, so the window starts hidden and inactive; tests about
  // focus or visibility have to call ShowWindow first. The 200 by 100 size is what the client
  // rectangle test counts on.
  HWND MakeTop(const char* name, DWORD style = WS_OVERLAPPED | WS_CAPTION) {
    HWND window = CreateWindowExA(0, RecordingClassName(), name, style, 10, 20, 200, 100, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    NameWindow(window, name);
    made.push_back(window);
    return window;
  }
  // For a WS_CHILD window the menu argument of CreateWindowExA carries the child id. The cast
  // through INT_PTR keeps the sign, so an id of -1 stays -1. The handle isn't added to made,
  // because destroying the parent destroys the child too.
  HWND MakeChild(HWND parent, const char* name, int id, DWORD style = WS_CHILD | WS_VISIBLE) {
    HWND window = CreateWindowExA(0, RecordingClassName(), name, style, 5, 6, 50, 20, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  GetModuleHandleA(nullptr), nullptr);
    NameWindow(window, name);
    return window;
  }
  std::vector<HWND> made;
};

TEST_F(WindowTest, CreationSendsNonClientCreateThenCreateAndNotifiesTheParent) {
  HWND top = MakeTop("top");
  MessageLog().clear();
  // The child's name is not known to the log until CreateWindowExA returns;
  // its messages show as "?".
  HWND child = MakeChild(top, "child", 7);
  ASSERT_NE(child, nullptr);
  // WM_PARENTNOTIFY packs the event into the low word and the child id into the high word:
  // WM_CREATE is 1 and the id 7, giving 0x00070001. The child's handle travels in lParam.
  ExpectSequence({
      {"?", WM_NCCREATE},
      {"?", WM_CREATE},
      {"top", WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, 7), AsParam(child)},
  });
}

TEST_F(WindowTest, CreationFailsForUnknownClassAndForChildWithoutParent) {
  // (The error code differs: Wine reports 1411, the stand-in the documented
  // ERROR_CANNOT_FIND_WND_CLASS.)
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // WS_CHILD with a null parent is the only reason for this failure, as the class itself is
  // registered.
  EXPECT_EQ(CreateWindowExA(0, RecordingClassName(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
}

TEST_F(WindowTest, ClassNamesCompareWithoutRegardToCase) {
  // The name of a class of the program's own with every letter's case turned
  // over, and a class of the system's.
  std::string name = RecordingClassName();
  for (char& c : name) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  // A name without letters would come out of the loop unchanged, and the creation below would then
  // prove nothing.
  ASSERT_NE(name, RecordingClassName());
  HWND window = CreateWindowExA(0, name.c_str(), "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(window, nullptr) << name;
  // This window was made without MakeTop, so teardown doesn't know it and it has to be destroyed
  // here.
  if (window) DestroyWindow(window);
  HWND button = CreateWindowExA(0, "bUtToN", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(button, nullptr);
  if (button) DestroyWindow(button);
}

// The tree is top with children a and b, and a1 below a. WM_DESTROY walks it from the parent down
// (top, a, a1, b), while WM_NCDESTROY reaches a window after its children (a1, a, b, top). A
// handler of WM_DESTROY can therefore still use its child windows.
TEST_F(WindowTest, DestroyWindowSendsDestroyParentFirstAndNonClientDestroyParentLast) {
  HWND top = MakeTop("top");
  HWND a = MakeChild(top, "a", 1);
  MakeChild(a, "a1", 11);
  MakeChild(top, "b", 2);
  MessageLog().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<LoggedMessage> kept;
  // Destruction brings other messages as well; only the two kinds whose order matters here are
  // kept.
  for (const LoggedMessage& entry : MessageLog())
    if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY) kept.push_back(entry);
  MessageLog() = kept;
  ExpectSequence({
      {"top", WM_DESTROY},
      {"a", WM_DESTROY},
      {"a1", WM_DESTROY},
      {"b", WM_DESTROY},
      {"a1", WM_NCDESTROY},
      {"a", WM_NCDESTROY},
      {"b", WM_NCDESTROY},
      {"top", WM_NCDESTROY},
  });
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(a));
}

TEST_F(WindowTest, DestroyingAChildNotifiesTheParentAndLeavesTheSiblings) {
  HWND top = MakeTop("top");
  HWND a = MakeChild(top, "a", 1);
  HWND b = MakeChild(top, "b", 2);
  MessageLog().clear();
  ASSERT_TRUE(DestroyWindow(a));
  // The parent hears of it before the child gets WM_DESTROY, so the handle in lParam still names a
  // living window. The high word of wParam is the child's id, 1.
  ExpectSequence({
      {"top", WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, 1), AsParam(a)},
      {"a", WM_DESTROY},
      {"a", WM_NCDESTROY},
  });
  EXPECT_EQ(GetDlgItem(top, 1), nullptr);
  EXPECT_EQ(GetDlgItem(top, 2), b);
}

// The focus of a destroyed child goes to its parent; the capture goes only
// with the window that holds it.
TEST_F(WindowTest, DestroyingAChildHandsItsFocusToTheParentAndKeepsAnotherCapture) {
  HWND top = MakeTop("top", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  HWND a = MakeChild(top, "a", 1);
  HWND b = MakeChild(top, "b", 2);
  HWND c = MakeChild(top, "c", 3);
  SetFocus(a);
  ASSERT_EQ(GetFocus(), a);
  SetCapture(b);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(GetCapture(), b);
  DestroyWindow(c);
  EXPECT_EQ(GetCapture(), b);
  DestroyWindow(b);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, MessagesPostedToADestroyedWindowAreDropped) {
  HWND top = MakeTop("top");
  HWND child = MakeChild(top, "child", 1);
  // The wParam values 1 and 2 tell the two messages apart. The child's is posted first, so it
  // would also be the first one retrieved if destruction left it in the queue.
  ASSERT_TRUE(PostMessageA(child, WM_USER, 1, 0));
  ASSERT_TRUE(PostMessageA(top, WM_USER, 2, 0));
  DestroyWindow(child);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, top);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // Posting to a window that is gone fails, as Wine showed.
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(child, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(DestroyWindow(child));
}

TEST_F(WindowTest, TextIsStoredAndCopiedWithinTheBuffer) {
  HWND top = MakeTop("Caption");
  char buffer[16];
  EXPECT_EQ(GetWindowTextLengthA(top), 7);
  EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Caption");
  ASSERT_TRUE(SetWindowTextA(top, "A longer caption"));
  EXPECT_EQ(GetWindowTextLengthA(top), 16);
  // A short buffer gets what fits and a terminating zero.
  EXPECT_EQ(GetWindowTextA(top, buffer, 5), 4);
  EXPECT_STREQ(buffer, "A lo");
  EXPECT_EQ(GetWindowTextA(top, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(SendMessageA(top, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  ASSERT_TRUE(SetWindowTextA(top, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(top), 0);
}

TEST_F(WindowTest, WindowLongsHoldIdStyleParentAndUserData) {
  HWND top = MakeTop("top");
  HWND child = MakeChild(top, "child", 42, WS_CHILD | WS_TABSTOP);
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 42);
  EXPECT_EQ(GetDlgCtrlID(child), 42);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)),
            static_cast<DWORD>(WS_CHILD | WS_TABSTOP));
  EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrA(child, GWLP_HWNDPARENT)), top);
  EXPECT_EQ(GetParent(child), top);
  // A top-level window created without an owner reports 0 here, whereas for a child the same index
  // gives the parent.
  EXPECT_EQ(GetWindowLongPtrA(top, GWLP_HWNDPARENT), 0);

  // Each set returns the value it replaces: first the initial 0, then 1234, with 99 left for the
  // read.
  EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 99), 1234);
  EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 99);

  EXPECT_EQ(SetWindowLongA(child, GWL_STYLE, WS_CHILD), static_cast<LONG>(WS_CHILD | WS_TABSTOP));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));

  // The recording class has no extra bytes.
  SetLastError(0);
  // Zero could also be a stored value, so the last error, cleared beforehand, is what shows that
  // the index was refused.
  EXPECT_EQ(GetWindowLongA(child, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

// Window memory holds each LONG in its own four bytes: writing one leaves
// its neighbour alone, and an index past the memory writes nothing.
TEST_F(WindowTest, ExtraBytesHoldLongsSideBySide) {
  HWND window = CreateWindowExA(0, TestWindowClass("ExtraBytes", DefWindowProcA, nullptr, 8), "",
                                WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  made.push_back(window);
  EXPECT_EQ(SetWindowLongA(window, 0, 1), 0);
  EXPECT_EQ(SetWindowLongA(window, 4, 2), 0);
  EXPECT_EQ(SetWindowLongA(window, 0, -3), 1);
  EXPECT_EQ(GetWindowLongA(window, 0), -3);
  EXPECT_EQ(GetWindowLongA(window, 4), 2);
  SetLastError(0);
  EXPECT_EQ(SetWindowLongA(window, 6, 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongA(window, 4), 2);
}

TEST_F(WindowTest, ShowWindowReportsThePreviousVisibility) {
  HWND top = MakeTop("top");
  HWND child = MakeChild(top, "child", 1);
  EXPECT_FALSE(IsWindowVisible(top));
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  // The child already had WS_VISIBLE; showing its parent is enough to make it count as visible.
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(ShowWindow(top, SW_HIDE));
}

// Hiding a window takes the focus only from itself and what lies inside it.
TEST_F(WindowTest, HidingAWindowLeavesTheFocusElsewhereWhereItIs) {
  HWND top = MakeTop("top", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  HWND focused = MakeChild(top, "focused", 1);
  HWND other = MakeChild(top, "other", 2);
  SetFocus(focused);
  ASSERT_EQ(GetFocus(), focused);
  ShowWindow(other, SW_HIDE);
  EXPECT_EQ(GetFocus(), focused);
  ShowWindow(focused, SW_HIDE);
  EXPECT_NE(GetFocus(), focused);
}

TEST_F(WindowTest, EnableWindowReportsWhetherItWasDisabledAndDropsTheFocus) {
  HWND top = MakeTop("top");
  ShowWindow(top, SW_SHOW);
  HWND child = MakeChild(top, "child", 1);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  MessageLog().clear();
  // The result tells whether the window was disabled before the call, not whether the call worked:
  // false at first, then true for the repeated disabling and true again for the enabling.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_TRUE(IsWindowEnabled(child));
  // As Wine showed: cancel mode, the focus lost, then the state change; a
  // second disabling call cancels the mode again and changes nothing else.
  ExpectSequence({
      {"child", WM_CANCELMODE},
      {"child", WM_KILLFOCUS, 0u},
      {"child", WM_ENABLE, static_cast<WPARAM>(FALSE)},
      {"child", WM_CANCELMODE},
      {"child", WM_ENABLE, static_cast<WPARAM>(TRUE)},
  });
}

TEST_F(WindowTest, ClientRectangleExcludesFrameCaptionAndScrollBar) {
  // A bare pop-up has no frame or caption, so its client area equals the full 200 by 100 window.
  HWND top = MakeTop("top", WS_POPUP);
  RECT rect;
  ASSERT_TRUE(GetClientRect(top, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 200);
  EXPECT_EQ(rect.bottom, 100);

  HWND framed = MakeTop("framed", WS_POPUP | WS_CAPTION | WS_VSCROLL);
  RECT client, window;
  GetClientRect(framed, &client);
  GetWindowRect(framed, &window);
  EXPECT_EQ(window.right - window.left, 200);
  // Frame, caption and scroll bar sizes depend on system settings, so the test asks only for a
  // loss of more than 10 pixels each way instead of exact numbers.
  EXPECT_LT(client.right, 200 - 10);   // frame and scroll bar
  EXPECT_LT(client.bottom, 100 - 10);  // frame and caption

  // In a child the dialog-frame bit 0x80 is a class style (SS_NOPREFIX,
  // ES_AUTOHSCROLL, ...), not a frame.
  HWND child = MakeChild(top, "child", 7, WS_CHILD | WS_VISIBLE | SS_NOPREFIX);
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 50);
  EXPECT_EQ(client.bottom, 20);
}

TEST_F(WindowTest, FocusChangeSendsKillFocusToTheOldAndSetFocusToTheNew) {
  HWND top = MakeTop("top");
  ShowWindow(top, SW_SHOW);
  HWND a = MakeChild(top, "a", 1);
  HWND b = MakeChild(top, "b", 2);
  SetFocus(a);
  MessageLog().clear();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  // Each message names the other party in wParam: the loser learns who gets the focus, the winner
  // who had it.
  ExpectSequence({
      {"a", WM_KILLFOCUS, AsWParam(b)},
      {"b", WM_SETFOCUS, AsWParam(a)},
  });
}

// Records everything and keeps WM_ACTIVATE from the default processing.
LRESULT CALLBACK SwallowActivateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Record(window, message, wParam, lParam);
  // The default processing of WM_ACTIVATE would set the focus to the window. Returning early,
  // after recording, leaves the focus change to the activation itself, which is what the next test
  // examines.
  if (message == WM_ACTIVATE) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTest, ActivationMovesTheFocusIntoTheWindowEvenWhenItAnswersActivateItself) {
  const char* swallowing = TestWindowClass("SwallowActivate", SwallowActivateProc);
  HWND first = CreateWindowExA(0, swallowing, "first", WS_OVERLAPPED | WS_CAPTION, 10, 20, 200, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND second = CreateWindowExA(0, swallowing, "second", WS_OVERLAPPED | WS_CAPTION, 30, 40, 200,
                                100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // MakeTop always uses the recording class, so these two are registered for teardown by hand.
  made.push_back(first);
  made.push_back(second);
  NameWindow(first, "first");
  NameWindow(second, "second");
  ShowWindow(first, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  MessageLog().clear();
  ShowWindow(second, SW_SHOW);
  EXPECT_EQ(GetFocus(), second);
  // As Wine showed: the old window keeps the focus until the new one is
  // active, then the focus goes straight from the one to the other.
  ExpectSequence({
      {"first", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), AsParam(second)},
      {"second", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), AsParam(first)},
      {"first", WM_KILLFOCUS, AsWParam(second)},
      {"second", WM_SETFOCUS, AsWParam(first)},
  });
  // Focusing a child of the inactive window activates that window without
  // focusing the window itself first.
  HWND child = MakeChild(first, "child", 3);
  MessageLog().clear();
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
  // The activation messages name the two top-level windows, the focus messages the child. The
  // window first gets no WM_SETFOCUS of its own.
  ExpectSequence({
      {"second", WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), AsParam(first)},
      {"first", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), AsParam(second)},
      {"second", WM_KILLFOCUS, AsWParam(child)},
      {"child", WM_SETFOCUS, AsWParam(second)},
  });
}

TEST_F(WindowTest, CaptureChangeIsAnnouncedToTheWindowThatLosesIt) {
  HWND top = MakeTop("top");
  HWND a = MakeChild(top, "a", 1);
  HWND b = MakeChild(top, "b", 2);
  SetCapture(a);
  MessageLog().clear();
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // lParam carries the window that takes the capture; ReleaseCapture has no successor, so b sees
  // 0.
  ExpectSequence({
      {"a", WM_CAPTURECHANGED, 0u, AsParam(b)},
      {"b", WM_CAPTURECHANGED, 0u, 0},
  });
}

TEST_F(WindowTest, MoveWindowSendsSizeForANewHeightAloneAndRefusesADeadHandle) {
  HWND top = MakeTop("top");
  AlsoRecorded().insert(WM_SIZE);
  MessageLog().clear();
  ASSERT_TRUE(MoveWindow(top, 10, 20, 200, 150, FALSE));
  bool sized = false;
  for (const LoggedMessage& entry : MessageLog()) sized = sized || entry.message == WM_SIZE;
  EXPECT_TRUE(sized);
  HWND gone = MakeTop("gone");
  DestroyWindow(gone);
  EXPECT_FALSE(MoveWindow(gone, 0, 0, 10, 10, FALSE));
}

// SW_RESTORE shows and activates a top-level window and SW_SHOWNORMAL takes
// it out of its maximised state, as Windows documents them.
TEST_F(WindowTest, RestoreActivatesAndShowNormalUnmaximises) {
  HWND first = MakeTop("first");
  HWND second = MakeTop("second", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE);
  SetFocus(second);
  ASSERT_EQ(GetActiveWindow(), second);
  ShowWindow(first, SW_RESTORE);
  EXPECT_EQ(GetActiveWindow(), first);
  ShowWindow(second, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(GetWindowLongA(second, GWL_STYLE) & WS_MAXIMIZE);
  ShowWindow(second, SW_SHOWNORMAL);
  EXPECT_FALSE(GetWindowLongA(second, GWL_STYLE) & WS_MAXIMIZE);
}

TEST_F(WindowTest, CloseCommandClosesAndDestroysAnOrdinaryWindow) {
  HWND top = MakeTop("top");
  MessageLog().clear();
  // SendMessageA returns only after the whole chain has run: the default procedure turns SC_CLOSE
  // into WM_CLOSE, whose default handling destroys the window.
  SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(top));
  // Guards the indexing below; further messages may follow the three that are checked.
  ASSERT_GE(MessageLog().size(), 3u);
  EXPECT_EQ(MessageLog()[0].message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(MessageLog()[1].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(MessageLog()[2].message, static_cast<UINT>(WM_DESTROY));
}

TEST_F(WindowTest, AltF4AsksTheTopLevelWindowToClose) {
  HWND top = MakeTop("top");
  MakeChild(top, "child", 1);
  // Bit 29 of lParam, 0x20000000, says that Alt is held down while the key is pressed.
  SendMessageA(top, WM_SYSKEYDOWN, VK_F4, 0x20000000);
  // This empties the log but not the message queue, so the posted command is still waiting for the
  // pump and becomes the first entry.
  MessageLog().clear();
  PumpDialog(nullptr);
  EXPECT_FALSE(IsWindow(top));
  ASSERT_GE(MessageLog().size(), 2u);
  EXPECT_EQ(MessageLog()[0].who, "top");
  EXPECT_EQ(MessageLog()[0].message, static_cast<UINT>(WM_SYSCOMMAND));
  // The system uses the low four bits of a system command itself, so they are masked off before
  // comparing.
  EXPECT_EQ(MessageLog()[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
  // The command is posted; the close it leads to is sent.
  EXPECT_TRUE(MessageLog()[0].posted);
  EXPECT_EQ(MessageLog()[1].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_FALSE(MessageLog()[1].posted);
}

TEST_F(WindowTest, GetDlgItemFindsTheFirstChildWithTheId) {
  HWND top = MakeTop("top");
  HWND first = MakeChild(top, "first", -1);
  MakeChild(top, "second", -1);
  HWND other = MakeChild(top, "other", 5);
  // Two children share the id -1, and the one created first is found.
  EXPECT_EQ(GetDlgItem(top, -1), first);
  EXPECT_EQ(GetDlgItem(top, 5), other);
  EXPECT_EQ(GetDlgItem(top, 6), nullptr);
  EXPECT_EQ(GetDlgItem(nullptr, 5), nullptr);
}

}  // namespace
