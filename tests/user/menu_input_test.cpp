// Popup menus and the system menu under the mouse and the keyboard as the
// stand-in's displays post them: the highlight follows the mouse, a release
// over an enabled item chooses it and over a greyed one leaves the menu open
// (as on Windows; Wine closes it), a press outside closes the menu and goes
// on to the window under the mouse (as Wine shows), the release of the press
// that opened a menu leaves it open, so do the repeats of a held Alt; Move
// from the system menu moves by the
// keyboard; a dialog with a modal frame has only Move and Close. On the
// headless display: items of 17 pixels, separators of 9, a frame of 3.
// Stand-in only.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win32.h"

namespace {

// Each time the menu waits, the next step runs; when none is left, EndMenu.
std::vector<std::function<void()>> steps;
std::size_t nextStep = 0;
std::vector<WPARAM> highlights;
std::vector<std::string> presses;  // "window" for each button press a window saw

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
    if (nextStep < steps.size())
      steps[nextStep++]();
    else
      EndMenu();
  }
  if (message == WM_MENUSELECT && HIWORD(wParam) != 0xFFFF) highlights.push_back(LOWORD(wParam));
  if (message == WM_LBUTTONDOWN) presses.push_back("owner");
  return DefWindowProcA(window, message, wParam, lParam);
}

void Mouse(UINT message, int x, int y) {
  PostMouseInput(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, POINT{x, y});
}
void Click(int x, int y) {
  Mouse(WM_LBUTTONDOWN, x, y);
  Mouse(WM_LBUTTONUP, x, y);
}

class MenuInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = OwnerProc;
      windowClass.lpszClassName = "MenuInputOwner";
      RegisterClassA(&windowClass);
      registered = true;
    }
    owner = CreateWindowExA(0, "MenuInputOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    steps.clear();
    nextStep = 0;
    highlights.clear();
    presses.clear();
    Pump();
  }
  void TearDown() override {
    DestroyWindow(owner);
    Pump();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Greyed Undo (y 153 to 170), a separator, Cut (179 to 196), Paste (196
  // to 213), a separator, greyed Select All (222 to 239); x from 150.
  BOOL Track() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 101, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 102, "Cu&t");
    AppendMenuA(menu, MF_STRING, 103, "&Paste");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 104, "Select &All");
    BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr);
    DestroyMenu(menu);
    return chosen;
  }
  HWND owner = nullptr;
};

TEST_F(MenuInputTest, TheHighlightFollowsTheMouseAndAReleaseChooses) {
  steps = {[] { Mouse(WM_MOUSEMOVE, 170, 185); },  // over Cut
           [] { Mouse(WM_MOUSEMOVE, 170, 174); },  // over the separator: Cut stays
           [] { Mouse(WM_MOUSEMOVE, 170, 200); },  // over Paste
           [] { Click(170, 200); }};
  EXPECT_EQ(Track(), 103);
  EXPECT_EQ(highlights, (std::vector<WPARAM>{102, 103}));
}

TEST_F(MenuInputTest, AClickOnAGreyedItemOrASeparatorLeavesTheMenuOpen) {
  steps = {[] { Click(170, 160); }, [] { Click(170, 174); }, [] { Click(170, 230); }};
  EXPECT_EQ(Track(), 0);
  // All three clicks were served, and EndMenu closed the menu.
  EXPECT_EQ(nextStep, 3u);
  EXPECT_EQ(highlights, (std::vector<WPARAM>{101, 104}));
}

TEST_F(MenuInputTest, TheReleaseOfThePressThatOpenedTheMenuLeavesItOpen) {
  steps = {[] { Mouse(WM_LBUTTONUP, 20, 20); }, [] { Click(170, 185); }};
  EXPECT_EQ(Track(), 102);
  EXPECT_TRUE(presses.empty());
}

TEST_F(MenuInputTest, APressOutsideClosesTheMenuAndReachesTheWindowUnderIt) {
  steps = {[] { Click(20, 20); }};
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(nextStep, 1u);
  Pump();
  EXPECT_EQ(presses, std::vector<std::string>{"owner"});
}

TEST_F(MenuInputTest, AltHeldDownSinceBeforeLeavesTheMenuOpen) {
  // The repeats of an Alt that is still down (from Alt+Space) close nothing;
  // Wine closes the menu on them too.
  steps = {[] { PostMessageA(GetFocus(), WM_SYSKEYDOWN, VK_MENU, 0x60000001); },
           [] { PostMessageA(GetFocus(), WM_KEYDOWN, VK_DOWN, 1); },
           [] { PostMessageA(GetFocus(), WM_SYSKEYDOWN, VK_MENU, 0x20000001); }};
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(nextStep, 3u);
  EXPECT_EQ(highlights, std::vector<WPARAM>{101});
}

TEST_F(MenuInputTest, MoveFromTheSystemMenuMovesByTheKeyboard) {
  HWND window = CreateWindowExA(0, "MenuInputOwner", "moved", WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                100, 100, 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
  struct Case {
    std::vector<WPARAM> keys;
    int dx, dy;
  } const cases[] = {
      {{VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}, 16, 8},
      {{VK_LEFT, VK_UP, VK_UP, VK_ESCAPE}, 0, 0},  // Esc goes back
  };
  for (const Case& c : cases) {
    RECT before, after;
    GetWindowRect(window, &before);
    for (WPARAM key : c.keys) PostMessageA(window, WM_KEYDOWN, key, 1);
    SendMessageA(window, WM_SYSCOMMAND, SC_MOVE, 0);
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left - before.left, c.dx);
    EXPECT_EQ(after.top - before.top, c.dy);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  DestroyWindow(window);
}

TEST_F(MenuInputTest, ADialogWithAModalFrameHasOnlyMoveAndClose) {
  // Wine gives it the whole system menu; Windows only these.
  HWND box = CreateWindowExA(0, "#32770", "box", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             100, 100, 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
  HMENU menu = GetSystemMenu(box, FALSE);
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(SC_MOVE));
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(SC_CLOSE));
  DestroyWindow(box);
}

}  // namespace
