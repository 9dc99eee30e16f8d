// The headless display's fixed metrics and what the window system builds on
// them: screen and work area, dialog base units of the default dialog font,
// the main dialog's size and centred position, and where a display sends real
// input. Stand-in only.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/testing.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

TEST(HeadlessDisplayTest, ScreenAndWorkArea) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.left, 0);
  EXPECT_EQ(work.top, 0);
  EXPECT_EQ(work.right, 1024);
  EXPECT_EQ(work.bottom, 738);
}

TEST(HeadlessDisplayTest, FontMetricsScaleFromMsSansSerifEight) {
  struct Case {
    int points;
    int width;
    int height;
  } const cases[] = {{8, 6, 13}, {10, 8, 16}, {12, 9, 20}, {1, 1, 2}};
  for (const Case& c : cases) {
    DisplayFontMetrics metrics = kHeadlessDisplay.MeasureFont("MS Sans Serif", c.points);
    EXPECT_EQ(metrics.averageWidth, c.width) << c.points;
    EXPECT_EQ(metrics.height, c.height) << c.points;
  }
  EXPECT_EQ(kHeadlessDisplay.MeasureText(DisplayFontMetrics{6, 13}, "Result"), 36);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
}

TEST(HeadlessDisplayTest, MainDialogSizeAndCentredPosition) {
  TestDialogTemplate form(
      WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK, -1, -1, 307,
      95, u" ");
  HWND dialog = CreateDialogIndirectParamA(nullptr, form.Get(), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  RECT base{0, 0, 4, 8};
  MapDialogRect(dialog, &base);
  EXPECT_EQ(base.right, 6);
  EXPECT_EQ(base.bottom, 13);
  RECT client, window;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &window);
  // 307 * 6 / 4 = 460.5 and 95 * 13 / 8 = 154.375, rounded to the nearest.
  EXPECT_EQ(client.right, 461);
  EXPECT_EQ(client.bottom, 154);
  // A 3-pixel dialog frame and a 19-pixel caption (its line included)
  // around it, centred.
  EXPECT_EQ(window.right - window.left, 467);
  EXPECT_EQ(window.bottom - window.top, 179);
  EXPECT_EQ(window.left, (1024 - 467) / 2);
  EXPECT_EQ(window.top, (738 - 179) / 2);
  DestroyWindow(dialog);
}

TEST(HeadlessDisplayTest, RealInputGoesToTheFocusAndToTheWindowUnderTheMouse) {
  HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
  HWND left = CreateWindowExA(0, "BUTTON", "a", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, top, nullptr,
                              nullptr, nullptr);
  HWND right = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 100, 0, 100, 50, top,
                               nullptr, nullptr, nullptr);
  POINT client{};
  EXPECT_EQ(MouseInputTarget(POINT{150, 120}, &client), nullptr);  // still hidden
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(KeyboardInputTarget(), top);  // nothing has the focus: the active window
  SetFocus(right);
  EXPECT_EQ(KeyboardInputTarget(), right);

  EXPECT_EQ(MouseInputTarget(POINT{150, 120}, &client), left);
  EXPECT_EQ(client.x, 50);
  EXPECT_EQ(client.y, 20);
  EXPECT_EQ(MouseInputTarget(POINT{250, 110}, &client), right);
  EXPECT_EQ(MouseInputTarget(POINT{150, 180}, &client), top);
  EXPECT_EQ(MouseInputTarget(POINT{50, 50}, &client), nullptr);
  // A label without SS_NOTIFY lets the mouse through to the window beneath;
  // one with SS_NOTIFY takes it.
  HWND label = CreateWindowExA(0, "STATIC", "label", WS_CHILD | WS_VISIBLE, 0, 0, 200, 10, top,
                               nullptr, nullptr, nullptr);
  EXPECT_EQ(MouseInputTarget(POINT{250, 105}, &client), right);
  EXPECT_EQ(MouseInputTarget(POINT{150, 105}, &client), left);
  SetWindowLongA(label, GWL_STYLE, WS_CHILD | WS_VISIBLE | SS_NOTIFY);
  EXPECT_EQ(MouseInputTarget(POINT{150, 105}, &client), label);
  DestroyWindow(label);
  EnableWindow(left, FALSE);
  EXPECT_EQ(MouseInputTarget(POINT{150, 120}, &client), nullptr);
  // The capture takes every mouse message, wherever the mouse is.
  SetCapture(right);
  EXPECT_EQ(MouseInputTarget(POINT{0, 0}, &client), right);
  EXPECT_EQ(client.x, -200);
  ReleaseCapture();
  DestroyWindow(top);
}

}  // namespace
