// Support for tests that read or fill the clipboard through the Win32 API,
// so that they run against Windows as well.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32.h"

// What the clipboard holds as CF_TEXT; "<none>" when it holds no text,
// "<not open>" when it cannot be opened.
inline std::string ClipboardText() {
  if (!OpenClipboard(nullptr)) return "<not open>";
  std::string text = "<none>";
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// Puts `text` on the clipboard as CF_TEXT; NULL empties it.
inline void SetClipboardText(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (text != nullptr) {
    std::size_t size = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), text, size);
    GlobalUnlock(block);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  }
  CloseClipboard();
}
