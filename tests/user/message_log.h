// Message-sequence checking for the window system's tests: window and dialog
// procedures that record what they receive, a filter for the messages that do
// not matter to a test, and an entry-by-entry comparison with an expected
// sequence. Uses only the Win32 API, so the same tests run against Windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32.h"

struct LoggedMessage {
  std::string who;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// An expected entry; parameters left empty are not compared.
struct Expected {
  std::string who;
  UINT message;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
};

inline std::vector<LoggedMessage>& MessageLog() {
  static std::vector<LoggedMessage> log;
  return log;
}

inline std::map<HWND, std::string>& WindowNames() {
  static std::map<HWND, std::string> names;
  return names;
}

inline std::map<HWND, WNDPROC>& SubclassedProcedures() {
  static std::map<HWND, WNDPROC> procedures;
  return procedures;
}

// Messages that Windows sends in numbers and that no test here is about:
// painting, hit testing, window positions, input method and UI state.
inline bool IsUnimportant(UINT message) {
  switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_MOUSEACTIVATE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_GETMINMAXINFO:
    case WM_NCCALCSIZE:
    case WM_GETDLGCODE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SHOWWINDOW:
    case WM_MOVE:
    case WM_SIZE:
    case BM_SETSTATE:
    case BM_GETSTATE:
    case BM_SETSTYLE:
    case 0x007F:  // WM_GETICON
    case 0x0090:  // WM_UAHDESTROYWINDOW and neighbours
    case 0x0091:
    case 0x0092:
    case 0x0093:
    case 0x0094:
    case 0x0281:  // WM_IME_SETCONTEXT
    case 0x0282:  // WM_IME_NOTIFY
    case 0x0285:  // WM_IME_REQUEST
    case 0x003D:  // WM_GETOBJECT
    case 0x030F:  // WM_QUERYNEWPALETTE
    case 0x031F:  // WM_DWMNCRENDERINGCHANGED
      return true;
    default:
      return false;
  }
}

inline void Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsUnimportant(message)) return;
  auto name = WindowNames().find(window);
  MessageLog().push_back(
      {name == WindowNames().end() ? std::string("?") : name->second, message, wParam, lParam});
}

inline void NameWindow(HWND window, const std::string& name) { WindowNames()[window] = name; }

// A window procedure that records and leaves everything to the default.
inline LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  Record(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Records the messages of an existing window (a control) before its own
// procedure handles them.
inline LRESULT CALLBACK RecordingSubclassProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  Record(window, message, wParam, lParam);
  WNDPROC original = SubclassedProcedures()[window];
  return CallWindowProcA(original, window, message, wParam, lParam);
}

inline void RecordMessagesOf(HWND window, const std::string& name) {
  NameWindow(window, name);
  SubclassedProcedures()[window] = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingSubclassProc)));
}

inline const char* RecordingClassName() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "RecordingWindow";
    RegisterClassA(&windowClass);
    registered = true;
  }
  return "RecordingWindow";
}

inline std::string Describe(const LoggedMessage& entry) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %04X w=%llX l=%llX", entry.who.c_str(), entry.message,
                static_cast<unsigned long long>(entry.wParam),
                static_cast<unsigned long long>(entry.lParam));
  return text;
}

// Compares the log, entry by entry, with the expected sequence.
inline void ExpectSequence(const std::vector<Expected>& expected) {
  const std::vector<LoggedMessage>& log = MessageLog();
  std::string seen;
  for (const LoggedMessage& entry : log) seen += "  " + Describe(entry) + "\n";
  SCOPED_TRACE("messages seen:\n" + seen);
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(log[i].who, expected[i].who);
    EXPECT_EQ(log[i].message, expected[i].message);
    if (expected[i].wParam) {
      EXPECT_EQ(log[i].wParam, *expected[i].wParam);
    }
    if (expected[i].lParam) {
      EXPECT_EQ(log[i].lParam, *expected[i].lParam);
    }
  }
}

// Runs the queue the way a modal dialog loop does, until it is empty.
inline void PumpDialog(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      Record(nullptr, msg.message, msg.wParam, msg.lParam);
      continue;
    }
    if (dialog == nullptr || !IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// Holds a key down or lets it go in the thread's key state, the way real
// input would (posted key messages do not move it on Windows).
inline void HoldKey(int key, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[key] = down ? static_cast<BYTE>(state[key] | 0x80) : static_cast<BYTE>(state[key] & ~0x80);
  SetKeyboardState(state);
}

inline LPARAM AsParam(HWND window) { return reinterpret_cast<LPARAM>(window); }
inline WPARAM AsWParam(HWND window) { return reinterpret_cast<WPARAM>(window); }
