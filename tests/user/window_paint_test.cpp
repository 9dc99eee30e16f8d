// What the window system describes for a display to draw: a text box's
// visible lines as runs of text with their x positions, its selection and its
// caret (where it is, not where the selection ends); the look of each button
// style; a label's wrapped lines; the caption and the scroll bar. On the
// headless display, where every byte is 6 pixels wide in the dialog font and
// a line 13 pixels high. Stand-in only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

// The runs of a line as "x:text", a selected one with a '*' after it.
std::vector<std::string> RunsOf(const std::vector<TextRun>& runs) {
  std::vector<std::string> shown;
  for (const TextRun& run : runs)
    shown.push_back(std::to_string(run.x) + ":" + run.text + (run.selected ? "*" : ""));
  return shown;
}

class WindowPaintTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    font = FontHandleFor("MS Sans Serif", 8);
    top = CreateWindowExA(0, RecordingClassName(), "Described",
                          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 400, 300,
                          nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(top, nullptr);
  }
  void TearDown() override {
    HoldKey(VK_SHIFT, false);
    if (IsWindow(top)) DestroyWindow(top);
    PumpDialog(nullptr);
    MessageLogTest::TearDown();
  }
  HWND Add(const char* className, const char* text, DWORD style, int width, int height,
           DWORD exStyle = 0) {
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10,
                                   width, height, top, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(control, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  }
  static WindowPaint Paint(HWND window) {
    WindowPaint paint;
    EXPECT_TRUE(DescribeWindow(window, &paint));
    return paint;
  }
  HFONT font = nullptr;
  HWND top = nullptr;
};

TEST_F(WindowPaintTest, TextBoxCaretStandsWhereItIsWhicheverWayTheSelectionRuns) {
  // EM_SETSEL from `start` to `end`, then `key` twice with Shift held.
  struct Case {
    const char* name;
    int start, end;
    WPARAM key;
    int caretX;
  } const cases[] = {
      {"Shift+Left twice from 4", 4, 4, VK_LEFT, 12},
      {"EM_SETSEL 4, 2", 4, 2, 0, 12},
      {"Shift+Right twice from 2", 2, 2, VK_RIGHT, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND edit = Add("EDIT", "abcdef", ES_AUTOHSCROLL, 200, 20);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    if (c.key != 0) {
      HoldKey(VK_SHIFT, true);
      SendMessageA(edit, WM_KEYDOWN, c.key, 1);
      SendMessageA(edit, WM_KEYDOWN, c.key, 1);
      HoldKey(VK_SHIFT, false);
    }
    EditPaint paint = Paint(edit).edit;
    ASSERT_EQ(paint.lines.size(), 1u);
    EXPECT_EQ(RunsOf(paint.lines[0]), (std::vector<std::string>{"0:ab", "12:cd*", "24:ef"}));
    EXPECT_TRUE(paint.caretShown);
    EXPECT_EQ(paint.caretLine, 0);
    EXPECT_EQ(paint.caretX, c.caretX);
    DestroyWindow(edit);
  }
}

TEST_F(WindowPaintTest, TextBoxCaretPutAtTheEndOfAWrappedLineIsDrawnThere) {
  // "abcd abcd " fills the 60-pixel line; End leaves the caret at its end,
  // Right from before its last byte at the start of the next line.
  HWND edit = Add("EDIT", "abcd abcd abcd", ES_MULTILINE, 60, 40);
  SetFocus(edit);
  ASSERT_EQ(SendMessageA(edit, EM_LINEINDEX, 1, 0), 10);
  SendMessageA(edit, WM_KEYDOWN, VK_END, 1);
  EditPaint paint = Paint(edit).edit;
  EXPECT_EQ(paint.caretLine, 0);
  EXPECT_EQ(paint.caretX, 60);
  SendMessageA(edit, EM_SETSEL, 9, 9);
  SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 1);
  paint = Paint(edit).edit;
  EXPECT_EQ(paint.caretLine, 1);
  EXPECT_EQ(paint.caretX, 0);
}

TEST_F(WindowPaintTest, TextBoxTabIsARunOfNoTextUpToItsStopInsideTheEdge) {
  // Every 32 dialog units of a 6-pixel font: a stop each 48 pixels, counted
  // from the text's start a pixel inside the sunken edge.
  HWND edit = Add("EDIT", "a\tb", ES_MULTILINE, 200, 40, WS_EX_CLIENTEDGE);
  EditPaint paint = Paint(edit).edit;
  ASSERT_EQ(paint.lines.size(), 1u);
  EXPECT_EQ(RunsOf(paint.lines[0]), (std::vector<std::string>{"1:a", "7:", "49:b"}));
  EXPECT_EQ(paint.lines[0][1].width, 42);
  EXPECT_EQ(paint.top, 1);
}

TEST_F(WindowPaintTest, TextBoxWithoutTheFocusHidesItsSelectionAndCaretUnlessNoHideSel) {
  for (DWORD style : {DWORD{0}, DWORD{ES_NOHIDESEL}}) {
    HWND edit = Add("EDIT", "abcdef", ES_AUTOHSCROLL | style, 200, 20);
    SendMessageA(edit, EM_SETSEL, 1, 3);
    EditPaint paint = Paint(edit).edit;
    ASSERT_EQ(paint.lines.size(), 1u);
    std::vector<std::string> expected = {"0:abcdef"};
    if (style) expected = {"0:a", "6:bc*", "18:def"};
    EXPECT_EQ(RunsOf(paint.lines[0]), expected);
    EXPECT_FALSE(paint.caretShown);
    DestroyWindow(edit);
  }
}

TEST_F(WindowPaintTest, TextBoxShowsTheWholeLinesFromTheFirstVisibleOne) {
  std::string text;
  for (int line = 1; line <= 8; ++line) text += "Line " + std::to_string(line) + "\r\n";
  // 66 pixels: five whole lines of 13 and the top of a sixth, which a
  // multiline box does not show.
  HWND edit = Add("EDIT", text.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 120, 66);
  RECT client;
  GetClientRect(edit, &client);
  ASSERT_EQ(client.bottom, 66);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 27, 27);  // in "Line 4", after "Lin"
  SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  WindowPaint paint = Paint(edit);
  ASSERT_EQ(paint.edit.lines.size(), 5u);
  EXPECT_EQ(RunsOf(paint.edit.lines[0]), std::vector<std::string>{"0:Line 3"});
  EXPECT_EQ(RunsOf(paint.edit.lines[4]), std::vector<std::string>{"0:Line 7"});
  EXPECT_EQ(paint.edit.lineHeight, 13);
  EXPECT_TRUE(paint.edit.caretShown);
  EXPECT_EQ(paint.edit.caretLine, 1);
  EXPECT_EQ(paint.edit.caretX, 18);
  // Nine lines (the last one empty) in a box of five, two scrolled of four:
  // the thumb of the 32-pixel track is 5/9 of it, halfway down what is left.
  const ScrollBarPaint& bar = paint.nonClient.verticalScroll;
  EXPECT_TRUE(bar.enabled);
  EXPECT_EQ(bar.arrow, 17);
  EXPECT_EQ(bar.thumbHeight, 17);
  EXPECT_EQ(bar.thumbTop, 7);
  // Scrolled out of view, the caret is not drawn.
  SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_FALSE(Paint(edit).edit.caretShown);
  // With nothing to scroll the bar shows neither black arrows nor a thumb.
  SetWindowTextA(edit, "one line");
  EXPECT_FALSE(Paint(edit).nonClient.verticalScroll.enabled);
}

TEST_F(WindowPaintTest, TextBoxLooksByItsStyleAndState) {
  struct Case {
    DWORD style;
    bool enable;
    const char* runs;
    bool enabled;
    bool editable;
  } const cases[] = {
      {ES_AUTOHSCROLL, true, "0:secret", true, true},
      {ES_AUTOHSCROLL | ES_PASSWORD, true, "0:******", true, true},
      {ES_AUTOHSCROLL | ES_READONLY, true, "0:secret", true, false},
      {ES_AUTOHSCROLL, false, "0:secret", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    HWND edit = Add("EDIT", "secret", c.style, 200, 20);
    EnableWindow(edit, c.enable);
    EditPaint paint = Paint(edit).edit;
    ASSERT_EQ(paint.lines.size(), 1u);
    EXPECT_EQ(RunsOf(paint.lines[0]), std::vector<std::string>{c.runs});
    EXPECT_EQ(paint.enabled, c.enabled);
    EXPECT_EQ(paint.editable, c.editable);
    DestroyWindow(edit);
  }
}

TEST_F(WindowPaintTest, ButtonLookComesFromItsStyle) {
  struct Case {
    const char* name;
    DWORD style;
    ButtonLook look;
    bool defaultFrame;
  } const cases[] = {
      {"BS_PUSHBUTTON", BS_PUSHBUTTON, ButtonLook::kPushButton, false},
      {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON, ButtonLook::kPushButton, true},
      {"BS_CHECKBOX", BS_CHECKBOX, ButtonLook::kCheckBox, false},
      {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX, ButtonLook::kCheckBox, false},
      {"BS_3STATE", BS_3STATE, ButtonLook::kCheckBox, false},
      {"BS_AUTO3STATE", BS_AUTO3STATE, ButtonLook::kCheckBox, false},
      {"BS_GROUPBOX", BS_GROUPBOX, ButtonLook::kGroupBox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND button = Add("BUTTON", "&Go", c.style, 75, 23);
    ButtonPaint paint = Paint(button).button;
    EXPECT_EQ(paint.look, c.look);
    EXPECT_EQ(paint.defaultFrame, c.defaultFrame);
    EXPECT_EQ(paint.text, "Go");
    EXPECT_EQ(paint.underline, 0);
    EXPECT_FALSE(paint.pushed);
    EXPECT_FALSE(paint.focused);
    DestroyWindow(button);
  }
  // The default frame follows BM_SETSTYLE, as the dialog manager moves it.
  HWND button = Add("BUTTON", "OK", BS_PUSHBUTTON, 75, 23);
  SendMessageA(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_TRUE(Paint(button).button.defaultFrame);
}

TEST_F(WindowPaintTest, ButtonStateShowsPushedFocusedCheckedAndDisabled) {
  HWND box = Add("BUTTON", "&Tick", BS_AUTO3STATE | BS_LEFTTEXT, 100, 16);
  SetFocus(box);
  SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(box, BM_SETSTATE, TRUE, 0);
  ButtonPaint paint = Paint(box).button;
  EXPECT_TRUE(paint.focused);
  EXPECT_TRUE(paint.pushed);
  EXPECT_EQ(paint.check, static_cast<UINT>(BST_INDETERMINATE));
  EXPECT_TRUE(paint.textLeft);
  EXPECT_TRUE(paint.enabled);
  EXPECT_EQ(paint.checkBoxSize, 13);
  EnableWindow(box, FALSE);
  EXPECT_FALSE(Paint(box).button.enabled);
}

TEST_F(WindowPaintTest, LabelBreaksItsLinesToItsWidth) {
  struct Case {
    const char* text;
    DWORD style;
    std::vector<std::string> lines;  // "x:text", the underlined character in []
  } const cases[] = {
      // 60 pixels hold ten bytes; a line breaks after the blanks of the last
      // word that fits.
      {"one two three four", SS_LEFT, {"0:one two ", "0:three four"}},
      {"one two three four", SS_CENTER, {"6:one two ", "0:three four"}},
      {"one two three four", SS_RIGHT, {"12:one two ", "0:three four"}},
      // The marks take no room, and each line underlines its first mark.
      {"&a&b&c&d&e &f", SS_LEFT, {"0:[a]bcde f"}},
      {"&a&b&c&d&e &f", SS_NOPREFIX, {"0:&a&b&c&d&e ", "0:&f"}},
      {"x&&y&\r\n&z", SS_LEFT, {"0:x&y", "0:[z]"}},
      // A word wider than the label stands alone.
      {"a abcdefghijkl b", SS_LEFT, {"0:a ", "0:abcdefghijkl ", "0:b"}},
      // Hard breaks at CR LF and a lone LF; an empty line stays.
      {"one\r\ntwo\n\nthree", SS_LEFT, {"0:one", "0:two", "0:", "0:three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HWND label = Add("STATIC", c.text, c.style, 60, 60);
    LabelPaint paint = Paint(label).label;
    std::vector<std::string> lines;
    for (const LabelLine& line : paint.lines) {
      std::string text;
      for (std::size_t i = 0; i < line.text.size(); ++i) {
        bool underlined = static_cast<int>(i) == line.underline;
        if (underlined) text += '[';
        text += line.text[i];
        if (underlined) text += ']';
      }
      lines.push_back(std::to_string(line.x) + ":" + text);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(paint.lineHeight, 13);
    DestroyWindow(label);
  }
}

TEST_F(WindowPaintTest, CaptionAndChildrenAsTheWindowSystemHasThem) {
  HWND shown = Add("STATIC", "shown", 0, 50, 13);
  HWND hidden = Add("STATIC", "hidden", 0, 50, 13);
  ShowWindow(hidden, SW_HIDE);
  WindowPaint paint = Paint(top);
  const CaptionPaint& caption = paint.nonClient.caption;
  EXPECT_EQ(caption.text, "Described");
  EXPECT_EQ(caption.active, GetActiveWindow() == top);
  EXPECT_LT(caption.bar.left, caption.bar.right);
  // The text lies between the icon and the close button.
  EXPECT_GT(caption.textArea.left, caption.icon.right);
  EXPECT_LT(caption.textArea.right, caption.closeButton.left);
  EXPECT_TRUE(caption.closeEnabled);
  EXPECT_FALSE(caption.closePressed);
  ASSERT_EQ(paint.children.size(), 1u);
  EXPECT_EQ(paint.children[0].kind, PaintKind::kLabel);
  EXPECT_EQ(paint.children[0].rect.left, 10);
  EXPECT_EQ(paint.children[0].label.lines[0].text, "shown");
  EXPECT_FALSE(DescribeWindow(hidden, &paint));
  EXPECT_TRUE(IsWindow(shown));
}

// A popup menu while it is tracked, described from its owner's WM_ENTERIDLE:
// the frame, each item's text without its marks and the letter to
// underline, the shortcut, the greyed, highlighted and default items.
std::vector<MenuItemPaint> describedMenu;
RECT describedMenuRect;

LRESULT CALLBACK DescribeMenuWhileIdle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
    WindowPaint paint;
    HWND menuWindow = reinterpret_cast<HWND>(lParam);
    if (DescribeWindow(menuWindow, &paint) && IsMenuWindow(menuWindow)) {
      describedMenu = paint.menu.items;
      GetWindowRect(menuWindow, &describedMenuRect);
      EXPECT_EQ(paint.kind, PaintKind::kMenu);
      EXPECT_EQ(paint.nonClient.frame, 3);
    }
    EndMenu();
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowPaintTest, PopupMenuItemsWithTheirMnemonicsAndStates) {
  SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DescribeMenuWhileIdle));
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 1, "&Undo");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_DEFAULT, 2, "&Close\tAlt+F4");
  AppendMenuA(menu, MF_STRING, 3, "Fish && Chi&ps");
  // Down highlights the first item as soon as the menu waits.
  PostMessageA(top, WM_KEYDOWN, VK_DOWN, 1);
  describedMenu.clear();
  TrackPopupMenu(menu, 0, 1000, 50, 0, top, nullptr);
  DestroyMenu(menu);
  ASSERT_EQ(describedMenu.size(), 4u);
  struct Expected {
    bool separator;
    const char* text;
    int underline;
    const char* shortcut;
    bool grayed, highlighted, isDefault;
    int top, bottom;
  } const expected[] = {
      {false, "Undo", 0, "", true, true, false, 0, 17},
      {true, "", -1, "", false, false, false, 17, 26},
      {false, "Close", 0, "Alt+F4", false, false, true, 26, 43},
      {false, "Fish & Chips", 10, "", false, false, false, 43, 60},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const MenuItemPaint& item = describedMenu[i];
    EXPECT_EQ(item.separator, expected[i].separator) << i;
    EXPECT_EQ(item.text, expected[i].text) << i;
    EXPECT_EQ(item.underline, expected[i].underline) << i;
    EXPECT_EQ(item.shortcut, expected[i].shortcut) << i;
    EXPECT_EQ(item.grayed, expected[i].grayed) << i;
    EXPECT_EQ(item.highlighted, expected[i].highlighted) << i;
    EXPECT_EQ(item.isDefault, expected[i].isDefault) << i;
    EXPECT_EQ(item.rect.top, expected[i].top) << i;
    EXPECT_EQ(item.rect.bottom, expected[i].bottom) << i;
  }
  // 17 pixels either side of the longest text (12 bytes of 6), 12 before the
  // shortcut (6 bytes); a frame of 3 around 60 pixels of items. A menu that
  // would leave the screen on the right stands left of the point.
  int width = 17 + 72 + 12 + 36 + 17 + 6;
  EXPECT_EQ(describedMenuRect.right - describedMenuRect.left, width);
  EXPECT_EQ(describedMenuRect.bottom - describedMenuRect.top, 66);
  EXPECT_EQ(describedMenuRect.left, 1000 - width);
  EXPECT_EQ(describedMenuRect.top, 50);
}

}  // namespace
