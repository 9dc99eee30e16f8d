// The stand-in window system's internal surface: what its units (windows,
// message queue, dialog manager, message box, cursors, controls) share beyond
// the public Win32 API. Nothing above platform/ includes this header.
//
// All windows belong to the one user-interface thread; the registry is not
// guarded against other threads.
#pragma once

#include <cstddef>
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
  // WM_DESTROY and WM_NCDESTROY come once each, even when a window destroys
  // its parent while it is being destroyed itself.
  bool destroySent;
  bool nonClientDestroySent;
};

// --- registry (window.cpp) ---------------------------------------------------

// The window's record, or null for a handle that names no live window.
WindowInfo* FindWindowInfo(HWND window);
// True when `child` is `ancestor` or lies below it.
bool IsSelfOrDescendant(HWND ancestor, HWND child);
// The screen position of the window's client area.
POINT ClientOriginOnScreen(HWND window);
// Makes `window` the active top-level window, sending WM_NCACTIVATE and
// WM_ACTIVATE to the window that loses and the one that gains activation;
// with `moveFocus`, the focus then goes into the new window if it is not
// there yet (SetFocus, which places the focus itself, asks without).
void ActivateWindow(HWND window, bool moveFocus = true);
// Moves a top-level window as Windows does for SetWindowPos with
// SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE: WM_WINDOWPOSCHANGING, the
// display told, WM_WINDOWPOSCHANGED (whose default handling sends WM_MOVE).
void MoveTopLevelWindow(HWND window, int x, int y);
// What Windows does when it takes a button press for `target` from the queue
// while its top-level window is not active: WM_MOUSEACTIVATE, and activation
// when the answer asks for it.
void ActivateOnButtonDown(HWND target, UINT message, int hitTest);
// Asks the display to paint the window again.
void RequestRepaint(HWND window);
// Where a display sends a real mouse message at a screen point: the window
// with the capture, else the deepest visible window under the point (the
// active window before the others, then the newest); null over no window or
// over a disabled one. `client` receives the point in that window's client
// coordinates. Without `followCapture`, the capture is passed over. A display
// that knows which top-level window the screen shows under the point names
// it as `shownAt`: the screen's stacking, not the window system's, decides
// then (a window raised on the screen takes the clicks that land on it).
HWND MouseInputTarget(POINT screen, POINT* client, bool followCapture = true,
                      HWND shownAt = nullptr);
// The message that a real mouse message at a screen point becomes (its
// window, its client or non-client form and parameters), with or without the
// capture; false when no window takes it.
bool RouteMouseInput(UINT message, WPARAM keys, POINT screen, bool captured, HWND shownAt,
                     MSG* routed);

// --- non-client area (non_client.cpp) -------------------------------------------

// Where the parts of a window's non-client area lie, in window coordinates
// (0, 0 at the top left of the window rectangle); a part that the window
// lacks is an empty rectangle.
struct NonClientLayout {
  int frame;      // width of the outer frame (border, dialog or sizing frame)
  bool sizing;    // the frame is a sizing frame
  RECT caption;   // the caption bar, without the line below it
  RECT systemMenu;   // where the system-menu icon answers the mouse
  RECT icon;         // the small icon as drawn
  RECT closeBox;     // where the close button answers the mouse
  RECT closeButton;  // the close button as drawn
  RECT clientEdge;   // the sunken edge's outer rectangle
  RECT verticalScroll;
  RECT horizontalScroll;
  RECT client;
};
NonClientLayout LayoutNonClient(DWORD style, DWORD exStyle, int width, int height);
// Width of the outer frame that the styles give.
int FrameWidthOf(DWORD style, DWORD exStyle);
// The client rectangle's offset inside the window rectangle, by the styles.
RECT NonClientInsets(DWORD style, DWORD exStyle);
// What WM_NCHITTEST answers by default for a screen point.
int NonClientHitTest(HWND window, POINT screen);
// The default handling of WM_NCLBUTTONDOWN and of WM_SYSCOMMAND SC_MOVE.
void NonClientButtonDown(HWND window, int hitTest, LPARAM screenPoint);
void SystemMoveCommand(HWND window, LPARAM screenPoint);
// SC_MOVE from the system menu: the arrow keys move the window 8 pixels a
// press (the mouse moves it too), Enter or a click keeps the place, Esc
// goes back.
void KeyboardMoveCommand(HWND window);
// The window that SC_MOVE is moving, and the one whose close button is held
// down (for painting it pressed); null when none.
HWND WindowBeingMoved();
HWND PressedCloseBox();
// The thumb of a text box's vertical scroll bar whose track (between the
// arrows) is `track` pixels long: its top within the track and its height (0
// when the track has no room for one). False when there is nothing to scroll.
bool ScrollBarThumb(HWND window, int track, int* top, int* height);

// --- menus (menu.cpp) ------------------------------------------------------------

// The menu window class, "#32768": a popup menu while it is tracked.
LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What the menu window shows: its items, the highlighted one among them.
void DescribeMenuWindow(HWND window, const RECT& client, WindowPaint* paint);
// The same for assistive technology: its items in screen coordinates.
void DescribeMenuItems(HWND window, std::vector<AccessibleItem>* items);
// The default handling of the system menu: WM_SYSCOMMAND SC_KEYMENU (with
// `byKeyboard`) or SC_MOUSEMENU tracks it below the caption's icon; a context
// menu on the caption tracks it at `screen` as a popup menu.
void TrackSystemMenu(HWND window, bool byKeyboard);
void TrackSystemMenuAt(HWND window, POINT screen);
// The default handling of WM_INITMENUPOPUP for the system menu: its items
// greyed as the window's styles and state say.
void GreySystemMenu(HWND window, HMENU menu);
// The window goes: so does its system menu.
void ForgetSystemMenu(HWND window);

// --- system metrics (system_metrics.cpp) ----------------------------------------

// The system DPI (96 when the display does not know it) and a size of the
// 96-dpi desktop scaled to it.
int SystemDpi();
int ScaleToDpi(int pixelsAt96Dpi);
// The side of a check box's square, in pixels.
int CheckBoxSquare();

// --- message queue (message_queue.cpp) ---------------------------------------

// Drops every posted message addressed to `window` (it is being destroyed).
void DropPostedMessages(HWND window);
// True while a release of the left button waits in the queue (the capture
// that a press took usually ends when it is read).
bool ButtonReleaseWaiting();
// Posts a display's mouse message, the mouse being at `screen`: that message
// and those posted after it carry the position in their pt. A second press of
// the left button on a window whose class has CS_DBLCLKS, within the
// double-click time and distance of the first, becomes WM_LBUTTONDBLCLK; the
// press after that is a first press again.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen);
// Mouse input that waits in the queue for `window`, which held the capture
// and is going, goes where it would have gone without that capture: the
// press that closed a menu reaches the window under the mouse.
void RetargetPostedMouseInput(HWND window);

// The keyboard layout (keyboard_layout.cpp), the window system's answers to
// a display (window_paint.cpp) and where a display sends real input are
// declared in platform/display/display.h.


// --- message box (message_box.cpp) -----------------------------------------------

// True for the window of a box that MessageBoxA shows.
bool IsMessageBox(HWND window);

// --- cursors (cursor.cpp) ------------------------------------------------------

// What the default handling of WM_SETCURSOR shows: for HTCLIENT the class
// cursor of `window` (nothing changes when the class has none), the sizing
// cursors on the frame's edges and corners, the arrow everywhere else.
void SetCursorForHitTest(HWND window, int hitTest);

// --- fonts (font.cpp) ----------------------------------------------------------

struct FontInfo {
  std::string face;
  int pointSize;
  int dpi;  // the system DPI it was made for
  DisplayFontMetrics metrics;
};

// A handle for the face at that size and the system DPI; the same face, size
// and DPI always give the same handle.
HFONT FontHandleFor(const std::string& face, int pointSize);
// The font behind a handle, or null.
const FontInfo* FindFont(HFONT font);
// The system font that windows without a font of their own use.
HFONT SystemFontHandle();
const FontInfo& SystemFont();
// The font behind a handle, or the system font when the handle has none.
const FontInfo& FontOrSystemFont(HFONT font);

// --- clipboard (clipboard.cpp) ------------------------------------------------------

// GetClipboardData(CF_TEXT) for a reader that takes no more than `mostBytes`
// bytes of the text (a paste into a text box with that much room): another
// program's text is kept no further than one byte past that, which tells the
// reader that there was more. The clipboard must be open.
HANDLE ClipboardTextUpTo(std::size_t mostBytes);

// --- helpers ---------------------------------------------------------------------

// A coordinate or count worked out in 64 bits, stopped at the ends of the
// 32-bit range: window edges and scroll positions never overflow.
LONG ClampToLong(long long value);
