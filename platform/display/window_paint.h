// What a window looks like now, as the window system describes it for a
// display to draw: its non-client parts, its client area's look by kind (a
// push button or check box, a label's lines, a text box's lines with their
// selection and caret, a message box's icon) and its visible children. A
// display turns a description into pixels and reads nothing else; every
// decision about what shows (which line is visible, where a run of text
// starts, where the caret stands, whether the selection shows) is made where
// the description is made.
//
// Rectangles are in pixels: a window's own parts in its window coordinates
// (0, 0 at the top left of its window rectangle), a child's rectangle in its
// parent's client coordinates. Texts are code page bytes, as the display's
// MeasureText takes them; a display converts them for the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

// A part that a window lacks (a caption, an icon, a scroll bar) is an empty
// rectangle.
inline bool IsEmptyPart(const RECT& part) {
  return part.right <= part.left || part.bottom <= part.top;
}

// A typeface at a point size, as the window system names it.
struct PaintFont {
  std::string face;
  int pointSize;
};

// --- the non-client area ------------------------------------------------------

struct ScrollBarPaint {
  RECT bar;         // empty: the window has no such scroll bar
  int arrow;        // the height of each arrow button
  bool enabled;     // there is something to scroll: black arrows and a thumb
  int thumbTop;     // from the top of the track, which starts below the upper arrow
  int thumbHeight;  // 0: no thumb
};

struct CaptionPaint {
  RECT bar;  // without the line below it; empty: the window has no caption
  bool active;
  std::string text;
  RECT textArea;     // where the text may show
  RECT icon;         // the small icon; empty: none
  RECT closeButton;  // empty: none
  bool closeEnabled;
  bool closePressed;
};

struct NonClientPaint {
  int frame;  // 0: none; 1: a black border; more: a raised frame that wide
  CaptionPaint caption;
  RECT clientEdge;  // the sunken edge's outer rectangle; empty: none
  ScrollBarPaint verticalScroll;
};

// --- the client area by kind ----------------------------------------------------

// The looks of the button styles; which style has which look is a row of the
// button's style table.
enum class ButtonLook {
  kPushButton,  // a raised button with its text centred
  kCheckBox,    // a square with a tick (or a gray one, indeterminate) beside its
                // text
  kGroupBox,    // the dialog's face only
};

struct ButtonPaint {
  ButtonLook look;
  std::string text;   // as shown, without its mnemonic marks
  int underline;      // index in `text` of the mnemonic's character; -1: none
  bool defaultFrame;  // a push button's black frame as the default button
  bool pushed;
  bool focused;
  bool enabled;
  UINT check;        // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  bool textLeft;     // a check box's text on the left of its square
  int checkBoxSize;  // the side of the square, in pixels
};

// One line of a label, broken where the label breaks it: `x` pixels from the
// client area's left edge.
struct LabelLine {
  int x;
  std::string text;  // as shown, without its mnemonic marks
  int underline;     // index in `text` of the mnemonic's character; -1: none
};

struct LabelPaint {
  bool enabled;
  int lineHeight;
  std::vector<LabelLine> lines;  // from the top of the client area down
};

// A piece of a text box's line: its text drawn `x` pixels from the client
// area's left edge, `width` pixels wide; a selected piece on the selection's
// colours.
struct TextRun {
  int x;
  int width;
  std::string text;
  bool selected;
};

struct EditPaint {
  bool enabled;   // black text, else gray
  bool editable;  // on the window's white, else (disabled or read-only) on the
                  // face
  int lineHeight;
  int top;  // the first line's top, from the client area's top
  // The visible lines, from `top` down, each as its runs from left to right
  // (an empty line has none).
  std::vector<std::vector<TextRun>> lines;
  bool caretShown;
  int caretLine;  // an index into `lines`
  int caretX;     // from the client area's left edge
};

// One item of a popup menu: a separator, or its text (without its mnemonic
// marks; `underline` is the byte of it that the mnemonic underlines, or -1)
// with the shortcut shown at the right. Rectangles in the menu's client
// coordinates.
struct MenuItemPaint {
  RECT rect;
  bool separator;
  std::string text;
  int underline;
  std::string shortcut;
  int textLeft;       // where the text starts, from rect.left
  int shortcutRight;  // where the shortcut ends, from rect.right
  bool grayed;
  bool highlighted;
  bool isDefault;  // drawn in the bold face
};

struct MenuPaint {
  std::vector<MenuItemPaint> items;
};

struct IconPaint {
  UINT icon;  // the MB_ICON... value of a message box
};

enum class PaintKind { kPlain, kButton, kLabel, kEdit, kMessageBoxIcon, kMenu };

struct WindowPaint {
  RECT rect;  // a child: in its parent's client coordinates; a top-level window:
              // 0, 0, width, height
  NonClientPaint nonClient;
  RECT client;
  PaintKind kind;
  PaintFont font;
  ButtonPaint button;                 // for kButton
  LabelPaint label;                   // for kLabel
  EditPaint edit;                     // for kEdit
  IconPaint icon;                     // for kMessageBoxIcon
  MenuPaint menu;                     // for kMenu
  std::vector<WindowPaint> children;  // the visible ones; later ones lie above earlier ones
};
