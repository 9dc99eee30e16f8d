// Top-level windows on a desktop: moving by the caption (the SC_MOVE loop),
// the close button, a window manager's moves and focus followed by the window
// system, activation by a click, and the metrics at another DPI.
//
// Stand-in only: on Windows the move loop and the close button follow the
// real mouse and only real input activates, while the stand-in takes both from
// the posted input that its displays make (PostMouseInput), which is what
// these tests post; the DPI is set through the headless display.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

struct Move {
  UINT message;
  LPARAM lParam;
};
std::vector<Move> moves;

LRESULT CALLBACK MovingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
    case WM_MOVING:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case WM_MOUSEACTIVATE:
    case WM_ACTIVATE:
    case WM_SYSCOMMAND:
      moves.push_back({message, message == WM_MOVE ? lParam : 0});
      break;
    case WM_COMMAND:
      moves.push_back({message, static_cast<LPARAM>(LOWORD(wParam))});
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

const char* MovingClass() { return TestWindowClass("DesktopWindowTest", MovingProc); }

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { moves.clear(); }
  void TearDown() override {
    for (HWND window : made)
      if (IsWindow(window)) DestroyWindow(window);
    Pump();
    testing_hooks::SetHeadlessDpi(96);
  }
  // A captioned window of 300 x 150 at (100, 100), shown, with a button at
  // (10, 10) of its client area, which lies at (103, 122) on the screen.
  HWND MakeCaptioned(int x = 100, int y = 100) {
    HWND window = CreateWindowExA(0, MovingClass(), "w", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, x, y,
                                  300, 150, nullptr, nullptr, nullptr, nullptr);
    made.push_back(window);
    button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, window,
                             reinterpret_cast<HMENU>(7), nullptr, nullptr);
    moves.clear();
    return window;
  }
  static void Pump() { PumpDialog(nullptr); }
  static void Mouse(UINT message, int x, int y) {
    PostMouseInput(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, POINT{x, y});
  }
  static RECT WindowRect(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
  }
  std::vector<HWND> made;
  HWND button = nullptr;
};

TEST_F(DesktopWindowTest, DraggingTheCaptionMovesTheWindowAndItsHitTesting) {
  HWND window = MakeCaptioned();
  Mouse(WM_LBUTTONDOWN, 200, 110);  // on the caption
  Mouse(WM_MOUSEMOVE, 230, 130);
  Mouse(WM_MOUSEMOVE, 250, 160);
  Mouse(WM_LBUTTONUP, 250, 160);
  Pump();
  EXPECT_EQ(WindowRect(window).left, 150);
  EXPECT_EQ(WindowRect(window).top, 150);
  // The later of two waiting moves counts: one move of the window.
  std::vector<UINT> sequence;
  for (const Move& move : moves) sequence.push_back(move.message);
  std::vector<UINT> expected{WM_SYSCOMMAND,       WM_ENTERSIZEMOVE, WM_MOVING, WM_WINDOWPOSCHANGING,
                             WM_WINDOWPOSCHANGED, WM_MOVE,          WM_MOVING, WM_EXITSIZEMOVE};
  EXPECT_EQ(sequence, expected);
  auto move =
      std::find_if(moves.begin(), moves.end(), [](const Move& m) { return m.message == WM_MOVE; });
  ASSERT_NE(move, moves.end());
  EXPECT_EQ(move->lParam, MAKELPARAM(153, 172));  // the client area's new origin
  // The button is hit where the window now shows it, and nothing where it was.
  POINT client;
  EXPECT_EQ(MouseInputTarget(POINT{153 + 20, 172 + 15}, &client), button);
  EXPECT_EQ(client.x, 10);
  EXPECT_EQ(client.y, 5);
  EXPECT_EQ(MouseInputTarget(POINT{103 + 20, 122 + 15}, nullptr), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DesktopWindowTest, InputAfterAWaitingReleaseGoesWhereTheMouseIs) {
  // A press on button 7 took the capture; its release and a click on
  // button 8 come in before the release is read: the capture ends at the
  // release, so the click is button 8's, as Windows routes input when it is
  // read.
  MakeCaptioned();
  HWND other = CreateWindowExA(0, "BUTTON", "c", WS_CHILD | WS_VISIBLE, 100, 10, 80, 20,
                               GetParent(button), reinterpret_cast<HMENU>(8), nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  Mouse(WM_LBUTTONDOWN, 150, 140);  // button 7
  Pump();
  ASSERT_EQ(GetCapture(), button);
  Mouse(WM_LBUTTONUP, 150, 140);
  Mouse(WM_LBUTTONDOWN, 240, 140);  // button 8
  Mouse(WM_LBUTTONUP, 240, 140);
  Pump();
  std::vector<LPARAM> clicked;
  for (const Move& move : moves)
    if (move.message == WM_COMMAND) clicked.push_back(move.lParam);
  EXPECT_EQ(clicked, (std::vector<LPARAM>{7, 8}));
}

TEST_F(DesktopWindowTest, EscapeDuringTheMovePutsTheWindowBack) {
  HWND window = MakeCaptioned();
  Mouse(WM_LBUTTONDOWN, 200, 110);
  Mouse(WM_MOUSEMOVE, 260, 170);
  PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
  Mouse(WM_LBUTTONUP, 260, 170);
  Pump();
  EXPECT_EQ(WindowRect(window).left, 100);
  EXPECT_EQ(WindowRect(window).top, 100);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(DesktopWindowTest, CloseButtonClosesWhenReleasedOverIt) {
  HWND stays = MakeCaptioned();
  Mouse(WM_LBUTTONDOWN, 385, 110);
  Mouse(WM_MOUSEMOVE, 300, 110);  // away from the button: nothing happens
  Mouse(WM_LBUTTONUP, 300, 110);
  Pump();
  EXPECT_TRUE(IsWindow(stays));
  EXPECT_EQ(WindowRect(stays).left, 100);
  Mouse(WM_LBUTTONDOWN, 385, 110);
  Mouse(WM_LBUTTONUP, 386, 111);
  Pump();
  EXPECT_FALSE(IsWindow(stays));
}

TEST_F(DesktopWindowTest, MovesAndFocusFromTheScreenAreFollowed) {
  HWND first = MakeCaptioned();
  HWND firstButton = button;
  HWND second = MakeCaptioned(500, 400);
  ASSERT_EQ(GetActiveWindow(), second);
  FollowScreenMove(first, 20, 30);
  EXPECT_EQ(WindowRect(first).left, 20);
  EXPECT_EQ(WindowRect(first).top, 30);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().message, WM_MOVE);
  EXPECT_EQ(moves.back().lParam, MAKELPARAM(23, 52));
  EXPECT_EQ(MouseInputTarget(POINT{23 + 20, 52 + 15}, nullptr), firstButton);

  FollowScreenActivation(first);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);
  FollowScreenActivation(nullptr);  // another program took the keyboard
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EnableWindow(second, FALSE);
  FollowScreenActivation(second);  // a disabled window is not activated
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(DesktopWindowTest, ClickOnAnInactiveWindowActivatesItFirst) {
  HWND first = MakeCaptioned();
  HWND second = MakeCaptioned(500, 400);
  ASSERT_EQ(GetActiveWindow(), second);
  moves.clear();
  Mouse(WM_LBUTTONDOWN, 200, 200);  // the client area of `first`
  Mouse(WM_LBUTTONUP, 200, 200);
  Pump();
  EXPECT_EQ(GetActiveWindow(), first);
  ASSERT_GE(moves.size(), 2u);
  EXPECT_EQ(moves[0].message, WM_MOUSEACTIVATE);
  EXPECT_EQ(moves[1].message, WM_ACTIVATE);
}

// Two windows on the same place: the screen may show the inactive one on top
// (raised by the user without a window manager, or by another program). A
// press that the display says landed on it goes to it and activates it; its
// release too; without the display's word the active one would take them.
TEST_F(DesktopWindowTest, ClickOnAWindowShownOverTheActiveOneReachesIt) {
  HWND below = MakeCaptioned();
  HWND belowButton = button;
  HWND active = MakeCaptioned();
  HWND activeButton = button;
  ASSERT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(MouseInputTarget(POINT{150, 140}, nullptr), activeButton);
  EXPECT_EQ(MouseInputTarget(POINT{150, 140}, nullptr, true, below), belowButton);
  moves.clear();
  PostMouseInput(WM_LBUTTONDOWN, MK_LBUTTON, POINT{150, 140}, below);
  PostMouseInput(WM_LBUTTONUP, 0, POINT{150, 140}, below);
  Pump();
  EXPECT_EQ(GetActiveWindow(), below);
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves[0].message, WM_MOUSEACTIVATE);
  EXPECT_EQ(moves[1].message, WM_ACTIVATE);
  EXPECT_EQ(moves.back().message, WM_COMMAND);  // the button was clicked
  EXPECT_EQ(moves.back().lParam, 7);
}

TEST_F(DesktopWindowTest, MetricsAndDialogFontFollowTheDpi) {
  testing_hooks::SetHeadlessDpi(192);
  struct Case {
    int index;
    int pixels;
  } const cases[] = {{SM_CYCAPTION, 37}, {SM_CXVSCROLL, 34}, {SM_CXSIZE, 36},
                     {SM_CXSMICON, 32},  {SM_CXDLGFRAME, 3}, {SM_CXEDGE, 2},
                     {SM_CXBORDER, 1},   {SM_CXFRAME, 4}};
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.pixels) << c.index;
  // Fonts made at 192 dpi measure as those of twice the points at 96 dpi
  // (the headless display's rule): the system font of 10 points as 20.
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(15, 33));
  HFONT font = FontHandleFor("MS Sans Serif", 8);
  ASSERT_NE(FindFont(font), nullptr);
  EXPECT_EQ(FindFont(font)->metrics.averageWidth, 12);
  EXPECT_EQ(FindFont(font)->metrics.height, 26);
  testing_hooks::SetHeadlessDpi(96);
  EXPECT_NE(FontHandleFor("MS Sans Serif", 8), font);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
}

}  // namespace
