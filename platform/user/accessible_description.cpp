// The window system's answers to a display about a window for assistive
// technology (accessible_description.h): its role by class and style, its
// name as shown (the mnemonic marks read once, by control_text.h), its states,
// its relations, its one action and a text box's text. A text box is named by
// the label that stands before it among its siblings, as Windows names it,
// and takes that label's mnemonic; the label names it in turn.
//
// Describing changes nothing: what a control's state holds is asked with the
// messages that Windows' own accessibility asks (BM_GETCHECK, WM_GETTEXT),
// or read by the control's describer (a text box's caret and lines).
//
// A popup menu is a menu whose items (no windows) the menu describes.
//
// Relies on: the window registry, the controls' describers (controls.h), the
// mnemonic reading and the message box's, the menus' and cursors' answers.
#include <algorithm>

#include "platform/user/control_text.h"
#include "platform/user/controls.h"
#include "platform/user/window_system.h"

namespace {

bool IsClass(const WindowInfo* info, const char* name) {
  return info->windowClass != nullptr && info->windowClass->name == name;
}

AccessibleRole ButtonRole(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return AccessibleRole::kPushButton;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return AccessibleRole::kRadioButton;
    case BS_GROUPBOX:
      return AccessibleRole::kGroupBox;
    default:
      return AccessibleRole::kCheckBox;
  }
}

AccessibleRole RoleOf(HWND window, const WindowInfo* info) {
  if (IsMenuWindow(window)) return AccessibleRole::kMenu;
  if (info->parent == nullptr) {
    if (IsMessageBox(window)) return AccessibleRole::kAlert;
    return info->windowClass != nullptr && info->windowClass->procedure == DefDlgProcA
               ? AccessibleRole::kDialog
               : AccessibleRole::kWindow;
  }
  if (IsClass(info, "BUTTON")) return ButtonRole(info->style);
  if (IsClass(info, "STATIC")) return AccessibleRole::kLabel;
  if (IsClass(info, "EDIT"))
    return (info->style & ES_PASSWORD) ? AccessibleRole::kPasswordText : AccessibleRole::kText;
  if (IsClass(info, "MessageBoxIcon")) return AccessibleRole::kIcon;
  return AccessibleRole::kPanel;
}

bool TakesMnemonic(const WindowInfo* info) {
  if (IsClass(info, "BUTTON")) return true;
  return IsClass(info, "STATIC") && !(info->style & SS_NOPREFIX);
}

// The text as shown and the character that its mnemonic underlines.
void ReadName(const WindowInfo* info, std::string* name, char* mnemonic) {
  if (!TakesMnemonic(info)) {
    *name = info->text;
    *mnemonic = 0;
    return;
  }
  MnemonicText read = ReadMnemonic(info->text);
  *mnemonic = read.position >= 0 ? read.text[static_cast<std::size_t>(read.position)] : 0;
  *name = std::move(read.text);
}

bool IsTextLabel(const WindowInfo* info) { return info != nullptr && IsClass(info, "STATIC"); }

// The control that names itself by the label before it: a text box.
bool NamedByLabel(const WindowInfo* info) { return info != nullptr && IsClass(info, "EDIT"); }

// The sibling that stands right before or after `window` in z order, or null.
HWND Sibling(const WindowInfo* info, int step) {
  const WindowInfo* parent = FindWindowInfo(info->parent);
  if (parent == nullptr) return nullptr;
  auto at = std::find(parent->children.begin(), parent->children.end(), info->handle);
  if (at == parent->children.end()) return nullptr;
  std::ptrdiff_t index = (at - parent->children.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(parent->children.size())) return nullptr;
  return parent->children[static_cast<std::size_t>(index)];
}

unsigned StatesOf(HWND window, const WindowInfo* info, AccessibleRole role) {
  using namespace accessible_state;
  unsigned states = 0;
  if (!(info->style & WS_DISABLED)) states |= kEnabled;
  if (info->style & WS_VISIBLE) states |= kVisible;
  if (IsWindowVisible(window)) states |= kShowing;
  if (GetFocus() == window) states |= kFocused;
  switch (role) {
    case AccessibleRole::kWindow:
    case AccessibleRole::kDialog:
    case AccessibleRole::kAlert:
      if (GetActiveWindow() == window) states |= kActive;
      // The program's one thread runs a long operation under the wait cursor
      // and serves nothing meanwhile.
      if (GetCursor() == LoadImageA(nullptr, IDC_WAIT, IMAGE_CURSOR, 0, 0, LR_SHARED))
        states |= kBusy;
      break;
    case AccessibleRole::kPushButton:
      states |= kFocusable;
      if ((info->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) states |= kDefault;
      break;
    case AccessibleRole::kCheckBox:
    case AccessibleRole::kRadioButton: {
      states |= kFocusable;
      LRESULT check = SendMessageA(window, BM_GETCHECK, 0, 0);
      if (check == BST_CHECKED) states |= kChecked;
      if (check == BST_INDETERMINATE) states |= kIndeterminate;
      break;
    }
    case AccessibleRole::kText:
    case AccessibleRole::kPasswordText:
      states |= kFocusable;
      states |= (info->style & ES_READONLY) ? kReadOnly : kEditable;
      states |= (info->style & ES_MULTILINE) ? kMultiLine : kSingleLine;
      break;
    default:
      break;
  }
  return states;
}

// What a click on the control does, in Windows' words for its default action.
const char* ActionOf(AccessibleRole role, unsigned states) {
  switch (role) {
    case AccessibleRole::kPushButton:
      return "Press";
    case AccessibleRole::kCheckBox:
    case AccessibleRole::kRadioButton:
      return (states & accessible_state::kChecked) ? "Uncheck" : "Check";
    default:
      return nullptr;
  }
}

// A message box's text: its label's.
std::string BoxText(const WindowInfo* info) {
  for (HWND child : info->children)
    if (const WindowInfo* childInfo = FindWindowInfo(child); IsTextLabel(childInfo))
      return childInfo->text;
  return std::string();
}

}  // namespace

bool DescribeAccessible(HWND window, AccessibleDescription* description) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->destroying) return false;
  AccessibleDescription& out = *description;
  out = AccessibleDescription{};
  out.role = RoleOf(window, info);
  ReadName(info, &out.name, &out.mnemonic);
  GetWindowRect(window, &out.screen);
  out.children = info->children;
  if (NamedByLabel(info)) {
    HWND before = Sibling(info, -1);
    const WindowInfo* label = FindWindowInfo(before);
    if (IsTextLabel(label)) {
      out.labelledBy = before;
      ReadName(label, &out.name, &out.mnemonic);
    } else {
      out.name.clear();
    }
  } else if (IsTextLabel(info)) {
    // A label's mnemonic chooses the control after it, not the label.
    out.mnemonic = 0;
    HWND after = Sibling(info, 1);
    if (NamedByLabel(FindWindowInfo(after))) out.labelFor = after;
  }
  if (out.role == AccessibleRole::kAlert) out.description = BoxText(info);
  // The messages below may reach a window procedure that destroys the window.
  out.states = StatesOf(window, info, out.role);
  if ((info = FindWindowInfo(window)) == nullptr) return false;
  out.action = ActionOf(out.role, out.states);
  out.hasText = DescribeEditText(window, &out.text);
  if (out.role == AccessibleRole::kMenu) DescribeMenuItems(window, &out.items);
  return true;
}

HWND AccessibleChildAt(HWND window, POINT screen) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) return nullptr;
  // Later children lie above earlier ones.
  for (auto child = info->children.rbegin(); child != info->children.rend(); ++child) {
    RECT rect;
    if (IsWindowVisible(*child) && GetWindowRect(*child, &rect) && screen.x >= rect.left &&
        screen.x < rect.right && screen.y >= rect.top && screen.y < rect.bottom)
      return *child;
  }
  return nullptr;
}

bool AccessibleCharacterBox(HWND window, int position, RECT* screen) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || !IsClass(info, "EDIT")) return false;
  int length = GetWindowTextLengthA(window);
  if (position < 0 || position >= length) return false;
  LRESULT at = SendMessageA(window, EM_POSFROMCHAR, static_cast<WPARAM>(position), 0);
  if (at == -1) return false;
  int x = static_cast<short>(LOWORD(at)), y = static_cast<short>(HIWORD(at));
  auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  const DisplayFontMetrics& metrics = FontOrSystemFont(font).metrics;
  int width = metrics.averageWidth;
  LRESULT next = position + 1 < length
                     ? SendMessageA(window, EM_POSFROMCHAR, static_cast<WPARAM>(position + 1), 0)
                     : -1;
  if (next != -1 && static_cast<short>(HIWORD(next)) == y)
    width = std::max(0, static_cast<short>(LOWORD(next)) - x);
  POINT origin = ClientOriginOnScreen(window);
  *screen = RECT{origin.x + x, origin.y + y, origin.x + x + width, origin.y + y + metrics.height};
  return true;
}
