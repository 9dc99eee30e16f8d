// Support for the window-level tests: a message log with its fixture and an
// entry-by-entry comparison with an expected sequence, dialog templates built
// in memory, window classes registered once, and ways to run or empty the
// queue. Uses only the Win32 API, so the tests that use it run against
// Windows as well.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

// --- the message log ---------------------------------------------------------

struct LoggedMessage {
  std::string who;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Taken from the queue (by PumpDialog) rather than sent.
  bool posted;
};

// Flags of an expected entry. Without kSent or kPosted either kind matches.
enum ExpectedFlags : unsigned {
  kSent = 1,
  kPosted = 2,
  // The entry may be missing; when it is there it must match.
  kOptional = 4,
};

// An expected entry; parameters left empty are not compared.
struct Expected {
  std::string who;
  UINT message;
  std::optional<WPARAM> wParam = std::nullopt;
  std::optional<LPARAM> lParam = std::nullopt;
  unsigned flags = 0;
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

// Messages that the current test wants recorded although the log leaves them
// out by default; emptied by ResetMessageLog.
inline std::set<UINT>& AlsoRecorded() {
  static std::set<UINT> messages;
  return messages;
}

// Messages that Windows sends in numbers and that tests are rarely about:
// painting, hit testing, window positions, input method and UI state. A test
// that is about one of them asks for it with AlsoRecorded().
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

// The message PumpDialog is dispatching, until its first recording.
struct PostedInFlight {
  bool pending = false;
  MSG msg{};
};
inline PostedInFlight& CurrentPosted() {
  static PostedInFlight current;
  return current;
}

inline void Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsUnimportant(message) && !AlsoRecorded().count(message)) return;
  PostedInFlight& current = CurrentPosted();
  bool posted = current.pending && current.msg.hwnd == window && current.msg.message == message &&
                current.msg.wParam == wParam && current.msg.lParam == lParam;
  if (posted) current.pending = false;
  auto name = WindowNames().find(window);
  MessageLog().push_back({name == WindowNames().end() ? std::string("?") : name->second, message,
                          wParam, lParam, posted});
}

inline void NameWindow(HWND window, const std::string& name) { WindowNames()[window] = name; }

// Empties the log and forgets the names and extra messages of the last test.
inline void ResetMessageLog() {
  MessageLog().clear();
  WindowNames().clear();
  AlsoRecorded().clear();
  CurrentPosted() = PostedInFlight{};
}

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

// What RecordingDialogProc answers; null answers 0 to everything, leaving it
// to the default dialog processing.
inline INT_PTR (*&DialogAnswer())(HWND, UINT, WPARAM, LPARAM) {
  static INT_PTR (*answer)(HWND, UINT, WPARAM, LPARAM) = nullptr;
  return answer;
}

// A dialog procedure that records (naming an unnamed dialog "dialog") and
// answers with DialogAnswer().
inline INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (WindowNames().find(dialog) == WindowNames().end()) NameWindow(dialog, "dialog");
  Record(dialog, message, wParam, lParam);
  return DialogAnswer() ? DialogAnswer()(dialog, message, wParam, lParam) : 0;
}

inline std::string Describe(const LoggedMessage& entry) {
  char text[112];
  std::snprintf(text, sizeof text, "%s %04X w=%llX l=%llX %s", entry.who.c_str(), entry.message,
                static_cast<unsigned long long>(entry.wParam),
                static_cast<unsigned long long>(entry.lParam), entry.posted ? "posted" : "sent");
  return text;
}

inline std::string Describe(const Expected& entry) {
  std::string text = entry.who;
  char number[40];
  std::snprintf(number, sizeof number, " %04X", entry.message);
  text += number;
  if (entry.wParam) {
    std::snprintf(number, sizeof number, " w=%llX", static_cast<unsigned long long>(*entry.wParam));
    text += number;
  }
  if (entry.lParam) {
    std::snprintf(number, sizeof number, " l=%llX", static_cast<unsigned long long>(*entry.lParam));
    text += number;
  }
  if (entry.flags & kSent) text += " sent";
  if (entry.flags & kPosted) text += " posted";
  if (entry.flags & kOptional) text += " (optional)";
  return text;
}

inline bool Matches(const LoggedMessage& seen, const Expected& expected) {
  if (seen.who != expected.who || seen.message != expected.message) return false;
  if (expected.wParam && seen.wParam != *expected.wParam) return false;
  if (expected.lParam && seen.lParam != *expected.lParam) return false;
  if ((expected.flags & kSent) && seen.posted) return false;
  if ((expected.flags & kPosted) && !seen.posted) return false;
  return true;
}

// Whether log entries from `i` on match expected entries from `j` on, optional
// entries taken or skipped as needed. `tried` remembers the pairs that fail.
inline bool MatchFrom(const std::vector<LoggedMessage>& log, const std::vector<Expected>& expected,
                      std::size_t i, std::size_t j,
                      std::set<std::pair<std::size_t, std::size_t>>& tried) {
  if (j == expected.size()) return i == log.size();
  if (!tried.insert({i, j}).second) return false;
  if (i < log.size() && Matches(log[i], expected[j]) &&
      MatchFrom(log, expected, i + 1, j + 1, tried)) {
    return true;
  }
  return (expected[j].flags & kOptional) && MatchFrom(log, expected, i, j + 1, tried);
}

// Compares the log with the expected sequence. On a difference the failure
// names the first log entry that differs and what was expected there, and
// lists the whole log.
inline void ExpectSequence(const std::vector<Expected>& expected) {
  const std::vector<LoggedMessage>& log = MessageLog();
  std::set<std::pair<std::size_t, std::size_t>> tried;
  if (MatchFrom(log, expected, 0, 0, tried)) return;

  // Walk both, skipping optional entries that do not match, to the first
  // difference.
  std::size_t i = 0, j = 0;
  while (j < expected.size()) {
    if (i < log.size() && Matches(log[i], expected[j])) {
      ++i;
      ++j;
    } else if (expected[j].flags & kOptional) {
      ++j;
    } else {
      break;
    }
  }
  std::string seen;
  for (std::size_t k = 0; k < log.size(); ++k) {
    seen += (k == i ? "> " : "  ") + std::to_string(k) + " " + Describe(log[k]) + "\n";
  }
  std::string difference =
      "entry " + std::to_string(i) + ": saw " +
      (i < log.size() ? Describe(log[i]) : std::string("nothing more")) + ", expected " +
      (j < expected.size() ? Describe(expected[j]) : std::string("nothing more"));
  ADD_FAILURE() << difference << "\nmessages seen:\n" << seen;
}

// Clears the log and the window names before each test and after it, and
// empties the queue after it.
class MessageLogTest : public testing::Test {
 protected:
  void SetUp() override { ResetMessageLog(); }
  void TearDown() override;
};

// --- the queue ---------------------------------------------------------------

// Removes every message from the queue without dispatching it.
inline void DrainQueue() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

inline void MessageLogTest::TearDown() {
  DrainQueue();
  ResetMessageLog();
}

// Runs the queue the way a modal dialog loop does, until it is empty. What a
// message from the queue first records is marked as posted.
inline void PumpDialog(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    CurrentPosted() = PostedInFlight{true, msg};
    if (msg.message == WM_QUIT) {
      // Nobody receives it; the log shows it as the queue's.
      Record(nullptr, msg.message, msg.wParam, msg.lParam);
    } else if (dialog == nullptr || !IsWindow(dialog) || !IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    CurrentPosted().pending = false;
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

// Where a test pins down a known difference of Wine's from Windows.
inline bool RunningOnWine() {
#ifdef _WIN32
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

inline LPARAM AsParam(HWND window) { return reinterpret_cast<LPARAM>(window); }
inline WPARAM AsWParam(HWND window) { return reinterpret_cast<WPARAM>(window); }

// --- window classes ------------------------------------------------------------

// Registers a window class of this module under `name` the first time it is
// asked for, with `extraBytes` of window memory; later calls keep that
// registration. Returns the name.
inline const char* TestWindowClass(const char* name, WNDPROC procedure, HCURSOR cursor = nullptr,
                                   int extraBytes = 0) {
  static std::set<std::string> registered;
  if (registered.insert(name).second) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = cursor;
    windowClass.cbWndExtra = extraBytes;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
  }
  return name;
}

// The class of windows that record everything and leave it to the default.
inline const char* RecordingClassName() {
  return TestWindowClass("RecordingWindow", RecordingWindowProc);
}

// --- dialog templates ------------------------------------------------------------

// A dialog template in memory, written field by field: the header of the
// plain layout (no menu, the predefined dialog class) with its title and, when
// the style holds DS_SETFONT, its font; items after it; or any other layout
// word by word.
class TemplateWriter {
 public:
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_); }
  void Word(WORD value) { Put(&value, sizeof value); }
  void DoubleWord(DWORD value) { Put(&value, sizeof value); }
  // The bytes widened one by one to 16-bit units, then a 0.
  void Text(std::string_view text) {
    for (char c : text) Word(static_cast<unsigned char>(c));
    Word(0);
  }
  // The units as they are, then a 0.
  void Units(std::u16string_view units) {
    for (char16_t unit : units) Word(unit);
    Word(0);
  }
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  void Align() {
    while (size_ % 4 != 0) bytes_[size_++] = 0;
  }
  void Coordinates(short x, short y, short cx, short cy) {
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
  }
  void Dialog(DWORD style, WORD count, short x, short y, short cx, short cy,
              std::u16string_view title, WORD pointSize = 8,
              std::string_view face = "MS Sans Serif") {
    DoubleWord(style);
    DoubleWord(0);
    Word(count);
    Coordinates(x, y, cx, cy);
    Word(0);  // no menu
    Word(0);  // the predefined dialog class
    Units(title);
    if (style & DS_SETFONT) {
      Word(pointSize);
      Text(face);
    }
  }
  void Item(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id,
            WORD classOrdinal, const char* text) {
    Align();
    DoubleWord(style);
    DoubleWord(exStyle);
    Coordinates(x, y, cx, cy);
    Word(id);
    Ordinal(classOrdinal);
    Text(text);
    Word(0);  // no creation data
  }

 private:
  void Put(const void* data, std::size_t size) {
    std::memcpy(bytes_ + size_, data, size);
    size_ += size;
  }
  alignas(4) BYTE bytes_[1024] = {};
  std::size_t size_ = 0;
};

// A template of the plain layout with no items.
class TestDialogTemplate : public TemplateWriter {
 public:
  TestDialogTemplate(DWORD style, short x, short y, short cx, short cy,
                     std::u16string_view title = u"", WORD pointSize = 8,
                     std::string_view face = "MS Sans Serif") {
    Dialog(style, 0, x, y, cx, cy, title, pointSize, face);
  }
};
