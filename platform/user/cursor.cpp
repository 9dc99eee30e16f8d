// The stand-in's cursors: the system cursors that LoadImageA knows, the one
// current cursor, which SetCursor hands to the display at once so that a wait
// cursor shows even while no message is processed, and the cursor that the
// default handling of WM_SETCURSOR picks for a hit-test code. Relies on the
// window registry for the class cursors.
#include "platform/user/window_system.h"

namespace {

constexpr DWORD kErrorResourceNameNotFound = 1814;
constexpr DWORD kErrorInvalidCursorHandle = 1402;

// The handles of the system cursors (system_cursor::kAll) are their ids moved
// out of the range of window handles, the same handle on every load (a shared
// image).
constexpr std::uintptr_t kCursorHandleBase = 0x30000;

bool IsSystemCursor(int id) {
  for (int known : system_cursor::kAll)
    if (known == id) return true;
  return false;
}

int SystemCursorIdOf(HCURSOR cursor) {
  auto value = reinterpret_cast<std::uintptr_t>(cursor);
  if (value <= kCursorHandleBase) return 0;
  int id = static_cast<int>(value - kCursorHandleBase);
  return IsSystemCursor(id) ? id : system_cursor::kHidden;
}

HCURSOR HandleOf(int id) {
  return reinterpret_cast<HCURSOR>(kCursorHandleBase + static_cast<std::uintptr_t>(id));
}

HCURSOR currentCursor = HandleOf(system_cursor::kArrow);

}  // namespace

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int, int, UINT) {
  // Only the system's own cursors exist: no module of this program holds images.
  if (instance == nullptr && type == IMAGE_CURSOR && IS_INTRESOURCE(name)) {
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    if (IsSystemCursor(id)) return HandleOf(id);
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
      id = system_cursor::kSizeWE;
      break;
    case HTTOP:
    case HTBOTTOM:
      id = system_cursor::kSizeNS;
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      id = system_cursor::kSizeNWSE;
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      id = system_cursor::kSizeNESW;
      break;
    default:
      // Caption, borders without sizing, scroll bars, nowhere and errors.
      id = system_cursor::kArrow;
      break;
  }
  SetCursor(HandleOf(id));
}
