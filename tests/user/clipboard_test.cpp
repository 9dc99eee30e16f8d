// The clipboard as the desktop shares it, through the headless display's
// in-process clipboard: the program's text goes out as UTF-8 with LF breaks
// and comes back byte for byte; another program's text comes in, in the code
// page with CR LF breaks and '?' for what the code page lacks. Stand-in only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_hooks::SetCodePage(1252); }
  void TearDown() override {
    testing_hooks::SetHeadlessClipboard(nullptr);
    testing_hooks::SetCodePage(0);
  }

  static HGLOBAL Block(const char* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
  }
  static void Put(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = Block(text, std::strlen(text) + 1);
    ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());
  }
  // The CF_TEXT the program reads; "<none>" without one.
  static std::string Read() {
    if (!OpenClipboard(nullptr)) return "<not open>";
    HANDLE block = GetClipboardData(CF_TEXT);
    std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "<none>";
    CloseClipboard();
    return text;
  }
  static std::string Desktop() {
    std::string text;
    return testing_hooks::HeadlessClipboard(&text) ? text : "<none>";
  }
};

TEST_F(ClipboardTest, TheProgramsTextReachesTheDesktopAsUtf8WithLineFeeds) {
  Put("\xD6l \x80 5\r\nnext\rline\nend");
  EXPECT_EQ(Desktop(), "\xC3\x96l \xE2\x82\xAC 5\nnext\rline\nend");
  // Read back while the desktop still holds it: the very bytes the program set.
  EXPECT_EQ(Read(), "\xD6l \x80 5\r\nnext\rline\nend");

  // The text ends at its NUL, or else at the end of the block.
  for (auto [bytes, size, desktop] : {std::make_tuple("ab\0cd", 6, "ab"), std::make_tuple("xy", 2, "xy")}) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetClipboardData(CF_TEXT, Block(bytes, static_cast<std::size_t>(size)));
    CloseClipboard();
    EXPECT_EQ(Desktop(), desktop);
  }
}

TEST_F(ClipboardTest, AnotherProgramsTextArrivesInTheCodePage) {
  struct Case {
    const char* name;
    const char* desktop;
    const char* read;
  };
  const Case cases[] = {
      {"letters of the code page", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xFC\xDF" "e \x80"},
      {"line feeds become CR LF, pairs stay", "a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},
      {"what the code page lacks", "\xE2\x9C\x93 \xF0\x9F\x98\x80 \xD0\x96", "? ? ?"},
      {"what is not UTF-8", "a\xFF" "b\xC3" "c\xE2\x82", "a?b?c?"},
      {"an overlong form, as one character", "\xC0\xAF" "x", "?x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_hooks::SetHeadlessClipboard(c.desktop);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Read(), c.read);
  }
}

TEST_F(ClipboardTest, WhileItIsOpenTheDataHoldsStill) {
  testing_hooks::SetHeadlessClipboard("first");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE block = GetClipboardData(CF_TEXT);
  ASSERT_NE(block, nullptr);
  testing_hooks::SetHeadlessClipboard("second");  // another program, meanwhile
  EXPECT_EQ(GetClipboardData(CF_TEXT), block);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "first");
  CloseClipboard();
  EXPECT_EQ(Read(), "second");
}

TEST_F(ClipboardTest, AnotherProgramMayEmptyTheClipboard) {
  Put("mine");
  testing_hooks::SetHeadlessClipboard(nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(Read(), "<none>");
  // Emptying it from the program leaves empty text on the desktop.
  Put("mine");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(Desktop(), "");
  EXPECT_EQ(Read(), "<none>");
}

TEST_F(ClipboardTest, TheClipboardOwnsTheBlocksItHolds) {
  int before = testing_hooks::OpenGlobalBlocks();
  Put("one");
  Put("two");  // the first block is freed
  EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), before + 1);
  testing_hooks::SetHeadlessClipboard("three");
  EXPECT_EQ(Read(), "three");
  EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), before + 1);  // "two" gave way to a copy of "three"
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), before);
}

TEST_F(ClipboardTest, WhatNeedsTheClipboardOpenFailsWithoutIt) {
  HGLOBAL block = Block("x", 2);
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(EmptyClipboard());
  GlobalFree(block);
  // Unsupported here: other formats and delayed rendering.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT + 1), nullptr);
  CloseClipboard();
}

TEST_F(ClipboardTest, ACopyThatCannotOpenTheClipboardKeepsNoBlock) {
  HWND box = CreateWindowExA(0, "EDIT", "text", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  HWND holder = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(OpenClipboard(holder));
  int before = testing_hooks::OpenGlobalBlocks();
  SendMessageA(box, EM_SETSEL, 0, -1);
  SendMessageA(box, WM_COPY, 0, 0);
  EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), before);
  CloseClipboard();
  DestroyWindow(holder);
  DestroyWindow(box);
}

TEST_F(ClipboardTest, ATextBoxCopiesToAndPastesFromTheDesktop) {
  HWND box = CreateWindowExA(0, "EDIT", "\xC9t\xE9\r\nnext", WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 200,
                             100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(box, nullptr);
  SendMessageA(box, EM_SETSEL, 0, -1);
  SendMessageA(box, WM_COPY, 0, 0);
  EXPECT_EQ(Desktop(), "\xC3\x89t\xC3\xA9\nnext");
  testing_hooks::SetHeadlessClipboard("na\xC3\xAFve\nline");
  SendMessageA(box, WM_PASTE, 0, 0);
  char text[32] = {};
  GetWindowTextA(box, text, sizeof text);
  EXPECT_STREQ(text, "na\xEFve\r\nline");
  DestroyWindow(box);
}

}  // namespace
