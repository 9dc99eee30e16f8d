// The "STATIC" class: a label keeps its text and font, never takes part in
// the keyboard interface, and lets the mouse through unless SS_NOTIFY asks
// for clicks. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

INT_PTR CALLBACK QuietDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class StaticTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // DS_SETFONT, so that the dialog has a real font.
    TestDialogTemplate form(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 100, 50);
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                        QuietDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
  HWND MakeLabel(const char* text, DWORD style = 0) {
    return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | style, 5, 5, 60, 12,
                           dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)),
                           GetModuleHandleA(nullptr), nullptr);
  }
  HWND dialog = nullptr;
};

TEST_F(StaticTest, KeepsItsTextAndTheFontItIsGiven) {
  HWND label = MakeLabel("Original text");
  ASSERT_NE(label, nullptr);
  char text[32];
  EXPECT_EQ(GetWindowTextLengthA(label), 13);
  EXPECT_EQ(GetWindowTextA(label, text, sizeof text), 13);
  EXPECT_STREQ(text, "Original text");
  EXPECT_TRUE(SetWindowTextA(label, "Result"));
  EXPECT_EQ(GetWindowTextA(label, text, sizeof text), 6);
  EXPECT_STREQ(text, "Result");

  EXPECT_EQ(SendMessageA(label, WM_GETFONT, 0, 0), 0);
  LRESULT font = SendMessageA(dialog, WM_GETFONT, 0, 0);
  ASSERT_NE(font, 0);
  SendMessageA(label, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(SendMessageA(label, WM_GETFONT, 0, 0), font);
}

TEST_F(StaticTest, TakesNoKeysAndLetsTheMouseThroughUnlessAskedToNotify) {
  HWND plain = MakeLabel("a");
  HWND notifying = MakeLabel("b", SS_NOTIFY);
  MSG key{plain, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_EQ(SendMessageA(plain, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&key)), DLGC_STATIC);
  // Hit tests come in screen coordinates: a point inside each label.
  RECT rect;
  GetWindowRect(plain, &rect);
  EXPECT_EQ(SendMessageA(plain, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 2, rect.top + 2)), HTTRANSPARENT);
  GetWindowRect(notifying, &rect);
  EXPECT_EQ(SendMessageA(notifying, WM_NCHITTEST, 0, MAKELPARAM(rect.left + 2, rect.top + 2)), HTCLIENT);
}

}  // namespace
