// Control text, check state and cursor; see dialog_controls.h.
//
// These run inside a dialog's callback, often just before the program does
// arithmetic of its own (the timed run and its report), so each platform
// call is followed by the process's floating-point mode (PlatformCall).
#include "dialog/dialog_controls.h"

#include <utility>

#include "core/fp_mode.h"

namespace {

// The system cursors of shapes 1 to 13.
const LPCSTR kSystemCursors[] = {
    IDC_ARROW,        // 1
    IDC_CROSS,        // 2
    IDC_IBEAM,        // 3
    IDC_ARROW,        // 4
    IDC_SIZEALL,      // 5
    IDC_SIZENESW,     // 6
    IDC_SIZENS,       // 7
    IDC_SIZENWSE,     // 8
    IDC_SIZEWE,       // 9
    IDC_UPARROW,      // 10
    IDC_WAIT,         // 11 kCursorWait
    IDC_NO,           // 12
    IDC_APPSTARTING,  // 13
};
constexpr std::uint32_t kSystemCursorCount = sizeof kSystemCursors / sizeof kSystemCursors[0];

}  // namespace

ByteString GetControlText(HWND dialog, std::int32_t id) {
  HWND control = PlatformCall(GetDlgItem, dialog, id);
  int length = PlatformCall(GetWindowTextLengthA, control);
  ByteString text;
  if (length > 0) {
    // OfLength leaves room for the terminating 0 after the characters.
    ByteString buffer = ByteString::OfLength(static_cast<std::uint32_t>(length));
    if (!buffer.Empty()) {
      int copied = PlatformCall(GetWindowTextA, control, reinterpret_cast<char*>(buffer.Bytes()),
                                length + 1);
      // The platform's length may exceed the text it then hands over.
      if (copied == length) {
        text = std::move(buffer);
      } else if (copied > 0) {
        text = ByteString(buffer.Chars(), static_cast<std::uint32_t>(copied));
      }
    }
  }
  return text;
}

void SetControlText(HWND dialog, std::int32_t id, const ByteString& text) {
  PlatformCall(SetWindowTextA, PlatformCall(GetDlgItem, dialog, id), text.Chars());
}

std::int32_t IsControlChecked(HWND dialog, std::int32_t id) {
  return static_cast<std::int32_t>(
      PlatformCall(SendMessageA, PlatformCall(GetDlgItem, dialog, id), BM_GETCHECK, 0, 0));
}

void SetCursorShape(std::uint32_t shape) {
  HCURSOR cursor = nullptr;
  if (shape >= 1 && shape <= kSystemCursorCount) {
    cursor = static_cast<HCURSOR>(PlatformCall(LoadImageA, nullptr, kSystemCursors[shape - 1],
                                               IMAGE_CURSOR, 0, 0,
                                               LR_SHARED | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE));
  } else if (shape > kSystemCursorCount) {
    cursor = reinterpret_cast<HCURSOR>(static_cast<ULONG_PTR>(shape));
  }
  PlatformCall(SetCursor, cursor);
}
