// The non-client area of the stand-in's windows: where frame, caption,
// system-menu icon, close button, client edge and scroll bars lie (from the
// classic metrics of system_metrics.cpp), what WM_NCHITTEST answers for a
// point, and what the default window procedure does with a press of the left
// button outside the client area: the caption moves the window (SC_MOVE: a
// loop that follows the mouse, as the pt of the mouse messages gives it, until
// the button comes up, as on Windows with "show window contents while
// dragging"), the close button closes it (SC_CLOSE) when the button comes up
// over it, the scroll bar of a text box scrolls it.
//
// The caption's icon opens the system menu (SC_MOUSEMENU); its Move moves
// the window by the keyboard.
//
// Not implemented: sizing frames that size, minimise and maximise buttons.
#include <algorithm>
#include <ctime>

#include "platform/user/window_system.h"

namespace {

RECT Empty() { return RECT{0, 0, 0, 0}; }

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

HWND movingWindow = nullptr;
HWND pressedCloseBox = nullptr;

}  // namespace

int FrameWidthOf(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  // DS_MODALFRAME is a dialog style; in a child the same bit belongs to the
  // control class (SS_NOPREFIX, ES_AUTOHSCROLL, ...).
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME) ||
      (!(style & WS_CHILD) && (style & DS_MODALFRAME)))
    return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

NonClientLayout LayoutNonClient(DWORD style, DWORD exStyle, int width, int height) {
  NonClientLayout layout{};
  layout.frame = FrameWidthOf(style, exStyle);
  layout.sizing = (style & WS_THICKFRAME) != 0;
  RECT inner{layout.frame, layout.frame, width - layout.frame, height - layout.frame};
  layout.caption = layout.systemMenu = layout.closeBox = layout.closeButton = layout.icon = Empty();
  if ((style & WS_CAPTION) == WS_CAPTION) {
    int bar = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    layout.caption = RECT{inner.left, inner.top, inner.right, inner.top + bar};
    if (style & WS_SYSMENU) {
      int button = GetSystemMetrics(SM_CXSIZE);
      int icon = GetSystemMetrics(SM_CXSMICON);
      layout.systemMenu = RECT{inner.left, inner.top, inner.left + button, inner.top + bar};
      int iconTop = inner.top + (bar - icon) / 2;
      layout.icon = RECT{inner.left + 1, iconTop, inner.left + 1 + icon, iconTop + icon};
      layout.closeBox = RECT{inner.right - button, inner.top, inner.right, inner.top + bar};
      // The button is drawn 2 pixels narrower and 4 lower than the place
      // that answers for it, centred in the bar, 2 pixels from the frame.
      int buttonHeight = GetSystemMetrics(SM_CYSIZE) - 4;
      int buttonTop = inner.top + (bar - buttonHeight) / 2;
      layout.closeButton = RECT{inner.right - 2 - (button - 2), buttonTop, inner.right - 2,
                                buttonTop + buttonHeight};
    }
    inner.top += GetSystemMetrics(SM_CYCAPTION);
  }
  layout.clientEdge = Empty();
  if (exStyle & WS_EX_CLIENTEDGE) {
    layout.clientEdge = inner;
    int edge = GetSystemMetrics(SM_CXEDGE);
    inner = RECT{inner.left + edge, inner.top + edge, inner.right - edge, inner.bottom - edge};
  }
  layout.verticalScroll = layout.horizontalScroll = Empty();
  int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  if (style & WS_VSCROLL) {
    layout.verticalScroll = RECT{inner.right - barWidth, inner.top, inner.right,
                                 inner.bottom - ((style & WS_HSCROLL) ? barHeight : 0)};
    inner.right -= barWidth;
  }
  if (style & WS_HSCROLL) {
    layout.horizontalScroll = RECT{inner.left, inner.bottom - barHeight, inner.right, inner.bottom};
    inner.bottom -= barHeight;
  }
  inner.right = std::max(inner.right, inner.left);
  inner.bottom = std::max(inner.bottom, inner.top);
  layout.client = inner;
  return layout;
}

RECT NonClientInsets(DWORD style, DWORD exStyle) {
  // Measured on a window large enough that nothing is squeezed.
  constexpr int kLarge = 10000;
  NonClientLayout layout = LayoutNonClient(style, exStyle, kLarge, kLarge);
  return RECT{layout.client.left, layout.client.top, kLarge - layout.client.right,
              kLarge - layout.client.bottom};
}

int NonClientHitTest(HWND window, POINT screen) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return HTNOWHERE;
  RECT onScreen;
  GetWindowRect(window, &onScreen);
  if (!Inside(onScreen, screen)) return HTNOWHERE;
  POINT at{screen.x - onScreen.left, screen.y - onScreen.top};
  int width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
  NonClientLayout layout = LayoutNonClient(info->style, info->exStyle, width, height);
  if (Inside(layout.client, at)) return HTCLIENT;
  RECT inner{layout.frame, layout.frame, width - layout.frame, height - layout.frame};
  if (!Inside(inner, at)) {
    if (!layout.sizing) return HTBORDER;
    bool left = at.x < inner.left, right = at.x >= inner.right;
    if (at.y < inner.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (at.y >= inner.bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
  }
  if (Inside(layout.caption, at)) {
    if (Inside(layout.systemMenu, at)) return HTSYSMENU;
    if (Inside(layout.closeBox, at)) return HTCLOSE;
    return HTCAPTION;
  }
  if (Inside(layout.verticalScroll, at)) return HTVSCROLL;
  if (Inside(layout.horizontalScroll, at)) return HTHSCROLL;
  // The line below the caption and the client edge answer for nothing.
  return HTNOWHERE;
}

HWND WindowBeingMoved() { return movingWindow; }
HWND PressedCloseBox() { return pressedCloseBox; }

namespace {

// Windows' own loops wake the moment input arrives, not on the timer's tick
// as a program's Sleep does; looking again each millisecond stands in for
// that, so the release that ends a drag is taken before the input after it.
void WaitForInput() {
  timespec pause{0, 1000000L};
  nanosleep(&pause, nullptr);
}

// Takes the next message for the loops below; the display is polled and
// the thread waits while the queue is empty. False when the window went.
bool NextLoopMessage(HWND window, MSG* msg) {
  while (!PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsWindow(window) || GetCapture() != window) return false;
    WaitForInput();
  }
  return IsWindow(window) != FALSE;
}

// The moves and the release that the loops below follow; input that came
// before the capture was taken may still be non-client input.
bool IsMove(const MSG& msg) { return msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE; }
bool IsRelease(const MSG& msg) {
  return msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP ||
         (msg.message == WM_MOUSEMOVE && !(msg.wParam & MK_LBUTTON));
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// A later mouse move that waits behind this one makes it stale: only the
// newest position counts.
void TakeNewestMove(MSG* msg) {
  MSG next;
  while (PeekMessageA(&next, nullptr, 0, 0, PM_NOREMOVE) && IsMove(next) && next.hwnd == msg->hwnd)
    PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE);
}

void MoveLoop(HWND window, POINT start) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->parent != nullptr) return;
  RECT from = info->rect;
  SetCapture(window);
  movingWindow = window;
  SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
  MSG msg;
  while (GetCapture() == window && NextLoopMessage(window, &msg)) {
    if (IsMove(msg) || IsRelease(msg)) {
      if (IsMove(msg)) TakeNewestMove(&msg);
      POINT at = msg.pt;
      RECT to{from.left + at.x - start.x, from.top + at.y - start.y, from.right + at.x - start.x,
              from.bottom + at.y - start.y};
      SendMessageA(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&to));
      MoveTopLevelWindow(window, to.left, to.top);
      if (IsRelease(msg)) break;
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      if (msg.wParam == VK_ESCAPE) {
        MoveTopLevelWindow(window, from.left, from.top);
        break;
      }
      if (msg.wParam == VK_RETURN) break;
    } else if (!IsMouseMessage(msg.message) && msg.message != WM_CHAR &&
               msg.message != WM_SYSCHAR) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  movingWindow = nullptr;
  if (GetCapture() == window) ReleaseCapture();
  if (IsWindow(window)) SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
}

// The close button stays pressed while the mouse is over it with the button
// held; releasing it there closes the window.
void TrackCloseBox(HWND window) {
  SetCapture(window);
  pressedCloseBox = window;
  RequestRepaint(window);
  bool over = true;
  MSG msg;
  while (GetCapture() == window && NextLoopMessage(window, &msg)) {
    if (IsMove(msg) || IsRelease(msg)) {
      bool now = NonClientHitTest(window, msg.pt) == HTCLOSE;
      if (now != over) {
        over = now;
        pressedCloseBox = over ? window : nullptr;
        RequestRepaint(window);
      }
      if (IsRelease(msg)) break;
    } else if (!IsMouseMessage(msg.message)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  pressedCloseBox = nullptr;
  if (GetCapture() == window) ReleaseCapture();
  if (!IsWindow(window)) return;
  RequestRepaint(window);
  if (over) SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

namespace {

// What a text box's vertical scroll bar shows: its first visible line, how
// many lines fit the box and how many the text has.
struct ScrollState {
  int first;
  int visible;
  int lines;
};

ScrollState ScrollStateOf(HWND window) {
  ScrollState state{};
  state.lines = std::max(1, static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0)));
  state.first = static_cast<int>(SendMessageA(window, EM_GETFIRSTVISIBLELINE, 0, 0));
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  const FontInfo& font = FontOrSystemFont(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
  int lineHeight = std::max(1, font.metrics.height);
  state.visible = std::max(1, static_cast<int>(client.bottom) / lineHeight);
  return state;
}

}  // namespace

bool ScrollBarThumb(HWND window, int track, int* top, int* height) {
  *top = 0;
  *height = 0;
  ScrollState state = ScrollStateOf(window);
  if (state.lines <= state.visible) return false;
  // A track too short for a thumb leaves the arrows alone.
  if (track < 8) return true;
  *height = std::max(8, track * state.visible / state.lines);
  int range = state.lines - state.visible;
  *top = (track - *height) * std::clamp(state.first, 0, range) / range;
  return true;
}

namespace {

// Windows repeats a held arrow or track press first after 200 ms, then every
// 50 ms, from the scroll bar's own loop.
constexpr DWORD kScrollFirstDelay = 200;
constexpr DWORD kScrollRepeatDelay = 50;

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// A text box's vertical scroll bar as it stands, in pixels from the bar's top.
struct VerticalBar {
  RECT onScreen;  // the whole bar
  int arrow;      // height of each arrow button
  int track;      // the room between the arrows
  int thumbTop;   // from the track's top
  int thumbHeight;
  bool scrolls;  // false: the text fits, the bar does nothing
};

bool MeasureVerticalBar(HWND window, VerticalBar* bar) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->windowClass == nullptr || info->windowClass->name != "EDIT")
    return false;
  RECT onScreen;
  GetWindowRect(window, &onScreen);
  NonClientLayout layout = LayoutNonClient(
      info->style, info->exStyle, onScreen.right - onScreen.left, onScreen.bottom - onScreen.top);
  const RECT& r = layout.verticalScroll;
  bar->onScreen = RECT{onScreen.left + r.left, onScreen.top + r.top, onScreen.left + r.right,
                       onScreen.top + r.bottom};
  int height = r.bottom - r.top;
  bar->arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), height / 2);
  bar->track = height - 2 * bar->arrow;
  bar->scrolls = ScrollBarThumb(window, bar->track, &bar->thumbTop, &bar->thumbHeight);
  return true;
}

// The part of the bar at `y` pixels from its top.
ScrollPart PartAt(const VerticalBar& bar, int y) {
  int height = bar.arrow * 2 + bar.track;
  if (!bar.scrolls || y < 0 || y >= height) return ScrollPart::None;
  if (y < bar.arrow) return ScrollPart::LineUp;
  if (y >= height - bar.arrow) return ScrollPart::LineDown;
  if (bar.thumbHeight == 0) return ScrollPart::None;
  if (y < bar.arrow + bar.thumbTop) return ScrollPart::PageUp;
  if (y >= bar.arrow + bar.thumbTop + bar.thumbHeight) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

WORD RequestOf(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    case ScrollPart::PageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

enum class Waited { Message, Timeout, Gone };

// Takes the next message for the tracking loop, waiting for it no longer
// than until `deadline` (GetTickCount). A deadline that has passed comes
// first, as the scroll bar's timer does, however busy the queue.
Waited NextMessageBefore(HWND window, MSG* msg, DWORD deadline) {
  for (;;) {
    if (!IsWindow(window) || GetCapture() != window) return Waited::Gone;
    if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return Waited::Timeout;
    if (PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE))
      return IsWindow(window) ? Waited::Message : Waited::Gone;
    WaitForInput();
  }
}

// The scroll position (the first visible line) for a thumb whose top stands
// `thumbTop` pixels into the track, rounded to the nearest line.
int PositionForThumb(HWND window, const VerticalBar& bar, int thumbTop) {
  int free = bar.track - bar.thumbHeight;
  ScrollState state = ScrollStateOf(window);
  int range = state.lines - state.visible;
  if (free <= 0 || range <= 0) return state.first;
  thumbTop = std::clamp(thumbTop, 0, free);
  return (thumbTop * range + free / 2) / free;
}

// The thumb follows the mouse: SB_THUMBTRACK for each new position while the
// button is held, SB_THUMBPOSITION with the last one when it comes up.
void TrackThumb(HWND window, VerticalBar bar, int grabbedAt) {
  int position = static_cast<int>(SendMessageA(window, EM_GETFIRSTVISIBLELINE, 0, 0));
  SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position), 0);
  MSG msg;
  while (GetCapture() == window && NextLoopMessage(window, &msg)) {
    if (IsMove(msg) || IsRelease(msg)) {
      if (IsMove(msg)) TakeNewestMove(&msg);
      int y = msg.pt.y - bar.onScreen.top - bar.arrow - grabbedAt;
      int next = PositionForThumb(window, bar, y);
      if (IsRelease(msg)) {
        SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next), 0);
        break;
      }
      if (next != position) {
        position = next;
        SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position), 0);
      }
    } else if (!IsMouseMessage(msg.message)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// An arrow or the track scrolls at the press and again while the button is
// held there: first after kScrollFirstDelay, then each kScrollRepeatDelay.
// The track repeats only while the mouse stays on the same side of the
// thumb, which stops the thumb where the mouse is.
void TrackRepeat(HWND window, ScrollPart part, POINT at) {
  SendMessageA(window, WM_VSCROLL, RequestOf(part), 0);
  DWORD due = GetTickCount() + kScrollFirstDelay;
  MSG msg;
  while (GetCapture() == window) {
    Waited waited = NextMessageBefore(window, &msg, due);
    if (waited == Waited::Gone) break;
    if (waited == Waited::Timeout) {
      VerticalBar bar{};
      if (!MeasureVerticalBar(window, &bar)) break;
      if (PartAt(bar, at.y - bar.onScreen.top) == part &&
          at.x >= bar.onScreen.left && at.x < bar.onScreen.right)
        SendMessageA(window, WM_VSCROLL, RequestOf(part), 0);
      due = GetTickCount() + kScrollRepeatDelay;
      continue;
    }
    if (IsRelease(msg)) break;
    if (IsMove(msg)) {
      at = msg.pt;
    } else if (!IsMouseMessage(msg.message)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// A press on a text box's vertical scroll bar: the scroll bar's tracking
// loop, which holds the capture until the button comes up and then ends
// with SB_ENDSCROLL.
void PressVerticalScrollBar(HWND window, POINT screen) {
  VerticalBar bar{};
  if (!MeasureVerticalBar(window, &bar)) return;
  int y = screen.y - bar.onScreen.top;
  ScrollPart part = PartAt(bar, y);
  if (part == ScrollPart::None) return;
  SetCapture(window);
  if (part == ScrollPart::Thumb)
    TrackThumb(window, bar, y - bar.arrow - bar.thumbTop);
  else
    TrackRepeat(window, part, screen);
  if (GetCapture() == window) ReleaseCapture();
  if (IsWindow(window)) SendMessageA(window, WM_VSCROLL, SB_ENDSCROLL, 0);
}

}  // namespace

bool RouteMouseInput(UINT message, WPARAM keys, POINT screen, bool captured, HWND shownAt,
                     MSG* routed) {
  POINT client{0, 0};
  HWND target = MouseInputTarget(screen, &client, captured, shownAt);
  if (target == nullptr) return false;
  int hitTest = HTCLIENT;
  if (!captured) {
    hitTest =
        static_cast<int>(SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    if (!IsWindow(target) || hitTest == HTNOWHERE || hitTest == HTTRANSPARENT || hitTest == HTERROR)
      return false;
  }
  routed->hwnd = target;
  if (hitTest == HTCLIENT) {
    routed->message = message;
    routed->wParam = keys;
    routed->lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  } else {
    routed->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    routed->wParam = static_cast<WPARAM>(hitTest);
    routed->lParam = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  }
  return true;
}

bool PostMouseInput(UINT message, WPARAM keys, POINT screen, HWND shownAt) {
  // Windows routes input when it is read. A capture whose release still
  // waits in the queue ends before this message is read, so it no longer
  // decides where the message goes (a click right after a drag reaches the
  // window under the mouse, not the one that was dragged).
  bool captured = GetCapture() != nullptr && !ButtonReleaseWaiting();
  MSG routed{};
  if (!RouteMouseInput(message, keys, screen, captured, shownAt, &routed)) return false;
  return PostInputMessage(routed.hwnd, routed.message, routed.wParam, routed.lParam, screen);
}

void NonClientButtonDown(HWND window, int hitTest, LPARAM screenPoint) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  POINT screen{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
  if (hitTest == HTVSCROLL) {
    PressVerticalScrollBar(window, screen);
    return;
  }
  if (info->parent != nullptr) return;
  switch (hitTest) {
    case HTCAPTION:
      SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, screenPoint);
      break;
    case HTSYSMENU:
      SendMessageA(window, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, screenPoint);
      break;
    case HTCLOSE:
      TrackCloseBox(window);
      break;
    default:
      break;
  }
}

void SystemMoveCommand(HWND window, LPARAM screenPoint) {
  if (!IsWindowEnabled(window)) return;
  MoveLoop(window,
           POINT{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))});
}

namespace {

// Windows moves a window 8 pixels for each arrow key.
constexpr int kKeyboardMoveStep = 8;

}  // namespace

void KeyboardMoveCommand(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->parent != nullptr || !IsWindowEnabled(window)) return;
  RECT from = info->rect;
  POINT keys{0, 0}, mouse{0, 0}, mouseStart{0, 0};
  bool mouseSeen = false;
  SetCapture(window);
  movingWindow = window;
  SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
  auto moveTo = [&](int dx, int dy) {
    RECT to{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
    SendMessageA(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&to));
    MoveTopLevelWindow(window, to.left, to.top);
  };
  MSG msg;
  while (GetCapture() == window && NextLoopMessage(window, &msg)) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      if (msg.wParam == VK_ESCAPE) {
        moveTo(0, 0);
        break;
      }
      if (msg.wParam == VK_RETURN) break;
      if (msg.wParam == VK_LEFT) keys.x -= kKeyboardMoveStep;
      if (msg.wParam == VK_RIGHT) keys.x += kKeyboardMoveStep;
      if (msg.wParam == VK_UP) keys.y -= kKeyboardMoveStep;
      if (msg.wParam == VK_DOWN) keys.y += kKeyboardMoveStep;
      moveTo(keys.x + mouse.x, keys.y + mouse.y);
    } else if (IsMove(msg)) {
      // The mouse moves the window too, from where it was first seen.
      TakeNewestMove(&msg);
      if (!mouseSeen) mouseStart = msg.pt;
      mouseSeen = true;
      mouse = POINT{msg.pt.x - mouseStart.x, msg.pt.y - mouseStart.y};
      moveTo(keys.x + mouse.x, keys.y + mouse.y);
    } else if (IsMouseMessage(msg.message)) {
      // A click keeps the place.
      if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) break;
    } else if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR && msg.message != WM_KEYUP &&
               msg.message != WM_SYSKEYUP) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  movingWindow = nullptr;
  if (GetCapture() == window) ReleaseCapture();
  if (IsWindow(window)) SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
}
