// The "EDIT" class: typing, deleting, moving the caret and selecting change
// the text and selection as they do on Windows; line breaks are CR LF; the
// parent hears of changes and focus; limits, read-only boxes, line breaking,
// scrolling, the mouse, and the keys a multiline box leaves to its dialog.
// Where the expected values were in doubt they are what Wine shows. Uses only
// the Win32 API.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"
#include "tests/user/edit_support.h"

namespace {

// Holds Shift and Ctrl down for the keys sent while it lives. The window
// system reads the key state from the key messages it hands out, so the
// presses go through the queue; Windows wants the state set as well.
class Modifiers {
 public:
  Modifiers(HWND target, bool shift, bool control) : target_(target), shift_(shift), control_(control) {
    Press(WM_KEYDOWN);
  }
  ~Modifiers() { Press(WM_KEYUP); }

 private:
  void Press(UINT message) {
    if (shift_) PostMessageA(target_, message, VK_SHIFT, message == WM_KEYUP ? 0xC0000001 : 1);
    if (control_) PostMessageA(target_, message, VK_CONTROL, message == WM_KEYUP ? 0xC0000001 : 1);
    PumpDialog(nullptr);
#ifdef _WIN32
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE down = message == WM_KEYDOWN ? 0x80 : 0;
    if (shift_) keys[VK_SHIFT] = keys[VK_LSHIFT] = down;
    if (control_) keys[VK_CONTROL] = keys[VK_LCONTROL] = down;
    SetKeyboardState(keys);
#endif
  }
  HWND target_;
  bool shift_;
  bool control_;
};

void Key(HWND edit, WPARAM key, bool shift = false, bool control = false) {
  Modifiers held(edit, shift, control);
  SendMessageA(edit, WM_KEYDOWN, key, 1);
  SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
}

using EditTest = TextBoxTest;

TEST_F(EditTest, StartsWithTheWindowNameAndTheCaretAtTheStart) {
  HWND edit = MakeEdit(kTextBoxStyle, 3, 200, 60, "Here's some text");
  EXPECT_EQ(TextOf(edit), "Here's some text");
  EXPECT_EQ(SelectionOf(edit), std::make_pair(0, 0));
}

TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifiesEachCharacter) {
  SetWindowTextA(multi, "abc");
  MessageLog().clear();
  Type(multi, "xy");
  EXPECT_EQ(TextOf(multi), "xyabc");
  EXPECT_EQ(SelectionOf(multi), std::make_pair(2, 2));
  EXPECT_EQ(Notifications(2), (Codes{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(SendMessageA(multi, EM_GETMODIFY, 0, 0), TRUE);

  // Bytes above 0x7F are characters of the code page like any other.
  Select(multi, 0, -1);
  Type(multi, "\xD6ver");
  EXPECT_EQ(TextOf(multi), "\xD6ver");
}

TEST_F(EditTest, EnterBreaksMultilineTextWithCarriageReturnLineFeed) {
  SetWindowTextA(multi, "ab");
  Select(multi, 2, 2);
  Type(multi, "\r");
  Type(multi, "cd\n");  // Ctrl+Enter gives a line feed: the same break
  EXPECT_EQ(TextOf(multi), "ab\r\ncd\r\n");
  EXPECT_EQ(SelectionOf(multi), std::make_pair(8, 8));
  EXPECT_EQ(SendMessageA(multi, EM_GETLINECOUNT, 0, 0), 3);
  Type(multi, "\t");
  EXPECT_EQ(TextOf(multi), "ab\r\ncd\r\n\t");
}

TEST_F(EditTest, SingleLineIgnoresBreaksTabsAndControlCharacters) {
  SetWindowTextA(single, "ab");
  Select(single, 2, 2);
  MessageLog().clear();
  Type(single, "\r\n\t\x1B\x7F\x02");
  EXPECT_EQ(TextOf(single), "ab");
  EXPECT_EQ(SelectionOf(single), std::make_pair(2, 2));
  EXPECT_TRUE(Notifications(1).empty());
}

TEST_F(EditTest, BackspaceAndDeleteTakeALineBreakAsOneCharacter) {
  struct Case {
    const char* name;
    int caret;
    bool backspace;
    const char* text;
    int caretAfter;
    bool changed;
  };
  const Case cases[] = {
      {"backspace after the break", 5, true, "onetwo", 3, true},
      {"delete before the break", 3, false, "onetwo", 3, true},
      {"backspace inside a word", 2, true, "oe\r\ntwo", 1, true},
      {"backspace at the start", 0, true, "one\r\ntwo", 0, false},
      {"delete at the end", 8, false, "one\r\ntwo", 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextA(multi, "one\r\ntwo");
    Select(multi, c.caret, c.caret);
    MessageLog().clear();
    if (c.backspace)
      Type(multi, "\b");
    else
      Key(multi, VK_DELETE);
    EXPECT_EQ(TextOf(multi), c.text);
    EXPECT_EQ(SelectionOf(multi), std::make_pair(c.caretAfter, c.caretAfter));
    EXPECT_EQ(Notifications(2), c.changed ? (Codes{EN_UPDATE, EN_CHANGE}) : Codes{});
  }
}

TEST_F(EditTest, TypingAndDeletingReplaceTheSelection) {
  SetWindowTextA(multi, "one\r\ntwo\r\nthree");
  Select(multi, 5, 8);
  Type(multi, "Z");
  EXPECT_EQ(TextOf(multi), "one\r\nZ\r\nthree");
  Select(multi, 3, 6);
  Key(multi, VK_DELETE);
  EXPECT_EQ(TextOf(multi), "one\r\nthree");
  Select(multi, 8, 1);
  Type(multi, "\b");
  EXPECT_EQ(TextOf(multi), "oee");
  EXPECT_EQ(SelectionOf(multi), std::make_pair(1, 1));
}

TEST_F(EditTest, MovementKeysOverLines) {
  struct Case {
    const char* name;
    int anchor, caret;
    WPARAM key;
    bool shift, control;
    std::pair<int, int> selection;
  };
  // "one\r\ntwo\r\nthree": the lines start at 0, 5 and 10.
  const Case cases[] = {
      {"right jumps the break", 3, 3, VK_RIGHT, false, false, {5, 5}},
      {"left jumps the break", 5, 5, VK_LEFT, false, false, {3, 3}},
      {"end of the line", 1, 1, VK_END, false, false, {3, 3}},
      {"home of the line", 7, 7, VK_HOME, false, false, {5, 5}},
      {"down keeps the column", 1, 1, VK_DOWN, false, false, {6, 6}},
      {"up to a shorter line ends it", 14, 14, VK_UP, false, false, {8, 8}},
      {"up on the first line stays", 2, 2, VK_UP, false, false, {2, 2}},
      {"ctrl end", 0, 0, VK_END, false, true, {15, 15}},
      {"ctrl home", 12, 12, VK_HOME, false, true, {0, 0}},
      {"shift right extends", 0, 1, VK_RIGHT, true, false, {0, 2}},
      {"left moves from the caret", 0, 2, VK_LEFT, false, false, {1, 1}},
      {"right moves from the caret", 1, 3, VK_RIGHT, false, false, {5, 5}},
      {"shift right from a backward selection", 3, 1, VK_RIGHT, true, false, {2, 3}},
      {"shift left from a backward selection", 3, 1, VK_LEFT, true, false, {0, 3}},
      {"shift home back to the anchor", 5, 8, VK_HOME, true, false, {5, 5}},
      {"shift down", 1, 1, VK_DOWN, true, false, {1, 6}},
  };
  SetWindowTextA(multi, "one\r\ntwo\r\nthree");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(multi, c.anchor, c.caret);
    Key(multi, c.key, c.shift, c.control);
    EXPECT_EQ(SelectionOf(multi), c.selection);
  }
  EXPECT_EQ(TextOf(multi), "one\r\ntwo\r\nthree");
}

TEST_F(EditTest, ControlWithArrowsMovesByWords) {
  SetWindowTextA(single, "one two  three");
  struct Case {
    int caret;
    WPARAM key;
    int after;
  };
  const Case cases[] = {
      {0, VK_RIGHT, 4}, {4, VK_RIGHT, 9}, {9, VK_RIGHT, 14}, {14, VK_RIGHT, 14},
      {14, VK_LEFT, 9}, {9, VK_LEFT, 4},  {5, VK_LEFT, 4},   {0, VK_LEFT, 0},
  };
  for (const Case& c : cases) {
    Select(single, c.caret, c.caret);
    Key(single, c.key, false, true);
    EXPECT_EQ(SelectionOf(single).second, c.after) << "from " << c.caret << " key " << c.key;
  }
  // In a single line Up and Down are Left and Right.
  Select(single, 3, 3);
  Key(single, VK_UP);
  EXPECT_EQ(SelectionOf(single), std::make_pair(2, 2));
  Key(single, VK_DOWN);
  Key(single, VK_DOWN);
  EXPECT_EQ(SelectionOf(single), std::make_pair(4, 4));
}

TEST_F(EditTest, SetSelectionOrdersClampsAndDeselects) {
  SetWindowTextA(multi, "one\r\ntwo\r\nthree");
  struct Case {
    int start, end;
    std::pair<int, int> selection;
  };
  const Case cases[] = {
      {0, -1, {0, 15}},    // everything
      {-1, 0, {15, 15}},   // deselects, the caret stays where it was (15)
      {2, 1000, {2, 15}},  // beyond the end means the end
      {3, 1, {1, 3}},      // reported in order
      {-5, 3, {3, 15}},    // a negative start other than -1 is the end, as Wine showed
      {3, -5, {3, 15}},    // and so is a negative end
      {4, 4, {4, 4}},      // even between CR and LF, as Wine allows
  };
  for (const Case& c : cases) {
    Select(multi, c.start, c.end);
    EXPECT_EQ(SelectionOf(multi), c.selection) << c.start << "," << c.end;
  }
  Select(multi, 9, 2);
  EXPECT_EQ(SendMessageA(multi, EM_GETSEL, 0, 0), MAKELRESULT(2, 9));
  EXPECT_TRUE(Notifications(2).empty());  // selecting changes no text
}

TEST_F(EditTest, SetTextNotifiesOnlyForSingleLineBoxes) {
  Type(multi, "typed");
  Select(multi, 1, 3);
  MessageLog().clear();
  EXPECT_TRUE(SetWindowTextA(single, "abc"));
  EXPECT_TRUE(SetWindowTextA(multi, "abc"));
  EXPECT_EQ(Notifications(1), (Codes{EN_UPDATE, EN_CHANGE}));
  EXPECT_EQ(Notifications(2), Codes{});
  EXPECT_EQ(SelectionOf(multi), std::make_pair(0, 0));
  EXPECT_EQ(SendMessageA(multi, EM_GETMODIFY, 0, 0), FALSE);

  // Bare CR or LF bytes that a program sets are kept as they are.
  SetWindowTextA(multi, "a\nb\rc");
  EXPECT_EQ(TextOf(multi), "a\nb\rc");
  EXPECT_EQ(SendMessageA(multi, WM_SETTEXT, 0, 0), TRUE);
  EXPECT_EQ(TextOf(multi), "");
}

TEST_F(EditTest, GetTextCopiesWhatFitsTheBuffer) {
  SetWindowTextA(multi, "a\r\nbc");
  char buffer[8] = "zzzzzzz";
  EXPECT_EQ(SendMessageA(multi, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
  EXPECT_STREQ(buffer, "a\r\n");
  EXPECT_EQ(SendMessageA(multi, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(SendMessageA(multi, WM_GETTEXTLENGTH, 0, 0), 5);
}

TEST_F(EditTest, FocusChangesAreNotified) {
  SetFocus(parent);
  MessageLog().clear();
  SetFocus(single);
  SetFocus(multi);
  std::vector<std::pair<int, int>> seen;
  for (const LoggedMessage& entry : MessageLog())
    if (entry.who == "parent" && entry.message == WM_COMMAND)
      seen.push_back({LOWORD(entry.wParam), HIWORD(entry.wParam)});
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, EN_SETFOCUS}, {1, EN_KILLFOCUS}, {2, EN_SETFOCUS}}));
}

TEST_F(EditTest, TheLimitBoundsWhatTheUserEntersButNotWhatTheProgramSets) {
  SendMessageA(single, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessageA(single, EM_GETLIMITTEXT, 0, 0), 3);
  MessageLog().clear();
  Type(single, "abcd");
  EXPECT_EQ(TextOf(single), "abc");
  // Wine notifies a change even for the character it dropped.
  EXPECT_EQ(Notifications(1), (Codes{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                     EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
  SetWindowTextA(single, "123456");
  EXPECT_EQ(TextOf(single), "123456");
  Select(single, 0, 6);
  SendMessageA(single, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("wxyz"));
  EXPECT_EQ(TextOf(single), "wxy");
}

TEST_F(EditTest, TheLimitNeverCutsALineBreakInHalf) {
  SendMessageA(multi, EM_LIMITTEXT, 5, 0);
  SetWindowTextA(multi, "abc");
  Select(multi, 3, 3);
  // Room for two bytes: "d" and the CR of a line break, which goes too.
  SendMessageA(multi, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("d\r\nef"));
  EXPECT_EQ(TextOf(multi), "abcd");
  // Enter with room for one byte enters nothing (and notifies, as for any
  // character the limit drops).
  MessageLog().clear();
  Type(multi, "\r");
  EXPECT_EQ(TextOf(multi), "abcd");
  EXPECT_EQ(Notifications(2), (Codes{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
  // With room for the whole break, it goes in whole.
  SendMessageA(multi, EM_LIMITTEXT, 6, 0);
  Type(multi, "\r");
  EXPECT_EQ(TextOf(multi), "abcd\r\n");
  // A cut before a lone LF keeps what comes before it.
  SendMessageA(multi, EM_LIMITTEXT, 7, 0);
  SendMessageA(multi, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("e\nf"));
  EXPECT_EQ(TextOf(multi), "abcd\r\ne");
}

TEST_F(EditTest, GetLineCopiesOneLineAsFarAsTheBufferSays) {
  SetWindowTextA(multi, "one\r\ntwo words\r\nx");
  SetWindowTextA(single, "only line");
  // The first WORD of the buffer gives its size; what is copied past it
  // stays as it was.
  auto getLine = [](HWND edit, int index, WORD size) {
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    std::memcpy(buffer, &size, sizeof size);
    LRESULT copied = SendMessageA(edit, EM_GETLINE, index, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, static_cast<std::size_t>(copied));
  };
  EXPECT_EQ(getLine(multi, 1, 20), "two words");
  EXPECT_EQ(getLine(multi, 0, 20), "one");
  EXPECT_EQ(getLine(multi, 3, 20), "");  // past the last line
  // A single-line box has one line, whatever the index.
  EXPECT_EQ(getLine(single, 5, 20), "only line");
  char cut[8];
  std::memset(cut, '#', sizeof cut);
  WORD three = 3;
  std::memcpy(cut, &three, sizeof three);
  EXPECT_EQ(SendMessageA(multi, EM_GETLINE, 1, reinterpret_cast<LPARAM>(cut)), 3);
  EXPECT_EQ(std::string(cut, 4), "two#");
}

TEST_F(EditTest, ReplaceSelectionInsertsAndNotifies) {
  SetWindowTextA(multi, "xyabc");
  Select(multi, 2, 2);
  MessageLog().clear();
  SendMessageA(multi, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Q\r\nR"));
  EXPECT_EQ(TextOf(multi), "xyQ\r\nRabc");
  EXPECT_EQ(SelectionOf(multi), std::make_pair(6, 6));
  EXPECT_EQ(Notifications(2), (Codes{EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditTest, ReadOnlyBoxTakesNoEditing) {
  SetWindowTextA(multi, "ro");
  EXPECT_TRUE(SendMessageA(multi, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLongA(multi, GWL_STYLE) & ES_READONLY);
  Select(multi, 2, 2);
  Type(multi, "x\b");
  Key(multi, VK_DELETE);
  Key(multi, VK_LEFT);
  EXPECT_EQ(TextOf(multi), "ro");
  EXPECT_EQ(SelectionOf(multi), std::make_pair(1, 1));  // the caret still moves
  SendMessageA(multi, EM_SETREADONLY, FALSE, 0);
  Type(multi, "x");
  EXPECT_EQ(TextOf(multi), "rxo");
}

TEST_F(EditTest, ControlASelectsEverything) {
  // Windows' edit control has Ctrl+A since Vista; Wine's has none.
  if (RunningOnWine()) GTEST_SKIP() << "Wine's edit control has no Ctrl+A";
  SetWindowTextA(multi, "hello\r\nworld");
  Select(multi, 1, 1);
  // Through the queue, as a key press arrives: TranslateMessage makes the
  // Ctrl+A character.
  {
    Modifiers held(multi, false, true);
    PostMessageA(multi, WM_KEYDOWN, 'A', 0x001E0001);
    PumpDialog(nullptr);
  }
  EXPECT_EQ(SelectionOf(multi), std::make_pair(0, 12));
  EXPECT_EQ(TextOf(multi), "hello\r\nworld");
}

TEST_F(EditTest, KeysThroughTheQueueTypeText) {
  SetFocus(multi);
  for (WPARAM key : {static_cast<WPARAM>('H'), static_cast<WPARAM>('I'), static_cast<WPARAM>(VK_RETURN),
                     static_cast<WPARAM>(VK_BACK), static_cast<WPARAM>(VK_BACK)}) {
    PostMessageA(multi, WM_KEYDOWN, key, 1);
    PostMessageA(multi, WM_KEYUP, key, 0xC0000001);
  }
  PumpDialog(nullptr);
  EXPECT_EQ(TextOf(multi), "h");
}

TEST_F(EditTest, LongLinesBreakAtWordsToFitTheWidth) {
  const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj";
  HWND narrow = MakeEdit(kTextBoxStyle, 3, 100, 100, text.c_str());
  int lines = static_cast<int>(SendMessageA(narrow, EM_GETLINECOUNT, 0, 0));
  ASSERT_GT(lines, 1);
  int total = 0;
  for (int line = 0; line < lines; ++line) {
    int start = static_cast<int>(SendMessageA(narrow, EM_LINEINDEX, line, 0));
    if (line > 0) {
      EXPECT_EQ(text[static_cast<std::size_t>(start) - 1], ' ') << "line " << line;
    }
    EXPECT_EQ(start, total);
    total += static_cast<int>(SendMessageA(narrow, EM_LINELENGTH, start, 0));
  }
  EXPECT_EQ(total, static_cast<int>(text.size()));
  EXPECT_EQ(TextOf(narrow), text);  // the breaks are the box's, not the text's
  EXPECT_EQ(SendMessageA(narrow, EM_LINEINDEX, lines, 0), -1);

  // End goes to the end of the shown line, where the next one starts.
  Select(narrow, 0, 0);
  Key(narrow, VK_END);
  EXPECT_EQ(SelectionOf(narrow).second, SendMessageA(narrow, EM_LINEINDEX, 1, 0));

  // A word wider than the box is cut where it overflows; nothing is lost.
  const std::string word(60, 'w');
  HWND cut = MakeEdit(kTextBoxStyle, 5, 100, 100, word.c_str());
  int pieces = static_cast<int>(SendMessageA(cut, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(pieces, 1);
  int covered = 0;
  for (int line = 0; line < pieces; ++line)
    covered += static_cast<int>(
        SendMessageA(cut, EM_LINELENGTH, SendMessageA(cut, EM_LINEINDEX, line, 0), 0));
  EXPECT_EQ(covered, 60);

  // With ES_AUTOHSCROLL the line scrolls instead.
  HWND scrolling = MakeEdit(kTextBoxStyle | ES_AUTOHSCROLL, 4, 100, 100, text.c_str());
  EXPECT_EQ(SendMessageA(scrolling, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, CaretPutAtTheEndOfAWrappedLineStaysOnThatLine) {
  // Under Wine, End, a click past the end of a wrapped line and Down to the
  // end of one leave the caret at the end of that line: the position is the
  // next line's start, but Home, End and Shift+Home act on the line it was
  // put on. Put at the same position by EM_SETSEL or Right, it stands at the
  // start of the next line. The lines are alike, so that Down keeps the x.
  HWND box = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, 3, 100, 100,
                      "abcd abcd abcd abcd abcd abcd abcd abcd abcd");
  ASSERT_GE(SendMessageA(box, EM_GETLINECOUNT, 0, 0), 3);
  int second = static_cast<int>(SendMessageA(box, EM_LINEINDEX, 1, 0));
  int third = static_cast<int>(SendMessageA(box, EM_LINEINDEX, 2, 0));
  using Selection = std::pair<int, int>;
  struct Case {
    const char* steps;
    std::vector<WPARAM> keys;  // after the caret was put at `from`
    int from;
    Selection expected;
  } const cases[] = {
      {"End", {VK_END}, 0, {second, second}},
      {"End, Home", {VK_END, VK_HOME}, 0, {0, 0}},
      {"End, End", {VK_END, VK_END}, 0, {second, second}},
      {"End, Down to the end of the next line", {VK_END, VK_DOWN}, 0, {third, third}},
      {"End, Down, Home", {VK_END, VK_DOWN, VK_HOME}, 0, {second, second}},
      {"End, Right", {VK_END, VK_RIGHT}, 0, {second + 1, second + 1}},
      {"End, Left", {VK_END, VK_LEFT}, 0, {second - 1, second - 1}},
      {"the next line's start, Home", {VK_HOME}, second, {second, second}},
      {"the next line's start, End", {VK_END}, second, {third, third}},
      {"Right onto the next line's start, Home", {VK_RIGHT, VK_HOME}, second - 1, {second, second}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Select(box, c.from, c.from);
    for (WPARAM key : c.keys) Key(box, key);
    EXPECT_EQ(SelectionOf(box), c.expected);
  }
  // Shift+Home from there selects the line the caret was put on.
  Select(box, 0, 0);
  Key(box, VK_END);
  Key(box, VK_HOME, true);
  EXPECT_EQ(SelectionOf(box), Selection(0, second));
  // A click past the end of the first line, then Home.
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(95, 3));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(95, 3));
  EXPECT_EQ(SelectionOf(box), Selection(second, second));
  Key(box, VK_HOME);
  EXPECT_EQ(SelectionOf(box), Selection(0, 0));
  // Typing there puts the character at the start of the next line.
  Key(box, VK_END);
  Type(box, "X");
  EXPECT_EQ(TextOf(box).substr(static_cast<std::size_t>(second), 2), "Xa");
}

TEST_F(EditTest, ScrollsToKeepTheCaretInView) {
  HWND low = MakeEdit(kTextBoxStyle, 3, 200, 40);
  Type(low, "1\r2\r3\r4\r5\r6\r7\r8");
  int lines = static_cast<int>(SendMessageA(low, EM_GETLINECOUNT, 0, 0));
  ASSERT_EQ(lines, 8);
  int first = static_cast<int>(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 0);  // the box is not tall enough for eight lines
  EXPECT_LE(first, lines - 1);
  Key(low, VK_HOME, false, true);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(SendMessageA(low, EM_LINESCROLL, 0, 2));
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  SendMessageA(low, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessageA(low, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), first);  // as far as the last line allows
  SendMessageA(low, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  // The thumb's messages carry the line in their high word, while it is
  // dragged and when it is let go; SB_ENDSCROLL leaves the box where it is.
  SendMessageA(low, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), 0);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  SendMessageA(low, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessageA(low, WM_VSCROLL, SB_ENDSCROLL, 0);
  EXPECT_EQ(SendMessageA(low, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessageA(low, WM_VSCROLL, SB_TOP, 0);
  // Page Down moves the caret a page of lines.
  Key(low, VK_NEXT);
  int page = lines - first;  // the lines the box shows
  EXPECT_EQ(SendMessageA(low, EM_LINEFROMCHAR, -1, 0), std::min(page, lines - 1));
}

TEST_F(EditTest, WithoutAutoVerticalScrollTheTextStopsAtTheBottom) {
  HWND fixed = MakeEdit(ES_MULTILINE, 3, 200, 40);
  MessageLog().clear();
  for (int i = 0; i < 20; ++i) Type(fixed, "\r");
  int lines = static_cast<int>(SendMessageA(fixed, EM_GETLINECOUNT, 0, 0));
  EXPECT_GE(lines, 1);
  EXPECT_LT(lines, 20);
  EXPECT_EQ(SendMessageA(fixed, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  int maxText = 0;
  for (int code : Notifications(3)) maxText += code == EN_MAXTEXT;
  EXPECT_EQ(maxText, 21 - lines);
  // It holds as many lines as a box of its size that scrolls shows at once.
  HWND scrolling = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, 4, 200, 40);
  for (int i = 0; i < 20; ++i) Type(scrolling, "\r");
  int shown = static_cast<int>(SendMessageA(scrolling, EM_GETLINECOUNT, 0, 0) -
                               SendMessageA(scrolling, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_EQ(lines, shown);
}

TEST_F(EditTest, MousePlacesTheCaretAndDragsASelection) {
  SetWindowTextA(multi, "alpha beta\r\ngamma");
  SendMessageA(multi, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 1));
  EXPECT_EQ(GetFocus(), multi);
  EXPECT_EQ(GetCapture(), multi);
  EXPECT_EQ(SelectionOf(multi), std::make_pair(0, 0));
  SendMessageA(multi, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(290, 1));
  SendMessageA(multi, WM_LBUTTONUP, 0, MAKELPARAM(290, 1));
  EXPECT_EQ(SelectionOf(multi), std::make_pair(0, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  // A double click arrives as press, release, double click, release; it
  // selects the word with the blank after it.
  SendMessageA(multi, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageA(multi, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  SendMessageA(multi, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageA(multi, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(SelectionOf(multi), std::make_pair(0, 6));
  EXPECT_EQ(GetCapture(), nullptr);
}

// The focus leaving in the middle of a drag ends it and gives the mouse back.
TEST_F(EditTest, FocusLeavingEndsADrag) {
  SetWindowTextA(multi, "alpha beta");
  SendMessageA(multi, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  ASSERT_EQ(GetCapture(), multi);
  SetFocus(single);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A click puts the caret at the nearer of the two positions around it, and
// at the left one when it is midway.
TEST_F(EditTest, ClickMidwayBetweenTwoPositionsTakesTheLeftOne) {
  SetWindowTextA(multi, "xxxx");
  // x counts from where the text starts: the formatting rectangle's left.
  RECT text{};
  SendMessageA(multi, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  auto caretAfterClickAt = [&](int x) {
    LPARAM at = MAKELPARAM(text.left + x, text.top + 1);
    SendMessageA(multi, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(multi, WM_LBUTTONUP, 0, at);
    return SelectionOf(multi).second;
  };
  // Where the caret moves on: to 1 past the middle of the first letter, to 2
  // past the middle of the second, one letter width later.
  int toOne = 0, toTwo = 0;
  for (int x = 0; x < 100 && toTwo == 0; ++x) {
    int caret = caretAfterClickAt(x);
    if (caret == 1 && toOne == 0) toOne = x;
    if (caret == 2) toTwo = x;
  }
  int width = toTwo - toOne;
  ASSERT_GT(width, 0);
  ASSERT_EQ(width % 2, 0) << "the box's letters have a middle pixel";
  EXPECT_EQ(toOne, width / 2 + 1);
  EXPECT_EQ(caretAfterClickAt(width / 2), 0);
  EXPECT_EQ(caretAfterClickAt(width + width / 2), 1);
}

TEST_F(EditTest, ClickOnTheTopRowOfAScrolledBoxIsOnItsFirstVisibleLine) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line\r\n";
  SetWindowTextA(multi, text.c_str());
  SendMessageA(multi, EM_LINESCROLL, 0, 10);
  int first = static_cast<int>(SendMessageA(multi, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_GT(first, 0);
  // The top row of the text: the formatting rectangle's.
  RECT format{};
  SendMessageA(multi, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  LPARAM topRow = MAKELPARAM(format.left + 1, format.top);
  SendMessageA(multi, WM_LBUTTONDOWN, MK_LBUTTON, topRow);
  SendMessageA(multi, WM_LBUTTONUP, 0, topRow);
  int start = static_cast<int>(SendMessageA(multi, EM_LINEINDEX, first, 0));
  EXPECT_EQ(SelectionOf(multi), std::make_pair(start, start));
}

TEST_F(EditTest, DialogCodeAsksForCharactersArrowsAndForMultilineAllKeys) {
  MSG tab{multi, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_EQ(SendMessageA(single, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
  EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

// A parent that destroys the box when the box sends it `destroyOn`.
WORD destroyOn = 0;
LRESULT CALLBACK DestroyOnNotificationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && destroyOn != 0 && HIWORD(wParam) == destroyOn && lParam != 0) {
    DestroyWindow(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Whatever the box was doing when its parent destroyed it, it touches
// nothing of its own afterwards (which the sanitizer build would report).
TEST_F(EditTest, ParentMayDestroyTheBoxInAnswerToANotification) {
  struct Case {
    const char* name;
    WORD destroyOn;
    void (*act)(HWND edit, HWND other);
    DWORD style = kTextBoxStyle;
  } const cases[] = {
      {"EN_UPDATE of a typed key", EN_UPDATE, [](HWND edit, HWND) { Type(edit, "x"); }},
      {"EN_CHANGE of a typed key", EN_CHANGE, [](HWND edit, HWND) { Type(edit, "x"); }},
      {"EN_MAXTEXT of a key past the limit", EN_MAXTEXT,
       [](HWND edit, HWND) {
         SendMessageA(edit, EM_LIMITTEXT, 1, 0);
         Type(edit, "xy");
       }},
      {"EN_UPDATE of an undo", EN_UPDATE,
       [](HWND edit, HWND) { SendMessageA(edit, EM_UNDO, 0, 0); }},
      {"EN_CHANGE of an undo", EN_CHANGE,
       [](HWND edit, HWND) { SendMessageA(edit, EM_UNDO, 0, 0); }},
      {"EN_CHANGE of a cut", EN_CHANGE,
       [](HWND edit, HWND) {
         SendMessageA(edit, EM_SETSEL, 0, -1);
         SendMessageA(edit, WM_CUT, 0, 0);
       }},
      {"EN_CHANGE of a paste", EN_CHANGE,
       [](HWND edit, HWND) {
         SendMessageA(edit, EM_SETSEL, 0, -1);
         SendMessageA(edit, WM_COPY, 0, 0);
         SendMessageA(edit, WM_PASTE, 0, 0);
       }},
      // A multiline box tells of no text set anew, as Windows documents it.
      {"EN_CHANGE of new text", EN_CHANGE, [](HWND edit, HWND) { SetWindowTextA(edit, "new"); },
       ES_AUTOHSCROLL},
      {"EN_SETFOCUS of a click", EN_SETFOCUS,
       [](HWND edit, HWND) { SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4)); }},
      {"EN_KILLFOCUS", EN_KILLFOCUS,
       [](HWND edit, HWND other) {
         SetFocus(edit);
         SetFocus(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    destroyOn = 0;
    HWND host = CreateWindowExA(0, TestWindowClass("EditDestroyingParent", DestroyOnNotificationProc),
                                "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | c.style, 0, 0, 100, 50, host,
                                reinterpret_cast<HMENU>(9), GetModuleHandleA(nullptr), nullptr);
    HWND other = CreateWindowExA(0, "BUTTON", "other", WS_CHILD | WS_VISIBLE, 0, 60, 50, 20, host,
                                 reinterpret_cast<HMENU>(10), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // Something to undo, cut and copy.
    Type(edit, "ab");
    destroyOn = c.destroyOn;
    c.act(edit, other);
    EXPECT_FALSE(IsWindow(edit));
    destroyOn = 0;
    DestroyWindow(host);
  }
}

// --- inside a dialog ---------------------------------------------------------

class EditInDialogTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    TestDialogTemplate form(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 200, 100, u"D");
    dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                        RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    NameWindow(dialog, "dialog");
    ok = Child("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 10, 10);
    next = Child("BUTTON", "Next", WS_TABSTOP | BS_PUSHBUTTON, 50, 120, 10);
    SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
    PumpDialog(dialog);
  }
  void TearDown() override {
    if (IsWindow(dialog)) DestroyWindow(dialog);
    PumpDialog(nullptr);
    MessageLogTest::TearDown();
  }
  HWND Child(const char* windowClass, const char* text, DWORD style, int id, int x, int y, int width = 80,
             int height = 20) {
    return CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                           nullptr);
  }
  // A text box with the focus and the caret after its one character.
  HWND FocusedBox(DWORD style) {
    HWND box = Child("EDIT", "x", style, 130, 10, 40, 100, 40);
    SetFocus(box);
    Select(box, 1, 1);
    PumpDialog(dialog);
    MessageLog().clear();
    return box;
  }
  void Press(HWND box, WPARAM key) {
    PostMessageA(box, WM_KEYDOWN, key, 1);
    PumpDialog(dialog);
  }
  // The dialog's commands and closes, as (message, command id).
  static std::vector<std::pair<UINT, int>> DialogEvents() {
    std::vector<std::pair<UINT, int>> events;
    for (const LoggedMessage& entry : MessageLog())
      if (entry.who == "dialog" && (entry.message == WM_CLOSE ||
                                    (entry.message == WM_COMMAND && HIWORD(entry.wParam) == BN_CLICKED)))
        events.push_back({entry.message, entry.message == WM_COMMAND ? LOWORD(entry.wParam) : 0});
    return events;
  }
  HWND dialog = nullptr;
  HWND ok = nullptr;
  HWND next = nullptr;
};

using Events = std::vector<std::pair<UINT, int>>;

TEST_F(EditInDialogTest, EnterWithWantReturnBreaksTheLine) {
  HWND box = FocusedBox(kTextBoxStyle);
  Press(box, VK_RETURN);
  EXPECT_EQ(TextOf(box), "x\r\n");
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(DialogEvents(), Events{});
}

// Reads the box's text and the focus when its message comes.
HWND watchedBox = nullptr;
std::vector<std::pair<std::string, bool>> watched;
LRESULT CALLBACK WatchingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) watched.push_back({TextOf(watchedBox), GetFocus() == watchedBox});
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(EditInDialogTest, EnterWithWantReturnKeepsTheQueuesOrder) {
  HWND watcher = CreateWindowExA(0, TestWindowClass("EditWatcher", WatchingProc), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(watcher, nullptr);
  watchedBox = FocusedBox(kTextBoxStyle);
  watched.clear();
  // The key's character is posted when the key is taken from the queue: it
  // comes after what was posted before the key was read, as Wine shows.
  PostMessageA(watcher, WM_USER, 0, 0);
  PostMessageA(watchedBox, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(watcher, WM_USER, 0, 0);
  PumpDialog(dialog);
  using Seen = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(watched, (Seen{{"x", true}, {"x", true}}));
  EXPECT_EQ(TextOf(watchedBox), "x\r\n");
  DestroyWindow(watcher);
}

TEST_F(EditInDialogTest, EnterWithoutWantReturnPressesTheDefaultButton) {
  HWND box = FocusedBox(kTextBoxStyle & ~static_cast<DWORD>(ES_WANTRETURN));
  Press(box, VK_RETURN);
  EXPECT_EQ(TextOf(box), "x");
  EXPECT_EQ(GetFocus(), ok);
  EXPECT_EQ(DialogEvents(), (Events{{WM_COMMAND, IDOK}}));
}

TEST_F(EditInDialogTest, TabMovesOnWithoutTypingATab) {
  HWND box = FocusedBox(kTextBoxStyle);
  NameWindow(box, "box");
  Press(box, VK_TAB);
  EXPECT_EQ(TextOf(box), "x");
  EXPECT_EQ(GetFocus(), ok);  // the box came last: the tab order starts again
  // As Wine shows: the box gets the key and asks the dialog to move on.
  std::vector<LoggedMessage> moves;
  for (const LoggedMessage& entry : MessageLog())
    if (entry.who == "dialog" && entry.message == WM_NEXTDLGCTL) moves.push_back(entry);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].wParam, 0u);
  EXPECT_EQ(moves[0].lParam, 0);
}

TEST_F(EditInDialogTest, ShiftTabMovesBack) {
  HWND box = FocusedBox(kTextBoxStyle);
  {
    Modifiers held(box, true, false);
    Press(box, VK_TAB);
  }
  EXPECT_EQ(TextOf(box), "x");
  EXPECT_EQ(GetFocus(), next);
}

TEST_F(EditInDialogTest, EscapeInAMultilineBoxClosesTheDialog) {
  HWND box = FocusedBox(kTextBoxStyle);
  Press(box, VK_ESCAPE);
  EXPECT_EQ(TextOf(box), "x");
  EXPECT_EQ(DialogEvents(), (Events{{WM_CLOSE, 0}, {WM_COMMAND, IDCANCEL}}));
}

}  // namespace
