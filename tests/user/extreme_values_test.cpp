// Coordinates and counts at the ends of their ranges: Windows keeps window
// edges within the 32-bit range and clamps scrolling to the text, and never
// has undefined behaviour (the sanitizer build fails on any signed overflow).
// The values were checked under Wine. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <climits>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

class ExtremeValuesTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    top = CreateWindowExA(0, RecordingClassName(), "top", WS_POPUP, 100, 100, 300, 200, nullptr,
                          nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  void TearDown() override {
    DestroyWindow(top);
    MessageLogTest::TearDown();
  }
  HWND top = nullptr;
};

TEST_F(ExtremeValuesTest, WindowEdgesBeyondTheRangeStopAtItsEnd) {
  // Wine keeps the left edge and stops the right one at INT_MAX.
  for (DWORD style : {DWORD{WS_POPUP}, DWORD{WS_CHILD}}) {
    HWND window = CreateWindowExA(0, RecordingClassName(), "", style, 2147483000, 5, 100000, 20,
                                  top, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    if (style == WS_POPUP) {
      EXPECT_EQ(rect.left, 2147483000);
      EXPECT_EQ(rect.right, INT_MAX);
    }
    EXPECT_GE(rect.right, rect.left);
    // Moved to the very end, the window keeps its edges in order, on the
    // screen too, whatever its parent adds.
    ASSERT_TRUE(MoveWindow(window, INT_MAX - 10, INT_MAX - 10, 100, 100, FALSE));
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_GE(rect.right, rect.left);
    EXPECT_GE(rect.bottom, rect.top);
    EXPECT_LE(rect.right - rect.left, 100);
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_GE(rect.right, 0);
    DestroyWindow(window);
  }
}

TEST_F(ExtremeValuesTest, LineScrollingByTheWholeRangeStopsAtTheText) {
  HWND edit = CreateWindowExA(0, "EDIT", "one two three four five six seven",
                              WS_CHILD | ES_MULTILINE, 0, 0, 60, 40, top, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
  ASSERT_GT(lines, 3);
  SendMessageA(edit, EM_LINESCROLL, 0, 2);
  for (int count : {INT_MAX, INT_MIN, INT_MAX}) {
    SendMessageA(edit, EM_LINESCROLL, 0, count);
    LRESULT first = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, lines);
    if (count == INT_MIN) {
      EXPECT_EQ(first, 0);
    }
  }
}

TEST_F(ExtremeValuesTest, WideningAWrappedBoxBringsItsFirstVisibleLineBackToTheText) {
  // Seven words in a box 60 pixels wide make five lines or more; at 600
  // pixels they make one, which the box shows instead of blank space.
  HWND edit = CreateWindowExA(0, "EDIT", "one two three four five six seven",
                              WS_CHILD | ES_MULTILINE, 0, 0, 60, 40, top, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  ASSERT_GT(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
  SendMessageA(edit, EM_LINESCROLL, 0, 4);
  ASSERT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
  MoveWindow(edit, 0, 0, 600, 40, FALSE);
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

}  // namespace
