// The stand-in's windows: the class and window registries, creation and
// destruction with their messages, window longs and text, visibility,
// enabling, rectangles, activation, focus and capture, and the default window
// procedure. Relies on the message queue (message_queue.cpp) to drop the posted
// messages of destroyed windows and on the display to be told what changed.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/ascii.h"
#include "platform/testing.h"
#include "platform/user/controls.h"
#include "platform/user/window_system.h"

namespace {

// Window handles are small even numbers that are never reused, so a stale
// handle stays invalid and every handle fits a 32-bit window long.
std::uintptr_t nextHandle = 0x10010;

// The map owns the records, and a WindowInfo keeps its address while other windows come and go. A
// pointer from FindWindowInfo stays good until its own window is freed, which any SendMessageA can
// bring about: hence the repeated lookups after messages throughout this code.
std::unordered_map<std::uintptr_t, std::unique_ptr<WindowInfo>> windows;
// Holds the windows without a parent, owned ones included. MouseInputTarget reads the list
// backwards, so its order also decides which of two overlapping windows gets the mouse when
// neither is the active one.
std::vector<HWND> topLevelWindows;  // in creation order

// Each window record keeps a bare pointer to its class. The classes are held by unique_ptr so that
// those pointers survive the growth of the vector.
std::vector<std::unique_ptr<WindowClassInfo>> classes;
// EnsureSystemClasses raises this to 0xC010 before RegisterClassA takes its first atom.
ATOM nextAtom = 0xC000;

// These three are null when no window has the role. Code that changes one stores the new value
// before it sends the messages about it, except that ActivateWindow tells the old window first.
// The handles are cleared when their window is freed.
HWND focusWindow = nullptr;
HWND activeWindow = nullptr;
HWND captureWindow = nullptr;

std::uintptr_t Key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// Checks nothing: the caller makes sure that the name is usable and new. The returned pointer is
// borrowed from the registry and stays valid as more classes are added.
WindowClassInfo* AddClass(const WNDCLASSA& windowClass, ATOM atom) {
  auto info = std::make_unique<WindowClassInfo>();
  info->name = windowClass.lpszClassName;
  info->atom = atom;
  info->style = windowClass.style;
  info->procedure = windowClass.lpfnWndProc;
  info->classExtra = windowClass.cbClsExtra;
  info->windowExtra = windowClass.cbWndExtra;
  info->instance = windowClass.hInstance;
  info->cursor = windowClass.hCursor;
  classes.push_back(std::move(info));
  return classes.back().get();
}

// The predefined classes exist before any window is made, as on Windows.
void EnsureSystemClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  HCURSOR arrow =
      static_cast<HCURSOR>(LoadImageA(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED));
  HCURSOR beam =
      static_cast<HCURSOR>(LoadImageA(nullptr, IDC_IBEAM, IMAGE_CURSOR, 0, 0, LR_SHARED));
  struct {
    const char* name;
    WNDPROC procedure;
    int windowExtra;
    HCURSOR cursor;
    ATOM atom;
    UINT style;
  } const predefined[] = {
      {"BUTTON", ButtonWindowProc, 0, arrow, 0xC001, 0},
      {"STATIC", StaticWindowProc, 0, arrow, 0xC002, 0},
      // A text box selects a word on a double click.
      {"EDIT", EditWindowProc, 0, beam, 0xC003, CS_DBLCLKS},
      // The dialog class, also known by its atom 32770.
      {"#32770", DefDlgProcA, DLGWINDOWEXTRA, arrow, 0x8002, 0},
      // The menu window class, also known by its atom 32768.
      {"#32768", MenuWindowProc, 0, arrow, 0x8000, 0},
  };
  for (const auto& entry : predefined) {
    WNDCLASSA windowClass{};
    windowClass.style = entry.style;
    windowClass.lpfnWndProc = entry.procedure;
    windowClass.cbWndExtra = entry.windowExtra;
    windowClass.hCursor = entry.cursor;
    windowClass.lpszClassName = entry.name;
    AddClass(windowClass, entry.atom);
  }
  nextAtom = 0xC010;
}

// Searches by name or by atom and returns null when nothing matches. It sets no error code,
// because a miss is a failure for CreateWindowExA but the wanted answer for RegisterClassA.
const WindowClassInfo* FindClass(LPCSTR name) {
  EnsureSystemClasses();
  if (name == nullptr) return nullptr;
  // A pointer value that fits 16 bits is an atom, not an address, and must be sorted out before
  // the comparison below reads it as a string. The value 0x8002, for example, finds the class
  // "#32770".
  if (IS_INTRESOURCE(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (const auto& info : classes)
      if (info->atom == atom) return info.get();
    return nullptr;
  }
  for (const auto& info : classes)
    if (EqualsIgnoringAsciiCase(info->name, name)) return info.get();
  return nullptr;
}

// The lookup for API calls that report a bad handle through the last error. Internal helpers use
// FindWindowInfo directly and leave the last error as it was.
WindowInfo* Lookup(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return info;
}

// The child named in lParam stays the original one all the way up. For a button in a child panel
// in a top-level window, the panel is told first and then the top-level window, where the climb
// ends because that one has no WS_CHILD.
void SendParentNotify(WindowInfo* info, UINT event) {
  if (!(info->style & WS_CHILD) || (info->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  // The notification climbs the parent chain as long as the parents are
  // children themselves.
  HWND child = info->handle;
  // The handle, the identifier and the first parent are read before anything is sent: a parent may
  // destroy the child in answer, and info would then point to freed memory.
  WPARAM wParam = MAKEWPARAM(event, info->id);
  for (HWND parent = info->parent; parent != nullptr;) {
    SendMessageA(parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(child));
    // Looked up after the message, since the parent may have destroyed itself in answering it; the
    // climb then stops.
    WindowInfo* parentInfo = FindWindowInfo(parent);
    if (parentInfo == nullptr || !(parentInfo->style & WS_CHILD) ||
        (parentInfo->exStyle & WS_EX_NOPARENTNOTIFY))
      break;
    parent = parentInfo->parent;
  }
}

// Lists a window and then its descendants, parents before children. It sends no messages, so
// DestroyWindow can mark the whole tree before any procedure gets to run.
void CollectTree(HWND window, std::vector<HWND>& preorder) {
  preorder.push_back(window);
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  std::vector<HWND> children = info->children;
  for (HWND child : children) CollectTree(child, preorder);
}

// Sends WM_DESTROY from the top down, so a parent hears of it while its children still exist. No
// record is freed here; SendNonClientDestroyAndFree does that in a second pass.
void SendDestroy(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  // The flag can be set already: a child may destroy its parent from its own WM_DESTROY, and the
  // parent's pass then reaches that child again. It is not told twice, but its children are still
  // visited.
  if (!info->destroySent) {
    info->destroySent = true;
    SendMessageA(window, WM_DESTROY, 0, 0);
    if ((info = FindWindowInfo(window)) == nullptr) return;
  }
  // A copy, because the procedures called below can change the list or free the record that holds
  // it.
  std::vector<HWND> children = info->children;
  for (HWND child : children) SendDestroy(child);
}

void SendNonClientDestroyAndFree(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  // A window that is in its WM_NCDESTROY already is freed when that returns,
  // so that its procedure still finds its data.
  if (info == nullptr || info->nonClientDestroySent) return;
  std::vector<HWND> children = info->children;
  for (HWND child : children) SendNonClientDestroyAndFree(child);
  // The children left the list together (each one erasing itself would take
  // time quadratic in their number); any made meanwhile stay.
  if ((info = FindWindowInfo(window)) == nullptr) return;
  std::erase_if(info->children, [](HWND child) { return FindWindowInfo(child) == nullptr; });
  info->nonClientDestroySent = true;
  SendMessageA(window, WM_NCDESTROY, 0, 0);
  if ((info = FindWindowInfo(window)) == nullptr) return;
  CurrentDisplay().WindowDestroyed(window);
  DropPostedMessages(window);
  ForgetSystemMenu(window);
  if (info->parent != nullptr) {
    // A parent on its way out drops its destroyed children at once (above).
    WindowInfo* parent = FindWindowInfo(info->parent);
    if (parent != nullptr && !parent->destroying) {
      auto& siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
  } else {
    topLevelWindows.erase(std::remove(topLevelWindows.begin(), topLevelWindows.end(), window),
                          topLevelWindows.end());
  }
  if (focusWindow == window) focusWindow = nullptr;
  if (activeWindow == window) activeWindow = nullptr;
  if (captureWindow == window) captureWindow = nullptr;
  windows.erase(Key(window));
}

// Serves its callers as a range check: they test the result for null and then copy the bytes with
// memcpy, since index need not be aligned for a LONG_PTR. With 8 extra bytes and a size of 4,
// index 4 passes (4 + 4 = 8) and index 5 fails. A negative index is refused before the cast would
// turn it into a huge one.
LONG_PTR* ExtraSlot(WindowInfo* info, int index, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) + size > info->extra.size()) return nullptr;
  return reinterpret_cast<LONG_PTR*>(info->extra.data() + index);
}

// A LONG is sign-extended to the wider result. Zero means failure as well as a stored zero; only
// the last error tells them apart, and a successful read does not reset it.
LONG_PTR ReadExtra(WindowInfo* info, int index, std::size_t size) {
  if (ExtraSlot(info, index, size) == nullptr) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  if (size == sizeof(LONG)) {
    LONG value;
    std::memcpy(&value, info->extra.data() + index, sizeof value);
    return value;
  }
  LONG_PTR value;
  std::memcpy(&value, info->extra.data() + index, sizeof value);
  return value;
}

// Returns the value that was there before, as the SetWindowLong calls must. For a LONG only the
// low 32 bits of value are stored, and the neighbouring extra bytes stay untouched.
LONG_PTR WriteExtra(WindowInfo* info, int index, std::size_t size, LONG_PTR value) {
  if (ExtraSlot(info, index, size) == nullptr) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR previous = ReadExtra(info, index, size);
  if (size == sizeof(LONG)) {
    LONG narrow = static_cast<LONG>(value);
    std::memcpy(info->extra.data() + index, &narrow, sizeof narrow);
  } else {
    std::memcpy(info->extra.data() + index, &value, sizeof value);
  }
  return previous;
}

HWND ParentOrOwner(const WindowInfo* info) { return info->parent ? info->parent : info->owner; }

// What GetWindowLong and GetWindowLongPtr share; `size` is the width of the
// value for the window's extra bytes.
LONG_PTR GetLongValue(HWND window, int index, std::size_t size) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return 0;
  // The named indices are negative, so zero and above fall through to the window's own extra
  // bytes.
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(info->procedure);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(info->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(ParentOrOwner(info));
    case GWL_ID:
      return static_cast<LONG_PTR>(info->id);
    case GWL_STYLE:
      // The cast makes the style signed before it widens: WS_POPUP, 0x80000000, comes back as a
      // negative number in a 64-bit LONG_PTR, just as it would through the 32-bit call.
      return static_cast<LONG>(info->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(info->exStyle);
    case GWL_USERDATA:
      return info->userData;
    default:
      return ReadExtra(info, index, size);
  }
}

// Each case returns the earlier value. Zero can mean either a failure or an earlier zero, as when
// reading.
LONG_PTR SetLongValue(HWND window, int index, LONG_PTR value, std::size_t size) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return 0;
  LONG_PTR previous = 0;
  switch (index) {
    case GWL_WNDPROC:
      previous = reinterpret_cast<LONG_PTR>(info->procedure);
      // Changes this window alone; the class keeps its procedure for windows made later. The
      // returned one is what a replacement procedure passes to CallWindowProcA.
      info->procedure = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWL_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(info->instance);
      info->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWL_HWNDPARENT:
      // For a top-level window this changes the owner; a child keeps its parent.
      previous = reinterpret_cast<LONG_PTR>(ParentOrOwner(info));
      if (info->parent == nullptr) info->owner = reinterpret_cast<HWND>(value);
      return previous;
    case GWL_ID:
      previous = static_cast<LONG_PTR>(info->id);
      info->id = static_cast<UINT_PTR>(value);
      return previous;
    case GWL_STYLE:
      previous = static_cast<LONG>(info->style);
      info->style = static_cast<DWORD>(value);
      // The style decides how a window looks, so a repaint is asked for. No message is sent about
      // the change.
      RequestRepaint(window);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(info->exStyle);
      info->exStyle = static_cast<DWORD>(value);
      return previous;
    case GWL_USERDATA:
      previous = info->userData;
      info->userData = value;
      return previous;
    default:
      return WriteExtra(info, index, size, value);
  }
}

// The rectangle of a window at (x, y) of that size; a negative size is none,
// and an edge beyond the 32-bit range stops at its end, as on Windows.
RECT EdgesOf(int x, int y, int width, int height) {
  // The sums are made in 64 bits because an int would overflow. At x = 2147483000 with a width of
  // 1000 the sum is 2147484000, and the right edge stops at 2147483647.
  return RECT{x, y, ClampToLong(static_cast<long long>(x) + std::max(width, 0)),
              ClampToLong(static_cast<long long>(y) + std::max(height, 0))};
}

// WM_MOVE's position: the client area's top left corner.
LPARAM MoveParam(const RECT& rect, const RECT& insets) {
  // MAKELPARAM keeps the low 16 bits of each value, so the receiver has to read them as signed. A
  // left edge of -8 with an inset of 4 gives -4, sent as 0xFFFC.
  return MAKELPARAM(ClampToLong(static_cast<long long>(rect.left) + insets.left),
                    ClampToLong(static_cast<long long>(rect.top) + insets.top));
}

// In the window's own coordinates, so left and top are zero. A width of 100 with insets of 3 and 3
// leaves 94; a width of 4 would leave -2 and becomes 0.
RECT ClientRectOf(const WindowInfo* info) {
  RECT insets = NonClientInsets(info->style, info->exStyle);
  long long width = static_cast<long long>(info->rect.right) - info->rect.left - insets.left -
                    insets.right;
  long long height = static_cast<long long>(info->rect.bottom) - info->rect.top - insets.top -
                     insets.bottom;
  return RECT{0, 0, ClampToLong(std::max(width, 0LL)), ClampToLong(std::max(height, 0LL))};
}

// Tells a window its size and then its place. The record is read again in between, so WM_MOVE
// carries the place that holds after the WM_SIZE handler, which may have moved the window.
void SendSizeAndMove(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  RECT client = ClientRectOf(info);
  WPARAM sizeType = (info->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                    : (info->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                  : SIZE_RESTORED;
  SendMessageA(window, WM_SIZE, sizeType, MAKELPARAM(client.right, client.bottom));
  info = FindWindowInfo(window);
  if (info == nullptr) return;
  RECT insets = NonClientInsets(info->style, info->exStyle);
  SendMessageA(window, WM_MOVE, 0, MoveParam(info->rect, insets));
}

// The window system's own references (the focus, the active window, the
// capture, the list of top-level windows) name live windows only: freeing a
// window's record clears them first.
[[maybe_unused]] bool IsLiveOrNull(HWND window) {
  return window == nullptr || FindWindowInfo(window) != nullptr;
}

// Drops the focus to no window at all when it lies in this one or beneath it; a focus elsewhere is
// left alone.
void MoveFocusOutOf(HWND window) {
  if (focusWindow != nullptr && IsSelfOrDescendant(window, focusWindow)) SetFocus(nullptr);
}

}  // namespace

// --- internal surface --------------------------------------------------------

WindowInfo* FindWindowInfo(HWND window) {
  // Returns null for null, unknown and destroyed handles alike, and leaves the last error
  // untouched. The caller must not keep the pointer across a message.
  auto found = windows.find(Key(window));
  return found == windows.end() ? nullptr : found->second.get();
}

// Climbs parents but not owners, so an owned dialog is its own top-level window. The result is
// null when the window, or a parent on the way up, no longer exists.
HWND TopLevelOf(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  while (info != nullptr && info->parent != nullptr) {
    window = info->parent;
    info = FindWindowInfo(window);
  }
  return info ? window : nullptr;
}

// Climbs from the child instead of searching the ancestor's tree, so the cost is the depth of
// nesting. Ownership does not count as descent.
bool IsSelfOrDescendant(HWND ancestor, HWND child) {
  for (WindowInfo* info = FindWindowInfo(child); info != nullptr;
       info = FindWindowInfo(info->parent)) {
    if (info->handle == ancestor) return true;
  }
  return false;
}

// A child's rectangle is relative to its parent's client area, so the offsets add up on the way to
// the top. A window at 100 with an inset of 3, holding a child at 10 with no inset, puts the
// child's client area at 113. An unknown window gives (0, 0).
POINT ClientOriginOnScreen(HWND window) {
  long long x = 0, y = 0;
  for (WindowInfo* info = FindWindowInfo(window); info != nullptr;
       info = FindWindowInfo(info->parent)) {
    RECT insets = NonClientInsets(info->style, info->exStyle);
    x += static_cast<long long>(info->rect.left) + insets.left;
    y += static_cast<long long>(info->rect.top) + insets.top;
  }
  return POINT{ClampToLong(x), ClampToLong(y)};
}

// Makes the top-level window above the given one active, or none for null. The old window is told
// first, while GetActiveWindow still names it; then the new one is stored and told. SetFocus
// passes false for moveFocus because it places the focus itself.
void ActivateWindow(HWND window, bool moveFocus) {
  window = TopLevelOf(window);
  // If the window is active already, nothing is sent and the focus stays put, even when moveFocus
  // is true.
  if (window == activeWindow) return;
  HWND previous = activeWindow;
  if (previous != nullptr && FindWindowInfo(previous) != nullptr) {
    SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                 reinterpret_cast<LPARAM>(window));
  }
  // The window told of its deactivation may have destroyed the new one.
  if (window != nullptr && FindWindowInfo(window) == nullptr) return;
  activeWindow = window;
  if (window == nullptr) {
    // The keyboard focus always lies inside the active window.
    if (previous != nullptr) MoveFocusOutOf(previous);
    return;
  }
  SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
  // The window may have activated another one in answer. The nested call has then told everyone,
  // and going on would announce an activation that no longer holds.
  if (activeWindow != window) return;
  SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(previous));
  // Whatever the window did with WM_ACTIVATE, the focus then moves into it
  // straight from where it was, if it is not there yet: on Windows a dialog
  // procedure that answers WM_ACTIVATE itself still gets WM_SETFOCUS and
  // hands the focus on.
  WindowInfo* info = FindWindowInfo(window);
  // The last condition respects a handler that has put the focus on one of the window's own
  // controls during WM_ACTIVATE: it is not pulled back to the window. A minimised window gets no
  // focus here.
  if (moveFocus && activeWindow == window && info != nullptr && !(info->style & WS_MINIMIZE) &&
      (focusWindow == nullptr || TopLevelOf(focusWindow) != window))
    SetFocus(window);
}

void MoveTopLevelWindow(HWND window, int x, int y) {
  WindowInfo* info = FindWindowInfo(window);
  // Nothing is sent for a move to the same place. As the rectangle is stored before the display is
  // told below, a display that reports that same place back ends here instead of starting another
  // round.
  if (info == nullptr || (info->rect.left == x && info->rect.top == y)) return;
  WINDOWPOS position{window,
                     nullptr,
                     x,
                     y,
                     info->rect.right - info->rect.left,
                     info->rect.bottom - info->rect.top,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE};
  SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  if ((info = FindWindowInfo(window)) == nullptr) return;
  info->rect = RECT{x, y, x + position.cx, y + position.cy};
  CurrentDisplay().WindowMoved(window);
  // DefWindowProcA turns this into WM_MOVE; SWP_NOSIZE keeps it from sending WM_SIZE as well. The
  // structure lives on this stack frame, so a handler may use it only during the message.
  SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

// Takes over a place that the screen side reports. Child windows are left out, as is the window
// that WindowBeingMoved names.
void FollowScreenMove(HWND window, int x, int y) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->parent != nullptr || window == WindowBeingMoved()) return;
  MoveTopLevelWindow(window, x, y);
}

// Null passes the test and leaves no window active. Any other handle must be a visible, enabled
// top-level window, or the report is ignored.
void FollowScreenActivation(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (window != nullptr && (info == nullptr || info->parent != nullptr ||
                            !(info->style & WS_VISIBLE) || (info->style & WS_DISABLED)))
    return;
  ActivateWindow(window);
}

// The question goes to the window under the mouse, not to its top-level window. DefWindowProcA
// passes it up the parents until one gives an answer other than zero, so a control or any parent
// can refuse the activation.
void ActivateOnButtonDown(HWND target, UINT message, int hitTest) {
  HWND top = TopLevelOf(target);
  if (top == nullptr || top == activeWindow || !IsWindowEnabled(top)) return;
  LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                MAKELPARAM(hitTest, message));
  if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top)) ActivateWindow(top);
}

void RequestRepaint(HWND window) {
  if (FindWindowInfo(window) != nullptr) CurrentDisplay().Invalidate(window);
}

// Without a focus window the keys go to the active window; the result is null when there is
// neither.
HWND KeyboardInputTarget() { return focusWindow ? focusWindow : activeWindow; }

namespace {

RECT OffsetBy(const RECT& rect, POINT by) {
  return RECT{ClampToLong(static_cast<long long>(rect.left) + by.x),
              ClampToLong(static_cast<long long>(rect.top) + by.y),
              ClampToLong(static_cast<long long>(rect.right) + by.x),
              ClampToLong(static_cast<long long>(rect.bottom) + by.y)};
}

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 9 but not 10. Windows
// side by side therefore share no pixel, and an empty rectangle holds no point.
bool ContainsPoint(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The deepest visible child of `window` (or the window itself) at a point in
// screen coordinates, later children lying above earlier ones. A child that
// answers the hit test with HTTRANSPARENT (a label) lets the point through to
// what lies beneath it.
HWND DeepestAt(HWND window, POINT screen) {
  const WindowInfo* info = FindWindowInfo(window);
  assert(info != nullptr);
  POINT origin = ClientOriginOnScreen(window);
  std::vector<HWND> children = info->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    WindowInfo* child = FindWindowInfo(*it);
    if (child == nullptr || !(child->style & WS_VISIBLE)) continue;
    RECT onScreen = OffsetBy(child->rect, origin);
    if (!ContainsPoint(onScreen, screen)) continue;
    if (SendMessageA(*it, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
      continue;
    if (FindWindowInfo(*it) != nullptr) return DeepestAt(*it, screen);
  }
  return window;
}

}  // namespace

HWND MouseInputTarget(POINT screen, POINT* client, bool followCapture, HWND shownAt) {
  assert(std::all_of(topLevelWindows.begin(), topLevelWindows.end(), IsLiveOrNull));
  HWND target = followCapture ? captureWindow : nullptr;
  if (target == nullptr) {
    std::vector<HWND> order(topLevelWindows.rbegin(), topLevelWindows.rend());
    if (activeWindow != nullptr) order.insert(order.begin(), activeWindow);
    if (shownAt != nullptr) order.insert(order.begin(), shownAt);
    for (HWND top : order) {
      WindowInfo* info = FindWindowInfo(top);
      if (info == nullptr || !(info->style & WS_VISIBLE) || !ContainsPoint(info->rect, screen))
        continue;
      target = DeepestAt(top, screen);
      break;
    }
    if (target == nullptr || !IsWindowEnabled(target)) return nullptr;
  }
  if (client != nullptr) {
    POINT origin = ClientOriginOnScreen(target);
    *client = POINT{ClampToLong(static_cast<long long>(screen.x) - origin.x),
                    ClampToLong(static_cast<long long>(screen.y) - origin.y)};
  }
  return target;
}

void* GetControlData(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info ? info->controlData : nullptr;
}

// Stores the pointer only. An earlier one is not freed, and for an unknown window nothing is
// stored, so the memory remains the caller's affair.
void SetControlData(HWND window, void* data) {
  if (WindowInfo* info = FindWindowInfo(window)) info->controlData = data;
}

// Stops at the ends of the 32-bit range where a plain cast would wrap a far right edge round to a
// negative one.
LONG ClampToLong(long long value) {
  return static_cast<LONG>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// --- classes and windows -----------------------------------------------------

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  // Comes first so that the predefined names are taken and the atoms start behind them.
  EnsureSystemClasses();
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Names are compared without regard to case, so "Button" clashes with the predefined "BUTTON".
  // The instance plays no part: there is one set of names for all.
  if (FindClass(windowClass->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  return AddClass(*windowClass, nextAtom++)->atom;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
  const WindowClassInfo* windowClass = FindClass(className);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A parent is checked for top-level windows too, where it names the owner.
  if (parent != nullptr && FindWindowInfo(parent) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if ((style & WS_CHILD) && parent == nullptr) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // A window on its way out takes no new children: nothing would destroy
  // them after it.
  if ((style & WS_CHILD) && FindWindowInfo(parent)->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }

  // The record is filled in completely before it is registered, because procedures can look at it
  // from the first message on.
  auto record = std::make_unique<WindowInfo>();
  HWND window = reinterpret_cast<HWND>(nextHandle);
  nextHandle += 4;
  record->handle = window;
  record->windowClass = windowClass;
  if (style & WS_CHILD) {
    record->parent = parent;
    record->owner = nullptr;
    // For a child the menu argument carries the control's identifier, not a menu.
    record->id = reinterpret_cast<UINT_PTR>(menu);
  } else {
    record->parent = nullptr;
    // The owner of a top-level window is always a top-level window.
    record->owner = parent ? TopLevelOf(parent) : nullptr;
    record->id = 0;
  }
  if (!(style & WS_CHILD)) {
    // For a top-level window, CW_USEDEFAULT in x makes y irrelevant, and likewise width and
    // height. The defaults here are the origin and an empty size; the values after this step also
    // go into the CREATESTRUCT.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  // The window starts out hidden whatever was asked for. ShowWindow sets the bit at the end, which
  // sends WM_SHOWWINDOW, tells the display and activates a top-level window; with the bit set here
  // it would find nothing to change.
  record->style = style & ~static_cast<DWORD>(WS_VISIBLE);
  record->exStyle = exStyle;
  record->rect = EdgesOf(x, y, width, height);
  record->procedure = windowClass->procedure;
  record->instance = instance;
  record->userData = 0;
  // The extra bytes start at zero, so a procedure can tell a slot it has not filled yet. A
  // negative size in the class counts as none.
  record->extra.assign(static_cast<std::size_t>(std::max(windowClass->windowExtra, 0)), 0);
  record->controlData = nullptr;
  record->destroying = false;
  record->destroySent = false;
  record->nonClientDestroySent = false;
  // From here on the window can be found by its handle, which WM_NCCREATE already needs. The local
  // record is empty after the move.
  windows.emplace(Key(window), std::move(record));
  if (style & WS_CHILD)
    FindWindowInfo(parent)->children.push_back(window);
  else
    topLevelWindows.push_back(window);
  CurrentDisplay().WindowCreated(window);

  // The structure and the strings it points to belong to this call and its caller, so a procedure
  // must copy what it wants to keep after WM_CREATE.
  CREATESTRUCTA create{};
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cy = height;
  create.cx = width;
  create.y = y;
  create.x = x;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className;
  create.dwExStyle = exStyle;

  // What Windows sends while it creates a window, less WM_GETMINMAXINFO and
  // WM_NCCALCSIZE, whose structures nothing here uses: WM_NCCREATE, WM_CREATE,
  // WM_SIZE and WM_MOVE, WM_PARENTNOTIFY to the parents, and the showing.
  if (!SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
    // A refusal goes through the normal destruction, so the procedure still gets WM_DESTROY and
    // WM_NCDESTROY and must cope with state it did not finish setting up.
    DestroyWindow(window);
    return nullptr;
  }
  if (FindWindowInfo(window) == nullptr) return nullptr;
  if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  // A procedure may destroy its window in any of these messages without reporting failure, so its
  // existence is checked again before going on and before the handle is returned.
  if (FindWindowInfo(window) == nullptr) return nullptr;
  SendSizeAndMove(window);
  if (WindowInfo* info = FindWindowInfo(window)) SendParentNotify(info, WM_CREATE);
  if (FindWindowInfo(window) == nullptr) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(window, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
  return FindWindowInfo(window) ? window : nullptr;
}

// The order is: owned windows, the notice to the parents, hiding, capture, activation, focus,
// WM_DESTROY downwards, WM_NCDESTROY upwards. Capture, activation and focus leave while the tree
// is still whole, so the handlers told of it find their windows intact.
BOOL WINAPI DestroyWindow(HWND window) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return FALSE;
  // A nested call, say from a WM_DESTROY handler, succeeds without doing anything; the outer call
  // finishes the job.
  if (info->destroying) return TRUE;

  // Owned windows go first, whole, before their owner.
  if (info->parent == nullptr) {
    // Gathered before any is destroyed, since each destruction removes an entry from the list
    // being read. Windows owned by these go with them through the recursion.
    std::vector<HWND> owned;
    for (HWND top : topLevelWindows)
      if (WindowInfo* other = FindWindowInfo(top); other && other->owner == window)
        owned.push_back(top);
    for (HWND top : owned) DestroyWindow(top);
    info = FindWindowInfo(window);
    if (info == nullptr) return TRUE;
  }

  std::vector<HWND> tree;
  CollectTree(window, tree);
  // Marked before the first message below, so that no procedure can add a child to the dying tree
  // or start a second destruction of a member.
  for (HWND member : tree)
    if (WindowInfo* memberInfo = FindWindowInfo(member)) memberInfo->destroying = true;

  SendParentNotify(info, WM_DESTROY);
  if ((info = FindWindowInfo(window)) == nullptr) return TRUE;
  if (info->style & WS_VISIBLE) {
    // Cleared directly: no WM_SHOWWINDOW is sent for a window that is being destroyed.
    info->style &= ~static_cast<DWORD>(WS_VISIBLE);
    CurrentDisplay().WindowShown(window, false);
  }
  // The windows told below may destroy this one in answer; then it is done.
  if (captureWindow != nullptr && IsSelfOrDescendant(window, captureWindow)) ReleaseCapture();
  if ((info = FindWindowInfo(window)) == nullptr) return TRUE;
  if (info->parent == nullptr && activeWindow == window) {
    // The owner, if there is one, becomes active in the destroyed window's place.
    HWND owner = info->owner;
    // A hidden owner is passed over and no window becomes active; ActivateWindow then also takes
    // the focus out of this one.
    ActivateWindow(owner && IsWindowVisible(owner) ? owner : nullptr);
    if ((info = FindWindowInfo(window)) == nullptr) return TRUE;
  }
  // A child that holds the focus hands it to its parent (a dialog passes it
  // on to its next control), as on Windows.
  if (focusWindow != nullptr && IsSelfOrDescendant(window, focusWindow)) {
    WindowInfo* parent = FindWindowInfo(info->parent);
    if (parent != nullptr && !parent->destroying)
      SetFocus(info->parent);
    else
      SetFocus(nullptr);
  }

  SendDestroy(window);
  // If a WM_DESTROY handler has already caused the window to be freed, this finds no record and
  // does nothing.
  SendNonClientDestroyAndFree(window);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return FindWindowInfo(window) != nullptr; }

// A window counts as visible only if it and all its parents have the style bit; a shown control in
// a hidden dialog is not. The owner has no say.
BOOL WINAPI IsWindowVisible(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return FALSE;
  for (; info != nullptr; info = FindWindowInfo(info->parent))
    if (!(info->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

// Looks at the window's own bit only, so a control inside a disabled dialog still counts as
// enabled. SetFocus checks the parents itself.
BOOL WINAPI IsWindowEnabled(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info != nullptr && !(info->style & WS_DISABLED);
}

// Returns whether the window was visible before, not whether the call succeeded. The size state
// changes first, then the visibility, then the activation, with the record looked up again after
// messages in between.
BOOL WINAPI ShowWindow(HWND window, int command) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return FALSE;
  bool wasVisible = (info->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE;
  bool activate = info->parent == nullptr &&
                  (command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
                   command == SW_RESTORE || command == SW_SHOWMINIMIZED);

  if (command == SW_SHOWMAXIMIZED && !(info->style & WS_MAXIMIZE) && info->parent == nullptr) {
    info->style = (info->style | WS_MAXIMIZE) & ~static_cast<DWORD>(WS_MINIMIZE);
    info->rect = CurrentDisplay().WorkArea();
    CurrentDisplay().WindowMoved(window);
    SendSizeAndMove(window);
  } else if ((command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
              command == SW_SHOWMINNOACTIVE) &&
             !(info->style & WS_MINIMIZE)) {
    info->style = (info->style | WS_MINIMIZE) & ~static_cast<DWORD>(WS_MAXIMIZE);
    SendSizeAndMove(window);
  } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) &&
             (info->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    info->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
    SendSizeAndMove(window);
  }
  if ((info = FindWindowInfo(window)) == nullptr) return wasVisible;

  if (show != wasVisible) {
    // Sent before the style changes, so a handler that asks IsWindowVisible still sees the old
    // state.
    SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if ((info = FindWindowInfo(window)) == nullptr) return wasVisible;
    if (show)
      info->style |= WS_VISIBLE;
    else
      info->style &= ~static_cast<DWORD>(WS_VISIBLE);
    CurrentDisplay().WindowShown(window, show);
    if (!show) {
      MoveFocusOutOf(window);
      if ((info = FindWindowInfo(window)) == nullptr) return wasVisible;
      // The owner, if there is one, takes over from the hidden window; a null owner leaves no
      // window active. The focus has been moved out just before.
      if (info->parent == nullptr && activeWindow == window) ActivateWindow(info->owner);
    }
  }
  if (show && activate) ActivateWindow(window);
  return wasVisible;
}

// Returns whether the window was disabled before the call. Enabling an enabled window sends
// nothing.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return FALSE;
  bool wasDisabled = (info->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    info->style &= ~static_cast<DWORD>(WS_DISABLED);
    SendMessageA(window, WM_ENABLE, TRUE, 0);
    RequestRepaint(window);
  } else if (!enable) {
    // Windows sends WM_CANCELMODE on every call that disables, even when the
    // window is disabled already.
    SendMessageA(window, WM_CANCELMODE, 0, 0);
    if (wasDisabled || (info = FindWindowInfo(window)) == nullptr)
      return wasDisabled ? TRUE : FALSE;
    // Set before the capture and the focus are taken away, so a handler told of the loss cannot
    // take the focus back: SetFocus refuses a disabled window.
    info->style |= WS_DISABLED;
    // A disabled window takes neither the mouse nor the keyboard. Only its
    // own focus goes: a window inside it keeps the focus (it can take it
    // back no more, since SetFocus refuses windows inside a disabled one).
    if (captureWindow != nullptr && IsSelfOrDescendant(window, captureWindow)) ReleaseCapture();
    if (focusWindow == window) SetFocus(nullptr);
    SendMessageA(window, WM_ENABLE, FALSE, 0);
    RequestRepaint(window);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr || rect == nullptr) return FALSE;
  *rect = ClientRectOf(info);
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr || rect == nullptr) return FALSE;
  // A top-level rectangle is in screen coordinates already, so its offset is zero; a child's is
  // relative to its parent's client area.
  POINT origin{0, 0};
  if (info->parent != nullptr) origin = ClientOriginOnScreen(info->parent);
  *rect = OffsetBy(info->rect, origin);
  return TRUE;
}

// Takes a child's place relative to its parent's client area. The size is sent before the place,
// and only what has changed is sent; the display is told in either case.
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return FALSE;
  RECT next = EdgesOf(x, y, width, height);
  bool sized = next.right - next.left != info->rect.right - info->rect.left ||
               next.bottom - next.top != info->rect.bottom - info->rect.top;
  bool moved = next.left != info->rect.left || next.top != info->rect.top;
  info->rect = next;
  CurrentDisplay().WindowMoved(window);
  if (sized || moved) {
    // Both are worked out before WM_SIZE goes out, because its handler may destroy the window and
    // info with it.
    RECT client = ClientRectOf(info);
    RECT insets = NonClientInsets(info->style, info->exStyle);
    if (sized)
      SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (moved && FindWindowInfo(window))
      SendMessageA(window, WM_MOVE, 0, MoveParam(next, insets));
  }
  if (repaint) RequestRepaint(window);
  return TRUE;
}

// The rectangle and the erase flag are ignored: the whole window is repainted. A null window means
// all of them.
BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) {
  if (window == nullptr) {
    for (const auto& entry : windows) CurrentDisplay().Invalidate(entry.second->handle);
    return TRUE;
  }
  if (Lookup(window) == nullptr) return FALSE;
  RequestRepaint(window);
  return TRUE;
}

HWND WINAPI GetParent(HWND window) {
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return nullptr;
  // Only a popup reports its owner here. An owned window without WS_POPUP gives null, although
  // GWL_HWNDPARENT does return its owner.
  if (info->style & WS_CHILD) return info->parent;
  return (info->style & WS_POPUP) ? info->owner : nullptr;
}

HWND WINAPI GetActiveWindow(void) {
  assert(IsLiveOrNull(activeWindow));
  return activeWindow;
}

// --- focus and capture ---------------------------------------------------------

HWND WINAPI SetFocus(HWND window) {
  // Returns the window that had the focus. Null stands for a refusal as well as for no earlier
  // focus, so a caller who needs to know asks GetFocus afterwards.
  HWND previous = focusWindow;
  if (window == nullptr) {
    if (previous != nullptr) {
      // Cleared before the message, so GetFocus already answers null inside the WM_KILLFOCUS
      // handler.
      focusWindow = nullptr;
      SendMessageA(previous, WM_KILLFOCUS, 0, 0);
    }
    return previous;
  }
  WindowInfo* info = Lookup(window);
  if (info == nullptr) return nullptr;
  // A disabled window, or one inside a disabled or minimised parent, cannot
  // take the keyboard.
  if (info->style & WS_DISABLED) return nullptr;
  for (WindowInfo* ancestor = FindWindowInfo(info->parent); ancestor != nullptr;
       ancestor = FindWindowInfo(ancestor->parent)) {
    if (ancestor->style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
  }
  ActivateWindow(window, false);
  if (FindWindowInfo(window) == nullptr) return nullptr;
  // Read again, because activation can move the focus: DefWindowProcA answers WM_ACTIVATE by
  // focusing the top-level window. That window, not the one noted at the start, must then get
  // WM_KILLFOCUS.
  previous = focusWindow;
  if (previous == window) return previous;
  focusWindow = window;
  if (previous != nullptr && FindWindowInfo(previous) != nullptr)
    SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The window losing the focus may have moved it on in its handler; this one is then not told of
  // a focus it no longer has.
  if (focusWindow == window && FindWindowInfo(window) != nullptr)
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND WINAPI GetFocus(void) {
  assert(IsLiveOrNull(focusWindow));
  return focusWindow;
}

HWND WINAPI SetCapture(HWND window) {
  HWND previous = captureWindow;
  // A null or stale handle changes nothing; giving up the capture is the task of ReleaseCapture.
  if (Lookup(window) == nullptr) return previous;
  captureWindow = window;
  if (previous != nullptr && previous != window && FindWindowInfo(previous) != nullptr)
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL WINAPI ReleaseCapture(void) {
  HWND previous = captureWindow;
  // Cleared first, so a WM_CAPTURECHANGED handler that releases again finds no capture and sends
  // no second message.
  captureWindow = nullptr;
  if (previous != nullptr && FindWindowInfo(previous) != nullptr)
    SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WINAPI GetCapture(void) {
  assert(IsLiveOrNull(captureWindow));
  return captureWindow;
}

// --- window longs and text -------------------------------------------------------

LONG WINAPI GetWindowLongA(HWND window, int index) {
  // The result is cut to 32 bits. In a 64-bit build a pointer such as the window procedure may not
  // fit and needs GetWindowLongPtrA.
  return static_cast<LONG>(GetLongValue(window, index, sizeof(LONG)));
}

LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetLongValue(window, index, value, sizeof(LONG)));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  return GetLongValue(window, index, sizeof(LONG_PTR));
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return SetLongValue(window, index, value, sizeof(LONG_PTR));
}

int WINAPI GetWindowTextLengthA(HWND window) {
  if (Lookup(window) == nullptr) return 0;
  // Asked by message and not read from the record, so a window that keeps its text elsewhere can
  // answer for itself.
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // The buffer holds an empty string from here on, so it can be read even if the handle is bad or
  // the procedure writes nothing.
  buffer[0] = '\0';
  if (Lookup(window) == nullptr) return 0;
  int copied = static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                             reinterpret_cast<LPARAM>(buffer)));
  // The answer comes from a window procedure and is forced into the buffer's range. With a size of
  // 5 and an answer of 9, copied becomes 4 and the terminator goes into the last byte.
  if (copied < 0) copied = 0;
  if (copied > size - 1) copied = size - 1;
  buffer[copied] = '\0';
  return copied;
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (Lookup(window) == nullptr) return FALSE;
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) {
  // Calls the given procedure directly, whichever one the window has at the moment; a replacement
  // procedure thus reaches the earlier one without calling itself.
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// --- default window procedure ------------------------------------------------------

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        info->text = create->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      info->text = text ? text : "";
      RequestRepaint(window);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      char* buffer = reinterpret_cast<char*>(lParam);
      std::size_t count = std::min<std::size_t>(info->text.size(), wParam - 1);
      std::memcpy(buffer, info->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(info->text.size());
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(window, WM_CLOSE, 0, 0);
          break;
        case SC_MOVE:
          // From the caption with its hit-test code, from the menu without.
          if (wParam & 0x000F)
            SystemMoveCommand(window, lParam);
          else
            KeyboardMoveCommand(window);
          break;
        case SC_KEYMENU:
          // Alt+Space; Alt alone, which enters a menu bar, finds none here.
          if (lParam == ' ') TrackSystemMenu(window, true);
          break;
        case SC_MOUSEMENU:
          TrackSystemMenu(window, false);
          break;
        default:
          break;
      }
      return 0;
    case WM_INITMENUPOPUP:
      if (HIWORD(lParam)) GreySystemMenu(window, reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_SYSCHAR:
      // Alt+Space opens the system menu of the top-level window.
      if (wParam == ' ') {
        if ((info->style & WS_CHILD) && info->parent != nullptr)
          return SendMessageA(info->parent, message, wParam, lParam);
        SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
      }
      return 0;
    case WM_RBUTTONUP: {
      // The context menu comes with the release, at the mouse.
      POINT origin = ClientOriginOnScreen(window);
      SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                   MAKELPARAM(origin.x + GET_X_LPARAM(lParam), origin.y + GET_Y_LPARAM(lParam)));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
      return 0;
    case WM_KEYUP:
      // The Menu key asks for the context menu when it comes up; lParam -1
      // says it came from the keyboard.
      if (wParam == VK_APPS) SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
      return 0;
    case WM_CONTEXTMENU: {
      // A child leaves it to its parent; a caption shows the system menu.
      if ((info->style & WS_CHILD) && info->parent != nullptr)
        return SendMessageA(info->parent, message, wParam, lParam);
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int hit = lParam == -1 ? HTNOWHERE : NonClientHitTest(window, at);
      if (hit == HTCAPTION || hit == HTSYSMENU) TrackSystemMenuAt(window, at);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      NonClientButtonDown(window, static_cast<int>(wParam), lParam);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      // Windows tells of the new place and size from here.
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (position == nullptr) return 0;
      if (!(position->flags & SWP_NOMOVE)) {
        RECT insets = NonClientInsets(info->style, info->exStyle);
        SendMessageA(window, WM_MOVE, 0,
                     MAKELPARAM(position->x + insets.left, position->y + insets.top));
      }
      if (!(position->flags & SWP_NOSIZE) && FindWindowInfo(window) != nullptr) {
        RECT client = ClientRectOf(FindWindowInfo(window));
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
      }
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window through its system command;
      // Shift+F10 asks for the context menu, from the keyboard.
      if (wParam == VK_F4) PostMessageA(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
      if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(info->style & WS_MINIMIZE)) SetFocus(window);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_SETCURSOR:
      // The parent may choose the cursor for its children; its TRUE ends it.
      if ((info->style & WS_CHILD) && info->parent != nullptr &&
          SendMessageA(info->parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
      // The cursor belongs to the window that wParam names (the one under the
      // mouse), even when a parent is asked on its behalf. Having set it, the
      // default handling still answers FALSE, as on Windows.
      SetCursorForHitTest(reinterpret_cast<HWND>(wParam), static_cast<short>(LOWORD(lParam)));
      return FALSE;
    case WM_MOUSEWHEEL:
      // A child that does not scroll hands the wheel on to its parent.
      if ((info->style & WS_CHILD) && info->parent != nullptr)
        return SendMessageA(info->parent, message, wParam, lParam);
      return 0;
    case WM_NCHITTEST:
      return NonClientHitTest(
          window, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_MOUSEACTIVATE:
      // A child leaves the answer to its parent when the parent has one.
      if ((info->style & WS_CHILD) && info->parent != nullptr)
        if (LRESULT answer = SendMessageA(info->parent, WM_MOUSEACTIVATE, wParam, lParam))
          return answer;
      return MA_ACTIVATE;
    default:
      return 0;
  }
}

namespace testing_hooks {

// Counts children as well as top-level windows; one being destroyed counts until its record is
// freed.
int LiveWindowCount() { return static_cast<int>(windows.size()); }

}  // namespace testing_hooks
