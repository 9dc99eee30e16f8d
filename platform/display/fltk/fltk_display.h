// What the parts of the FLTK display share (fonts and text, drawing
// primitives, control painters, top-level windows, input translation). Only
// the fltk_*.cpp files include this header.
#pragma once

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <X11/Xlib.h>

#include <string>
#include <string_view>

#include "platform/display/display.h"

namespace fltk_display {

// --- colours of the classic desktop ------------------------------------------

inline const Fl_Color kFace = fl_rgb_color(212, 208, 200);
inline const Fl_Color kHighlight = fl_rgb_color(255, 255, 255);
inline const Fl_Color kShadow = fl_rgb_color(128, 128, 128);
inline const Fl_Color kDarkShadow = fl_rgb_color(64, 64, 64);
inline const Fl_Color kWindowBack = fl_rgb_color(255, 255, 255);
inline const Fl_Color kText = fl_rgb_color(0, 0, 0);
inline const Fl_Color kGrayText = fl_rgb_color(128, 128, 128);
inline const Fl_Color kSelection = fl_rgb_color(10, 36, 106);
inline const Fl_Color kSelectionText = fl_rgb_color(255, 255, 255);
inline const Fl_Color kActiveCaption = fl_rgb_color(10, 36, 106);
inline const Fl_Color kActiveCaptionEnd = fl_rgb_color(166, 202, 240);
inline const Fl_Color kInactiveCaption = fl_rgb_color(128, 128, 128);
inline const Fl_Color kInactiveCaptionEnd = fl_rgb_color(192, 192, 192);

// A rectangle in the coordinates of the FLTK window being drawn.
struct Area {
  int x, y, w, h;
};
// A rectangle of the window system's, moved by (dx, dy).
Area AreaOf(const RECT& rect, int dx, int dy);

// --- text and fonts (fltk_fonts.cpp) --------------------------------------------

struct FlFont {
  Fl_Font face;
  int size;  // in pixels
};
// The FLTK font that stands for a typeface of the window system, and the
// bold face of the caption.
FlFont FlFontOf(const PaintFont& font);
FlFont CaptionFont();
void UseFont(const FlFont& font);
// Width in pixels of code page text.
int TextWidth(const FlFont& font, std::string_view bytes);

// The display's answers about the screen and its fonts.
RECT ScreenRect();
RECT WorkArea();
int ScreenDpi();
DisplayFontMetrics MeasureFont(const char* face, int pointSize);
int MeasureText(const DisplayFontMetrics& metrics, std::string_view text);

// --- drawing primitives (fltk_draw.cpp) -----------------------------------------

void Frame(const Area& area, Fl_Color topLeft, Fl_Color bottomRight);
void RaisedEdge(const Area& area);
void ButtonEdge(const Area& area);
void SunkenEdge(const Area& area);
void FocusRect(const Area& area);
// Drawing clipped to an area for as long as the guard lives (FLTK's clip
// stack, pushed and popped in pairs).
class ScopedClip {
 public:
  explicit ScopedClip(const Area& area) { fl_push_clip(area.x, area.y, area.w, area.h); }
  ~ScopedClip() { fl_pop_clip(); }
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;
};
// The track of a scroll bar: highlight and face in a checkerboard.
void CheckeredTrack(const Area& area);

// A text of the window system's in UTF-8 for the screen, and where its
// underlined character lies in the UTF-8 (start and length, or -1).
struct PreparedText {
  std::string utf8;
  int underlineStart = -1;
  int underlineLength = 0;
};
// Code page text as a description carries it, with the index of the
// character to underline (-1: none).
PreparedText Prepare(const std::string& bytes, int underline);
int PreparedWidth(const PreparedText& text);
// Draws with the top of the line at `top`, in the current font and colour.
void DrawPrepared(const PreparedText& text, int x, int top);
// In black, or embossed gray as a disabled control shows its text.
void DrawPreparedState(const PreparedText& text, int x, int top, bool enabled);

void DrawArrowButton(const Area& area, bool up, bool enabled);
void DrawCloseButton(const Area& area, bool enabled, bool pressed);
// The small icon of a window without one of its own: a window in miniature.
void DrawSmallIcon(const Area& area);

// --- painting (fltk_painters.cpp) ---------------------------------------------------

// Paints `window` and its children as the window system describes them;
// `outer` is its window rectangle in the FLTK window's coordinates.
void PaintWindow(HWND window, const Area& outer);

// --- the program's icon (fltk_icon.cpp) ---------------------------------------------

// Gives every window from now on the program's icon.
void UseProgramIcon();

// --- input (fltk_input.cpp) -----------------------------------------------------------

// A mouse event (FL_PUSH, FL_RELEASE, FL_DRAG, FL_MOVE) and a key event
// (FL_KEYDOWN, FL_KEYUP) as posted messages; `shownAt` is the top-level
// window that the screen shows under the mouse, when the event says.
void HandleMouse(int event, HWND shownAt);
// A turn of the mouse wheel: WM_MOUSEWHEEL to the window under the mouse.
void HandleWheel();
void HandleKey(int event);
// Releases every key whose press went out (the keyboard left the program).
void ReleaseHeldKeys();

// --- assistive technology (fltk_accessibility.cpp) -------------------------------

// Puts the windows on the desktop's accessibility bus when it runs (else
// does nothing), and takes them off again (at exit, when the screen is lost).
void StartAccessibility();
void StopAccessibility();
// Called whenever the queue is polled: tells the bus what changed and
// answers the requests that wait. Never waits.
void ServeAccessibility();
// The display's news: a window's look or place changed (or it came into
// being), a top-level window was shown or hidden, a window is about to go,
// the wait cursor came or went (told at once).
void AccessibleChanged(HWND window);
void AccessibleTopShown(HWND window, bool shown);
void AccessibleDestroyed(HWND window);
void AccessibleBusyChanged();
// A real key event, offered to the assistive technology that listens for
// keys before the window system sees it; true when it took the key.
bool AccessibleKeyEvent(bool press, const XKeyEvent* key);

}  // namespace fltk_display
