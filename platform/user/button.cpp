// The "BUTTON" class of the stand-in: push buttons, default push buttons and
// check boxes (plain, automatic, three-state), as a window procedure written
// against the Win32 API.
//
// A button is pressed by the left mouse button or by Space. While a press is
// under way the button holds the mouse capture; it is drawn pushed while the
// mouse is over it, and a release over it is a click. A click first toggles an
// automatic check box and then sends BN_CLICKED to the parent. Losing the
// capture or the focus in the middle of a press cancels it without a click.
// BM_CLICK simulates the press and release with WM_LBUTTONDOWN and
// WM_LBUTTONUP at the button's top left corner, so it takes the focus and runs
// exactly the path of a mouse click, in the order Windows sends its messages.
//
// What differs between the styles (the dialog code, the check states, what a
// click does to them, the look) is one row per style of kButtonStyles; the
// display draws the look that the row names (DescribeButton).
//
// Not implemented: the round look of radio buttons (they are drawn as check
// boxes), unchecking a radio button's group, owner-drawn, user and split
// buttons, images and BS_FLAT, BS_MULTILINE and the text alignment styles.
//
// Relies on: the window system's control-data slot (controls.h) for the
// button's state, freed on WM_NCDESTROY; DefWindowProcA for the text.
#include <new>
#include <utility>

#include "platform/user/control_text.h"
#include "platform/user/controls.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

struct ButtonState {
  UINT check;     // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  bool pushed;    // drawn pressed (BM_SETSTATE)
  bool focused;
  bool pressing;  // a mouse or Space press is under way; we hold the capture
  HFONT font;
};

// What a click does to a check box's state.
enum class ClickAction {
  kNone,
  kToggle,  // checked <-> unchecked
  kCycle,   // unchecked, checked, indeterminate, unchecked, ...
  kCheck,   // checked
};

// Everything that differs between the button styles, one row per style:
// what WM_GETDLGCODE answers, how many check states it has (0: none, BM_SETCHECK
// does nothing), what a click does to them and how it looks.
struct ButtonStyle {
  UINT type;
  LRESULT dialogCode;
  int checkStates;
  ClickAction click;
  ButtonLook look;
  bool defaultFrame;
};
constexpr ButtonStyle kButtonStyles[] = {
    {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, 0, ClickAction::kNone, ButtonLook::kPushButton, false},
    {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0, ClickAction::kNone, ButtonLook::kPushButton, true},
    {BS_CHECKBOX, DLGC_BUTTON, 2, ClickAction::kNone, ButtonLook::kCheckBox, false},
    {BS_AUTOCHECKBOX, DLGC_BUTTON, 2, ClickAction::kToggle, ButtonLook::kCheckBox, false},
    {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, 2, ClickAction::kNone, ButtonLook::kCheckBox, false},
    {BS_3STATE, DLGC_BUTTON, 3, ClickAction::kNone, ButtonLook::kCheckBox, false},
    {BS_AUTO3STATE, DLGC_BUTTON, 3, ClickAction::kCycle, ButtonLook::kCheckBox, false},
    {BS_GROUPBOX, DLGC_STATIC, 0, ClickAction::kNone, ButtonLook::kGroupBox, false},
    {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, 2, ClickAction::kCheck, ButtonLook::kCheckBox, false},
};
// The types that the table does not name.
constexpr ButtonStyle kOtherStyle = {0, DLGC_BUTTON, 0, ClickAction::kNone, ButtonLook::kCheckBox, false};

const ButtonStyle& StyleOf(HWND window) {
  UINT type = static_cast<UINT>(GetWindowLongA(window, GWL_STYLE)) & BS_TYPEMASK;
  for (const ButtonStyle& style : kButtonStyles)
    if (style.type == type) return style;
  return kOtherStyle;
}

void NotifyParent(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (parent == nullptr) return;
  WORD id = static_cast<WORD>(GetWindowLongA(window, GWL_ID));
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window));
}

bool InClientArea(HWND window, LPARAM point) {
  RECT client;
  if (!GetClientRect(window, &client)) return false;
  int x = GET_X_LPARAM(point);
  int y = GET_Y_LPARAM(point);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void BeginPress(HWND window, ButtonState* state) {
  state->pressing = true;
  SendMessageA(window, BM_SETSTATE, TRUE, 0);
  SetCapture(window);
}

// The end of a press: a click when the button was drawn pushed and the release
// happened over it.
void EndPress(HWND window, ButtonState* state, bool overButton) {
  if (!state->pressing) return;
  state->pressing = false;
  bool wasPushed = state->pushed;
  if (wasPushed) SendMessageA(window, BM_SETSTATE, FALSE, 0);
  if (GetControlData(window) != state) return;  // destroyed meanwhile
  bool clicked = wasPushed && overButton;
  if (clicked) {
    switch (StyleOf(window).click) {
      case ClickAction::kToggle:
        SendMessageA(window, BM_SETCHECK, state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
      case ClickAction::kCycle:
        SendMessageA(window, BM_SETCHECK, (state->check + 1) % 3, 0);
        break;
      case ClickAction::kCheck:
        SendMessageA(window, BM_SETCHECK, BST_CHECKED, 0);
        break;
      case ClickAction::kNone:
        break;
    }
  }
  if (GetCapture() == window) ReleaseCapture();
  // Last: the parent may destroy the button in answer to the click.
  if (clicked) NotifyParent(window, BN_CLICKED);
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

}  // namespace

LRESULT CALLBACK ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A live button is created already: it keeps its state (and DefWindowProcA
  // takes the new text, as Windows does).
  if (message == WM_NCCREATE && GetControlData(window) == nullptr) {
    if (!CreateControlState<ButtonState>(window)) return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto* state = ControlState<ButtonState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);

  switch (message) {
    case WM_GETDLGCODE:
      return StyleOf(window).dialogCode;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click on a button is just a second press.
      SetFocus(window);
      if (GetControlData(window) != state) return 0;  // destroyed meanwhile
      if (!state->pressing) BeginPress(window, state);
      return 0;

    case WM_MOUSEMOVE:
      if (state->pressing && GetCapture() == window) {
        bool over = InClientArea(window, lParam);
        if (over != state->pushed) SendMessageA(window, BM_SETSTATE, over ? TRUE : FALSE, 0);
      }
      return 0;

    case WM_LBUTTONUP:
      EndPress(window, state, InClientArea(window, lParam));
      return 0;

    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !state->pressing) BeginPress(window, state);
      return 0;

    case WM_KEYUP:
      if (wParam == VK_SPACE) EndPress(window, state, true);
      return 0;

    case WM_CAPTURECHANGED:
      // Someone else took the mouse: the press ends without a click.
      if (state->pressing) {
        state->pressing = false;
        if (state->pushed) SendMessageA(window, BM_SETSTATE, FALSE, 0);
      }
      return 0;

    case WM_SETFOCUS:
      state->focused = true;
      Repaint(window);
      if (GetWindowLongA(window, GWL_STYLE) & BS_NOTIFY) NotifyParent(window, BN_SETFOCUS);
      return 0;

    case WM_KILLFOCUS:
      state->focused = false;
      if (state->pressing && GetCapture() == window) ReleaseCapture();
      Repaint(window);
      if (GetWindowLongA(window, GWL_STYLE) & BS_NOTIFY) NotifyParent(window, BN_KILLFOCUS);
      return 0;

    case BM_CLICK:
      SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
      if (GetControlData(window) == state) SendMessageA(window, WM_LBUTTONUP, 0, 0);
      return 0;

    case BM_GETCHECK:
      return StyleOf(window).checkStates > 0 ? state->check : BST_UNCHECKED;

    case BM_SETCHECK: {
      int states = StyleOf(window).checkStates;
      if (states == 0) return 0;
      UINT check = static_cast<UINT>(wParam);
      if (check == BST_INDETERMINATE && states < 3) check = BST_CHECKED;
      if (check > BST_INDETERMINATE) check = BST_CHECKED;
      if (check != state->check) {
        state->check = check;
        Repaint(window);
      }
      return 0;
    }

    case BM_GETSTATE:
      return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);

    case BM_SETSTATE: {
      bool pushed = wParam != 0;
      if (pushed != state->pushed) {
        state->pushed = pushed;
        Repaint(window);
      }
      return 0;
    }

    case BM_SETSTYLE: {
      // Only the button type changes; the dialog manager uses this to move
      // the default-button look from one push button to another.
      DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
      style = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
      if (lParam) Repaint(window);
      return 0;
    }

    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Repaint(window);
      return 0;

    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);

    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      Repaint(window);
      return result;
    }

    case WM_ENABLE:
      Repaint(window);
      return 0;

    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// A button's look from its style's row and its state.
void DescribeButton(HWND window, const RECT&, WindowPaint* paint) {
  auto* state = static_cast<ButtonState*>(GetControlData(window));
  const WindowInfo* info = FindWindowInfo(window);
  if (state == nullptr || info == nullptr) return;
  const ButtonStyle& style = StyleOf(window);
  paint->kind = PaintKind::kButton;
  paint->font = PaintFontOf(state->font);
  ButtonPaint& button = paint->button;
  button.look = style.look;
  MnemonicText shown = ReadMnemonic(info->text);
  button.text = std::move(shown.text);
  button.underline = shown.position;
  button.defaultFrame = style.defaultFrame;
  button.pushed = state->pushed;
  button.focused = state->focused;
  button.enabled = IsWindowEnabled(window) != FALSE;
  button.check = state->check;
  button.textLeft = (info->style & BS_LEFTTEXT) != 0;
  button.checkBoxSize = CheckBoxSquare();
}
