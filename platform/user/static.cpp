// The "STATIC" class of the stand-in: a text label, as a window procedure
// written against the Win32 API.
//
// A label holds its text in the window (DefWindowProcA) and its font in the
// control-data slot. It never takes the keyboard: the dialog manager skips it
// in the tab order (DLGC_STATIC) and uses its '&' letter only to move the
// focus to the next control. Without SS_NOTIFY it is transparent to the mouse,
// so clicks on it belong to the window beneath.
//
// Relies on: the window system's control-data slot (controls.h), freed on
// WM_NCDESTROY; DefWindowProcA for the text.
#include <new>

#include "platform/user/controls.h"
#include "platform/win32.h"

namespace {

struct StaticState {
  HFONT font;
};

}  // namespace

LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A live label is created already: it keeps its state.
  if (message == WM_NCCREATE && GetControlData(window) == nullptr) {
    if (!CreateControlState<StaticState>(window)) return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto* state = ControlState<StaticState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);

  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;

    case WM_NCHITTEST:
      if (GetWindowLongA(window, GWL_STYLE) & SS_NOTIFY) return HTCLIENT;
      return HTTRANSPARENT;

    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;

    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);

    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }

    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;

    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
