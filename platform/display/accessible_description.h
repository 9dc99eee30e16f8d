// What a window is to assistive technology (a screen reader, an automation
// tool), as the window system describes it for a display that exposes it to
// the desktop: its role, its name without mnemonic marks, its states, its
// place on the screen, its relations and, for a text box, its text with the
// caret and the selection. Windows gives every standard control this through
// its accessibility interfaces; the window system gives the same facts here,
// and a display adapts them to its desktop's own interfaces and reads
// nothing else.
//
// Texts are code page bytes, as in the paint descriptions (window_paint.h);
// positions in a text are byte offsets, a line break in a multiline box being
// the two bytes CR LF.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

enum class AccessibleRole {
  kWindow,        // a top-level window that is neither of the two below
  kDialog,        // a dialog box
  kAlert,         // a message box
  kPushButton,
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kLabel,         // static text
  kText,          // an edit box
  kPasswordText,  // an edit box with ES_PASSWORD
  kIcon,          // a message box's icon
  kMenu,          // a popup menu's window while it is tracked
  kMenuItem,      // an item of a menu (no window of its own)
  kSeparator,     // a menu's separator
  kPanel,         // any other window
};

// The states, as bits: what Windows' accessibility reports of the same
// window, in the desktop's terms.
namespace accessible_state {
enum : unsigned {
  kEnabled = 1u << 0,        // not WS_DISABLED
  kVisible = 1u << 1,        // WS_VISIBLE
  kShowing = 1u << 2,        // it and all its parents visible
  kFocusable = 1u << 3,      // a control that takes the keyboard
  kFocused = 1u << 4,        // it has the keyboard focus
  kActive = 1u << 5,         // the active top-level window
  kChecked = 1u << 6,        // a check box or radio button, checked
  kIndeterminate = 1u << 7,  // a three-state check box in its third state
  kEditable = 1u << 8,       // a text box without ES_READONLY
  kReadOnly = 1u << 9,       // a text box with ES_READONLY
  kMultiLine = 1u << 10,     // a text box with ES_MULTILINE
  kSingleLine = 1u << 11,    // a text box without it
  kDefault = 1u << 12,       // the default push button
  kBusy = 1u << 13,          // a top-level window while the wait cursor shows
  kSelected = 1u << 14,      // a menu's highlighted item
};
}  // namespace accessible_state

// A text box's text as its reader sees it.
struct AccessibleText {
  std::string text;  // a password box's text shows a '*' for every byte
  int caret = 0;
  int selectionStart = 0;  // the selection, start <= end; empty when equal
  int selectionEnd = 0;
  std::vector<int> lineStarts;  // where each of its lines (as broken) starts
};

// An item of a menu, which is no window of its own: a separator, or its
// text as shown with the keys shown at its right. The highlighted item is
// selected and has the focus, as long as the menu is tracked; a greyed one
// is not enabled.
struct AccessibleItem {
  bool separator = false;
  std::string name;
  std::string shortcut;  // "Ctrl+Z"
  char mnemonic = 0;
  unsigned states = 0;
  RECT screen{0, 0, 0, 0};
};

struct AccessibleDescription {
  AccessibleRole role = AccessibleRole::kPanel;
  std::string name;         // the text as shown; a text box: its label's
  std::string description;  // a message box: its text
  std::string shortcut;     // a menu's item: the keys shown beside it
  // The character that chooses the control with Alt (its own mnemonic or,
  // for a text box, its label's), as shown in the name; 0: none.
  char mnemonic = 0;
  unsigned states = 0;
  RECT screen{0, 0, 0, 0};  // the window rectangle, in screen coordinates
  HWND labelledBy = nullptr;  // the label that names it
  HWND labelFor = nullptr;    // the control that this label names
  std::vector<HWND> children;  // in z order
  std::vector<AccessibleItem> items;  // a menu's items
  // What its one action does: a click (BM_CLICK), or nothing when null.
  const char* action = nullptr;
  bool hasText = false;  // a text box: `text` holds its text
  AccessibleText text;
};
