// Where the stand-in's windows meet a screen.
//
// The window system (platform/user/) owns every window semantic; a display only
// shows windows, paints what the window system describes (window_paint.h),
// measures text and turns real input into posted messages. This table of functions is
// the one such table in the project. Two displays exist: the headless one
// (tests, machines without a screen) and a real one; the headless one is in use
// until another is chosen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/display/accessible_description.h"
#include "platform/display/window_paint.h"
#include "platform/win32.h"

// The system cursors by their IDC_ numbers: the one list that LoadImageA, the
// default handling of WM_SETCURSOR and the displays go by.
namespace system_cursor {
enum : int {
  kHidden = 0,  // no cursor shown
  kArrow = 32512, kIBeam = 32513, kWait = 32514, kCross = 32515, kUpArrow = 32516,
  kSizeNWSE = 32642, kSizeNESW = 32643, kSizeWE = 32644, kSizeNS = 32645, kSizeAll = 32646,
  kNo = 32648, kAppStarting = 32650,
};
inline constexpr int kAll[] = {kArrow,    kIBeam,  kWait,   kCross,   kUpArrow, kSizeNWSE,
                               kSizeNESW, kSizeWE, kSizeNS, kSizeAll, kNo,      kAppStarting};
}  // namespace system_cursor

// The average character width and the cell height of a font, in pixels: what
// dialog base units are made of.
struct DisplayFontMetrics {
  int averageWidth;
  int height;
};

struct DisplayBackend {
  const char* name;
  // The whole screen and the part of it that windows may use (the screen
  // without its task bar), in pixels.
  RECT (*ScreenRect)();
  RECT (*WorkArea)();
  // Metrics of a typeface at a point size; unknown faces get a fallback.
  DisplayFontMetrics (*MeasureFont)(const char* face, int pointSize);
  // Width in pixels of code page text in that font.
  int (*MeasureText)(const DisplayFontMetrics& font, std::string_view text);
  // A window came into being, is about to go, changed its visibility or its
  // rectangle.
  void (*WindowCreated)(HWND window);
  void (*WindowDestroyed)(HWND window);
  void (*WindowShown)(HWND window, bool visible);
  void (*WindowMoved)(HWND window);
  // The window's look changed (text, state, focus, caret, selection): paint
  // it again. Whatever its description for assistive technology holds
  // changes its look too, so this is also the news of such a change.
  void (*Invalidate)(HWND window);
  // Shows the cursor at once; systemCursorId is one of system_cursor::kAll,
  // or kHidden.
  void (*ShowCursor)(int systemCursorId);
  // Called whenever the queue is polled: turns pending real input into posted
  // messages. Never waits.
  void (*PollInput)();
  // The screen's dots per inch (96 when unknown).
  int (*Dpi)();
  // The desktop's clipboard, as UTF-8 text with LF line breaks. Set offers
  // the text to every program (this one owns the clipboard from then on);
  // Get reads what the clipboard holds, whoever put it there, and is false
  // when it holds no text. Of another program's text Get keeps the first
  // `mostBytes` bytes only (the rest is read and dropped, so the cost is
  // that of what is kept); the program's own text comes back whole.
  void (*SetClipboardText)(const std::string& utf8);
  bool (*GetClipboardText)(std::string& utf8, std::size_t mostBytes);
};

// The display in use (the headless one until another is chosen).
const DisplayBackend& CurrentDisplay();
void UseDisplay(const DisplayBackend* display);

// The headless display: no screen, fixed metrics (see headless.cpp).
extern const DisplayBackend kHeadlessDisplay;

// The real display (the FLTK one, linked only into the program): opens the
// screen that DISPLAY names and puts it in use. Without a screen to open it
// says so in one line on standard error and returns false.
bool UseScreenDisplay();

// --- what the window system offers a display ------------------------------------
//
// The window system implements these; a display calls them and nothing else
// of it.

// What `window` and its visible children look like now, for the display to
// draw (window_paint.cpp). False when it is no live window or it is hidden.
bool DescribeWindow(HWND window, WindowPaint* paint);
// Where a top-level window lies on the screen (its window rectangle) and its
// title, in code page bytes (window_paint.cpp). False for a child window and
// for a handle that names no live window.
bool DescribeTopLevel(HWND window, RECT* rect, std::string* title);
// What `window` is to assistive technology now (accessible_description.cpp);
// false when it names no live window.
bool DescribeAccessible(HWND window, AccessibleDescription* description);
// The visible child of `window` that lies under a screen point, the one
// above the others where they overlap, or null.
HWND AccessibleChildAt(HWND window, POINT screen);
// Where the character at a byte position of a text box lies on the screen;
// false past its end and for a window that is no text box.
bool AccessibleCharacterBox(HWND window, int position, RECT* screen);
// Posts a message whose lParam is a text (WM_SETTEXT, EM_REPLACESEL): the
// queue keeps a copy of `text` and hands its address as lParam, valid while
// the message is dispatched, as a request of assistive technology needs. The
// copy is freed when the sixteenth such message after it is taken out, or
// with the message when its window goes.
BOOL PostTextMessage(HWND window, UINT message, WPARAM wParam, const std::string& text);
// The top-level window that holds `window` (itself when it is top-level).
HWND TopLevelOf(HWND window);
// Whether a top-level window is a menu: the screen shows it above every
// other window, outside the window manager's care; it never takes the
// keyboard, and while it is shown the mouse and the keyboard are the
// program's wherever the pointer is (a click elsewhere closes the menu).
bool IsMenuWindow(HWND window);

// The screen (a window manager, the user through it) moved a top-level window
// or gave one of them the keyboard (null: a window of another program took
// it): the window system follows, so that its rectangles and its active
// window are what the screen shows. A move of the window that the window
// system itself is moving is ignored.
void FollowScreenMove(HWND window, int x, int y);
void FollowScreenActivation(HWND window);

// Where a display sends real keyboard input: the focus, or the active window
// when nothing has the focus.
HWND KeyboardInputTarget();
// Where a display sends a real mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_RBUTTONDOWN or WM_RBUTTONUP) at a screen point: to the window under it (or with the
// capture) in client coordinates, or as the non-client message with the
// hit-test code where WM_NCHITTEST answers other than HTCLIENT. False when no
// window took it. A display that knows which top-level window the screen
// shows under the point names it as `shownAt`: the screen's stacking, not the
// window system's, decides then (a window raised on the screen takes the
// clicks that land on it).
bool PostMouseInput(UINT message, WPARAM keys, POINT screen, HWND shownAt = nullptr);
// Posts a real turn of the wheel by `delta` (WHEEL_DELTA a notch, away from
// the user positive) at a screen point: WM_MOUSEWHEEL goes to the window
// under the mouse (or with the capture), with the point in screen
// coordinates.
void PostWheelInput(POINT screen, int delta, WPARAM keys);

// The keyboard layout (keyboard_layout.cpp): the character that a virtual key
// makes on the US layout, as TranslateMessage gives it (control characters
// with Ctrl), or 0 for none; the virtual key of the US layout that makes a
// printable ASCII character (with or without Shift), or 0 for none.
int CharacterOfKey(WPARAM key, bool shift, bool control);
int VirtualKeyOfCharacter(char32_t character);
