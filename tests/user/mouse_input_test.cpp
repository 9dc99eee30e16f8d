// What the window system makes of a display's real mouse input: two presses
// of the left button become a double click on a class that asks for them,
// within the double-click time and distance, as Wine shows (a third press is
// a press again, so a text box does nothing more on a triple click); and the
// wheel goes to the window under the mouse. Stand-in only: the input comes
// through the window system's entry for displays.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/testing.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

class MouseInputTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    testing_hooks::SetTimerTick(0);
    top = CreateWindowExA(0, RecordingClassName(), "top", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(top, nullptr);
    box = CreateWindowExA(0, "EDIT", "alpha beta gamma", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0,
                          0, 200, 100, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    plain = CreateWindowExA(0, RecordingClassName(), "plain", WS_CHILD | WS_VISIBLE, 200, 0, 200, 100, top,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    DrainQueue();
    ResetMessageLog();
    RecordMessagesOf(box, "box");
    NameWindow(plain, "plain");
  }
  void TearDown() override {
    DestroyWindow(top);
    testing_hooks::ResetTimerTick();
    MessageLogTest::TearDown();
  }
  // A press and release of the left button at a screen point, as a display
  // posts them, dispatched at once.
  void Click(POINT screen) {
    PostMouseInput(WM_LBUTTONDOWN, MK_LBUTTON, screen);
    PostMouseInput(WM_LBUTTONUP, 0, screen);
    PumpDialog(nullptr);
  }
  // The presses that `who` received, in order.
  static std::vector<UINT> PressesOf(const std::string& who) {
    std::vector<UINT> presses;
    for (const LoggedMessage& entry : MessageLog())
      if (entry.who == who && (entry.message == WM_LBUTTONDOWN || entry.message == WM_LBUTTONDBLCLK))
        presses.push_back(entry.message);
    return presses;
  }
  HWND top = nullptr, box = nullptr, plain = nullptr;
};

using Presses = std::vector<UINT>;

TEST_F(MouseInputTest, ASecondPressNearByIsADoubleClick) {
  struct Case {
    const char* name;
    POINT second;  // the first press is at (130, 110)
    Presses presses;
  };
  const Case cases[] = {
      {"at the same place", {130, 110}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
      {"two pixels away", {132, 108}, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
      {"three pixels away", {133, 110}, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sleep(GetDoubleClickTime() + 10);  // nothing before counts
    MessageLog().clear();
    Click({130, 110});
    Click(c.second);
    EXPECT_EQ(PressesOf("box"), c.presses);
  }
}

TEST_F(MouseInputTest, AThirdPressIsAPressAgainAndTheTextBoxPlacesTheCaret) {
  auto selection = [&] {
    DWORD start = 0, end = 0;
    SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::make_pair(start, end);
  };
  Click({110, 110});  // in "alpha"
  auto caret = selection();
  EXPECT_EQ(caret.first, caret.second);
  Click({110, 110});
  EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{6}));  // the word "alpha " with its blank
  Click({110, 110});
  EXPECT_EQ(selection(), caret);
  Click({110, 110});
  EXPECT_EQ(PressesOf("box"), (Presses{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

// A press goes to the visible window whose rectangle holds the point, its
// top and left edges in and its bottom and right edges out; a hidden child
// above another one takes nothing.
TEST_F(MouseInputTest, APressGoesToTheVisibleWindowUnderIt) {
  HWND cover = CreateWindowExA(0, RecordingClassName(), "cover", WS_CHILD, 0, 0, 400, 300, top,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  NameWindow(cover, "cover");
  struct Case {
    POINT at;
    const char* who;
  } const cases[] = {{{300, 100}, "plain"}, {{299, 199}, "box"}, {{100, 100}, "box"},
                     {{499, 199}, "plain"}, {{150, 150}, "box"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    Sleep(GetDoubleClickTime() + 10);
    MessageLog().clear();
    Click(c.at);
    EXPECT_EQ(PressesOf(c.who), Presses{WM_LBUTTONDOWN});
    EXPECT_EQ(PressesOf("cover"), Presses{});
  }
  DestroyWindow(cover);
}

TEST_F(MouseInputTest, OnlyAClassThatAsksForThemGetsDoubleClicks) {
  Click({330, 110});
  Click({330, 110});
  EXPECT_EQ(PressesOf("plain"), (Presses{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  // Nor do presses on two windows make one.
  Click({199 + 100, 110});
  Click({200 + 100, 110});
  EXPECT_EQ(PressesOf("box"), (Presses{WM_LBUTTONDOWN}));
}

TEST_F(MouseInputTest, AfterTheDoubleClickTimeAPressIsAPressAgain) {
  Click({130, 110});
  Sleep(GetDoubleClickTime() + 10);
  Click({130, 110});
  EXPECT_EQ(PressesOf("box"), (Presses{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(MouseInputTest, TheWheelTurnsTheWindowUnderTheMouse) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line\r\n";
  SetWindowTextA(box, text.c_str());
  SetFocus(plain);
  PostWheelInput({150, 150}, -WHEEL_DELTA, 0);
  PumpDialog(nullptr);
  EXPECT_EQ(SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  // Where no window is, nothing comes.
  ResetMessageLog();
  PostWheelInput({10, 10}, -WHEEL_DELTA, 0);
  PumpDialog(nullptr);
  EXPECT_TRUE(MessageLog().empty());
}

}  // namespace
