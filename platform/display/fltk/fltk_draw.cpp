// The FLTK display's drawing primitives in the classic look: edges, the
// dotted focus rectangle, texts with their underlined mnemonic, the arrow and
// close buttons, the checkered scroll-bar track and the small window icon.
#include <algorithm>
#include <cmath>

#include "platform/codepage.h"
#include "platform/display/fltk/fltk_display.h"

namespace fltk_display {

// Only the corner moves; width and height come from the differences, so right and bottom lie just
// outside the area. Left 10 and right 110 with dx 5 give x 15 and w 100.
Area AreaOf(const RECT& rect, int dx, int dy) {
  return Area{static_cast<int>(rect.left) + dx, static_cast<int>(rect.top) + dy,
              static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

// Lines include both end pixels, hence the -1. The second colour is drawn last and so owns the
// top-right and bottom-left corners.
void Frame(const Area& a, Fl_Color topLeft, Fl_Color bottomRight) {
  if (a.w <= 0 || a.h <= 0) return;
  fl_color(topLeft);
  fl_xyline(a.x, a.y, a.x + a.w - 1);
  fl_yxline(a.x, a.y, a.y + a.h - 1);
  fl_color(bottomRight);
  fl_xyline(a.x, a.y + a.h - 1, a.x + a.w - 1);
  fl_yxline(a.x + a.w - 1, a.y, a.y + a.h - 1);
}

namespace {

// Takes `by` off all four sides. A 2-pixel width inset by 1 becomes 0, which Frame skips.
Area Inset(const Area& a, int by) { return Area{a.x + by, a.y + by, a.w - 2 * by, a.h - 2 * by}; }

}  // namespace

void RaisedEdge(const Area& a) {
  Frame(a, kFace, kDarkShadow);
  Frame(Inset(a, 1), kHighlight, kShadow);
}

void ButtonEdge(const Area& a) {
  Frame(a, kHighlight, kDarkShadow);
  Frame(Inset(a, 1), kFace, kShadow);
}

void SunkenEdge(const Area& a) {
  Frame(a, kShadow, kHighlight);
  Frame(Inset(a, 1), kDarkShadow, kFace);
}

void FocusRect(const Area& a) {
  if (a.w <= 0 || a.h <= 0) return;
  fl_color(kText);
  fl_line_style(FL_DOT, 1);
  fl_rect(a.x, a.y, a.w, a.h);
  // The line style is FLTK's shared drawing state; without this reset, later lines would come out
  // dotted too.
  fl_line_style(0);
}

void CheckeredTrack(const Area& a) {
  if (a.w <= 0 || a.h <= 0) return;
  fl_color(kFace);
  fl_rectf(a.x, a.y, a.w, a.h);
  fl_color(kHighlight);
  for (int row = 0; row < a.h; ++row)
    for (int column = row % 2; column < a.w; column += 2) fl_point(a.x + column, a.y + row);
}

PreparedText Prepare(const std::string& bytes, int underline) {
  PreparedText prepared;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int start = static_cast<int>(prepared.utf8.size());
    AppendUtf8(prepared.utf8, CodePageToUnicode(static_cast<unsigned char>(bytes[i])));
    // `underline` counts code page bytes, but the result counts UTF-8 bytes: if byte 0 becomes two
    // bytes, underline 1 gives start 2. An index of -1 or past the end matches nothing, and the
    // start stays -1.
    if (static_cast<int>(i) == underline) {
      prepared.underlineStart = start;
      prepared.underlineLength = static_cast<int>(prepared.utf8.size()) - start;
    }
  }
  return prepared;
}

// Measures in FLTK's current font, so the caller must select the font first. Adding 0.5 rounds to
// the nearest pixel.
int PreparedWidth(const PreparedText& text) {
  return static_cast<int>(fl_width(text.utf8.data(), static_cast<int>(text.utf8.size())) + 0.5);
}

void DrawPrepared(const PreparedText& text, int x, int top) {
  int baseline = top + fl_height() - fl_descent();
  fl_draw(text.utf8.data(), static_cast<int>(text.utf8.size()), x, baseline);
  if (text.underlineStart >= 0) {
    int left = x + static_cast<int>(fl_width(text.utf8.data(), text.underlineStart) + 0.5);
    int width = static_cast<int>(
        fl_width(text.utf8.data() + text.underlineStart, text.underlineLength) + 0.5);
    // The end pixel is included, so a width of 6 from left 10 runs to 15. A character that
    // measures 0 still gets one pixel.
    fl_xyline(left, baseline + 1, left + std::max(width, 1) - 1);
  }
}

void DrawPreparedState(const PreparedText& text, int x, int top, bool enabled) {
  if (enabled) {
    fl_color(kText);
    DrawPrepared(text, x, top);
    return;
  }
  // The light copy goes down first, one pixel lower and to the right, so that the gray text covers
  // it where they overlap.
  fl_color(kHighlight);
  DrawPrepared(text, x + 1, top + 1);
  fl_color(kShadow);
  DrawPrepared(text, x, top);
}

void DrawArrowButton(const Area& a, bool up, bool enabled) {
  ButtonEdge(a);
  fl_color(kFace);
  fl_rectf(a.x + 2, a.y + 2, a.w - 4, a.h - 4);
  int cx = a.x + a.w / 2;
  int cy = a.y + a.h / 2;
  // A quarter of the shorter side, but at least 2: a 16 by 16 button gets 4 rows, 1, 3, 5 and 7
  // pixels wide.
  int rows = std::max(2, std::min(a.w, a.h) / 4);
  auto triangle = [&](int dx, int dy) {
    for (int row = 0; row < rows; ++row) {
      int line = up ? cy - rows / 2 + row + dy : cy + rows / 2 - 1 - row + dy;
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

void DrawCloseButton(const Area& a, bool enabled, bool pressed) {
  if (pressed) {
    // ButtonEdge with the two colours of each ring swapped, so the light seems to fall from the
    // other side.
    Frame(a, kDarkShadow, kHighlight);
    Frame(Area{a.x + 1, a.y + 1, a.w - 2, a.h - 2}, kShadow, kFace);
  } else {
    ButtonEdge(a);
  }
  fl_color(kFace);
  fl_rectf(a.x + 2, a.y + 2, a.w - 4, a.h - 4);
  // The cross is a glyph of the caption's font, scaled with the caption: at
  // 96 dpi, where the button is drawn 14 pixels high (4 less than the 18 of
  // its place), 8 rows high with strokes 2 pixels wide, centred.
  double scale = (a.h + 4) / 18.0;
  int size = std::max(3, std::min(static_cast<int>(std::lround(8 * scale)), a.h - 2));
  int stroke = std::max(2, static_cast<int>(std::lround(2 * scale)));
  // The cross is size + stroke - 1 pixels wide, 9 for size 8 and stroke 2, so a 16-pixel button
  // leaves 3 on the left. Pressing shifts it one pixel right and down.
  int left = a.x + (a.w - size - stroke + 1) / 2 + (pressed ? 1 : 0);
  int top = a.y + (a.h - size) / 2 + (pressed ? 1 : 0);
  auto cross = [&](int dx, int dy) {
    for (int i = 0; i < size; ++i) {
      fl_xyline(left + i + dx, top + i + dy, left + i + stroke - 1 + dx);
      // Mirrors the first stroke within the same width: with size 8 and stroke 2, row 0 covers
      // offsets 7 to 8 and row 7 covers 0 to 1.
      fl_xyline(left + size - 1 - i + dx, top + i + dy, left + size - 2 - i + stroke + dx);
    }
  };
  if (!enabled) {
    fl_color(kHighlight);
    cross(1, 1);
  }
  fl_color(enabled ? kText : kShadow);
  cross(0, 0);
}

void DrawSmallIcon(const Area& a) {
  if (a.w < 6 || a.h < 6) return;
  // A little window: a white body under a blue title bar, framed in black.
  int x = a.x + 1, y = a.y + 2, w = a.w - 2, h = a.h - 4;
  fl_color(kWindowBack);
  fl_rectf(x, y, w, h);
  fl_color(kActiveCaption);
  // The frame drawn last covers the bar's top row: a 16-pixel icon has a 12-pixel window and a
  // 3-pixel bar, of which 2 rows stay blue.
  fl_rectf(x, y, w, std::max(2, h / 4));
  fl_color(kText);
  fl_rect(x, y, w, h);
}

}  // namespace fltk_display
