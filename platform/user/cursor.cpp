// The stand-in's cursors: the system cursors that LoadImageA knows, the one
// current cursor, which SetCursor hands to the display at once so that a wait
// cursor shows even while no message is processed, and the cursor that the
// default handling of WM_SETCURSOR picks for a hit-test code. Relies on the
// window registry for the class cursors.
#include "platform/user/window_system.h"

namespace {

constexpr DWORD kErrorResourceNameNotFound = 1814;
constexpr DWORD kErrorInvalidCursorHandle = 1402;

// The system cursors; their handles are their ids moved out of the range of
// window handles, the same handle on every load (a shared image).
constexpr int kSystemCursors[] = {32512, 32513, 32514, 32515, 32516, 32642,
                                  32643, 32644, 32645, 32646, 32648, 32650};
constexpr std::uintptr_t kCursorHandleBase = 0x30000;

int SystemCursorIdOf(HCURSOR cursor) {
  auto value = reinterpret_cast<std::uintptr_t>(cursor);
  if (value <= kCursorHandleBase) return 0;
  int id = static_cast<int>(value - kCursorHandleBase);
  for (int known : kSystemCursors)
    if (known == id) return id;
  return 0;
}

HCURSOR HandleOf(int id) {
  return reinterpret_cast<HCURSOR>(kCursorHandleBase + static_cast<std::uintptr_t>(id));
}

HCURSOR currentCursor = HandleOf(32512);

}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT) {
  // Only the system's own cursors exist: no module of this program holds images.
  if (instance == nullptr && type == IMAGE_CURSOR && IS_INTRESOURCE(name)) {
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    for (int known : kSystemCursors)
      if (known == id) return HandleOf(id);
  }
  SetLastError(kErrorResourceNameNotFound);
  return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  if (cursor != nullptr && SystemCursorIdOf(cursor) == 0) {
    SetLastError(kErrorInvalidCursorHandle);
    return nullptr;
  }
  HCURSOR previous = currentCursor;
  currentCursor = cursor;
  CurrentDisplay().ShowCursor(SystemCursorIdOf(cursor));
  return previous;
}

HCURSOR WINAPI GetCursor(void) { return currentCursor; }

void SetCursorForHitTest(HWND window, int hitTest) {
  int id;
  switch (hitTest) {
    case HTCLIENT: {
      // The class cursor of the window the mouse is over; a class without one
      // leaves the cursor to the program.
      WindowInfo* info = FindWindowInfo(window);
      if (info == nullptr || info->windowClass->cursor == nullptr) return;
      SetCursor(info->windowClass->cursor);
      return;
    }
    case HTLEFT:
    case HTRIGHT:
      id = 32644;  // IDC_SIZEWE
      break;
    case HTTOP:
    case HTBOTTOM:
      id = 32645;  // IDC_SIZENS
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      id = 32642;  // IDC_SIZENWSE
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      id = 32643;  // IDC_SIZENESW
      break;
    default:
      // Caption, borders without sizing, scroll bars, nowhere and errors.
      id = 32512;  // IDC_ARROW
      break;
  }
  SetCursor(HandleOf(id));
}
