// The FLTK display's painters: the non-client area of every window (frame,
// caption with its icon and close button, client edge, scroll bar) from the
// window system's layout, and the client area of each window class by a
// painter chosen from a table by class name. Painters read what they show
// from the window system: records, styles, texts, check and push states, the
// edit boxes' lines, selection and scroll position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/fltk/fltk_display.h"

namespace fltk_display {

namespace {

bool IsClass(const WindowInfo* info, const char* name) {
  return info->windowClass != nullptr && info->windowClass->name == name;
}

void DrawVerticalScrollBar(HWND window, const Area& bar, bool scrolls) {
  int arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), bar.h / 2);
  int track = bar.h - 2 * arrow;
  int thumbTop = 0, thumbHeight = 0;
  bool enabled =
      scrolls && ScrollBarThumb(window, track, &thumbTop, &thumbHeight) && IsWindowEnabled(window);
  CheckeredTrack(Area{bar.x, bar.y + arrow, bar.w, std::max(track, 0)});
  DrawArrowButton(Area{bar.x, bar.y, bar.w, arrow}, true, enabled);
  DrawArrowButton(Area{bar.x, bar.y + bar.h - arrow, bar.w, arrow}, false, enabled);
  if (enabled && thumbHeight > 0) {
    Area thumb{bar.x, bar.y + arrow + thumbTop, bar.w, thumbHeight};
    fl_color(kFace);
    fl_rectf(thumb.x, thumb.y, thumb.w, thumb.h);
    RaisedEdge(thumb);
  }
}

void DrawCaption(HWND window, const NonClientLayout& layout, int x, int y) {
  Area bar = AreaOf(layout.caption, x, y);
  bool active = GetActiveWindow() == window;
  Fl_Color from = active ? kActiveCaption : kInactiveCaption;
  Fl_Color to = active ? kActiveCaptionEnd : kInactiveCaptionEnd;
  for (int column = 0; column < bar.w; ++column) {
    fl_color(fl_color_average(to, from, bar.w > 1 ? static_cast<float>(column) / (bar.w - 1) : 0));
    fl_yxline(bar.x + column, bar.y, bar.y + bar.h - 1);
  }
  // The line between the caption and the client area.
  fl_color(kFace);
  fl_xyline(bar.x, bar.y + bar.h, bar.x + bar.w - 1);
  int textLeft = bar.x + 2, textRight = bar.x + bar.w - 2;
  if (layout.icon.right > layout.icon.left) {
    DrawSmallIcon(AreaOf(layout.icon, x, y));
    textLeft = x + layout.systemMenu.right + 1;
  }
  if (layout.closeButton.right > layout.closeButton.left) {
    DrawCloseButton(AreaOf(layout.closeButton, x, y), IsWindowEnabled(window) != FALSE,
                    PressedCloseBox() == window);
    textRight = x + layout.closeButton.left - 2;
  }
  FlFont font = CaptionFont();
  UseFont(font);
  PreparedText text = Prepare(TextOf(window), false);
  fl_color(active ? kHighlight : kFace);
  fl_push_clip(textLeft, bar.y, std::max(textRight - textLeft, 0), bar.h);
  DrawPrepared(text, textLeft, bar.y + (bar.h - fl_height()) / 2);
  fl_pop_clip();
}

void DrawNonClient(HWND window, const WindowInfo* info, const Area& outer) {
  NonClientLayout layout = LayoutNonClient(info->style, info->exStyle, outer.w, outer.h);
  if (layout.frame == 1) {
    fl_color(kText);
    fl_rect(outer.x, outer.y, outer.w, outer.h);
  } else if (layout.frame > 1) {
    fl_color(kFace);
    fl_rectf(outer.x, outer.y, outer.w, outer.h);
    RaisedEdge(outer);
  }
  if (layout.caption.right > layout.caption.left) DrawCaption(window, layout, outer.x, outer.y);
  if (layout.clientEdge.right > layout.clientEdge.left)
    SunkenEdge(AreaOf(layout.clientEdge, outer.x, outer.y));
  if (layout.verticalScroll.right > layout.verticalScroll.left)
    DrawVerticalScrollBar(window, AreaOf(layout.verticalScroll, outer.x, outer.y),
                          IsClass(info, "EDIT"));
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
    ButtonEdge(Area{x, y, w, h});
  }
  FlFont font = FlFontOfWindow(window);
  UseFont(font);
  PreparedText text = Prepare(TextOf(window), true);
  int textX = x + (w - PreparedWidth(text)) / 2 + (pushed ? 1 : 0);
  int textY = y + (h - fl_height()) / 2 + (pushed ? 1 : 0);
  fl_push_clip(x + 2, y + 2, std::max(w - 4, 0), std::max(h - 4, 0));
  DrawPreparedState(text, textX, textY, enabled);
  fl_pop_clip();
  if (state & BST_FOCUS) FocusRect(Area{x + 3, y + 3, w - 6, h - 6});
}

void DrawCheckBox(HWND window, const Area& box, UINT state, bool enabled) {
  const int kCheckBoxSize = CheckBoxSquare();
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  bool leftText = (style & BS_LEFTTEXT) != 0;
  int boxX = leftText ? box.x + box.w - kCheckBoxSize : box.x;
  int boxY = box.y + (box.h - kCheckBoxSize) / 2;
  fl_color((state & BST_PUSHED) || !enabled ? kFace : kWindowBack);
  fl_rectf(boxX + 2, boxY + 2, kCheckBoxSize - 4, kCheckBoxSize - 4);
  SunkenEdge(Area{boxX, boxY, kCheckBoxSize, kCheckBoxSize});
  UINT check = state & 3;
  if (check != BST_UNCHECKED) {
    fl_color(check == BST_CHECKED && enabled ? kText : kShadow);
    // The tick, three pixels thick at 96 dpi: down to the right, then up.
    auto at = [&](int pixels) { return MultiplyDivide(pixels, kCheckBoxSize, 13); };
    for (int i = 0; i < at(3); ++i) {
      fl_line(boxX + at(3), boxY + at(5) + i, boxX + at(5), boxY + at(7) + i);
      fl_line(boxX + at(5), boxY + at(7) + i, boxX + at(9), boxY + at(3) + i);
    }
  }
  FlFont font = FlFontOfWindow(window);
  UseFont(font);
  PreparedText text = Prepare(TextOf(window), true);
  int textWidth = PreparedWidth(text);
  int textX = leftText ? box.x : box.x + kCheckBoxSize + 4;
  int textY = box.y + (box.h - fl_height()) / 2;
  int room = box.w - kCheckBoxSize - 4;
  fl_push_clip(leftText ? box.x : textX, box.y, std::max(room, 0), box.h);
  DrawPreparedState(text, textX, textY, enabled);
  fl_pop_clip();
  if (state & BST_FOCUS)
    FocusRect(Area{textX - 1, textY - 1, std::min(textWidth, room) + 2, fl_height() + 2});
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
  UseFont(font);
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
  UseFont(font);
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
      UseFont(font);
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
    UseFont(font);
  }
  fl_pop_clip();
}

void DrawMessageBoxIcon(HWND window, const Area& client, bool) {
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

void DrawPlain(HWND, const Area& client, bool) {
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
}

// The painter of each window class's client area; other classes show the
// dialog face.
struct ClassPainter {
  const char* className;
  void (*paint)(HWND window, const Area& client, bool enabled);
};
constexpr ClassPainter kPainters[] = {
    {"BUTTON", DrawButton},
    {"STATIC", DrawStatic},
    {"EDIT", DrawEdit},
    {"MessageBoxIcon", DrawMessageBoxIcon},
};

void (*PainterOf(const WindowInfo* info))(HWND, const Area&, bool) {
  for (const ClassPainter& painter : kPainters)
    if (IsClass(info, painter.className)) return painter.paint;
  return DrawPlain;
}

}  // namespace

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
  NonClientLayout layout = LayoutNonClient(info->style, info->exStyle, outer.w, outer.h);
  Area client = AreaOf(layout.client, outer.x, outer.y);
  fl_push_clip(client.x, client.y, client.w, client.h);
  PainterOf(info)(window, client, IsWindowEnabled(window) != FALSE);
  // Later children lie above earlier ones.
  info = FindWindowInfo(window);
  std::vector<HWND> children = info ? info->children : std::vector<HWND>();
  for (HWND child : children) {
    WindowInfo* childInfo = FindWindowInfo(child);
    if (childInfo == nullptr) continue;
    Area area = AreaOf(childInfo->rect, client.x, client.y);
    if (fl_not_clipped(area.x, area.y, area.w, area.h)) PaintWindow(child, area);
  }
  fl_pop_clip();
  fl_pop_clip();
}

}  // namespace fltk_display
