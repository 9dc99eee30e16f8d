// The window system's answers to a display (display.h): what a window looks
// like now (window_paint.h), and where a top-level window lies and what its
// title is. The look: the non-client parts from the window's layout
// (non_client.cpp), the client area by the describer of its class, chosen
// from a table by class name, and the visible children in z order. Describing a window changes
// nothing and sends a message only where the window system's own answer is one (the scroll bar of a
// text box asks the box for its lines).
//
// Relies on: the window registry, the non-client layout, the controls'
// describers (controls.h) and the fonts.
#include <algorithm>

#include "platform/user/controls.h"
#include "platform/user/window_system.h"

namespace {

bool IsClass(const WindowInfo* info, const char* name) {
  return info->windowClass != nullptr && info->windowClass->name == name;
}

ScrollBarPaint DescribeVerticalScrollBar(HWND window, const RECT& bar, bool scrolls) {
  ScrollBarPaint paint{bar, 0, false, 0, 0};
  if (IsEmptyPart(bar)) return paint;
  int height = bar.bottom - bar.top;
  paint.arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), height / 2);
  int track = height - 2 * paint.arrow;
  int thumbTop = 0, thumbHeight = 0;
  paint.enabled =
      scrolls && ScrollBarThumb(window, track, &thumbTop, &thumbHeight) && IsWindowEnabled(window);
  if (paint.enabled) {
    paint.thumbTop = thumbTop;
    paint.thumbHeight = thumbHeight;
  }
  return paint;
}

CaptionPaint DescribeCaption(HWND window, const WindowInfo* info, const NonClientLayout& layout) {
  CaptionPaint paint{};
  paint.bar = layout.caption;
  if (IsEmptyPart(layout.caption)) return paint;
  paint.active = GetActiveWindow() == window;
  paint.text = info->text;
  int textLeft = layout.caption.left + 2, textRight = layout.caption.right - 2;
  if (!IsEmptyPart(layout.icon)) {
    paint.icon = layout.icon;
    textLeft = layout.systemMenu.right + 1;
  }
  if (!IsEmptyPart(layout.closeButton)) {
    paint.closeButton = layout.closeButton;
    paint.closeEnabled = IsWindowEnabled(window) != FALSE;
    paint.closePressed = PressedCloseBox() == window;
    textRight = layout.closeButton.left - 2;
  }
  paint.textArea =
      RECT{textLeft, layout.caption.top, std::max(textRight, textLeft), layout.caption.bottom};
  return paint;
}

void DescribeMessageBoxIcon(HWND window, const RECT&, WindowPaint* paint) {
  paint->kind = PaintKind::kMessageBoxIcon;
  paint->icon.icon = static_cast<UINT>(GetWindowLongA(window, GWL_USERDATA)) & MB_ICONMASK;
}

// The describer of each window class's client area; other classes show the
// dialog's face.
struct ClassDescriber {
  const char* className;
  void (*describe)(HWND window, const RECT& client, WindowPaint* paint);
};
constexpr ClassDescriber kDescribers[] = {
    {"BUTTON", DescribeButton},
    {"STATIC", DescribeLabel},
    {"EDIT", DescribeEdit},
    {"MessageBoxIcon", DescribeMessageBoxIcon},
    {"#32768", DescribeMenuWindow},
};

}  // namespace

PaintFont PaintFontOf(HFONT font, DisplayFontMetrics* metrics) {
  const FontInfo& info = FontOrSystemFont(font);
  if (metrics) *metrics = info.metrics;
  return PaintFont{info.face, info.pointSize};
}

bool DescribeWindow(HWND window, WindowPaint* paint) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || !(info->style & WS_VISIBLE)) return false;
  int width = info->rect.right - info->rect.left, height = info->rect.bottom - info->rect.top;
  *paint = WindowPaint{};
  paint->rect = info->parent != nullptr ? info->rect : RECT{0, 0, width, height};
  NonClientLayout layout = LayoutNonClient(info->style, info->exStyle, width, height);
  paint->nonClient.frame = layout.frame;
  paint->nonClient.caption = DescribeCaption(window, info, layout);
  paint->nonClient.clientEdge = layout.clientEdge;
  paint->nonClient.verticalScroll =
      DescribeVerticalScrollBar(window, layout.verticalScroll, IsClass(info, "EDIT"));
  // The scroll bar asked the window; it may have gone meanwhile.
  info = FindWindowInfo(window);
  if (info == nullptr) return false;
  paint->client = layout.client;
  paint->kind = PaintKind::kPlain;
  for (const ClassDescriber& describer : kDescribers)
    if (IsClass(info, describer.className)) {
      describer.describe(window, layout.client, paint);
      break;
    }
  info = FindWindowInfo(window);
  std::vector<HWND> children = info ? info->children : std::vector<HWND>();
  for (HWND child : children) {
    WindowPaint childPaint;
    if (DescribeWindow(child, &childPaint)) paint->children.push_back(std::move(childPaint));
  }
  return true;
}

bool IsMenuWindow(HWND window) {
  const WindowInfo* info = FindWindowInfo(window);
  return info != nullptr && info->parent == nullptr && IsClass(info, "#32768");
}

bool DescribeTopLevel(HWND window, RECT* rect, std::string* title) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->parent != nullptr) return false;
  if (rect) *rect = info->rect;
  if (title) *title = info->text;
  return true;
}
