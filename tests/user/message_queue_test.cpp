// The message queue: posting order, peeking and filtering, WM_QUIT, key
// translation, key state and dispatching. Uses only the Win32 API.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

// Fixture for the queue tests: each one starts with an empty queue, a popup created without
// WS_VISIBLE that the log calls "window", and an empty log. TranslateMessageTest builds on it too.
class MessageQueueTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    // A message left in the queue would make the first peek of a test succeed where it expects
    // nothing.
    DrainQueue();
    window = CreateWindowExA(0, RecordingClassName(), "queue test", WS_POPUP, 0, 0, 100, 100,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    NameWindow(window, "window");
    // Creating a window already sends it messages such as WM_CREATE; they are dropped here, so
    // that a test can expect exactly what it caused itself.
    MessageLog().clear();
  }
  void TearDown() override {
    DestroyWindow(window);
    // Leave no key held down for the next test.
    HoldKey(VK_SHIFT, false);
    HoldKey(VK_CONTROL, false);
    MessageLogTest::TearDown();
  }
  HWND window = nullptr;
};

TEST_F(MessageQueueTest, PostedMessagesComeBackInOrderAndPeekNeverBlocks) {
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  PostMessageA(window, WM_USER + 1, 10, 20);
  PostMessageA(window, WM_USER + 2, 30, 40);
  // PM_NOREMOVE leaves the message at the front, so the next peek must return the same one,
  // WM_USER + 1, again.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.wParam, 10u);
  EXPECT_EQ(msg.lParam, 20);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersSelectByWindowAndByMessageRange) {
  // A message posted to no window belongs to the thread. It is first in the queue here, yet comes
  // out last, because each filter below passes over it.
  PostMessageA(nullptr, WM_USER + 1, 0, 0);
  PostMessageA(window, WM_USER + 2, 0, 0);
  PostMessageA(window, WM_USER + 3, 0, 0);
  MSG msg;
  // A range of 0 to 0 means every message, so only the window filters here.
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
  // Only the thread message is left, and a filter on a window does not match it.
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessagesAndOnlyOnce) {
  // The quit is asked for first but held back while a posted message waits, so WM_USER comes out
  // before it.
  PostQuitMessage(3);
  PostMessageA(window, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(msg.hwnd, nullptr);
  // Taking WM_QUIT uses up the request; a second one would end an outer loop as well.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A loop that only looks (PM_NOREMOVE, as the caption-drag loop looks for
// a newer mouse move) leaves the quit for the loop that takes it.
TEST_F(MessageQueueTest, QuitSeenWithoutRemovingItStaysUntilItIsRemoved) {
  PostQuitMessage(4);
  MSG msg;
  for (int look = 0; look < 2; ++look) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  }
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 4u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

// One key press and what TranslateMessage makes of it. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct Translation {
  const char* name;
  UINT keyMessage;
  WPARAM key;
  bool shift;
  UINT charMessage;  // 0: no character
  WPARAM character;
  // Last and with a default, so that rows without Ctrl can leave it out.
  bool control = false;
};

class TranslateMessageTest : public MessageQueueTest,
                             public ::testing::WithParamInterface<Translation> {};

TEST_P(TranslateMessageTest, KeyDownBecomesTheCharacterOfTheKey) {
  const Translation& c = GetParam();
  // The modifiers must be set before TranslateMessage runs, since the character depends on the key
  // state at that time.
  HoldKey(VK_SHIFT, c.shift);
  HoldKey(VK_CONTROL, c.control);
  PostMessageA(window, c.keyMessage, c.key, 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  // True for any key-down message, even one that gives no character, such as the arrow; only the
  // queue tells the two apart.
  EXPECT_TRUE(TranslateMessage(&msg));
  // Released before the early return below, so that both paths leave the keys up.
  HoldKey(VK_SHIFT, false);
  HoldKey(VK_CONTROL, false);
  if (c.charMessage == 0) {
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    return;
  }
  // The character arrives as a message of its own, posted to the window that had the key, hence
  // the second peek.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, window);
  EXPECT_EQ(msg.message, c.charMessage);
  EXPECT_EQ(msg.wParam, c.character);
}

// Letter keys are named by their capital, so 'A' without Shift gives 'a'. Ctrl turns 'A' into 0x01
// and Return into '\n' instead of '\r', while Ctrl with 7 gives nothing. WM_SYSKEYDOWN leads to
// WM_SYSCHAR, not WM_CHAR.
INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateMessageTest,
    ::testing::Values(Translation{"letter", WM_KEYDOWN, 'A', false, WM_CHAR, 'a'},
                      Translation{"shifted_letter", WM_KEYDOWN, 'A', true, WM_CHAR, 'A'},
                      Translation{"digit", WM_KEYDOWN, '7', false, WM_CHAR, '7'},
                      Translation{"return", WM_KEYDOWN, VK_RETURN, false, WM_CHAR, '\r'},
                      Translation{"backspace", WM_KEYDOWN, VK_BACK, false, WM_CHAR, '\b'},
                      Translation{"space", WM_KEYDOWN, VK_SPACE, false, WM_CHAR, ' '},
                      Translation{"alt_letter", WM_SYSKEYDOWN, 'X', false, WM_SYSCHAR, 'x'},
                      Translation{"control_letter", WM_KEYDOWN, 'A', false, WM_CHAR, 0x01, true},
                      Translation{"control_return", WM_KEYDOWN, VK_RETURN, false, WM_CHAR, '\n', true},
                      Translation{"control_digit", WM_KEYDOWN, '7', false, 0, 0, true},
                      Translation{"arrow", WM_KEYDOWN, VK_LEFT, false, 0, 0},
                      Translation{"delete", WM_KEYDOWN, VK_DELETE, false, 0, 0}),
    [](const ::testing::TestParamInfo<Translation>& info) { return std::string(info.param.name); });

TEST_F(MessageQueueTest, KeyboardStateSetsWhatGetKeyStateReports) {
  HoldKey(VK_CONTROL, true);
  // GetKeyState returns a signed SHORT whose top bit means "down", so a held key reads as
  // negative.
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  HoldKey(VK_CONTROL, false);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// The stand-in's own rule: on Windows only real input moves the key state.
TEST_F(MessageQueueTest, KeyStateFollowsTheLastKeyMessageTakenFromTheQueue) {
  PostMessageA(window, WM_KEYDOWN, VK_SHIFT, 1);
  // Not yet taken from the queue: the key is still up.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  // The release follows the same rule: the key counts as up once WM_KEYUP has been taken.
  PostMessageA(window, WM_KEYUP, VK_SHIFT, 1);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(MessageQueueTest, DispatchDeliversToTheWindowProcedureAndSendIsImmediate) {
  PostMessageA(window, WM_USER + 5, 1, 2);
  // Posting only queues the message; the window procedure has not run yet.
  EXPECT_TRUE(MessageLog().empty());
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  // Sent straight to the procedure without passing through the queue, so it is logged with no peek
  // or dispatch.
  SendMessageA(window, WM_USER + 6, 3, 4);
  ExpectSequence({
      {"window", WM_USER + 5, 1u, 2},
      {"window", WM_USER + 6, 3u, 4},
  });
  // The default procedure keeps the window's text; SendMessageA returns its
  // answer.
  char text[32];
  // WM_GETTEXT answers the number of characters copied without the closing null: "queue test" has
  // 10.
  EXPECT_EQ(SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 10);
  EXPECT_STREQ(text, "queue test");
}

TEST_F(MessageQueueTest, SendingToAnInvalidWindowReturnsZero) {
  HWND gone = CreateWindowExA(0, RecordingClassName(), "gone", WS_POPUP, 0, 0, 1, 1, nullptr,
                              nullptr, nullptr, nullptr);
  // The handle value is kept after the window is gone, to serve as an invalid one.
  DestroyWindow(gone);
  // A live window would answer 4, the length of "gone", so 0 shows that no window answered.
  EXPECT_EQ(SendMessageA(gone, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_FALSE(IsWindow(gone));
}

}  // namespace
