// The FLTK display's painters: each part of a window's description
// (window_paint.h) in the classic look. The non-client parts (frame, caption
// with its icon and close button, client edge, scroll bar), then the client
// area by the painter of its kind, then the children, later ones above
// earlier ones. The painters draw what the description says and read nothing
// else.
#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "platform/display/fltk/fltk_display.h"

namespace fltk_display {

namespace {

// The track is what the two arrow buttons leave: with a bar 100 high and arrows of 16 it is 68
// high, and the lower arrow starts 84 below the top. A bar shorter than its two arrows would make
// it negative, hence the clamp to 0. The thumb's top counts from the end of the upper arrow, not
// from the top of the bar, and a disabled bar shows none.
void DrawVerticalScrollBar(const ScrollBarPaint& paint, const Area& bar) {
  int track = bar.h - 2 * paint.arrow;
  CheckeredTrack(Area{bar.x, bar.y + paint.arrow, bar.w, std::max(track, 0)});
  DrawArrowButton(Area{bar.x, bar.y, bar.w, paint.arrow}, true, paint.enabled);
  DrawArrowButton(Area{bar.x, bar.y + bar.h - paint.arrow, bar.w, paint.arrow}, false, paint.enabled);
  if (paint.enabled && paint.thumbHeight > 0) {
    Area thumb{bar.x, bar.y + paint.arrow + paint.thumbTop, bar.w, paint.thumbHeight};
    fl_color(kFace);
    fl_rectf(thumb.x, thumb.y, thumb.w, thumb.h);
    RaisedEdge(thumb);
  }
}

// The point x, y is the top left corner of the whole window, since the rectangles in the
// description are relative to it.
void DrawCaption(const CaptionPaint& paint, int x, int y) {
  Area bar = AreaOf(paint.bar, x, y);
  Fl_Color from = paint.active ? kActiveCaption : kInactiveCaption;
  Fl_Color to = paint.active ? kActiveCaptionEnd : kInactiveCaptionEnd;
  for (int column = 0; column < bar.w; ++column) {
    // The weight belongs to the first colour, so the blend runs from the starting colour at column
    // 0 (weight 0) to the end colour at the last column (weight 1). A bar one pixel wide would
    // divide by zero and takes weight 0 instead.
    fl_color(fl_color_average(to, from, bar.w > 1 ? static_cast<float>(column) / (bar.w - 1) : 0));
    fl_yxline(bar.x + column, bar.y, bar.y + bar.h - 1);
  }
  // The line between the caption and the client area.
  fl_color(kFace);
  fl_xyline(bar.x, bar.y + bar.h, bar.x + bar.w - 1);
  if (!IsEmptyPart(paint.icon)) DrawSmallIcon(AreaOf(paint.icon, x, y));
  if (!IsEmptyPart(paint.closeButton))
    DrawCloseButton(AreaOf(paint.closeButton, x, y), paint.closeEnabled, paint.closePressed);
  UseFont(CaptionFont());
  PreparedText text = Prepare(paint.text, -1);
  Area room = AreaOf(paint.textArea, x, y);
  fl_color(paint.active ? kHighlight : kFace);
  // A long title is cut off at the edge of its text area, while its height is centred on the whole
  // bar. The centring reads fl_height(), so the caption font must be current by then.
  ScopedClip clip(room);
  DrawPrepared(text, room.x, bar.y + (bar.h - fl_height()) / 2);
}

// A frame of 0 draws nothing, 1 a single dark line, and more than 1 a raised frame. The raised
// frame fills the whole window rectangle, so it has to come before the caption, client edge and
// scroll bar, which it would otherwise paint over.
void DrawNonClient(const NonClientPaint& paint, const Area& outer) {
  if (paint.frame == 1) {
    fl_color(kText);
    fl_rect(outer.x, outer.y, outer.w, outer.h);
  } else if (paint.frame > 1) {
    fl_color(kFace);
    fl_rectf(outer.x, outer.y, outer.w, outer.h);
    RaisedEdge(outer);
  }
  if (!IsEmptyPart(paint.caption.bar)) DrawCaption(paint.caption, outer.x, outer.y);
  if (!IsEmptyPart(paint.clientEdge)) SunkenEdge(AreaOf(paint.clientEdge, outer.x, outer.y));
  if (!IsEmptyPart(paint.verticalScroll.bar))
    DrawVerticalScrollBar(paint.verticalScroll, AreaOf(paint.verticalScroll.bar, outer.x, outer.y));
}

void DrawPushButton(const WindowPaint& paint, const Area& box) {
  const ButtonPaint& button = paint.button;
  int x = box.x, y = box.y, w = box.w, h = box.h;
  fl_color(kFace);
  fl_rectf(x, y, w, h);
  // The default button's dark frame takes one pixel on each side, and everything after it works on
  // the smaller box: 75 by 23 becomes 73 by 21.
  if (button.defaultFrame) {
    fl_color(kText);
    fl_rect(x, y, w, h);
    x += 1;
    y += 1;
    w -= 2;
    h -= 2;
  }
  if (button.pushed) {
    fl_color(kShadow);
    fl_rect(x, y, w, h);
  } else {
    ButtonEdge(Area{x, y, w, h});
  }
  UseFont(FlFontOf(paint.font));
  PreparedText text = Prepare(button.text, button.underline);
  int shift = button.pushed ? 1 : 0;
  // Text wider than the button gives a negative offset, so it is cut on both sides: 60 pixels of
  // text in a width of 40 start 10 pixels left of the button. A pushed button moves its text one
  // pixel right and down.
  int textX = x + (w - PreparedWidth(text)) / 2 + shift;
  int textY = y + (h - fl_height()) / 2 + shift;
  {
    ScopedClip clip(Area{x + 2, y + 2, std::max(w - 4, 0), std::max(h - 4, 0)});
    DrawPreparedState(text, textX, textY, button.enabled);
  }
  if (button.focused) FocusRect(Area{x + 3, y + 3, w - 6, h - 6});
}

// Draws the box and its text but no background; DrawButton has filled the area with the face
// colour before it calls this.
void DrawCheckBox(const WindowPaint& paint, const Area& box) {
  const ButtonPaint& button = paint.button;
  const int size = button.checkBoxSize;
  int boxX = button.textLeft ? box.x + box.w - size : box.x;
  int boxY = box.y + (box.h - size) / 2;
  fl_color(button.pushed || !button.enabled ? kFace : kWindowBack);
  fl_rectf(boxX + 2, boxY + 2, size - 4, size - 4);
  SunkenEdge(Area{boxX, boxY, size, size});
  if (button.check != BST_UNCHECKED) {
    // Any state other than unchecked gets the tick, but only a plain checked, enabled box gets it
    // in the dark colour; the indeterminate state and a disabled box show it gray.
    fl_color(button.check == BST_CHECKED && button.enabled ? kText : kShadow);
    // The tick, three pixels thick at 96 dpi: down to the right, then up.
    auto at = [&](int pixels) { return MulDiv(pixels, size, 13); };
    // The tick is one thin stroke repeated a row lower each time. With a box of 13 it runs from
    // (3,5) through (5,7) to (9,3), three times; with a box of 26 all of these double, the count
    // of strokes included, so it stays solid.
    for (int i = 0; i < at(3); ++i) {
      fl_line(boxX + at(3), boxY + at(5) + i, boxX + at(5), boxY + at(7) + i);
      fl_line(boxX + at(5), boxY + at(7) + i, boxX + at(9), boxY + at(3) + i);
    }
  }
  UseFont(FlFontOf(paint.font));
  PreparedText text = Prepare(button.text, button.underline);
  int textWidth = PreparedWidth(text);
  int textX = button.textLeft ? box.x : box.x + size + 4;
  int textY = box.y + (box.h - fl_height()) / 2;
  // The text gets the width left beside the box and a gap of 4 on whichever side it lies: in a
  // control 100 wide with a box of 13 that is 83, starting at 17, or at 0 when the text is on the
  // left.
  int room = box.w - size - 4;
  {
    ScopedClip clip(Area{button.textLeft ? box.x : textX, box.y, std::max(room, 0), box.h});
    DrawPreparedState(text, textX, textY, button.enabled);
  }
  // The focus rectangle surrounds the text rather than the control, and no more of the text than
  // fits. It begins one pixel outside the text's clip, so that clip must have ended before it is
  // drawn.
  if (button.focused)
    FocusRect(Area{textX - 1, textY - 1, std::min(textWidth, room) + 2, fl_height() + 2});
}

void DrawButton(const WindowPaint& paint, const Area& client) {
  switch (paint.button.look) {
    case ButtonLook::kPushButton:
      DrawPushButton(paint, client);
      return;
    case ButtonLook::kCheckBox:
      // A push button fills its own area, whereas DrawCheckBox leaves the background to its
      // caller.
      fl_color(kFace);
      fl_rectf(client.x, client.y, client.w, client.h);
      DrawCheckBox(paint, client);
      return;
    case ButtonLook::kGroupBox:
      fl_color(kFace);
      fl_rectf(client.x, client.y, client.w, client.h);
      return;
  }
}

// Each line brings its own horizontal offset, and the lines step down by the description's line
// height, not the font's. Nothing is clipped here: DrawWindow's clip on the client area cuts what
// does not fit.
void DrawLabel(const WindowPaint& paint, const Area& client) {
  const LabelPaint& label = paint.label;
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  UseFont(FlFontOf(paint.font));
  int top = client.y;
  for (const LabelLine& line : label.lines) {
    DrawPreparedState(Prepare(line.text, line.underline), client.x + line.x, top, label.enabled);
    top += label.lineHeight;
  }
}

void DrawEdit(const WindowPaint& paint, const Area& client) {
  const EditPaint& edit = paint.edit;
  // The background depends on whether the text can be edited, the text colour further down on
  // whether the control is enabled; the two are independent.
  fl_color(edit.editable ? kWindowBack : kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  UseFont(FlFontOf(paint.font));
  ScopedClip clip(client);
  // fl_draw places text by its baseline, not its top: a font 16 high with a descent of 3 has its
  // baseline 13 below the top of the line.
  int baselineOffset = fl_height() - fl_descent();
  for (std::size_t row = 0; row < edit.lines.size(); ++row) {
    int top = client.y + edit.top + static_cast<int>(row) * edit.lineHeight;
    // The whole line in the text's colour first, then the selection on its
    // own colours over it.
    fl_color(edit.enabled ? kText : kGrayText);
    for (const TextRun& run : edit.lines[row]) {
      std::string utf8 = CodePageToUtf8(run.text);
      fl_draw(utf8.data(), static_cast<int>(utf8.size()), client.x + run.x, top + baselineOffset);
    }
    for (const TextRun& run : edit.lines[row]) {
      if (!run.selected) continue;
      fl_color(kSelection);
      // This rectangle covers what the first pass drew of the run, so the run's text must be drawn
      // again on top of it.
      fl_rectf(client.x + run.x, top, run.width, edit.lineHeight);
      std::string utf8 = CodePageToUtf8(run.text);
      fl_color(kSelectionText);
      fl_draw(utf8.data(), static_cast<int>(utf8.size()), client.x + run.x, top + baselineOffset);
    }
  }
  if (edit.caretShown) {
    int top = client.y + edit.top + edit.caretLine * edit.lineHeight;
    fl_color(kText);
    fl_yxline(client.x + edit.caretX, top, top + edit.lineHeight - 1);
  }
}

void DrawMessageBoxIcon(const WindowPaint& paint, const Area& client) {
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  UINT icon = paint.icon.icon;
  // The icon is a square of the shorter side at the top left of the client area.
  int size = std::min(client.w, client.h);
  int x = client.x, y = client.y;
  const char* mark = "i";
  Fl_Color back = kWindowBack, ink = fl_rgb_color(0, 0, 255);
  // The values set above stand for the information icon, which is also what an unlisted or absent
  // icon type shows. The exclamation icon is a triangle and returns from its case, before the disc
  // that the others share.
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
      // The mark is centred in a box that starts a sixth lower, where the triangle is wider: for a
      // size of 32, 5 pixels down and 27 high.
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

// A popup menu on the face: each separator an etched line across its middle,
// each item's text (bold for the default item) with its shortcut at the
// right; greyed items embossed, the highlighted item on the selection's
// colours (its text gray when it is greyed).
void DrawMenu(const WindowPaint& paint, const Area& client) {
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
  for (const MenuItemPaint& item : paint.menu.items) {
    Area area = AreaOf(item.rect, client.x, client.y);
    if (item.separator) {
      int middle = area.y + area.h / 2 - 1;
      fl_color(kShadow);
      fl_xyline(area.x + 1, middle, area.x + area.w - 2);
      fl_color(kHighlight);
      fl_xyline(area.x + 1, middle + 1, area.x + area.w - 2);
      continue;
    }
    if (item.highlighted) {
      fl_color(kSelection);
      fl_rectf(area.x, area.y, area.w, area.h);
    }
    // The font is chosen anew for each item, since a default item before it leaves the bold one
    // current, and the height and widths below must match the font drawn.
    UseFont(item.isDefault ? CaptionFont() : FlFontOf(paint.font));
    PreparedText text = Prepare(item.text, item.underline);
    PreparedText shortcut = Prepare(item.shortcut, -1);
    int top = area.y + (area.h - fl_height()) / 2;
    int textX = area.x + item.textLeft;
    // The shortcut is aligned by its right end: in an item 150 wide with a right margin of 16, a
    // shortcut 30 wide starts at 104.
    int shortcutX = area.x + area.w - item.shortcutRight - PreparedWidth(shortcut);
    if (item.highlighted) {
      fl_color(item.grayed ? kGrayText : kSelectionText);
      DrawPrepared(text, textX, top);
      DrawPrepared(shortcut, shortcutX, top);
    } else {
      DrawPreparedState(text, textX, top, !item.grayed);
      DrawPreparedState(shortcut, shortcutX, top, !item.grayed);
    }
  }
}

void DrawPlain(const WindowPaint&, const Area& client) {
  fl_color(kFace);
  fl_rectf(client.x, client.y, client.w, client.h);
}

// There is no default case: a kind that is not listed draws nothing, so a new PaintKind needs its
// case here.
void DrawClient(const WindowPaint& paint, const Area& client) {
  switch (paint.kind) {
    case PaintKind::kButton:
      return DrawButton(paint, client);
    case PaintKind::kLabel:
      return DrawLabel(paint, client);
    case PaintKind::kEdit:
      return DrawEdit(paint, client);
    case PaintKind::kMessageBoxIcon:
      return DrawMessageBoxIcon(paint, client);
    case PaintKind::kMenu:
      return DrawMenu(paint, client);
    case PaintKind::kPlain:
      return DrawPlain(paint, client);
  }
}

// Each rectangle is relative to its parent, so positions add up on the way down: a window at
// (100,50) with its client area at (4,23) puts a child at (10,10) on (114,83). Both clips last
// until the function returns, so children, and their children in turn, stay inside the client area
// of their parent. An empty window draws neither itself nor its children.
void DrawWindow(const WindowPaint& paint, const Area& outer) {
  if (outer.w <= 0 || outer.h <= 0) return;
  ScopedClip window(outer);
  DrawNonClient(paint.nonClient, outer);
  Area client = AreaOf(paint.client, outer.x, outer.y);
  ScopedClip clientArea(client);
  DrawClient(paint, client);
  for (const WindowPaint& child : paint.children) {
    Area area = AreaOf(child.rect, client.x, client.y);
    // A child wholly outside the current clip is skipped with everything below it. This keeps a
    // repaint small when FltkInvalidate has damaged only one child's rectangle.
    if (fl_not_clipped(area.x, area.y, area.w, area.h)) DrawWindow(child, area);
  }
}

}  // namespace

// The description is fetched anew for each paint, so nothing drawn here outlives a change in the
// window. If the window cannot be described, nothing is drawn.
void PaintWindow(HWND window, const Area& outer) {
  WindowPaint paint;
  if (DescribeWindow(window, &paint)) DrawWindow(paint, outer);
}

}  // namespace fltk_display
