// The edit control under any stream of key, character, mouse, text, selection,
// scroll, limit and size messages, against a simple model of its text:
// - messages that only move the caret, select, scroll, resize or ask leave
//   the text as it was;
// - typing, Backspace, Delete, WM_CLEAR, EM_REPLACESEL and WM_SETTEXT change
//   it exactly as a splice of the selection would (CR LF counting as one
//   character, the text limit cutting an insertion short, and, in a box that
//   does not scroll, the room in the box cutting it shorter still);
// - messages whose effect the model does not know (the clipboard, undo,
//   control characters, keys with Ctrl or Shift held) are followed by taking
//   the box's text as the model's.
// After each message the selection lies within the text, the first visible
// line is one of the lines, and every line lies within the text; the box's
// description for the display shows each visible line's text as runs side by
// side, and a caret only on one of the lines it shows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/display/display.h"
#include "platform/win32.h"

#ifndef EM_UNDO
#define EM_UNDO 0x00C7
#endif

namespace {

std::string TextOf(HWND edit) {
  int length = GetWindowTextLengthA(edit);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(edit, text.data(), length + 1);
  FUZZ_CHECK(copied == length);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

struct Selection {
  int start;
  int end;
};

Selection SelectionOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

std::string Splice(const std::string& text, Selection selection, const std::string& insert) {
  return text.substr(0, static_cast<std::size_t>(selection.start)) + insert +
         text.substr(static_cast<std::size_t>(selection.end));
}

// What a change of the selection to `insert` may leave: the whole insertion as
// far as the limit allows, or (where the box's room bounds it) a shorter part.
bool IsSplicedInsertion(const std::string& actual, const std::string& before, Selection selection,
                        const std::string& insert, long long limit, bool roomBound) {
  long long kept = static_cast<long long>(before.size()) - (selection.end - selection.start);
  std::size_t count = std::min<std::size_t>(
      insert.size(), static_cast<std::size_t>(std::max(0LL, limit - kept)));
  if (count < insert.size() && count > 0 && insert[count - 1] == '\r' && insert[count] == '\n')
    --count;
  if (!roomBound) return actual == Splice(before, selection, insert.substr(0, count));
  long long got = static_cast<long long>(actual.size()) - kept;
  if (got < 0 || got > static_cast<long long>(count)) return false;
  return actual == Splice(before, selection, insert.substr(0, static_cast<std::size_t>(got)));
}

// Where Backspace (backward) or Delete removes one character: CR LF is one.
Selection OneCharacter(const std::string& text, int at, bool backward) {
  int length = static_cast<int>(text.size());
  if (backward) {
    if (at <= 0) return {0, 0};
    if (at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n') return {at - 2, at};
    return {at - 1, at};
  }
  if (at >= length) return {length, length};
  if (text[at] == '\r' && at + 1 < length && text[at + 1] == '\n') return {at, at + 2};
  return {at, at + 1};
}

void CheckInvariants(HWND edit, const std::string& text) {
  int length = static_cast<int>(text.size());
  Selection selection = SelectionOf(edit);
  FUZZ_CHECK(0 <= selection.start && selection.start <= selection.end && selection.end <= length);
  LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
  FUZZ_CHECK(lines >= 1);
  LRESULT first = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
  FUZZ_CHECK(first >= 0 && first < lines);
  LRESULT previous = 0;
  for (LRESULT line = 0; line < std::min<LRESULT>(lines, 64); ++line) {
    LRESULT index = SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    FUZZ_CHECK(index >= previous && index <= length);
    LRESULT lineLength = SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0);
    FUZZ_CHECK(lineLength >= 0 && index + lineLength <= length);
    char buffer[256];
    WORD room = sizeof buffer;
    std::memcpy(buffer, &room, sizeof room);
    LRESULT copied =
        SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    FUZZ_CHECK(copied == std::min<LRESULT>(lineLength, room));
    FUZZ_CHECK(text.compare(static_cast<std::size_t>(index), static_cast<std::size_t>(copied), buffer,
                       static_cast<std::size_t>(copied)) == 0);
    previous = index;
  }
  WindowPaint paint;
  FUZZ_CHECK(DescribeWindow(edit, &paint) && paint.kind == PaintKind::kEdit);
  const EditPaint& look = paint.edit;
  for (std::size_t row = 0; row < look.lines.size(); ++row) {
    LRESULT index = SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(first + row), 0);
    FUZZ_CHECK(index >= 0);
    LRESULT lineLength = SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(index), 0);
    // The runs follow each other from where the line's first character
    // stands; a tab is a run of its own without text.
    std::string shown;
    int x = 0;
    if (!look.lines[row].empty())
      x = static_cast<short>(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0)));
    for (const TextRun& run : look.lines[row]) {
      FUZZ_CHECK(run.x == x && run.width >= 0);
      x += run.width;
      shown += run.text.empty() ? std::string("\t") : run.text;
    }
    FUZZ_CHECK(shown ==
               text.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(lineLength)));
  }
  FUZZ_CHECK(first + static_cast<LRESULT>(look.lines.size()) <= lines);
  FUZZ_CHECK(!look.caretShown ||
             (look.caretLine >= 0 && look.caretLine < static_cast<int>(look.lines.size())));
}

void SetKeys(bool shift, bool control) {
  BYTE keys[256] = {};
  if (shift) keys[VK_SHIFT] = 0x80;
  if (control) keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
}

constexpr WPARAM kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP,  VK_DOWN,   VK_HOME,   VK_END,  VK_PRIOR,
                            VK_NEXT, VK_DELETE, VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE, VK_INSERT,
                            'A',     'C',       'V',    'X',     'Z'};

bool IsMovementKey(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    default:
      return false;
  }
}

// A text pasted into itself doubles each time; past this length an input
// ends, so that one input costs milliseconds, not minutes of laying out
// megabytes.
constexpr std::size_t kLongestText = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in{data, size};
  // Each input starts with an empty clipboard, so that it does the same
  // whatever ran before it.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  std::uint8_t flags = in.Byte();
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (flags & 0x01) style |= ES_MULTILINE;
  if (flags & 0x02) style |= ES_AUTOHSCROLL;
  if (flags & 0x04) style |= ES_AUTOVSCROLL;
  if (flags & 0x08) style |= ES_WANTRETURN;
  if (flags & 0x10) style |= ES_READONLY;
  if (flags & 0x20) style |= WS_VSCROLL;
  bool multiline = (style & ES_MULTILINE) != 0;
  // A box that does not scroll takes only what fits in it.
  bool roomBound = multiline ? !(style & ES_AUTOVSCROLL) : !(style & ES_AUTOHSCROLL);

  HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND other = CreateWindowExA(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE, 0, 250, 40, 20, top,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  std::string model = in.Text(32);
  HWND edit = CreateWindowExA(0, "EDIT", model.c_str(), style, 5, 5, 20 + in.Byte(),
                              10 + in.Byte() / 2, top, nullptr, GetModuleHandleA(nullptr), nullptr);
  FUZZ_CHECK(edit != nullptr);
  model = TextOf(edit);
  bool shift = false, control = false;
  SetKeys(false, false);

  for (int step = 0; step < 256 && in.More() && model.size() <= kLongestText; ++step) {
    bool readOnly = (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) != 0;
    long long limit = static_cast<DWORD>(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    Selection selection = SelectionOf(edit);
    enum { kSame, kExact, kResync } expect = kSame;
    std::string predicted = model;
    std::string insert;
    bool inserting = false;
    auto insertion = [&](const std::string& text) {
      insert = text;
      inserting = true;
      expect = kExact;
    };

    switch (in.Byte() % 14) {
      case 0: {  // a character
        std::uint8_t c = in.Byte();
        SendMessageA(edit, WM_CHAR, c, 1);
        if (c >= 0x20 && c != 0x7F) {
          if (!readOnly) insertion(std::string(1, static_cast<char>(c)));
        } else if (c == '\b') {
          if (!readOnly) {
            Selection gone = selection.start != selection.end
                                 ? selection
                                 : OneCharacter(model, selection.start, true);
            predicted = Splice(model, gone, "");
            expect = kExact;
          }
        } else if (c == '\r' || c == '\n') {
          if (multiline && !readOnly) insertion("\r\n");
        } else if (c == '\t') {
          if (multiline && !readOnly) insertion("\t");
        } else {
          expect = kResync;
        }
        break;
      }
      case 1: {  // a key
        WPARAM key = kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])];
        SendMessageA(edit, WM_KEYDOWN, key, 1);
        SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
        if (IsMovementKey(key)) break;
        if (shift || control) {
          expect = kResync;
        } else if (key == VK_DELETE && !readOnly) {
          Selection gone = selection.start != selection.end
                               ? selection
                               : OneCharacter(model, selection.end, false);
          predicted = Splice(model, gone, "");
          expect = kExact;
        }
        break;
      }
      case 2: {  // Shift and Ctrl
        std::uint8_t keys = in.Byte();
        shift = keys & 1;
        control = keys & 2;
        SetKeys(shift, control);
        break;
      }
      case 3: {
        int start = in.Byte() < 16 ? -1 : in.Short();
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), in.Short());
        break;
      }
      case 4: {
        std::string text = in.Text(16);
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
        insertion(text.c_str());
        break;
      }
      case 5: {
        std::string text = in.Text(64);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        predicted = text.c_str();
        expect = kExact;
        break;
      }
      case 6: {  // the mouse
        static constexpr UINT kMouse[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
                                          WM_LBUTTONDBLCLK};
        UINT message = kMouse[in.Byte() % 4];
        int x = in.Short(), y = in.Short();
        SendMessageA(edit, message, shift ? MK_SHIFT : 0, MAKELPARAM(x, y));
        break;
      }
      case 7: {  // scrolling
        std::uint8_t how = in.Byte();
        int amount = in.Int();
        if (how % 4 == 0) SendMessageA(edit, EM_LINESCROLL, 0, amount);
        if (how % 4 == 1) SendMessageA(edit, WM_VSCROLL, MAKEWPARAM(how >> 2, amount), 0);
        if (how % 4 == 2) SendMessageA(edit, EM_SCROLL, static_cast<WPARAM>(how >> 2), 0);
        if (how % 4 == 3) SendMessageA(edit, EM_SCROLLCARET, 0, 0);
        break;
      }
      case 8:
        SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(in.Byte() < 128 ? in.Byte() : 0), 0);
        break;
      case 9: {
        static constexpr UINT kClipboard[] = {WM_CUT, WM_COPY, WM_PASTE, WM_UNDO, EM_UNDO};
        std::uint8_t which = in.Byte();
        if (which < 64) {
          SendMessageA(edit, WM_CLEAR, 0, 0);
          if (!readOnly && selection.start != selection.end) {
            predicted = Splice(model, selection, "");
            expect = kExact;
          }
        } else {
          SendMessageA(edit, kClipboard[which % 5], 0, 0);
          expect = kResync;
        }
        break;
      }
      case 10:
        MoveWindow(edit, in.Short(), in.Short(), in.Short(), in.Short(), in.Byte() & 1);
        break;
      case 11:
        SetFocus(in.Byte() & 1 ? edit : other);
        break;
      case 12:
        SendMessageA(edit, EM_SETREADONLY, in.Byte() & 1, 0);
        break;
      case 13: {  // questions with any arguments
        WPARAM argument = static_cast<WPARAM>(in.Int());
        SendMessageA(edit, EM_LINEINDEX, argument, 0);
        SendMessageA(edit, EM_LINELENGTH, argument, 0);
        SendMessageA(edit, EM_LINEFROMCHAR, argument, 0);
        char buffer[8] = {};
        WORD room = static_cast<WORD>(in.Byte() % 8);
        std::memcpy(buffer, &room, sizeof room);
        LRESULT copied =
            SendMessageA(edit, EM_GETLINE, argument, reinterpret_cast<LPARAM>(buffer));
        FUZZ_CHECK(copied >= 0 && copied <= std::max<LRESULT>(room, 0));
        break;
      }
    }
    // Posted notifications and characters have nowhere else to go.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    FUZZ_CHECK(IsWindow(edit));
    std::string text = TextOf(edit);
    if (expect == kSame) {
      FUZZ_CHECK(text == model);
    } else if (expect == kExact && inserting) {
      FUZZ_CHECK(IsSplicedInsertion(text, model, selection, insert, limit, roomBound));
    } else if (expect == kExact) {
      FUZZ_CHECK(text == predicted);
    }
    model = text;
    CheckInvariants(edit, model);
  }
  DestroyWindow(top);
  SetKeys(false, false);
  return 0;
}
