// The FLTK display's input: real mouse and keyboard events as posted
// messages and nothing else. The mouse goes where the window system says
// (PostMouseInput: the window under the mouse or with the capture, client or
// non-client message by its hit test), at the event's screen position, so
// that a window manager's moves do not matter. Key messages go to
// KeyboardInputTarget with US virtual-key codes, the codes that
// TranslateMessage turns into characters; a typed character that those codes
// cannot express (a letter from a dead key or another layout) arrives as
// WM_CHAR in the code page.
#include <FL/x.H>

#include <map>
#include <vector>

#include "platform/codepage.h"
#include "platform/display/fltk/fltk_display.h"

namespace fltk_display {

namespace {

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

// --- mouse -----------------------------------------------------------------------

bool leftButtonPosted = false;  // a WM_LBUTTONDOWN went out without its WM_LBUTTONUP

WPARAM MouseKeys(int event) {
  int state = Fl::event_state();
  WPARAM keys = 0;
  bool left = (state & FL_BUTTON1) != 0;
  if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) left = true;
  if (event == FL_RELEASE && Fl::event_button() == FL_LEFT_MOUSE) left = false;
  if (left) keys |= MK_LBUTTON;
  bool right = (state & FL_BUTTON3) != 0;
  if (event == FL_PUSH && Fl::event_button() == FL_RIGHT_MOUSE) right = true;
  if (event == FL_RELEASE && Fl::event_button() == FL_RIGHT_MOUSE) right = false;
  if (right) keys |= MK_RBUTTON;
  if (state & FL_SHIFT) keys |= MK_SHIFT;
  if (state & FL_CTRL) keys |= MK_CONTROL;
  return keys;
}

}  // namespace

void HandleMouse(int event, HWND shownAt) {
  int button = Fl::event_button();
  bool press = event == FL_PUSH, release = event == FL_RELEASE;
  if ((press || release) && button != FL_LEFT_MOUSE && button != FL_RIGHT_MOUSE) return;
  bool right = (press || release) && button == FL_RIGHT_MOUSE;
  UINT message = press     ? (right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN)
                 : release ? (right ? WM_RBUTTONUP : WM_LBUTTONUP)
                           : WM_MOUSEMOVE;
  POINT screen{Fl::event_x_root(), Fl::event_y_root()};
  bool taken = PostMouseInput(message, MouseKeys(event), screen, shownAt);
  if (message == WM_LBUTTONDOWN) leftButtonPosted = leftButtonPosted || taken;
  if (message == WM_LBUTTONUP) {
    // The button state must come back up even when no window takes the release.
    if (!taken && leftButtonPosted) PostMessageA(nullptr, WM_LBUTTONUP, MouseKeys(event), 0);
    leftButtonPosted = false;
  }
}

// FLTK counts the wheel's notches towards the user; Windows counts
// WHEEL_DELTA a notch away from the user.
void HandleWheel() {
  if (Fl::event_dy() == 0) return;
  PostWheelInput(POINT{Fl::event_x_root(), Fl::event_y_root()}, -Fl::event_dy() * WHEEL_DELTA,
                 MouseKeys(FL_MOUSEWHEEL));
}

namespace {

// --- keyboard ---------------------------------------------------------------------

// The virtual key of an FLTK key, 0 for none.
int VirtualKeyOf(int key) {
  // FLTK names the character keys by what they type unshifted.
  if (key >= ' ' && key < 0x7F) return VirtualKeyOfCharacter(static_cast<char32_t>(key));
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
  int character = CharacterOfKey(static_cast<WPARAM>(virtualKey), shift, false);
  return character >= 0x20 ? static_cast<char32_t>(character) : 0;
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

}  // namespace

void ReleaseHeldKeys() {
  std::vector<int> keys;
  for (const auto& entry : heldKeys) keys.push_back(entry.first);
  for (int key : keys) ReleaseKey(key, false);
}

// A modifier that the key state says is up while a press of it is still
// held here was released where this display did not see it.
namespace {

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

}  // namespace

void HandleKey(int event) {
  // Assistive technology that listens for keys sees them first and may keep
  // one for itself (a screen reader's own commands).
  if (fl_xevent != nullptr && (fl_xevent->type == KeyPress || fl_xevent->type == KeyRelease) &&
      AccessibleKeyEvent(fl_xevent->type == KeyPress, &fl_xevent->xkey))
    return;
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
    std::size_t decodedLength = 0;
    char32_t decoded = NextUtf8(std::string_view(text, static_cast<std::size_t>(textLength)), &decodedLength);
    if (decodedLength == static_cast<std::size_t>(textLength) && decoded >= 0x20 && decoded != 0x7F)
      typed = decoded;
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

}  // namespace fltk_display
