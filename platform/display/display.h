// Where the stand-in's windows meet a screen.
//
// The window system (platform/user/) owns every window semantic; a display only
// shows windows, paints what the window system describes (window_paint.h),
// measures text and turns real input into posted messages. This table of functions is
// the one such table in the project. Two displays exist: the headless one
// (tests, machines without a screen) and a real one; the headless one is in use
// until another is chosen.
#pragma once

#include <string>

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
  // Width in pixels of `length` bytes of text in that font.
  int (*MeasureText)(const DisplayFontMetrics& font, const char* text, int length);
  // A window came into being, is about to go, changed its visibility or its
  // rectangle.
  void (*WindowCreated)(HWND window);
  void (*WindowDestroyed)(HWND window);
  void (*WindowShown)(HWND window, bool visible);
  void (*WindowMoved)(HWND window);
  // The window's look changed (text, state): paint it again.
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
  // when it holds no text.
  void (*SetClipboardText)(const std::string& utf8);
  bool (*GetClipboardText)(std::string& utf8);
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

// --- what the window system answers a display ------------------------------------

// What `window` and its visible children look like now, for the display to
// draw. False when it is no live window or it is hidden.
bool DescribeWindow(HWND window, WindowPaint* paint);
