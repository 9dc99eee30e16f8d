// The stand-in window system's internal surface: what its units (windows,
// message queue, dialog manager, message box, cursors, controls) share beyond
// the public Win32 API. Nothing above platform/ includes this header.
//
// All windows belong to the one user-interface thread; the registry is not
// guarded against other threads.
#pragma once

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/win32.h"

struct WindowClassInfo {
  std::string name;
  ATOM atom;
  UINT style;
  WNDPROC procedure;
  int classExtra;
  int windowExtra;
  HINSTANCE instance;
  HCURSOR cursor;
};

struct WindowInfo {
  HWND handle;
  const WindowClassInfo* windowClass;
  HWND parent;  // child windows: the parent; top-level windows: NULL
  HWND owner;   // top-level windows: the owner, or NULL
  UINT_PTR id;
  DWORD style;
  DWORD exStyle;
  RECT rect;  // window rectangle: in the parent's client coordinates for
              // children, in screen coordinates for top-level windows
  std::string text;
  WNDPROC procedure;
  HINSTANCE instance;
  LONG_PTR userData;
  std::vector<BYTE> extra;  // the class's window extra bytes
  void* controlData;
  std::vector<HWND> children;  // in creation order (z order and tab order)
  bool destroying;
};

// --- registry (window.cpp) ---------------------------------------------------

// The window's record, or null for a handle that names no live window.
WindowInfo* FindWindowInfo(HWND window);
// The top-level window that holds `window` (itself when it is top-level).
HWND TopLevelOf(HWND window);
// True when `child` is `ancestor` or lies below it.
bool IsSelfOrDescendant(HWND ancestor, HWND child);
// The client rectangle's offset inside the window rectangle, by the styles.
RECT NonClientInsets(DWORD style, DWORD exStyle);
// The screen position of the window's client area.
POINT ClientOriginOnScreen(HWND window);
// Makes `window` the active top-level window, sending WM_NCACTIVATE and
// WM_ACTIVATE to the window that loses and the one that gains activation;
// with `moveFocus`, the focus then goes into the new window if it is not
// there yet (SetFocus, which places the focus itself, asks without).
void ActivateWindow(HWND window, bool moveFocus = true);
// Asks the display to paint the window again.
void RequestRepaint(HWND window);
// Where a display sends real keyboard input: the focus, or the active window
// when nothing has the focus.
HWND KeyboardInputTarget();
// Where a display sends a real mouse message at a screen point: the window
// with the capture, else the deepest visible window under the point (the
// active window before the others, then the newest); null over no window or
// over a disabled one. `client` receives the point in that window's client
// coordinates.
HWND MouseInputTarget(POINT screen, POINT* client);

// --- message queue (message_queue.cpp) ---------------------------------------

// Drops every posted message addressed to `window` (it is being destroyed).
void DropPostedMessages(HWND window);
// Posts a message ahead of everything already queued (the characters that
// TranslateMessage makes are read before later input).
void PostMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- cursors (cursor.cpp) ------------------------------------------------------

// What the default handling of WM_SETCURSOR shows: for HTCLIENT the class
// cursor of `window` (nothing changes when the class has none), the sizing
// cursors on the frame's edges and corners, the arrow everywhere else.
void SetCursorForHitTest(HWND window, int hitTest);

// --- fonts (font.cpp) ----------------------------------------------------------

struct FontInfo {
  std::string face;
  int pointSize;
  DisplayFontMetrics metrics;
};

// A handle for the face at that size; the same pair always gives the same handle.
HFONT FontHandleFor(const std::string& face, int pointSize);
// The font behind a handle, or null.
const FontInfo* FindFont(HFONT font);
// The system font that windows without a font of their own use.
HFONT SystemFontHandle();

// --- helpers ---------------------------------------------------------------------

// value * numerator / denominator, rounded to the nearest, halves away from 0.
int MultiplyDivide(int value, int numerator, int denominator);
// A coordinate or count worked out in 64 bits, stopped at the ends of the
// 32-bit range: window edges and scroll positions never overflow.
LONG ClampToLong(long long value);
