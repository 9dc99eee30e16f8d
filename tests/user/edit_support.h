// What the text box tests share: the main dialog's text box style, reading a
// box's text and selection, selecting and typing, and a parent window with a
// single-line and a multiline box whose notifications it records. Uses only
// the Win32 API.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

inline constexpr DWORD kTextBoxStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;

inline std::string TextOf(HWND edit) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  int copied = GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

inline std::pair<int, int> SelectionOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

inline void Select(HWND edit, int anchor, int caret) { SendMessageA(edit, EM_SETSEL, anchor, caret); }

inline void Type(HWND edit, const std::string& characters) {
  for (char c : characters) SendMessageA(edit, WM_CHAR, static_cast<BYTE>(c), 1);
}

class TextBoxTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    parent = CreateWindowExA(0, RecordingClassName(), "parent", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             0, 0, 400, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    NameWindow(parent, "parent");
    single = MakeEdit(WS_BORDER | ES_AUTOHSCROLL, 1, 300, 24);
    multi = MakeEdit(kTextBoxStyle, 2, 300, 200);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(multi, nullptr);
  }
  void TearDown() override {
    if (IsWindow(parent)) DestroyWindow(parent);
    PumpDialog(nullptr);
    MessageLogTest::TearDown();
  }
  HWND MakeEdit(DWORD style, int id, int width, int height, const char* text = "") {
    return CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width,
                           height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  }
  // The notification codes the parent received from the box with that id.
  static std::vector<int> Notifications(int id) {
    std::vector<int> codes;
    for (const LoggedMessage& entry : MessageLog())
      if (entry.who == "parent" && entry.message == WM_COMMAND && LOWORD(entry.wParam) == id)
        codes.push_back(HIWORD(entry.wParam));
    return codes;
  }
  HWND parent = nullptr;
  HWND single = nullptr;
  HWND multi = nullptr;
};

using Codes = std::vector<int>;
