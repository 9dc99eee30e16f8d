// The non-client area: the classic metrics, what WM_NCHITTEST answers over
// frame, caption, system-menu icon, close button, client edge and scroll bar,
// and the client rectangles that follow. Uses only the Win32 API; the figures
// are those of Windows' classic look at 96 dpi, checked under Wine with the
// theme off.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(NonClientTest, ClassicMetrics) {
  struct Case {
    int index;
    int pixels;
  } const cases[] = {
      {SM_CYCAPTION, 19}, {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CXSIZE, 18},  {SM_CYSIZE, 18},
      {SM_CXSMICON, 16},  {SM_CXDLGFRAME, 3}, {SM_CXFRAME, 4},    {SM_CXBORDER, 1}, {SM_CXEDGE, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.pixels) << c.index;
}

class NonClientWindows : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND window : made)
      if (IsWindow(window)) DestroyWindow(window);
  }
  HWND Make(DWORD exStyle, const char* className, DWORD style, int x, int y, int w, int h,
            HWND parent = nullptr) {
    HWND window = CreateWindowExA(exStyle, className, "t", style, x, y, w, h, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    made.push_back(window);
    return window;
  }
  std::vector<HWND> made;
};

LRESULT HitTest(HWND window, int x, int y) {
  return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
}

TEST_F(NonClientWindows, CaptionedDialogAnswersByArea) {
  // A 300 x 150 window at (100, 100): a 3-pixel dialog frame, the caption
  // from y = 103 to 120 and its line at 121, the client area from (103, 122).
  HWND dialog = Make(0, "#32770", WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_3DLOOK | WS_VISIBLE,
                     100, 100, 300, 150);
  ASSERT_NE(dialog, nullptr);
  struct Case {
    int x, y;
    LRESULT hit;
  } const cases[] = {
      {99, 110, HTNOWHERE},  {100, 110, HTBORDER},  {102, 102, HTBORDER},  {103, 103, HTSYSMENU},
      {120, 120, HTSYSMENU}, {121, 103, HTCAPTION}, {378, 110, HTCAPTION}, {379, 103, HTCLOSE},
      {396, 120, HTCLOSE},   {397, 110, HTBORDER},  {399, 249, HTBORDER},  {400, 110, HTNOWHERE},
      {200, 121, HTNOWHERE}, {103, 122, HTCLIENT},  {396, 246, HTCLIENT},  {200, 247, HTBORDER},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTest(dialog, c.x, c.y), c.hit) << c.x << "," << c.y;
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 294);
  EXPECT_EQ(client.bottom, 125);
}

TEST_F(NonClientWindows, CaptionWithoutSystemMenuHasNoMenuNorCloseBox) {
  // The same window as above without WS_SYSMENU: its caption runs from the
  // frame on the left to the frame on the right.
  HWND dialog =
      Make(0, "#32770", WS_CAPTION | DS_SETFONT | DS_3DLOOK | WS_VISIBLE, 100, 100, 300, 150);
  ASSERT_NE(dialog, nullptr);
  for (int x : {103, 120, 379, 396}) EXPECT_EQ(HitTest(dialog, x, 110), HTCAPTION) << x;
}

TEST_F(NonClientWindows, TextBoxEdgeAndScrollBar) {
  HWND dialog = Make(0, "#32770", WS_POPUP | WS_VISIBLE, 100, 100, 300, 150);
  HWND edit = Make(WS_EX_CLIENTEDGE, "EDIT", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 10,
                   10, 100, 60, dialog);
  ASSERT_NE(edit, nullptr);
  RECT client;
  GetClientRect(edit, &client);
  EXPECT_EQ(client.right, 100 - 4 - 17);
  EXPECT_EQ(client.bottom, 60 - 4);
  // The edge answers for nothing, the bar between edge and edge is HTVSCROLL.
  struct Case {
    int x;
    LRESULT hit;
  } const cases[] = {{0, HTNOWHERE},  {1, HTNOWHERE},  {2, HTCLIENT},  {80, HTCLIENT},
                     {81, HTVSCROLL}, {97, HTVSCROLL}, {98, HTNOWHERE}};
  for (const Case& c : cases) EXPECT_EQ(HitTest(edit, 110 + c.x, 130), c.hit) << c.x;
}

}  // namespace
