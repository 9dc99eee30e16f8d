// The FLTK display: the stand-in's windows on a real X screen.
//
// Each visible top-level window is a borderless FLTK window placed exactly on
// the window system's window rectangle; the display draws the whole window
// itself, frame and caption included, in the classic desktop look, so that
// every pixel lies where the window system believes it is, with or without a
// window manager. What it paints it reads from the window system: records
// (class, rectangle, children in z order) and the public API (styles, texts,
// check and push states, the edit boxes' lines, selection and scroll
// position). Texts are code page bytes, shown as Unicode.
//
// Real input becomes posted messages and nothing else: mouse messages to
// the window that MouseInputTarget names, key messages to KeyboardInputTarget,
// WM_SYSCOMMAND SC_CLOSE for the close box and WM_VSCROLL for the arrows and
// the track of a text box's scroll bar. The key messages carry US virtual-key
// codes, the codes the message queue's TranslateMessage turns into
// characters; a typed character that those codes cannot express (a letter
// from a dead key or another layout) arrives as WM_CHAR in the code page.
//
// Linked only into the program, which chooses this display through
// UseScreenDisplay before any window exists (fonts keep the metrics of the
// display that measured them).
//
// Relies on FLTK 1.3 and Xlib, the window system's internal surface
// (window_system.h) and the code page layer (codepage.h).
#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/display/display.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

// --- colours of the classic desktop -----------------------------------------

const Fl_Color kFace = fl_rgb_color(212, 208, 200);
const Fl_Color kHighlight = fl_rgb_color(255, 255, 255);
const Fl_Color kShadow = fl_rgb_color(128, 128, 128);
const Fl_Color kDarkShadow = fl_rgb_color(64, 64, 64);
const Fl_Color kWindowBack = fl_rgb_color(255, 255, 255);
const Fl_Color kText = fl_rgb_color(0, 0, 0);
const Fl_Color kGrayText = fl_rgb_color(128, 128, 128);
const Fl_Color kSelection = fl_rgb_color(10, 36, 106);
const Fl_Color kSelectionText = fl_rgb_color(255, 255, 255);
const Fl_Color kActiveCaption = fl_rgb_color(10, 36, 106);
const Fl_Color kActiveCaptionEnd = fl_rgb_color(166, 202, 240);
const Fl_Color kInactiveCaption = fl_rgb_color(128, 128, 128);
const Fl_Color kInactiveCaptionEnd = fl_rgb_color(192, 192, 192);
const Fl_Color kTrack = fl_rgb_color(236, 234, 230);

// Non-client sizes that the drawing needs beyond NonClientInsets.
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;
constexpr int kScrollBarWidth = 17;
constexpr int kCheckBoxSize = 13;

// Virtual-key codes that the window system itself does not name.
constexpr int kVkPause = 0x13;
constexpr int kVkCapital = 0x14;
constexpr int kVkSnapshot = 0x2C;
constexpr int kVkLeftWindows = 0x5B;
constexpr int kVkRightWindows = 0x5C;
constexpr int kVkApps = 0x5D;
constexpr int kVkNumpad0 = 0x60;
constexpr int kVkMultiply = 0x6A;
constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkDecimal = 0x6E;
constexpr int kVkDivide = 0x6F;
constexpr int kVkF1 = 0x70;
constexpr int kVkF10 = 0x79;
constexpr int kVkNumLock = 0x90;
constexpr int kVkScrollLock = 0x91;

// --- text -----------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t c) {
  char buffer[8];
  int length = static_cast<int>(fl_utf8encode(static_cast<unsigned>(c), buffer));
  out.append(buffer, static_cast<std::size_t>(length));
}

// Code page bytes as UTF-8 for FLTK.
std::string Utf8Of(const char* bytes, int length) {
  std::string out;
  out.reserve(static_cast<std::size_t>(length) * 2);
  for (int i = 0; i < length; ++i)
    AppendUtf8(out, CodePageToUnicode(static_cast<unsigned char>(bytes[i])));
  return out;
}

std::string TextOf(HWND window) {
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// --- fonts -------------------------------------------------------------------

struct FlFont {
  Fl_Font face;
  int size;
};

// FLTK's Helvetica at 10 pixels measures 6 x 13, like the dialog font at
// 8 points; other sizes scale from there.
FlFont FlFontFor(const char* face, int pointSize) {
  if (pointSize <= 0) pointSize = 8;
  FlFont font{FL_HELVETICA, std::max(1, (pointSize * 10 + 4) / 8)};
  std::string name = face ? face : "";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.find("courier") != std::string::npos || name.find("fixed") != std::string::npos)
    font.face = FL_COURIER;
  else if (name == "system")
    font.face = FL_HELVETICA_BOLD;
  return font;
}

// The fonts measured so far, so that MeasureText, which gets metrics only,
// can find the font behind them.
struct MeasuredFont {
  DisplayFontMetrics metrics;
  FlFont font;
};
std::vector<MeasuredFont> measuredFonts;

FlFont FlFontOfMetrics(const DisplayFontMetrics& metrics) {
  for (const MeasuredFont& known : measuredFonts)
    if (known.metrics.averageWidth == metrics.averageWidth &&
        known.metrics.height == metrics.height)
      return known.font;
  return FlFont{FL_HELVETICA, std::max(1, metrics.height * 10 / 13)};
}

FlFont FlFontOfWindow(HWND window) {
  const FontInfo* font = FindFont(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  if (font == nullptr) font = FindFont(SystemFontHandle());
  if (font == nullptr) return FlFontFor("MS Sans Serif", 8);
  return FlFontFor(font->face.c_str(), font->pointSize);
}

int TextWidth(const FlFont& font, const char* bytes, int length) {
  if (length <= 0) return 0;
  fl_font(font.face, font.size);
  std::string utf8 = Utf8Of(bytes, length);
  return static_cast<int>(fl_width(utf8.data(), static_cast<int>(utf8.size())) + 0.5);
}

RECT FltkScreenRect() {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return RECT{x, y, x + w, y + h};
}

RECT FltkWorkArea() {
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, 0);
  return RECT{x, y, x + w, y + h};
}

DisplayFontMetrics FltkMeasureFont(const char* face, int pointSize) {
  FlFont font = FlFontFor(face, pointSize);
  fl_font(font.face, font.size);
  // The average width as Windows takes it for dialog units: the width of the
  // 52 letters over 26, plus one, halved.
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  double letters = fl_width(kLetters, 52);
  DisplayFontMetrics metrics;
  metrics.averageWidth = std::max(1, static_cast<int>((letters / 26 + 1) / 2));
  metrics.height = std::max(1, fl_height());
  measuredFonts.push_back({metrics, font});
  return metrics;
}

int FltkMeasureText(const DisplayFontMetrics& metrics, const char* text, int length) {
  return TextWidth(FlFontOfMetrics(metrics), text, length);
}

// --- drawing helpers -----------------------------------------------------------

void Frame(int x, int y, int w, int h, Fl_Color topLeft, Fl_Color bottomRight) {
  if (w <= 0 || h <= 0) return;
  fl_color(topLeft);
  fl_xyline(x, y, x + w - 1);
  fl_yxline(x, y, y + h - 1);
  fl_color(bottomRight);
  fl_xyline(x, y + h - 1, x + w - 1);
  fl_yxline(x + w - 1, y, y + h - 1);
}

void RaisedEdge(int x, int y, int w, int h) {
  Frame(x, y, w, h, kFace, kDarkShadow);
  Frame(x + 1, y + 1, w - 2, h - 2, kHighlight, kShadow);
}

void ButtonEdge(int x, int y, int w, int h) {
  Frame(x, y, w, h, kHighlight, kDarkShadow);
  Frame(x + 1, y + 1, w - 2, h - 2, kFace, kShadow);
}

void SunkenEdge(int x, int y, int w, int h) {
  Frame(x, y, w, h, kShadow, kHighlight);
  Frame(x + 1, y + 1, w - 2, h - 2, kDarkShadow, kFace);
}

void FocusRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  fl_color(kText);
  fl_line_style(FL_DOT, 1);
  fl_rect(x, y, w, h);
  fl_line_style(0);
}

// A label's text without its '&' marks, and where the marked letter lies in
// the UTF-8 (start and length, or -1).
struct PreparedText {
  std::string utf8;
  int underlineStart = -1;
  int underlineLength = 0;
};

PreparedText Prepare(const std::string& bytes, bool prefix) {
  PreparedText prepared;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (prefix && byte == '&') {
      if (i + 1 >= bytes.size()) break;
      ++i;
      byte = static_cast<unsigned char>(bytes[i]);
      if (byte != '&' && prepared.underlineStart < 0) {
        prepared.underlineStart = static_cast<int>(prepared.utf8.size());
        AppendUtf8(prepared.utf8, CodePageToUnicode(byte));
        prepared.underlineLength = static_cast<int>(prepared.utf8.size()) - prepared.underlineStart;
        continue;
      }
    }
    AppendUtf8(prepared.utf8, CodePageToUnicode(byte));
  }
  return prepared;
}

int PreparedWidth(const PreparedText& text) {
  return static_cast<int>(fl_width(text.utf8.data(), static_cast<int>(text.utf8.size())) + 0.5);
}

// Draws with the top of the line at `top`, in the current font and colour.
void DrawPrepared(const PreparedText& text, int x, int top) {
  int baseline = top + fl_height() - fl_descent();
  fl_draw(text.utf8.data(), static_cast<int>(text.utf8.size()), x, baseline);
  if (text.underlineStart >= 0) {
    int left = x + static_cast<int>(fl_width(text.utf8.data(), text.underlineStart) + 0.5);
    int width = static_cast<int>(
        fl_width(text.utf8.data() + text.underlineStart, text.underlineLength) + 0.5);
    fl_xyline(left, baseline + 1, left + std::max(width, 1) - 1);
  }
}

// Gray text as a disabled control shows it: embossed.
void DrawPreparedState(const PreparedText& text, int x, int top, bool enabled) {
  if (enabled) {
    fl_color(kText);
    DrawPrepared(text, x, top);
    return;
  }
  fl_color(kHighlight);
  DrawPrepared(text, x + 1, top + 1);
  fl_color(kShadow);
  DrawPrepared(text, x, top);
}

// --- painting the windows ---------------------------------------------------------

struct Area {
  int x, y, w, h;
};

bool IsClass(const WindowInfo* info, const char* name) {
  return info->windowClass != nullptr && info->windowClass->name == name;
}

// The scroll position of a text box: lines, the first shown and how many fit.
struct ScrollState {
  int lineCount;
  int firstLine;
  int visibleLines;
};

ScrollState EditScrollState(HWND edit) {
  ScrollState state{1, 0, 1};
  state.lineCount = std::max(1, static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0)));
  state.firstLine = static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
  RECT client{0, 0, 0, 0};
  GetClientRect(edit, &client);
  const FontInfo* font = FindFont(reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
  int lineHeight = font ? std::max(1, font->metrics.height) : 13;
  state.visibleLines = std::max(1, static_cast<int>(client.bottom) / lineHeight);
  return state;
}

// The thumb of a vertical scroll bar over `track` pixels; empty when there is
// nothing to scroll.
void ThumbOf(const ScrollState& state, int track, int* top, int* height) {
  *top = 0;
  *height = 0;
  if (state.lineCount <= state.visibleLines || track < 8) return;
  *height = std::max(8, track * state.visibleLines / state.lineCount);
  int range = state.lineCount - state.visibleLines;
  *top = (track - *height) * std::min(state.firstLine, range) / range;
}

void DrawArrow(int x, int y, int w, int h, bool up, bool enabled) {
  ButtonEdge(x, y, w, h);
  fl_color(kFace);
  fl_rectf(x + 2, y + 2, w - 4, h - 4);
  int cx = x + w / 2;
  int cy = y + h / 2;
  auto triangle = [&](int dx, int dy) {
    for (int row = 0; row < 4; ++row) {
      int line = up ? cy - 2 + row + dy : cy + 1 - row + dy;
      fl_xyline(cx - row + dx, line, cx + row + dx);
    }
  };
  if (!enabled) {
    fl_color(kHighlight);
    triangle(1, 1);
  }
  fl_color(enabled ? kText : kShadow);
  triangle(0, 0);
}

void DrawVerticalScrollBar(HWND edit, const Area& bar) {
  ScrollState state = EditScrollState(edit);
  int arrow = std::min(kScrollBarWidth, bar.h / 2);
  int track = bar.h - 2 * arrow;
  int thumbTop, thumbHeight;
  ThumbOf(state, track, &thumbTop, &thumbHeight);
  bool enabled = thumbHeight > 0 && IsWindowEnabled(edit);
  fl_color(kTrack);
  fl_rectf(bar.x, bar.y + arrow, bar.w, std::max(track, 0));
  DrawArrow(bar.x, bar.y, bar.w, arrow, true, enabled);
  DrawArrow(bar.x, bar.y + bar.h - arrow, bar.w, arrow, false, enabled);
  if (enabled) {
    int y = bar.y + arrow + thumbTop;
    fl_color(kFace);
    fl_rectf(bar.x, y, bar.w, thumbHeight);
    ButtonEdge(bar.x, y, bar.w, thumbHeight);
  }
}

void DrawCloseBox(int x, int y, bool enabled) {
  ButtonEdge(x, y, kCaptionButtonWidth, kCaptionButtonHeight);
  fl_color(kFace);
  fl_rectf(x + 2, y + 2, kCaptionButtonWidth - 4, kCaptionButtonHeight - 4);
  auto cross = [&](int dx, int dy) {
    int left = x + 4 + dx, top = y + 3 + dy;
    for (int i = 0; i < 7; ++i) {
      fl_xyline(left + i, top + i, left + i + 1);
      fl_xyline(left + 6 - i, top + i, left + 7 - i);
    }
  };
  if (!enabled) {
    fl_color(kHighlight);
    cross(1, 1);
  }
  fl_color(enabled ? kText : kShadow);
  cross(0, 0);
}

bool HasDialogFrame(const WindowInfo* info) {
  return (info->style & WS_DLGFRAME) || (info->exStyle & WS_EX_DLGMODALFRAME) ||
         (info->parent == nullptr && (info->style & DS_MODALFRAME));
}

// Where the close box of a captioned window lies, in window coordinates.
bool CloseBoxOf(const WindowInfo* info, Area* box) {
  if ((info->style & WS_CAPTION) != WS_CAPTION || !(info->style & WS_SYSMENU)) return false;
  RECT insets = NonClientInsets(info->style, info->exStyle);
  int width = info->rect.right - info->rect.left;
  int frame = insets.left - ((info->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
  int captionTop = frame;
  int captionHeight = insets.top - frame - ((info->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
  *box = Area{width - frame - 2 - kCaptionButtonWidth,
              captionTop + (captionHeight - 1 - kCaptionButtonHeight) / 2, kCaptionButtonWidth,
              kCaptionButtonHeight};
  return true;
}

void DrawNonClient(HWND window, const WindowInfo* info, const Area& outer) {
  RECT insets = NonClientInsets(info->style, info->exStyle);
  int frame = 0;
  int x = outer.x, y = outer.y, w = outer.w, h = outer.h;
  if (info->style & WS_THICKFRAME) {
    frame = 4;
  } else if (HasDialogFrame(info)) {
    frame = 3;
  } else if (info->style & WS_BORDER) {
    frame = 1;
  }
  if (frame == 1) {
    fl_color(kText);
    fl_rect(x, y, w, h);
  } else if (frame > 1) {
    fl_color(kFace);
    fl_rectf(x, y, w, h);
    RaisedEdge(x, y, w, h);
  }
  x += frame;
  y += frame;
  w -= 2 * frame;
  h -= 2 * frame;
  if ((info->style & WS_CAPTION) == WS_CAPTION) {
    int captionHeight = insets.top - frame - ((info->exStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
    bool active = GetActiveWindow() == window;
    Fl_Color from = active ? kActiveCaption : kInactiveCaption;
    Fl_Color to = active ? kActiveCaptionEnd : kInactiveCaptionEnd;
    for (int column = 0; column < w; ++column) {
      fl_color(fl_color_average(to, from, w > 1 ? static_cast<float>(column) / (w - 1) : 0.0f));
      fl_yxline(x + column, y, y + captionHeight - 2);
    }
    fl_color(kFace);
    fl_xyline(x, y + captionHeight - 1, x + w - 1);
    int textRight = x + w - 2;
    Area close;
    if (CloseBoxOf(info, &close)) {
      DrawCloseBox(outer.x + close.x, outer.y + close.y, IsWindowEnabled(window) != FALSE);
      textRight = outer.x + close.x - 2;
    }
    std::string title = TextOf(window);
    PreparedText text = Prepare(title, false);
    fl_font(FL_HELVETICA_BOLD, 10);
    fl_color(active ? kHighlight : kFace);
    fl_push_clip(x, y, std::max(textRight - x, 0), captionHeight);
    DrawPrepared(text, x + 3, y + (captionHeight - 1 - fl_height()) / 2);
    fl_pop_clip();
    y += captionHeight;
    h -= captionHeight;
  }
  if (info->exStyle & WS_EX_CLIENTEDGE) {
    SunkenEdge(x, y, w, h);
    x += 2;
    y += 2;
    w -= 4;
    h -= 4;
  }
  if (info->style & WS_VSCROLL) {
    int barHeight = h - ((info->style & WS_HSCROLL) ? kScrollBarWidth : 0);
    if (IsClass(info, "EDIT"))
      DrawVerticalScrollBar(window, Area{x + w - kScrollBarWidth, y, kScrollBarWidth, barHeight});
    else
      DrawArrow(x + w - kScrollBarWidth, y, kScrollBarWidth, barHeight, true, false);
  }
}

void DrawPushButton(HWND window, const Area& box, UINT state, bool isDefault, bool enabled) {
  int x = box.x, y = box.y, w = box.w, h = box.h;
  fl_color(kFace);
  fl_rectf(x, y, w, h);
  bool pushed = (state & BST_PUSHED) != 0;
  if (isDefault) {
    fl_color(kText);
    fl_rect(x, y, w, h);
    x += 1;
    y += 1;
    w -= 2;
    h -= 2;
  }
  if (pushed) {
    fl_color(kShadow);
    fl_rect(x, y, w, h);
  } else {
    ButtonEdge(x, y, w, h);
  }
  FlFont font = FlFontOfWindow(window);
  fl_font(font.face, font.size);
  PreparedText text = Prepare(TextOf(window), true);
  int textX = x + (w - PreparedWidth(text)) / 2 + (pushed ? 1 : 0);
  int textY = y + (h - fl_height()) / 2 + (pushed ? 1 : 0);
  fl_push_clip(x + 2, y + 2, std::max(w - 4, 0), std::max(h - 4, 0));
  DrawPreparedState(text, textX, textY, enabled);
  fl_pop_clip();
  if (state & BST_FOCUS) FocusRect(x + 3, y + 3, w - 6, h - 6);
}

void DrawCheckBox(HWND window, const Area& box, UINT state, bool enabled) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  bool leftText = (style & BS_LEFTTEXT) != 0;
  int boxX = leftText ? box.x + box.w - kCheckBoxSize : box.x;
  int boxY = box.y + (box.h - kCheckBoxSize) / 2;
  fl_color((state & BST_PUSHED) || !enabled ? kFace : kWindowBack);
  fl_rectf(boxX + 2, boxY + 2, kCheckBoxSize - 4, kCheckBoxSize - 4);
  SunkenEdge(boxX, boxY, kCheckBoxSize, kCheckBoxSize);
  UINT check = state & 3;
  if (check != BST_UNCHECKED) {
    fl_color(check == BST_CHECKED && enabled ? kText : kShadow);
    // The tick, three pixels thick: down to the right, then up.
    for (int i = 0; i < 3; ++i) {
      fl_line(boxX + 3, boxY + 5 + i, boxX + 5, boxY + 7 + i);
      fl_line(boxX + 5, boxY + 7 + i, boxX + 9, boxY + 3 + i);
    }
  }
  FlFont font = FlFontOfWindow(window);
  fl_font(font.face, font.size);
  PreparedText text = Prepare(TextOf(window), true);
  int textWidth = PreparedWidth(text);
  int textX = leftText ? box.x : box.x + kCheckBoxSize + 4;
  int textY = box.y + (box.h - fl_height()) / 2;
  int room = box.w - kCheckBoxSize - 4;
  fl_push_clip(leftText ? box.x : textX, box.y, std::max(room, 0), box.h);
  DrawPreparedState(text, textX, textY, enabled);
  fl_pop_clip();
  if (state & BST_FOCUS)
    FocusRect(textX - 1, textY - 1, std::min(textWidth, room) + 2, fl_height() + 2);
}

void DrawButton(HWND window, const Area& client, bool enabled) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  UINT type = style & BS_TYPEMASK;
  UINT state = static_cast<UINT>(SendMessageA(window, BM_GETSTATE, 0, 0));
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    DrawPushButton(window, client, state, type == BS_DEFPUSHBUTTON, enabled);
    return;
  }
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  if (type == BS_GROUPBOX) return;
  DrawCheckBox(window, client, state, enabled);
}

// The lines of a label: broken at CR LF and at a lone LF.
std::vector<std::string> LabelLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
    } else if (text[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(text[i]);
    }
  }
  return lines;
}

// A label's line broken into pieces no wider than `width` (in the current
// font), after the blanks that follow a word; a word wider than the label
// stands alone and is cut off.
std::vector<std::string> WrapLabelLine(const std::string& line, int width, bool prefix) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = start, fits = start;
    while (end < line.size()) {
      std::size_t next = end;
      while (next < line.size() && line[next] != ' ') ++next;  // the word
      while (next < line.size() && line[next] == ' ') ++next;  // its blanks
      std::string candidate = line.substr(start, next - start);
      while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
      if (fits > start && PreparedWidth(Prepare(candidate, prefix)) > width) break;
      fits = next;
      end = next;
    }
    pieces.push_back(line.substr(start, fits - start));
    start = fits;
  }
  if (pieces.empty()) pieces.emplace_back();
  return pieces;
}

void DrawStatic(HWND window, const Area& client, bool enabled) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  FlFont font = FlFontOfWindow(window);
  fl_font(font.face, font.size);
  int top = client.y;
  UINT alignment = style & 3;
  bool prefix = !(style & SS_NOPREFIX);
  for (const std::string& line : LabelLines(TextOf(window))) {
    for (const std::string& piece : WrapLabelLine(line, client.w, prefix)) {
      PreparedText text = Prepare(piece, prefix);
      int x = client.x;
      if (alignment == SS_CENTER) x += (client.w - PreparedWidth(text)) / 2;
      if (alignment == SS_RIGHT) x += client.w - PreparedWidth(text);
      DrawPreparedState(text, x, top, enabled);
      top += fl_height();
    }
  }
}

void DrawEdit(HWND window, const Area& client, bool enabled) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  bool readOnly = (style & ES_READONLY) != 0;
  fl_color(enabled && !readOnly ? kWindowBack : kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  std::string text = TextOf(window);
  if (style & ES_PASSWORD) text.assign(text.size(), '*');
  FlFont font = FlFontOfWindow(window);
  const FontInfo* fontInfo =
      FindFont(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  fl_font(font.face, font.size);
  int lineHeight = fontInfo ? std::max(1, fontInfo->metrics.height) : fl_height();
  DWORD selStart = 0, selEnd = 0;
  SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
               reinterpret_cast<LPARAM>(&selEnd));
  bool focused = GetFocus() == window;
  bool showSelection = focused || (style & ES_NOHIDESEL);
  int length = static_cast<int>(text.size());

  bool multiline = (style & ES_MULTILINE) != 0;
  int lineCount =
      multiline ? std::max(1, static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0))) : 1;
  int first = multiline ? static_cast<int>(SendMessageA(window, EM_GETFIRSTVISIBLELINE, 0, 0)) : 0;
  fl_push_clip(client.x, client.y, client.w, client.h);
  int caret = static_cast<int>(selEnd);
  for (int line = std::max(first, 0), row = 0; line < lineCount && row * lineHeight < client.h;
       ++line, ++row) {
    int start = 0, count = length, nextStart = length + 1;
    if (multiline) {
      start = static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
      if (start < 0 || start > length) break;
      count = static_cast<int>(SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
      count = std::clamp(count, 0, length - start);
      if (line + 1 < lineCount) {
        nextStart =
            static_cast<int>(SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(line + 1), 0));
        if (nextStart < 0) nextStart = length + 1;
      }
    }
    int top = client.y + row * lineHeight;
    int baseline = top + fl_height() - fl_descent();
    std::string utf8 = Utf8Of(text.data() + start, count);
    fl_color(enabled ? kText : kGrayText);
    fl_draw(utf8.data(), static_cast<int>(utf8.size()), client.x, baseline);
    int from = std::max(static_cast<int>(selStart), start);
    int to = std::min(static_cast<int>(selEnd), start + count);
    if (showSelection && from < to) {
      int left = client.x + TextWidth(font, text.data() + start, from - start);
      int right = client.x + TextWidth(font, text.data() + start, to - start);
      fl_color(kSelection);
      fl_rectf(left, top, right - left, lineHeight);
      std::string selected = Utf8Of(text.data() + from, to - from);
      fl_font(font.face, font.size);
      fl_color(kSelectionText);
      fl_draw(selected.data(), static_cast<int>(selected.size()), left, baseline);
    }
    // The caret stands on the line that holds it; at a wrap point, the later line.
    if (focused && caret >= start && caret < nextStart) {
      int x =
          client.x + TextWidth(font, text.data() + start, std::min(caret, start + count) - start);
      fl_color(kText);
      fl_yxline(x, top, top + lineHeight - 1);
    }
    fl_font(font.face, font.size);
  }
  fl_pop_clip();
}

void DrawMessageBoxIcon(HWND window, const Area& client) {
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  LONG icon = GetWindowLongA(window, GWL_USERDATA);
  int size = std::min(client.w, client.h);
  int x = client.x, y = client.y;
  const char* mark = "i";
  Fl_Color back = kWindowBack, ink = fl_rgb_color(0, 0, 255);
  switch (icon & MB_ICONMASK) {
    case MB_ICONHAND:
      back = fl_rgb_color(255, 0, 0);
      ink = kHighlight;
      mark = "X";
      break;
    case MB_ICONQUESTION:
      mark = "?";
      break;
    case MB_ICONEXCLAMATION: {
      fl_color(fl_rgb_color(255, 255, 0));
      fl_polygon(x + size / 2, y + 1, x + size - 1, y + size - 2, x + 1, y + size - 2);
      fl_color(kText);
      fl_loop(x + size / 2, y + 1, x + size - 1, y + size - 2, x + 1, y + size - 2);
      fl_font(FL_HELVETICA_BOLD, size * 2 / 3);
      fl_draw("!", x, y + size / 6, size, size - size / 6, FL_ALIGN_CENTER);
      return;
    }
    default:
      break;
  }
  fl_color(back);
  fl_pie(x + 1, y + 1, size - 2, size - 2, 0, 360);
  fl_color(kText);
  fl_arc(x + 1, y + 1, size - 2, size - 2, 0, 360);
  fl_color(ink);
  fl_font(FL_TIMES_BOLD, size * 2 / 3);
  fl_draw(mark, x, y, size, size, FL_ALIGN_CENTER);
}

// Paints `window` and its children; `outer` is its window rectangle in the
// FLTK window's coordinates.
void PaintWindow(HWND window, const Area& outer) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || !(info->style & WS_VISIBLE) || outer.w <= 0 || outer.h <= 0) return;
  fl_push_clip(outer.x, outer.y, outer.w, outer.h);
  DrawNonClient(window, info, outer);
  info = FindWindowInfo(window);
  if (info == nullptr) {
    fl_pop_clip();
    return;
  }
  RECT insets = NonClientInsets(info->style, info->exStyle);
  Area client{outer.x + insets.left, outer.y + insets.top,
              std::max(0, outer.w - static_cast<int>(insets.left + insets.right)),
              std::max(0, outer.h - static_cast<int>(insets.top + insets.bottom))};
  bool enabled = IsWindowEnabled(window) != FALSE;
  fl_push_clip(client.x, client.y, client.w, client.h);
  if (IsClass(info, "BUTTON"))
    DrawButton(window, client, enabled);
  else if (IsClass(info, "STATIC"))
    DrawStatic(window, client, enabled);
  else if (IsClass(info, "EDIT"))
    DrawEdit(window, client, enabled);
  else if (IsClass(info, "MessageBoxIcon"))
    DrawMessageBoxIcon(window, client);
  else {
    fl_color(kFace);
    fl_rectf(client.x, client.y, client.w, client.h);
  }
  // Later children lie above earlier ones.
  info = FindWindowInfo(window);
  std::vector<HWND> children = info ? info->children : std::vector<HWND>();
  for (HWND child : children) {
    WindowInfo* childInfo = FindWindowInfo(child);
    if (childInfo == nullptr) continue;
    PaintWindow(child, Area{client.x + childInfo->rect.left, client.y + childInfo->rect.top,
                            childInfo->rect.right - childInfo->rect.left,
                            childInfo->rect.bottom - childInfo->rect.top});
  }
  fl_pop_clip();
  fl_pop_clip();
}

// --- top-level windows --------------------------------------------------------------

Fl_Cursor FlCursorOf(int systemCursorId) {
  switch (systemCursorId) {
    case 0:
      return FL_CURSOR_NONE;
    case 32513:
      return FL_CURSOR_INSERT;
    case 32514:
    case 32650:
      return FL_CURSOR_WAIT;
    case 32515:
      return FL_CURSOR_CROSS;
    case 32642:
      return FL_CURSOR_NWSE;
    case 32643:
      return FL_CURSOR_NESW;
    case 32644:
      return FL_CURSOR_WE;
    case 32645:
      return FL_CURSOR_NS;
    case 32646:
      return FL_CURSOR_MOVE;
    default:
      return FL_CURSOR_DEFAULT;
  }
}

int shownCursorId = 32512;

class TopWindow;
std::map<HWND, TopWindow*> topWindows;
TopWindow* TopWindowOf(const Fl_Widget* widget);
HWND lastActive = nullptr;

void HandleMouse(TopWindow* top, int event);
void HandleKey(int event);
void ReleaseHeldKeys();

class TopWindow : public Fl_Double_Window {
 public:
  TopWindow(HWND window, int x, int y, int w, int h)
      : Fl_Double_Window(x, y, std::max(w, 1), std::max(h, 1)), window_(window) {
    clear_border();
    end();
    // A window manager's close request is the close box.
    callback([](Fl_Widget* widget, void*) {
      HWND target = static_cast<TopWindow*>(widget)->window_;
      if (target != nullptr && IsWindowEnabled(target))
        PostMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
  }

  HWND Handle() const { return window_; }

  // Key events reach the FLTK focus only; which of the program's windows
  // has it does not matter, the window system decides where keys go.
  void TakeKeyboard() {
    Fl_Widget* focus = Fl::focus();
    if (focus == nullptr || TopWindowOf(focus) == nullptr) Fl::focus(this);
  }
  void Forget() { window_ = nullptr; }

  // Where the window system keeps this window; FLTK follows it.
  void FollowRecord() {
    WindowInfo* info = FindWindowInfo(window_);
    if (info == nullptr) return;
    int x = info->rect.left, y = info->rect.top;
    int w = std::max<int>(1, info->rect.right - info->rect.left);
    int h = std::max<int>(1, info->rect.bottom - info->rect.top);
    if (x != this->x() || y != this->y() || w != this->w() || h != this->h()) resize(x, y, w, h);
    std::string title = Utf8Of(info->text.data(), static_cast<int>(info->text.size()));
    if (label() == nullptr || title != label()) copy_label(title.c_str());
  }

  void draw() override {
    if (window_ == nullptr || FindWindowInfo(window_) == nullptr) {
      fl_color(kFace);
      fl_rectf(0, 0, w(), h());
      return;
    }
    PaintWindow(window_, Area{0, 0, w(), h()});
  }

  int handle(int event) override {
    if (window_ == nullptr) return Fl_Double_Window::handle(event);
    switch (event) {
      case FL_PUSH:
        TakeKeyboard();
        HandleMouse(this, event);
        return 1;
      case FL_RELEASE:
      case FL_DRAG:
      case FL_MOVE:
        HandleMouse(this, event);
        return 1;
      case FL_ENTER:
        TakeKeyboard();
        return 1;
      case FL_LEAVE:
        return 1;
      case FL_FOCUS:
        return 1;
      case FL_UNFOCUS:
        ReleaseHeldKeys();
        return 1;
      case FL_KEYDOWN:
      case FL_KEYUP:
        HandleKey(event);
        return 1;
      case FL_SHORTCUT:
        // A key that found no FLTK focus: it is the window system's all the same.
        HandleKey(FL_KEYDOWN);
        return 1;
      default:
        return Fl_Double_Window::handle(event);
    }
  }

 private:
  HWND window_;
};

TopWindow* TopWindowOf(const Fl_Widget* widget) {
  for (auto& entry : topWindows)
    if (entry.second == widget) return entry.second;
  return nullptr;
}

TopWindow* TopWindowOf(HWND window) {
  auto found = topWindows.find(window);
  return found == topWindows.end() ? nullptr : found->second;
}

// Key releases reach the FLTK focus only: when the window that holds it goes,
// another of the program's windows takes it, so that the releases of keys
// held meanwhile (the Enter that closed a message box) still arrive.
void KeepKeyboardFrom(TopWindow* leaving) {
  Fl_Widget* focus = Fl::focus();
  if (focus != nullptr && focus != leaving && TopWindowOf(focus) != nullptr) return;
  for (auto& entry : topWindows) {
    if (entry.second != leaving && entry.second->shown() && entry.second->visible()) {
      Fl::focus(entry.second);
      return;
    }
  }
}

// A child's change shows in its top-level window.
void RedrawTopOf(HWND window) {
  if (TopWindow* top = TopWindowOf(TopLevelOf(window))) top->redraw();
}

void FltkWindowCreated(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || TopWindowOf(window) != nullptr) return;
  if (info->parent != nullptr) {
    RedrawTopOf(window);
    return;
  }
  auto* top = new TopWindow(window, info->rect.left, info->rect.top,
                            info->rect.right - info->rect.left, info->rect.bottom - info->rect.top);
  top->cursor(FlCursorOf(shownCursorId));
  topWindows[window] = top;
}

void FltkWindowDestroyed(HWND window) {
  TopWindow* top = TopWindowOf(window);
  if (top == nullptr) {
    RedrawTopOf(window);
    return;
  }
  topWindows.erase(window);
  if (lastActive == window) lastActive = nullptr;
  top->Forget();
  top->hide();
  KeepKeyboardFrom(top);
  Fl::delete_widget(top);
}

void FltkWindowShown(HWND window, bool visible) {
  HWND topLevel = TopLevelOf(window);
  TopWindow* top = TopWindowOf(topLevel);
  if (top == nullptr) return;
  if (topLevel != window) {
    top->redraw();
    return;
  }
  if (visible) {
    top->FollowRecord();
    top->show();
    top->TakeKeyboard();
    top->cursor(FlCursorOf(shownCursorId));
    top->redraw();
  } else {
    top->hide();
    KeepKeyboardFrom(top);
  }
}

void FltkWindowMoved(HWND window) {
  HWND topLevel = TopLevelOf(window);
  TopWindow* top = TopWindowOf(topLevel);
  if (top == nullptr) return;
  if (topLevel == window) top->FollowRecord();
  top->redraw();
}

void FltkInvalidate(HWND window) {
  HWND topLevel = TopLevelOf(window);
  if (TopWindow* top = TopWindowOf(topLevel)) {
    if (topLevel == window) top->FollowRecord();
    top->redraw();
  }
}

void FltkShowCursor(int systemCursorId) {
  shownCursorId = systemCursorId;
  for (auto& entry : topWindows)
    if (entry.second->shown()) entry.second->cursor(FlCursorOf(systemCursorId));
  // Shown now, even in the middle of a long run that reads no messages.
  Fl::flush();
}

// The active window's caption changes colour, and the active window comes
// to the front of the screen.
void FollowActivation() {
  HWND active = GetActiveWindow();
  if (active == lastActive) return;
  if (TopWindow* previous = TopWindowOf(lastActive)) previous->redraw();
  lastActive = active;
  if (TopWindow* top = TopWindowOf(active)) {
    if (top->shown() && top->visible()) top->show();  // raises it
    top->redraw();
  }
}

void FltkPollInput() {
  FollowActivation();
  Fl::check();
  FollowActivation();
}

// --- mouse -----------------------------------------------------------------------

bool leftButtonPosted = false;  // a WM_LBUTTONDOWN went out without its WM_LBUTTONUP
HWND closeBoxPressed = nullptr;

WPARAM MouseKeys(int event) {
  int state = Fl::event_state();
  WPARAM keys = 0;
  bool left = (state & FL_BUTTON1) != 0;
  if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) left = true;
  if (event == FL_RELEASE && Fl::event_button() == FL_LEFT_MOUSE) left = false;
  if (left) keys |= MK_LBUTTON;
  if (state & FL_BUTTON3) keys |= MK_RBUTTON;
  if (state & FL_SHIFT) keys |= MK_SHIFT;
  if (state & FL_CTRL) keys |= MK_CONTROL;
  return keys;
}

bool Inside(const Area& box, int x, int y) {
  return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

// A press on a text box's vertical scroll bar scrolls it by a line or a page.
void PressScrollBar(HWND target, POINT client) {
  WindowInfo* info = FindWindowInfo(target);
  if (info == nullptr || !(info->style & WS_VSCROLL) || !IsClass(info, "EDIT")) return;
  RECT area{0, 0, 0, 0};
  GetClientRect(target, &area);
  if (client.x < area.right || client.x >= area.right + kScrollBarWidth || client.y < 0 ||
      client.y >= area.bottom)
    return;
  int height = static_cast<int>(area.bottom);
  int arrow = std::min(kScrollBarWidth, height / 2);
  int thumbTop, thumbHeight;
  ThumbOf(EditScrollState(target), height - 2 * arrow, &thumbTop, &thumbHeight);
  WPARAM request;
  if (client.y < arrow)
    request = SB_LINEUP;
  else if (client.y >= height - arrow)
    request = SB_LINEDOWN;
  else if (thumbHeight == 0)
    return;
  else if (client.y < arrow + thumbTop)
    request = SB_PAGEUP;
  else if (client.y >= arrow + thumbTop + thumbHeight)
    request = SB_PAGEDOWN;
  else
    return;
  PostMessageA(target, WM_VSCROLL, request, 0);
  PostMessageA(target, WM_VSCROLL, SB_ENDSCROLL, 0);
}

void HandleMouse(TopWindow* top, int event) {
  WindowInfo* topInfo = FindWindowInfo(top->Handle());
  if (topInfo == nullptr) return;
  bool leftEvent = (event == FL_PUSH || event == FL_RELEASE) && Fl::event_button() == FL_LEFT_MOUSE;
  if ((event == FL_PUSH || event == FL_RELEASE) && !leftEvent) return;
  int x = Fl::event_x(), y = Fl::event_y();
  // The window system's screen coordinates, whatever a window manager did
  // with the FLTK window.
  POINT screen{topInfo->rect.left + x, topInfo->rect.top + y};

  Area close;
  bool overClose = GetCapture() == nullptr && CloseBoxOf(topInfo, &close) && Inside(close, x, y);
  if (event == FL_PUSH && overClose) {
    if (IsWindowEnabled(top->Handle())) closeBoxPressed = top->Handle();
    return;
  }
  if (event == FL_RELEASE && closeBoxPressed != nullptr) {
    HWND pressed = closeBoxPressed;
    closeBoxPressed = nullptr;
    if (overClose && pressed == top->Handle())
      PostMessageA(pressed, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screen.x, screen.y));
    return;
  }
  if (closeBoxPressed != nullptr) return;

  POINT client{0, 0};
  HWND target = MouseInputTarget(screen, &client);
  UINT message = event == FL_PUSH      ? WM_LBUTTONDOWN
                 : event == FL_RELEASE ? WM_LBUTTONUP
                                       : WM_MOUSEMOVE;
  bool inClient = false;
  if (target != nullptr) {
    RECT area{0, 0, 0, 0};
    GetClientRect(target, &area);
    inClient = GetCapture() == target ||
               (client.x >= 0 && client.y >= 0 && client.x < area.right && client.y < area.bottom);
  }
  if (target != nullptr && !inClient) {
    if (event == FL_PUSH) PressScrollBar(target, client);
    target = nullptr;
  }
  if (target == nullptr) {
    // The button state must come back up even when no window takes the release.
    if (message == WM_LBUTTONUP && leftButtonPosted) {
      PostMessageA(nullptr, WM_LBUTTONUP, MouseKeys(event), 0);
      leftButtonPosted = false;
    }
    return;
  }
  if (message == WM_LBUTTONDOWN) leftButtonPosted = true;
  if (message == WM_LBUTTONUP) leftButtonPosted = false;
  PostMessageA(target, message, MouseKeys(event),
               MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

// --- keyboard ---------------------------------------------------------------------

// The US keyboard's punctuation keys: what the message queue's TranslateMessage
// makes of them, unshifted and shifted.
struct PunctuationKey {
  int virtualKey;
  char plain;
  char shifted;
};
constexpr PunctuationKey kPunctuation[] = {
    {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'},
    {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},  {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};

// The virtual key of an FLTK key, 0 for none.
int VirtualKeyOf(int key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if (key >= '0' && key <= '9') return key;
  if (key == ' ') return VK_SPACE;
  for (const PunctuationKey& entry : kPunctuation)
    if (key == entry.plain) return entry.virtualKey;
  if (key >= FL_F + 1 && key <= FL_F + 24) return kVkF1 + (key - FL_F - 1);
  if (key >= FL_KP + '0' && key <= FL_KP + '9') return kVkNumpad0 + (key - FL_KP - '0');
  switch (key) {
    case FL_BackSpace:
      return VK_BACK;
    case FL_Tab:
      return VK_TAB;
    case FL_Enter:
    case FL_KP_Enter:
      return VK_RETURN;
    case FL_Escape:
      return VK_ESCAPE;
    case FL_Shift_L:
    case FL_Shift_R:
      return VK_SHIFT;
    case FL_Control_L:
    case FL_Control_R:
      return VK_CONTROL;
    case FL_Alt_L:
    case FL_Alt_R:
      return VK_MENU;
    case FL_Pause:
      return kVkPause;
    case FL_Caps_Lock:
      return kVkCapital;
    case FL_Page_Up:
      return VK_PRIOR;
    case FL_Page_Down:
      return VK_NEXT;
    case FL_End:
      return VK_END;
    case FL_Home:
      return VK_HOME;
    case FL_Left:
      return VK_LEFT;
    case FL_Up:
      return VK_UP;
    case FL_Right:
      return VK_RIGHT;
    case FL_Down:
      return VK_DOWN;
    case FL_Print:
      return kVkSnapshot;
    case FL_Insert:
      return VK_INSERT;
    case FL_Delete:
      return VK_DELETE;
    case FL_Meta_L:
      return kVkLeftWindows;
    case FL_Meta_R:
      return kVkRightWindows;
    case FL_Menu:
      return kVkApps;
    case FL_Num_Lock:
      return kVkNumLock;
    case FL_Scroll_Lock:
      return kVkScrollLock;
    case FL_KP + '*':
      return kVkMultiply;
    case FL_KP + '+':
      return kVkAdd;
    case FL_KP + '-':
      return kVkSubtract;
    case FL_KP + '.':
      return kVkDecimal;
    case FL_KP + '/':
      return kVkDivide;
    default:
      return 0;
  }
}

// The printable character that TranslateMessage makes of a virtual key
// without Ctrl, 0 for none.
char32_t TranslatedCharacter(int virtualKey, bool shift) {
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return static_cast<char32_t>(shift ? virtualKey : virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9')
    return static_cast<char32_t>(shift ? ")!@#$%^&*("[virtualKey - '0'] : virtualKey);
  if (virtualKey == VK_SPACE) return ' ';
  for (const PunctuationKey& entry : kPunctuation)
    if (virtualKey == entry.virtualKey)
      return static_cast<char32_t>(shift ? entry.shifted : entry.plain);
  return 0;
}

bool IsExtendedKey(int key) {
  switch (key) {
    case FL_Insert:
    case FL_Delete:
    case FL_Home:
    case FL_End:
    case FL_Page_Up:
    case FL_Page_Down:
    case FL_Left:
    case FL_Right:
    case FL_Up:
    case FL_Down:
    case FL_KP_Enter:
    case FL_Control_R:
    case FL_Alt_R:
    case FL_KP + '/':
    case FL_Num_Lock:
      return true;
    default:
      return false;
  }
}

// Keys whose press went out as a key message, by FLTK key: the virtual key
// and the flags of the press, so that the release matches it.
struct HeldKey {
  int virtualKey;
  LPARAM flags;
};
std::map<int, HeldKey> heldKeys;

int ScanCode() {
  if (fl_xevent == nullptr || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease))
    return 0;
  int keycode = static_cast<int>(fl_xevent->xkey.keycode);
  return keycode >= 8 ? (keycode - 8) & 0xFF : 0;
}

void PostKey(HWND target, UINT message, int virtualKey, LPARAM lParam) {
  PostMessageA(target, message, static_cast<WPARAM>(virtualKey), lParam);
}

void ReleaseKey(int key, bool altHeld) {
  auto found = heldKeys.find(key);
  if (found == heldKeys.end()) return;
  HeldKey held = found->second;
  heldKeys.erase(found);
  bool system = altHeld || held.virtualKey == VK_MENU;
  LPARAM lParam = (held.flags & 0x01FF0000) | 1 | (1L << 30) | (1L << 31);
  if (altHeld) lParam |= 1L << 29;
  // A release that no window takes still goes out, so that the key state
  // that the window system keeps comes back up.
  PostKey(KeyboardInputTarget(), system ? WM_SYSKEYUP : WM_KEYUP, held.virtualKey, lParam);
}

void ReleaseHeldKeys() {
  std::vector<int> keys;
  for (const auto& entry : heldKeys) keys.push_back(entry.first);
  for (int key : keys) ReleaseKey(key, false);
}

// A modifier that the key state says is up while a press of it is still
// held here was released where this display did not see it.
void ForgetReleasedModifiers(int state, int currentKey) {
  struct {
    int keys[2];
    int flag;
  } const modifiers[] = {{{FL_Shift_L, FL_Shift_R}, FL_SHIFT},
                         {{FL_Control_L, FL_Control_R}, FL_CTRL},
                         {{FL_Alt_L, FL_Alt_R}, FL_ALT}};
  for (const auto& modifier : modifiers) {
    if (state & modifier.flag) continue;
    for (int key : modifier.keys)
      if (key != currentKey && heldKeys.count(key)) ReleaseKey(key, false);
  }
}

void HandleKey(int event) {
  int key = Fl::event_key();
  int state = Fl::event_state();
  ForgetReleasedModifiers(state, key);
  bool shift = (state & FL_SHIFT) != 0;
  bool control = (state & FL_CTRL) != 0;
  bool alt = (state & FL_ALT) != 0;
  if (event == FL_KEYUP) {
    ReleaseKey(key, alt && !control);
    return;
  }
  HWND target = KeyboardInputTarget();
  int virtualKey = VirtualKeyOf(key);
  bool isAlt = key == FL_Alt_L || key == FL_Alt_R;
  bool system = ((alt || isAlt) && !control) || virtualKey == kVkF10;
  auto repeat = heldKeys.find(key);
  LPARAM lParam = 1 | (static_cast<LPARAM>(ScanCode()) << 16);
  if (IsExtendedKey(key)) lParam |= 1L << 24;
  if ((alt || isAlt) && !control) lParam |= 1L << 29;
  if (repeat != heldKeys.end()) lParam |= 1L << 30;

  // The character the key typed, when it is one printable character.
  char32_t typed = 0;
  const char* text = Fl::event_text();
  int textLength = Fl::event_length();
  if (text != nullptr && textLength > 0) {
    int decodedLength = 0;
    unsigned decoded = fl_utf8decode(text, text + textLength, &decodedLength);
    if (decodedLength == textLength && decoded >= 0x20 && decoded != 0x7F) typed = decoded;
  }
  bool plainTyping = !control && !alt;
  if (plainTyping && typed != 0 && typed != TranslatedCharacter(virtualKey, shift)) {
    // A character that the US key codes would not give: the key message (if
    // any) must not make a character of its own, so only keys that make none
    // go out, followed by the character in the code page.
    if (virtualKey != 0 && TranslatedCharacter(virtualKey, false) == 0 &&
        TranslatedCharacter(virtualKey, true) == 0) {
      PostKey(target, WM_KEYDOWN, virtualKey, lParam);
      heldKeys[key] = HeldKey{virtualKey, lParam};
    }
    if (target != nullptr) PostMessageA(target, WM_CHAR, UnicodeToCodePage(typed), lParam);
    return;
  }
  if (virtualKey == 0) return;
  PostKey(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, lParam);
  heldKeys[key] = HeldKey{virtualKey, lParam};
}

}  // namespace

const DisplayBackend kFltkDisplay = {
    "fltk",          FltkScreenRect,    FltkWorkArea,        FltkMeasureFont,
    FltkMeasureText, FltkWindowCreated, FltkWindowDestroyed, FltkWindowShown,
    FltkWindowMoved, FltkInvalidate,    FltkShowCursor,      FltkPollInput,
};

bool UseScreenDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    std::fprintf(stderr, "casebench: cannot open a display: DISPLAY is not set\n");
    return false;
  }
  ::Display* connection = XOpenDisplay(nullptr);
  if (connection == nullptr) {
    std::fprintf(stderr, "casebench: cannot open display \"%s\"\n", name);
    return false;
  }
  fl_open_display(connection);
  UseDisplay(&kFltkDisplay);
  return true;
}
