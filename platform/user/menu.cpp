// The stand-in's popup menus: menus as lists of items (CreatePopupMenu,
// AppendMenuA, EnableMenuItem and the queries), the system menu of each
// window (GetSystemMenu), and TrackPopupMenu with the menu window class
// "#32768" that shows a menu while it is tracked.
//
// Tracking is a modal loop of its own that holds the capture: it serves the
// mouse (the highlight follows it over the items, greyed ones included; a
// release over an enabled item chooses it; a press outside closes the menu
// and goes on to the window under the mouse) and the keyboard (Up and Down
// move the highlight past the separators and round, Home and End, Enter
// chooses, a mnemonic chooses its item, Esc, Alt and F10 close), whatever
// window the input was posted to; other messages are dispatched. The owner
// hears of it as Windows tells it: WM_ENTERMENULOOP, WM_INITMENU,
// WM_INITMENUPOPUP, WM_MENUSELECT for each highlight, WM_ENTERIDLE while the
// queue is empty, WM_MENUCHAR for a letter that no item has, and
// WM_UNINITMENUPOPUP, WM_MENUSELECT with 0xFFFF and WM_EXITMENULOOP at the
// end. A chosen item is posted to the owner as WM_COMMAND (WM_SYSCOMMAND for
// the system menu), or returned with TPM_RETURNCMD.
//
// The system menu, opened by the keyboard or the caption's icon, stays in
// menu mode when Esc closes it, as Windows does: a second Esc (or Alt, F10,
// a click) leaves it, Down or Enter opens the menu again.
//
// Not implemented: submenus, menu bars, check marks and bitmaps, owner-drawn
// items, TPM_ alignment flags other than the default (the menu is moved back
// onto the screen where it would leave it), InsertMenu, ModifyMenu and
// their kin.
//
// Relies on the window registry (window.cpp), the message queue, the fonts
// and the display's text measurement.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/ascii.h"
#include "platform/user/control_text.h"
#include "platform/user/window_system.h"

namespace {

struct MenuItem {
  UINT flags;  // MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_DEFAULT
  UINT_PTR id;
  std::string text;
};

struct MenuInfo {
  std::vector<MenuItem> items;
};

std::unordered_map<std::uintptr_t, std::unique_ptr<MenuInfo>> menus;
std::uintptr_t nextMenu = 0x50010;
std::unordered_map<HWND, HMENU> systemMenus;

std::uintptr_t Key(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

MenuInfo* FindMenu(HMENU menu) {
  auto found = menus.find(Key(menu));
  return found == menus.end() ? nullptr : found->second.get();
}

// The item that `item` names, by position or by command.
MenuItem* FindItem(MenuInfo* info, UINT item, UINT flags, int* position = nullptr) {
  if (info == nullptr) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= info->items.size()) return nullptr;
    if (position) *position = static_cast<int>(item);
    return &info->items[item];
  }
  for (std::size_t i = 0; i < info->items.size(); ++i)
    if (!(info->items[i].flags & MF_SEPARATOR) && info->items[i].id == item) {
      if (position) *position = static_cast<int>(i);
      return &info->items[i];
    }
  return nullptr;
}

bool Selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }
bool Enabled(const MenuItem& item) {
  return Selectable(item) && !(item.flags & (MF_GRAYED | MF_DISABLED));
}

// An item's text as it shows: the label read for its mnemonic, as a
// control's text is, and the part after a tab, which shows at the right.
struct ItemText {
  MnemonicText label;
  std::string shortcut;
};

ItemText ReadItemText(const std::string& text) {
  std::size_t tab = text.find('\t');
  ItemText read{ReadMnemonic(std::string_view(text).substr(0, tab)), ""};
  if (tab != std::string::npos) read.shortcut = text.substr(tab + 1);
  return read;
}

// --- layout ----------------------------------------------------------------------

// The classic menu at 96 dpi: a raised frame of 3 pixels, items as high as
// the menu font and 4 pixels, separators of 9 with their line in the middle,
// 17 pixels on either side of the text for the check mark and the arrow of a
// submenu, and 12 between a text and its shortcut.
constexpr int kItemPaddingAt96Dpi = 4;
constexpr int kSeparatorAt96Dpi = 9;
constexpr int kSideAt96Dpi = 17;
constexpr int kShortcutGapAt96Dpi = 12;

const FontInfo& MenuFont() { return *FindFont(FontHandleFor("MS Sans Serif", 8)); }

struct MenuLayout {
  std::vector<RECT> items;  // in the client area
  int clientWidth = 0;
  int clientHeight = 0;
};

int TextWidth(std::string_view text) { return CurrentDisplay().MeasureText(MenuFont().metrics, text); }

MenuLayout LayoutMenu(const MenuInfo& info) {
  MenuLayout layout;
  int side = ScaleToDpi(kSideAt96Dpi);
  int labelWidth = 0, shortcutWidth = 0;
  for (const MenuItem& item : info.items) {
    if (item.flags & MF_SEPARATOR) continue;
    ItemText text = ReadItemText(item.text);
    labelWidth = std::max(labelWidth, TextWidth(text.label.text));
    shortcutWidth = std::max(shortcutWidth, TextWidth(text.shortcut));
  }
  int gap = shortcutWidth > 0 ? ScaleToDpi(kShortcutGapAt96Dpi) : 0;
  layout.clientWidth = side + labelWidth + gap + shortcutWidth + side;
  int itemHeight = MenuFont().metrics.height + ScaleToDpi(kItemPaddingAt96Dpi);
  int separator = ScaleToDpi(kSeparatorAt96Dpi);
  int top = 0;
  for (const MenuItem& item : info.items) {
    int height = (item.flags & MF_SEPARATOR) ? separator : itemHeight;
    layout.items.push_back(RECT{0, top, layout.clientWidth, top + height});
    top += height;
  }
  layout.clientHeight = top;
  return layout;
}

// --- tracking --------------------------------------------------------------------------

struct Tracking {
  HMENU menu;
  HWND owner;
  HWND window;  // the menu window
  bool system;  // the system menu: WM_SYSCOMMAND, MF_SYSMENU
  bool barMode;  // Esc leaves menu mode only when the menu is closed already
  bool shown = true;
  int highlighted = -1;
  bool pressedInside = false;
  bool sentIdle = false;
  MenuLayout layout;
};

Tracking* tracking = nullptr;
bool endRequested = false;

const char* MenuClassName() { return "#32768"; }

UINT MenuSelectFlags(const Tracking& track, const MenuItem& item) {
  return (item.flags & (MF_GRAYED | MF_DISABLED | MF_DEFAULT)) | MF_HILITE |
         (track.system ? MF_SYSMENU : 0);
}

void Highlight(Tracking& track, int item) {
  if (item == track.highlighted) return;
  track.highlighted = item;
  RequestRepaint(track.window);
  MenuInfo* info = FindMenu(track.menu);
  if (item < 0 || info == nullptr || static_cast<std::size_t>(item) >= info->items.size()) return;
  const MenuItem& chosen = info->items[static_cast<std::size_t>(item)];
  SendMessageA(track.owner, WM_MENUSELECT,
               MAKEWPARAM(static_cast<WORD>(chosen.id), MenuSelectFlags(track, chosen)),
               reinterpret_cast<LPARAM>(track.menu));
}

// The next selectable item after `from` in `step`'s direction, round the
// end; from -1 the first (or, going up, the last).
int NextSelectable(const MenuInfo& info, int from, int step) {
  int count = static_cast<int>(info.items.size());
  int at = from;
  for (int i = 0; i < count; ++i) {
    at = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    if (Selectable(info.items[static_cast<std::size_t>(at)])) return at;
  }
  return -1;
}

// The item under a screen point, -1 for none (outside, on the frame, on a
// separator counts as on it).
int ItemAt(const Tracking& track, POINT screen) {
  if (!track.shown) return -1;
  POINT origin = ClientOriginOnScreen(track.window);
  POINT at{screen.x - origin.x, screen.y - origin.y};
  for (std::size_t i = 0; i < track.layout.items.size(); ++i) {
    const RECT& r = track.layout.items[i];
    if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

bool InsideMenu(const Tracking& track, POINT screen) {
  RECT rect;
  return track.shown && GetWindowRect(track.window, &rect) && screen.x >= rect.left &&
         screen.x < rect.right && screen.y >= rect.top && screen.y < rect.bottom;
}

void ShowMenuWindow(Tracking& track, bool show) {
  track.shown = show;
  ShowWindow(track.window, show ? SW_SHOWNA : SW_HIDE);
}

// What ends the loop: nothing yet, a close without a command, or the item.
constexpr int kOpen = -2;
constexpr int kClosed = -1;

bool IsMouse(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}
UINT ClientForm(UINT message) {
  return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK
             ? message - WM_NCMOUSEMOVE + WM_MOUSEMOVE
             : message;
}
bool IsPress(UINT message) {
  UINT m = ClientForm(message);
  return m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN;
}
bool IsRelease(UINT message) {
  UINT m = ClientForm(message);
  return m == WM_LBUTTONUP || m == WM_RBUTTONUP;
}

// Chooses the item if it is enabled: its index, else kClosed.
int Choose(const MenuInfo& info, int item) {
  if (item < 0 || !Enabled(info.items[static_cast<std::size_t>(item)])) return kClosed;
  return item;
}

// A mouse message: false when it must stay in the queue (a press outside the
// menu, which closes it and goes on to the window under the mouse).
int OnMouse(Tracking& track, const MenuInfo& info, const MSG& msg, bool* keep) {
  int item = ItemAt(track, msg.pt);
  bool inside = InsideMenu(track, msg.pt);
  if (IsPress(msg.message)) {
    if (!inside) {
      *keep = true;
      return kClosed;
    }
    track.pressedInside = true;
    if (item >= 0 && Selectable(info.items[static_cast<std::size_t>(item)])) Highlight(track, item);
    return kOpen;
  }
  if (IsRelease(msg.message)) {
    // A release over a greyed item or a separator leaves the menu open, as
    // on Windows; outside, only a press in the menu before it closes it.
    if (item >= 0) return Enabled(info.items[static_cast<std::size_t>(item)]) ? item : kOpen;
    return !inside && track.pressedInside ? kClosed : kOpen;
  }
  if (item >= 0 && Selectable(info.items[static_cast<std::size_t>(item)])) Highlight(track, item);
  return kOpen;
}

// A key press; one that the menu does not know becomes its character (a
// mnemonic), the others do not.
int OnKey(Tracking& track, const MenuInfo& info, const MSG& msg) {
  WPARAM key = msg.wParam;
  // Alt or F10 held since before (repeating, or still down from Alt+Space)
  // closes nothing: only a new press does.
  bool repeated = (msg.lParam & (1L << 30)) != 0;
  if ((key == VK_MENU || key == VK_F10) && repeated) return kOpen;
  if (!track.shown) {
    // Menu mode without the menu: Down or Enter opens it again.
    if (key == VK_DOWN || key == VK_UP || key == VK_RETURN) {
      ShowMenuWindow(track, true);
      SendMessageA(track.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(track.menu),
                   MAKELPARAM(0, track.system));
      track.highlighted = -1;
      Highlight(track, NextSelectable(info, -1, 1));
      return kOpen;
    }
    if (key == VK_ESCAPE || key == VK_MENU || key == VK_F10) return kClosed;
    TranslateMessage(&msg);
    return kOpen;
  }
  switch (key) {
    case VK_DOWN:
    case VK_UP:
      Highlight(track, NextSelectable(info, track.highlighted, key == VK_DOWN ? 1 : -1));
      return kOpen;
    case VK_HOME:
      Highlight(track, NextSelectable(info, -1, 1));
      return kOpen;
    case VK_END:
      Highlight(track, NextSelectable(info, -1, -1));
      return kOpen;
    case VK_RETURN:
      return Choose(info, track.highlighted);
    case VK_ESCAPE:
      if (track.barMode) {
        SendMessageA(track.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(track.menu), 0);
        ShowMenuWindow(track, false);
        return kOpen;
      }
      return kClosed;
    case VK_MENU:
    case VK_F10:
      return kClosed;
    default:
      TranslateMessage(&msg);
      return kOpen;
  }
}

int OnCharacter(Tracking& track, const MenuInfo& info, WPARAM character) {
  char letter = AsciiLower(static_cast<char>(character));
  if (track.shown) {
    for (std::size_t i = 0; i < info.items.size(); ++i) {
      if (!Selectable(info.items[i]) || ReadItemText(info.items[i].text).label.key != letter) continue;
      Highlight(track, static_cast<int>(i));
      return Choose(info, static_cast<int>(i));
    }
  }
  LRESULT answer = SendMessageA(
      track.owner, WM_MENUCHAR,
      MAKEWPARAM(static_cast<WORD>(character), track.system ? MF_SYSMENU : MF_POPUP),
      reinterpret_cast<LPARAM>(track.menu));
  int position = LOWORD(answer);
  bool valid = track.shown && position < static_cast<int>(info.items.size());
  switch (HIWORD(answer)) {
    case MNC_CLOSE:
      return kClosed;
    case MNC_EXECUTE:
      return valid ? Choose(info, position) : kOpen;
    case MNC_SELECT:
      if (valid) Highlight(track, position);
      return kOpen;
    default:
      return kOpen;
  }
}

// Windows' own loops wake the moment input arrives; looking each
// millisecond stands in for that.
void WaitForInput() { Sleep(1); }

int TrackLoop(Tracking& track) {
  MSG msg;
  for (;;) {
    MenuInfo* info = FindMenu(track.menu);
    if (info == nullptr || info->items.empty() || !IsWindow(track.owner) ||
        !IsWindow(track.window) || GetCapture() != track.window || endRequested)
      return kClosed;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!track.sentIdle) {
        track.sentIdle = true;
        SendMessageA(track.owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(track.window));
      } else {
        WaitForInput();
      }
      continue;
    }
    track.sentIdle = false;
    int result = kOpen;
    if (IsMouse(msg.message)) {
      bool keep = false;
      result = OnMouse(track, *info, msg, &keep);
      if (keep) return result;
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    } else {
      PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        result = OnKey(track, *info, msg);
      } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        result = OnCharacter(track, *info, msg.wParam);
      } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        // The key state follows; the release does nothing else.
      } else if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return kClosed;
      } else {
        DispatchMessageA(&msg);
      }
    }
    if (result != kOpen) return result;
  }
}

// Where the menu goes: at the point, moved to the other side of it where it
// would leave the screen, and onto the screen whatever happens.
POINT PlaceMenu(POINT at, int width, int height) {
  RECT screen = CurrentDisplay().ScreenRect();
  int x = at.x, y = at.y;
  if (x + width > screen.right) x -= width;
  if (y + height > screen.bottom) y -= height;
  x = std::max<int>(screen.left, std::min<int>(x, screen.right - width));
  y = std::max<int>(screen.top, std::min<int>(y, screen.bottom - height));
  return POINT{x, y};
}

struct TrackRequest {
  HMENU menu;
  HWND owner;
  POINT at;
  bool system;
  bool barMode;
  bool notify;          // WM_INITMENU and WM_INITMENUPOPUP
  bool popupFunction;   // TrackPopupMenu: the wParam of WM_ENTERMENULOOP / WM_EXITMENULOOP
  bool highlightFirst;  // opened from the keyboard
};

// Tracks a menu until it closes: the index of the item chosen, or kClosed.
int Track(const TrackRequest& request) {
  if (tracking != nullptr || FindMenu(request.menu) == nullptr || !IsWindow(request.owner))
    return kClosed;
  HWND owner = request.owner;
  endRequested = false;
  if (request.notify || !request.popupFunction)
    SendMessageA(owner, WM_ENTERMENULOOP, request.popupFunction, 0);
  if (request.notify) {
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(request.menu), 0);
    if (request.system)
      SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, MF_SYSMENU | MF_HILITE | MF_POPUP),
                   reinterpret_cast<LPARAM>(request.menu));
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(request.menu),
                 MAKELPARAM(0, request.system));
  }
  MenuInfo* info = FindMenu(request.menu);
  if (info == nullptr || info->items.empty() || !IsWindow(owner)) return kClosed;
  Tracking track{};
  track.menu = request.menu;
  track.owner = owner;
  track.system = request.system;
  track.barMode = request.barMode;
  track.layout = LayoutMenu(*info);
  DWORD exStyle = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
  RECT insets = NonClientInsets(WS_POPUP, exStyle);
  int width = track.layout.clientWidth + insets.left + insets.right;
  int height = track.layout.clientHeight + insets.top + insets.bottom;
  POINT place = PlaceMenu(request.at, width, height);
  track.window = CreateWindowExA(exStyle, MenuClassName(), "", WS_POPUP, place.x, place.y, width,
                                 height, owner, nullptr, nullptr, nullptr);
  if (track.window == nullptr) return kClosed;
  tracking = &track;
  ShowMenuWindow(track, true);
  SetCapture(track.window);
  SetCursor(static_cast<HCURSOR>(LoadImageA(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED)));
  if (request.highlightFirst) Highlight(track, NextSelectable(*info, -1, 1));
  int result = TrackLoop(track);
  tracking = nullptr;
  if (GetCapture() == track.window) ReleaseCapture();
  if (IsWindow(track.window)) {
    ShowWindow(track.window, SW_HIDE);
    RetargetPostedMouseInput(track.window);
    DestroyWindow(track.window);
  }
  if (IsWindow(owner)) {
    if (request.notify && track.shown)
      SendMessageA(owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(request.menu), 0);
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, request.popupFunction, 0);
  }
  return result;
}

UINT_PTR IdAt(HMENU menu, int item) {
  MenuInfo* info = FindMenu(menu);
  return info && item >= 0 && static_cast<std::size_t>(item) < info->items.size()
             ? info->items[static_cast<std::size_t>(item)].id
             : 0;
}

// --- the system menu ----------------------------------------------------------------------

// A dialog with a modal frame has only Move and Close, as Windows gives it.
bool HasModalFrame(const WindowInfo* info) {
  return info->parent == nullptr &&
         ((info->style & DS_MODALFRAME) || (info->exStyle & WS_EX_DLGMODALFRAME));
}

HMENU MakeSystemMenu(const WindowInfo* info) {
  HMENU menu = CreatePopupMenu();
  bool modal = HasModalFrame(info);
  if (!modal) AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
  if (!modal) {
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  }
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_DEFAULT, SC_CLOSE, "&Close\tAlt+F4");
  return menu;
}

void RunSystemMenu(HWND window, POINT at, bool byKeyboard, bool barMode, bool popupFunction) {
  HMENU menu = GetSystemMenu(window, FALSE);
  if (menu == nullptr) return;
  int item = Track(TrackRequest{menu, window, at, true, barMode, true, popupFunction, byKeyboard});
  if (item < 0 || !IsWindow(window)) return;
  POINT cursor;
  GetCursorPos(&cursor);
  PostMessageA(window, WM_SYSCOMMAND, IdAt(menu, item), MAKELPARAM(cursor.x, cursor.y));
}

}  // namespace

// --- menus -------------------------------------------------------------------------------------

HMENU WINAPI CreatePopupMenu(void) {
  HMENU menu = reinterpret_cast<HMENU>(nextMenu);
  nextMenu += 4;
  menus.emplace(Key(menu), std::make_unique<MenuInfo>());
  return menu;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
  if (tracking != nullptr && tracking->menu == menu) endRequested = true;
  return menus.erase(Key(menu)) ? TRUE : FALSE;
}

BOOL WINAPI IsMenu(HMENU menu) { return FindMenu(menu) != nullptr; }

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  MenuInfo* info = FindMenu(menu);
  if (info == nullptr || (flags & MF_POPUP)) return FALSE;
  MenuItem item{static_cast<UINT>(flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_DEFAULT)),
                (flags & MF_SEPARATOR) ? 0 : id, ""};
  if (!(flags & MF_SEPARATOR) && text != nullptr) item.text = text;
  info->items.push_back(item);
  return TRUE;
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = FindItem(FindMenu(menu), item, flags);
  if (found == nullptr) return -1;
  UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
  found->flags = (found->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
                 (flags & (MF_GRAYED | MF_DISABLED));
  if (tracking != nullptr && tracking->menu == menu) RequestRepaint(tracking->window);
  return static_cast<BOOL>(previous);
}

int WINAPI GetMenuItemCount(HMENU menu) {
  MenuInfo* info = FindMenu(menu);
  return info ? static_cast<int>(info->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position) {
  MenuInfo* info = FindMenu(menu);
  if (info == nullptr || position < 0 || static_cast<std::size_t>(position) >= info->items.size())
    return static_cast<UINT>(-1);
  return static_cast<UINT>(info->items[static_cast<std::size_t>(position)].id);
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
  int position = -1;
  MenuItem* found = FindItem(FindMenu(menu), item, flags, &position);
  if (found == nullptr) return static_cast<UINT>(-1);
  UINT state = found->flags;
  // A separator reports itself greyed and disabled, as on Windows.
  if (state & MF_SEPARATOR) state |= MF_GRAYED | MF_DISABLED;
  if (tracking != nullptr && tracking->menu == menu && tracking->highlighted == position)
    state |= MF_HILITE;
  return state;
}

int WINAPI GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  MenuItem* found = FindItem(FindMenu(menu), item, flags);
  if (found == nullptr) return 0;
  int length = static_cast<int>(found->text.size());
  if (buffer == nullptr || size <= 0) return length;
  int copied = std::min(length, size - 1);
  std::copy_n(found->text.data(), copied, buffer);
  buffer[copied] = '\0';
  return copied;
}

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (FindMenu(menu) == nullptr || !IsWindow(owner) || tracking != nullptr) return FALSE;
  int item = Track(TrackRequest{menu, owner, POINT{x, y}, false, false, !(flags & TPM_NONOTIFY),
                                true, false});
  UINT_PTR id = item >= 0 ? IdAt(menu, item) : 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (item >= 0 && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, id, 0);
  return TRUE;
}

BOOL WINAPI EndMenu(void) {
  if (tracking != nullptr) endRequested = true;
  return TRUE;
}

HMENU WINAPI GetSystemMenu(HWND window, BOOL revert) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || !(info->style & WS_SYSMENU)) return nullptr;
  auto found = systemMenus.find(window);
  if (revert) {
    if (found != systemMenus.end()) {
      DestroyMenu(found->second);
      systemMenus.erase(found);
    }
    return nullptr;
  }
  if (found != systemMenus.end() && IsMenu(found->second)) return found->second;
  HMENU menu = MakeSystemMenu(info);
  systemMenus[window] = menu;
  return menu;
}

// --- the window system's own ---------------------------------------------------------------------

void TrackSystemMenu(HWND window, bool byKeyboard) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->parent != nullptr) return;
  // Below the caption's icon.
  NonClientLayout layout =
      LayoutNonClient(info->style, info->exStyle, info->rect.right - info->rect.left,
                      info->rect.bottom - info->rect.top);
  POINT at{info->rect.left + layout.caption.left, info->rect.top + layout.caption.bottom};
  RunSystemMenu(window, at, byKeyboard, true, false);
}

void TrackSystemMenuAt(HWND window, POINT screen) { RunSystemMenu(window, screen, false, false, true); }

void GreySystemMenu(HWND window, HMENU menu) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return;
  DWORD style = info->style;
  bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
  struct {
    UINT command;
    bool enabled;
  } const states[] = {
      {SC_RESTORE, minimized || maximized},
      {SC_MOVE, !maximized},
      {SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized},
      {SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized},
      {SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized},
      {SC_CLOSE, true},
  };
  for (const auto& state : states)
    EnableMenuItem(menu, state.command, MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
}

void ForgetSystemMenu(HWND window) {
  auto found = systemMenus.find(window);
  if (found == systemMenus.end()) return;
  DestroyMenu(found->second);
  systemMenus.erase(found);
}

LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case MN_GETHMENU:
      return tracking != nullptr && tracking->window == window
                 ? reinterpret_cast<LRESULT>(tracking->menu)
                 : 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void DescribeMenuWindow(HWND window, const RECT&, WindowPaint* paint) {
  paint->kind = PaintKind::kMenu;
  const FontInfo& font = MenuFont();
  paint->font = PaintFont{font.face, font.pointSize};
  if (tracking == nullptr || tracking->window != window) return;
  MenuInfo* info = FindMenu(tracking->menu);
  if (info == nullptr) return;
  int side = ScaleToDpi(kSideAt96Dpi);
  for (std::size_t i = 0; i < info->items.size() && i < tracking->layout.items.size(); ++i) {
    const MenuItem& item = info->items[i];
    ItemText text = ReadItemText(item.text);
    MenuItemPaint& shown = paint->menu.items.emplace_back();
    shown.rect = tracking->layout.items[i];
    shown.separator = (item.flags & MF_SEPARATOR) != 0;
    shown.text = text.label.text;
    shown.underline = text.label.position;
    shown.shortcut = text.shortcut;
    shown.textLeft = side;
    shown.shortcutRight = side;
    shown.grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    shown.highlighted = tracking->highlighted == static_cast<int>(i);
    shown.isDefault = (item.flags & MF_DEFAULT) != 0;
  }
}

void DescribeMenuItems(HWND window, std::vector<AccessibleItem>* items) {
  using namespace accessible_state;
  items->clear();
  if (tracking == nullptr || tracking->window != window) return;
  MenuInfo* info = FindMenu(tracking->menu);
  if (info == nullptr) return;
  POINT origin = ClientOriginOnScreen(window);
  bool shown = IsWindowVisible(window) != FALSE;
  for (std::size_t i = 0; i < info->items.size() && i < tracking->layout.items.size(); ++i) {
    const MenuItem& item = info->items[i];
    ItemText text = ReadItemText(item.text);
    AccessibleItem& described = items->emplace_back();
    const RECT& rect = tracking->layout.items[i];
    described.screen = RECT{origin.x + rect.left, origin.y + rect.top, origin.x + rect.right,
                            origin.y + rect.bottom};
    described.separator = (item.flags & MF_SEPARATOR) != 0;
    if (described.separator) {
      described.states = kEnabled | kVisible | (shown ? kShowing : 0u);
      continue;
    }
    described.name = text.label.text;
    described.shortcut = text.shortcut;
    described.mnemonic = text.label.position >= 0
                             ? text.label.text[static_cast<std::size_t>(text.label.position)]
                             : 0;
    described.states = kVisible | (shown ? kShowing : 0u) | kFocusable;
    if (Enabled(item)) described.states |= kEnabled;
    if (item.flags & MF_DEFAULT) described.states |= kDefault;
    if (tracking->highlighted == static_cast<int>(i)) described.states |= kSelected | kFocused;
  }
}
