// The "EDIT" class with the clipboard and its one level of undo: WM_COPY,
// WM_CUT, WM_PASTE, WM_CLEAR and their keys, undo and redo as Windows keeps
// them, and what a text box answers to keys, characters and the wheel. The
// expected values are what Wine shows. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"
#include "tests/support/clipboard_test_support.h"
#include "tests/support/window_test_support.h"
#include "tests/user/edit_support.h"

namespace {

// A key pressed with Shift and Ctrl held as given.
void KeyWith(HWND edit, WPARAM key, bool shift, bool control) {
  // A key message says nothing of Shift or Ctrl, so the box can learn of them only from the key
  // state, which has to be set before the message is sent.
  HoldKey(VK_SHIFT, shift);
  HoldKey(VK_CONTROL, control);
  SendMessageA(edit, WM_KEYDOWN, key, 1);
  // Bits 30 and 31 mark a key that was down and is now released; the low word is the repeat count
  // of 1.
  SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
  // Both keys are let go whatever was asked for, so that no modifier leaks into the next key or
  // the next test.
  HoldKey(VK_SHIFT, false);
  HoldKey(VK_CONTROL, false);
}

// Two boxes, the multiline one with the focus, and text on the clipboard.
class EditClipboardTest : public TextBoxTest {
 protected:
  void SetUp() override {
    TextBoxTest::SetUp();
    SetFocus(multi);
    // A known content: tests that expect nothing to be copied look for this word afterwards.
    SetClipboardText("before");
  }
};

TEST_F(EditClipboardTest, CopyCutPasteAndClearTheSelection) {
  SetWindowTextA(multi, "one two\r\nthree");
  // Offsets count the line break as two characters: "two" is 4 to 6, CR LF is 7 and 8, and "th" is
  // 9 and 10, so the end at 11 lies before "ree".
  Select(multi, 4, 11);
  EXPECT_EQ(SendMessageA(multi, WM_COPY, 0, 0), 0);
  EXPECT_EQ(ClipboardText(), "two\r\nth");
  EXPECT_EQ(TextOf(multi), "one two\r\nthree");

  // The same range selected backwards, with the caret at its start. The clipboard is then
  // overwritten, so that the text found there later must come from the cut and not from the copy
  // above.
  Select(multi, 11, 4);
  SetClipboardText("other");
  // Emptied right before the message under test, so that the list checked below holds nothing from
  // setting the text or the selection.
  MessageLog().clear();
  EXPECT_EQ(SendMessageA(multi, WM_CUT, 0, 0), 0);
  EXPECT_EQ(ClipboardText(), "two\r\nth");
  EXPECT_EQ(TextOf(multi), "one ree");
  EXPECT_EQ(SelectionOf(multi), std::make_pair(4, 4));
  EXPECT_EQ(Notifications(2), (Codes{EN_UPDATE, EN_CHANGE}));

  Select(multi, 0, 3);
  MessageLog().clear();
  EXPECT_EQ(SendMessageA(multi, WM_PASTE, 0, 0), 0);
  EXPECT_EQ(TextOf(multi), "two\r\nth ree");
  // The seven pasted characters replace "one" at offset 0, which puts the caret behind them at 7
  // with nothing selected.
  EXPECT_EQ(SelectionOf(multi), std::make_pair(7, 7));
  EXPECT_EQ(Notifications(2), (Codes{EN_UPDATE, EN_CHANGE}));

  Select(multi, 0, 3);
  EXPECT_EQ(SendMessageA(multi, WM_CLEAR, 0, 0), 0);
  EXPECT_EQ(TextOf(multi), "\r\nth ree");
  EXPECT_EQ(ClipboardText(), "two\r\nth");  // clearing leaves the clipboard alone
}

TEST_F(EditClipboardTest, AnEmptySelectionCopiesAndClearsNothing) {
  SetWindowTextA(multi, "abc");
  Select(multi, 2, 2);
  // The log must stay without notifications through all three messages: an empty selection is no
  // edit, not an edit of length zero.
  MessageLog().clear();
  SendMessageA(multi, WM_COPY, 0, 0);
  SendMessageA(multi, WM_CUT, 0, 0);
  SendMessageA(multi, WM_CLEAR, 0, 0);
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(TextOf(multi), "abc");
  EXPECT_EQ(Notifications(2), Codes{});
}

TEST_F(EditClipboardTest, PasteTakesWhatTheBoxCanHold) {
  struct Case {
    const char* name;
    bool multiline;
    const char* clipboard;  // NULL: no text at all
    const char* pasted;     // what the box then holds in place of "b" in "abc"
  };
  // Empty text and no text differ: the first is still a paste, so "b" is replaced by nothing and
  // "ac" is left, while the second never touches the selection. The single-line rows keep the tab,
  // which does not count as a break.
  const Case cases[] = {
      {"line breaks of any kind stay as they are", true, "x\ny\rz\r\nw", "ax\ny\rz\r\nwc"},
      {"a single line takes the text up to its first break", false, "x\ty\r\nz", "ax\tyc"},
      {"a bare line feed ends the line too", false, "x\ny", "axc"},
      {"empty text deletes the selection", true, "", "ac"},
      {"no text on the clipboard leaves the box alone", true, nullptr, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND box = c.multiline ? multi : single;
    SetWindowTextA(box, "abc");
    Select(box, 1, 2);
    // Set anew for each row; a null pointer stands for a clipboard that holds no text format.
    SetClipboardText(c.clipboard);
    SendMessageA(box, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(box), c.pasted);
  }
}

TEST_F(EditClipboardTest, PasteStopsAtTheLimit) {
  SetClipboardText("123456");
  // Three of the six characters fit. The paste is cut short instead of refused, and EN_MAXTEXT
  // comes ahead of the two notifications of the edit itself.
  SendMessageA(single, EM_LIMITTEXT, 3, 0);
  MessageLog().clear();
  SendMessageA(single, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(single), "123");
  EXPECT_EQ(Notifications(1), (Codes{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditClipboardTest, AReadOnlyBoxOnlyCopies) {
  SetWindowTextA(multi, "read only");
  SendMessageA(multi, EM_SETREADONLY, TRUE, 0);
  Select(multi, 0, 4);
  // Differs from the selected "read", so a paste that got through would show in the text, and a
  // copy made too early would show on the clipboard.
  SetClipboardText("PASTED");
  SendMessageA(multi, WM_PASTE, 0, 0);
  SendMessageA(multi, WM_CLEAR, 0, 0);
  EXPECT_EQ(TextOf(multi), "read only");
  EXPECT_EQ(ClipboardText(), "PASTED");
  SendMessageA(multi, WM_CUT, 0, 0);  // copies, and takes nothing away
  EXPECT_EQ(TextOf(multi), "read only");
  EXPECT_EQ(ClipboardText(), "read");
  Select(multi, 5, 9);
  SendMessageA(multi, WM_CHAR, 0x03, 1);  // Ctrl+C
  EXPECT_EQ(ClipboardText(), "only");
}

TEST_F(EditClipboardTest, KeysAndCharactersOfTheClipboard) {
  // The modifiers matter to the WM_KEYDOWN rows alone; a WM_CHAR row carries its Ctrl in the
  // character code, as 0x03 for Ctrl+C.
  struct Case {
    const char* name;
    UINT message;  // WM_CHAR, or WM_KEYDOWN with the modifiers below
    WPARAM code;
    bool shift, control;
    const char* text;       // "abcdef" with "cd" selected, afterwards
    const char* clipboard;  // "CLIP" before
  };
  const Case cases[] = {
      {"Ctrl+C", WM_CHAR, 0x03, false, false, "abcdef", "cd"},
      {"Ctrl+X", WM_CHAR, 0x18, false, false, "abef", "cd"},
      {"Ctrl+V", WM_CHAR, 0x16, false, false, "abCLIPef", "CLIP"},
      {"Ctrl+Insert", WM_KEYDOWN, VK_INSERT, false, true, "abcdef", "cd"},
      {"Shift+Delete", WM_KEYDOWN, VK_DELETE, true, false, "abef", "cd"},
      {"Shift+Insert", WM_KEYDOWN, VK_INSERT, true, false, "abCLIPef", "CLIP"},
      // Without a selection Shift+Delete is a Backspace.
      {"Shift+Delete, nothing selected", WM_KEYDOWN, VK_DELETE, true, false, "acdef", "CLIP"},
      // The letters with Ctrl do nothing by themselves: their characters do.
      {"Ctrl and the C key", WM_KEYDOWN, 'C', false, true, "abcdef", "CLIP"},
      {"Ctrl and the V key", WM_KEYDOWN, 'V', false, true, "abcdef", "CLIP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextA(multi, "abcdef");
    // The row's name decides the selection: a name with these words puts a bare caret at 2,
    // between "b" and "c". Renaming that row changes what it tests.
    if (std::strstr(c.name, "nothing selected"))
      Select(multi, 2, 2);
    else
      Select(multi, 2, 4);
    SetClipboardText("CLIP");
    // Messages are sent straight to the box without TranslateMessage, so a key press never brings
    // a character along. That is why the rows for the C and V keys can show that the key alone
    // changes nothing.
    if (c.message == WM_CHAR)
      SendMessageA(multi, WM_CHAR, c.code, 1);
    else
      KeyWith(multi, c.code, c.shift, c.control);
    EXPECT_EQ(TextOf(multi), c.text);
    EXPECT_EQ(ClipboardText(), c.clipboard);
  }
}

TEST_F(EditClipboardTest, ControlDeleteTakesTheRestOfTheLine) {
  SetWindowTextA(multi, "abc def\r\nghi");
  // The caret stands before "def", so offsets 4 to 6 go and the line break at 7 stays; the two
  // lines are not joined.
  Select(multi, 4, 4);
  KeyWith(multi, VK_DELETE, false, true);
  EXPECT_EQ(TextOf(multi), "abc \r\nghi");
  Select(multi, 0, 1);  // a selection is deleted as it is
  KeyWith(multi, VK_DELETE, false, true);
  EXPECT_EQ(TextOf(multi), "bc \r\nghi");
}

TEST_F(EditClipboardTest, APasswordBoxKeepsItsTextOffTheClipboard) {
  HWND password = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, 3, 200, 24, "secret");
  // From 0 to -1 selects the whole text, whatever its length.
  Select(password, 0, -1);
  SendMessageA(password, WM_COPY, 0, 0);
  SendMessageA(password, WM_CUT, 0, 0);
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(TextOf(password), "");  // a cut still deletes
}

TEST_F(EditClipboardTest, TheClipboardIsOpenToOneWindowAtATime) {
  // Asserted, since the checks that follow mean nothing unless this window holds the clipboard.
  ASSERT_TRUE(OpenClipboard(multi));
  EXPECT_TRUE(OpenClipboard(multi));  // the same window again
  EXPECT_FALSE(OpenClipboard(single));
  SetWindowTextA(multi, "abc");
  Select(multi, 0, 3);
  SendMessageA(single, WM_COPY, 0, 0);  // cannot open it: nothing happens
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(ClipboardText(), "before");

  // Cleared first, so that the error code read below can come only from the failed close.
  SetLastError(0);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  // Reading the data needs an open clipboard, whereas asking whether a format is there does not;
  // hence the two different answers while it is closed.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
}

// --- undo ------------------------------------------------------------------------

// Sends what one step of a case does to the box.
struct Step {
  // Tells which of the other fields Perform reads: characters for kType, anchor and caret for
  // kSelect, and none for the rest. The defaults below let the helpers leave out what a step does
  // not use.
  enum Kind { kType, kSelect, kDelete, kCut, kPaste } kind;
  const char* characters = "";
  int anchor = 0, caret = 0;
};
Step Typing(const char* characters) { return {Step::kType, characters}; }
Step Selecting(int anchor, int caret) { return {Step::kSelect, "", anchor, caret}; }
Step Deleting() { return {Step::kDelete}; }
Step Cutting() { return {Step::kCut}; }
Step Pasting() { return {Step::kPaste}; }

void Perform(HWND edit, const Step& step) {
  switch (step.kind) {
    case Step::kType: Type(edit, step.characters); break;
    case Step::kSelect: Select(edit, step.anchor, step.caret); break;
    case Step::kDelete: KeyWith(edit, VK_DELETE, false, false); break;
    case Step::kCut: SendMessageA(edit, WM_CUT, 0, 0); break;
    case Step::kPaste:
      // Set at the step itself, because the case with a cut, which runs earlier in the same test,
      // leaves "hello " on the clipboard.
      SetClipboardText("before");
      SendMessageA(edit, WM_PASTE, 0, 0);
      break;
  }
}

// One level of undo holds a whole run of like edits, not a single keystroke. Undoing swaps the run
// for its reverse, so a second EM_UNDO brings the edited text back instead of reaching further
// into the past.
TEST_F(EditClipboardTest, UndoTakesBackTheLastRunOfEditingAndRedoesIt) {
  struct Case {
    const char* name;
    std::vector<Step> steps;  // on "hello world", the caret at 0
    const char* edited;
    const char* undone;
    // Text that an undo or a redo puts back ends up selected; where it merely takes text away, a
    // bare caret is left.
    std::pair<int, int> undoneSelection;
    std::pair<int, int> redoneSelection;
  };
  // Take "A\b\b" at 5: the "A" gives "helloA world", then the backspaces remove "A" and "o" as a
  // run of their own. Undo returns those two characters, selected from 4 to 6, but not the typing
  // before them; redo removes them again and leaves the caret at 4.
  const Case cases[] = {
      {"typing in a row", {Selecting(5, 5), Typing("abc")}, "helloabc world", "hello world", {5, 5}, {5, 8}},
      {"typing over a selection", {Selecting(6, 11), Typing("XY")}, "hello XY", "hello world", {6, 11}, {6, 8}},
      {"backspaces in a row", {Selecting(5, 5), Typing("\b\b")}, "hel world", "hello world", {3, 5}, {3, 3}},
      {"deletes in a row", {Selecting(5, 5), Deleting(), Deleting()}, "helloorld", "hello world", {5, 7}, {5, 5}},
      {"typing somewhere else starts anew",
       {Selecting(5, 5), Typing("A"), Selecting(0, 0), Typing("B")}, "BhelloA world", "helloA world", {0, 0},
       {0, 1}},
      {"a deletion after typing starts anew",
       {Selecting(5, 5), Typing("A\b\b")}, "hell world", "helloA world", {4, 6}, {4, 4}},
      {"a cut", {Selecting(0, 6), Cutting()}, "world", "hello world", {0, 6}, {0, 0}},
      {"a paste", {Selecting(0, 5), Pasting()}, "before world", "hello world", {0, 5}, {0, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the text empties the undo buffer, as the next check confirms, so no row can undo an
    // edit of the row before it.
    SetWindowTextA(multi, "hello world");
    EXPECT_EQ(SendMessageA(multi, EM_CANUNDO, 0, 0), FALSE);
    for (const Step& step : c.steps) Perform(multi, step);
    // Asserted, because the undo checks say nothing if the steps did not lead to the expected
    // text.
    ASSERT_EQ(TextOf(multi), c.edited);
    EXPECT_EQ(SendMessageA(multi, EM_CANUNDO, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(multi, EM_UNDO, 0, 0), TRUE);
    EXPECT_EQ(TextOf(multi), c.undone);
    EXPECT_EQ(SelectionOf(multi), c.undoneSelection);
    // Still TRUE after an undo: the buffer now holds the way back.
    EXPECT_EQ(SendMessageA(multi, EM_CANUNDO, 0, 0), TRUE);
    EXPECT_EQ(SendMessageA(multi, EM_UNDO, 0, 0), TRUE);  // the undo itself is undone
    EXPECT_EQ(TextOf(multi), c.edited);
    EXPECT_EQ(SelectionOf(multi), c.redoneSelection);
  }
}

TEST_F(EditClipboardTest, EveryWayToUndo) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    // In 0x200E2001 both 0x20000000 (bit 29) and 0x2000 (bit 13) are set. 0x000E0001 has neither
    // and keeps just the scan code 0x0E and the repeat count 1.
    LPARAM lParam;
    bool undoes;
    // The result does not tell whether anything was undone: both WM_SYSKEYDOWN rows answer 0, and
    // a character answers 1 in any case.
    LRESULT result;
  };
  // Wine takes lParam bit 13 for Alt where Windows documents bit 29 (the
  // context code); the key message carries both.
  const Case cases[] = {
      {"EM_UNDO", EM_UNDO, 0, 0, true, TRUE},
      {"WM_UNDO", WM_UNDO, 0, 0, true, TRUE},
      {"Ctrl+Z", WM_CHAR, 0x1A, 1, true, 1},
      {"Alt+Backspace", WM_SYSKEYDOWN, VK_BACK, 0x200E2001, true, 0},
      {"Backspace without Alt", WM_SYSKEYDOWN, VK_BACK, 0x000E0001, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextA(multi, "abc");
    Select(multi, 3, 3);
    Type(multi, "d");
    // Held for both WM_SYSKEYDOWN rows, even the one named as without Alt. Those two differ in
    // lParam alone, which shows that the box goes by the message and not by the key state.
    if (c.message == WM_SYSKEYDOWN) HoldKey(VK_MENU, true);
    EXPECT_EQ(SendMessageA(multi, c.message, c.wParam, c.lParam), c.result);
    HoldKey(VK_MENU, false);
    EXPECT_EQ(TextOf(multi), c.undoes ? "abc" : "abcd");
  }
}

TEST_F(EditClipboardTest, WhatForgetsTheUndo) {
  struct Case {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*forget)(HWND edit);
    bool canUndo;
  };
  // The row that can be undone has to stay last: the check after the loop works on the text and
  // the undo buffer that it leaves in the box.
  const Case cases[] = {
      {"EM_EMPTYUNDOBUFFER", [](HWND edit) { EXPECT_EQ(SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0), 0); },
       false},
      {"WM_SETTEXT", [](HWND edit) { SetWindowTextA(edit, "new"); }, false},
      {"EM_REPLACESEL that cannot be undone",
       [](HWND edit) {
         Select(edit, 0, 0);
         SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("X"));
       },
       false},
      {"EM_REPLACESEL that can",
       [](HWND edit) {
         Select(edit, 0, 0);
         SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("X"));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowTextA(multi, "abc");
    Select(multi, 3, 3);
    // Gives each row something to forget.
    Type(multi, "d");
    c.forget(multi);
    EXPECT_EQ(SendMessageA(multi, EM_CANUNDO, 0, 0), c.canUndo ? TRUE : FALSE);
  }
  // The one that can be undone takes back its own text, not the typing.
  SendMessageA(multi, EM_UNDO, 0, 0);
  // The replacement made "Xabcd". Undo removes the "X" and keeps the typed "d"; "abc" here would
  // mean that the older typing had been undone.
  EXPECT_EQ(TextOf(multi), "abcd");
}

TEST_F(EditClipboardTest, UndoNotifiesAndMarksTheTextModified) {
  SetWindowTextA(multi, "abc");
  Select(multi, 3, 3);
  Type(multi, "d");
  // Typing has set the flag already, so it is cleared to make sure that the TRUE read below comes
  // from the undo.
  SendMessageA(multi, EM_SETMODIFY, FALSE, 0);
  MessageLog().clear();
  SendMessageA(multi, EM_UNDO, 0, 0);
  // One EN_CHANGE more than a cut or a paste sends. With an empty undo buffer, as below, a single
  // EN_CHANGE is all that remains.
  EXPECT_EQ(Notifications(2), (Codes{EN_UPDATE, EN_CHANGE, EN_CHANGE}));
  EXPECT_EQ(SendMessageA(multi, EM_GETMODIFY, 0, 0), TRUE);

  // With nothing to undo the box still tells of a change.
  SendMessageA(multi, EM_EMPTYUNDOBUFFER, 0, 0);
  MessageLog().clear();
  // TRUE even though nothing was undone, so a caller who needs to know has to ask EM_CANUNDO
  // first.
  EXPECT_EQ(SendMessageA(multi, EM_UNDO, 0, 0), TRUE);
  EXPECT_EQ(TextOf(multi), "abc");
  EXPECT_EQ(Notifications(2), (Codes{EN_CHANGE}));
}

TEST_F(EditClipboardTest, AReadOnlyBoxUndoesNothing) {
  SetWindowTextA(multi, "abc");
  Select(multi, 3, 3);
  Type(multi, "d");
  SendMessageA(multi, EM_SETREADONLY, TRUE, 0);
  // Here the answer is FALSE, unlike that of a writable box with an empty undo buffer.
  EXPECT_EQ(SendMessageA(multi, EM_UNDO, 0, 0), FALSE);
  SendMessageA(multi, WM_CHAR, 0x1A, 1);
  EXPECT_EQ(TextOf(multi), "abcd");
}

// --- what a box answers -------------------------------------------------------------

TEST_F(EditClipboardTest, KeysAndCharactersAnswerOne) {
  // The list mixes codes that edit or move the caret with ones that do neither, such as Shift
  // alone. The answer is 1 for each of them, in both kinds of box, so it does not mean that
  // something was changed.
  const std::pair<UINT, WPARAM> messages[] = {
      {WM_CHAR, 'a'},         {WM_CHAR, 0x02},          {WM_CHAR, '\r'},        {WM_KEYDOWN, VK_LEFT},
      {WM_KEYDOWN, VK_DELETE}, {WM_KEYDOWN, VK_RETURN}, {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'},
  };
  for (HWND box : {single, multi}) {
    for (const auto& [message, code] : messages)
      EXPECT_EQ(SendMessageA(box, message, code, 1), 1) << std::hex << message << " " << code;
  }
}

TEST_F(EditClipboardTest, TheDefaultLimitIsThirtyThousand) {
  EXPECT_EQ(SendMessageA(single, EM_GETLIMITTEXT, 0, 0), 30000);
  EXPECT_EQ(SendMessageA(multi, EM_GETLIMITTEXT, 0, 0), 30000);
  // A limit of 0 does not forbid text: it sets the single-line box to its largest limit.
  SendMessageA(single, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(static_cast<DWORD>(SendMessageA(single, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
}

TEST_F(EditClipboardTest, ABoxThatIsNoChildNotifiesTheWindowItWasCreatedWith) {
  // WS_OVERLAPPED is 0, so the second box has neither the child nor the popup style.
  for (DWORD style : {static_cast<DWORD>(WS_POPUP), static_cast<DWORD>(WS_OVERLAPPED)}) {
    SCOPED_TRACE(style);
    // For a window without WS_CHILD this argument names its owner, not a parent, and the
    // notifications must still reach it.
    HWND box = CreateWindowExA(0, "EDIT", "", style, 10, 10, 100, 20, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    MessageLog().clear();
    SendMessageA(box, WM_CHAR, 'a', 1);
    // Its id is 0: no menu handle was given.
    EXPECT_EQ(Notifications(0), (Codes{EN_UPDATE, EN_CHANGE}));
    DestroyWindow(box);
  }
}

TEST_F(EditClipboardTest, OnlyADialogCodeWithAMessageMakesTheBoxADialogMember) {
  HWND box = MakeEdit(ES_MULTILINE, 3, 200, 100);
  // Asked without a message, the box just reports its flags; the Enter that follows still breaks
  // the line.
  EXPECT_EQ(SendMessageA(box, WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
  SendMessageA(box, WM_CHAR, VK_RETURN, 1);
  EXPECT_EQ(TextOf(box), "\r\n");
  // What a dialog's message loop passes along when it asks a control whether it wants a key. Such
  // a query is what changes how the box treats Enter from then on.
  MSG enter{box, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  SendMessageA(box, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter));
  SendMessageA(box, WM_CHAR, VK_RETURN, 1);  // now Enter belongs to the dialog's default button
  EXPECT_EQ(TextOf(box), "\r\n");
}

TEST_F(EditClipboardTest, TheWheelScrollsAMultilineBoxByWholeLines) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  SetWindowTextA(multi, text.c_str());
  auto first = [&] { return SendMessageA(multi, EM_GETFIRSTVISIBLELINE, 0, 0); };
  // The high word of wParam holds the turn and the low word the keys held; a negative turn scrolls
  // towards the end of the text.
  auto turn = [&](int delta, WPARAM keys = 0) {
    return SendMessageA(multi, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), 0);
  };
  EXPECT_EQ(turn(-WHEEL_DELTA), 1);
  // A full notch is worth three lines.
  EXPECT_EQ(first(), 3);
  turn(-WHEEL_DELTA / 2);  // half a notch: one whole line, the rest kept
  // Half a notch is 1.5 lines: one is scrolled, from 3 to 4, and the half is carried over. The
  // next half notch makes 1.5 + 0.5 = 2 lines, from 4 to 6.
  EXPECT_EQ(first(), 4);
  turn(-WHEEL_DELTA / 2);
  EXPECT_EQ(first(), 6);
  turn(2 * WHEEL_DELTA);
  EXPECT_EQ(first(), 0);
  EXPECT_EQ(SelectionOf(multi), std::make_pair(0, 0));  // the caret stays

  // With Ctrl or Shift the wheel is not the box's: its parent gets it.
  MessageLog().clear();
  EXPECT_EQ(turn(-WHEEL_DELTA, MK_CONTROL), 0);
  turn(-WHEEL_DELTA, MK_SHIFT);
  EXPECT_EQ(first(), 0);
  int handedOn = 0;
  // Each comparison adds 1 or 0, so the sum counts the wheel messages logged for the parent: one
  // for Ctrl and one for Shift.
  for (const LoggedMessage& entry : MessageLog()) handedOn += entry.who == "parent" && entry.message == WM_MOUSEWHEEL;
  EXPECT_EQ(handedOn, 2);

  // A single-line box takes it and does nothing.
  MessageLog().clear();
  EXPECT_EQ(SendMessageA(single, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0), 0);
  // Nobody in the log may have received the wheel, so the single-line box does not hand it on as
  // the multiline one does above.
  for (const LoggedMessage& entry : MessageLog()) EXPECT_NE(entry.message, static_cast<UINT>(WM_MOUSEWHEEL));
}

// --- the box's lines after editing ------------------------------------------------------

// The start of every line the box shows.
std::vector<int> LineStarts(HWND edit) {
  std::vector<int> starts;
  int count = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
  for (int line = 0; line < count; ++line)
    starts.push_back(static_cast<int>(SendMessageA(edit, EM_LINEINDEX, line, 0)));
  return starts;
}

TEST_F(EditClipboardTest, LinesAfterEditingAreTheLinesOfTheSameTextSetAnew) {
  // A narrow box breaks its lines at words; each edit must leave exactly the
  // lines that the resulting text has when it is set as a whole.
  HWND edited = MakeEdit(kTextBoxStyle, 4, 120, 300);
  HWND fresh = MakeEdit(kTextBoxStyle, 5, 120, 300);
  // The fixed seed makes every run repeat the same edits, so a failing round can be reached again.
  std::mt19937 random(14);
  const char* pieces[] = {"a", " ", "word ", "longerword", "\r\n", "x y z ", "wwwwwwwwwwwwwwwwwwwwwwwwwwww", "  "};
  for (int round = 0; round < 300; ++round) {
    int length = GetWindowTextLengthA(edited);
    // The added 1 lets the position fall behind the last character too, and the test for 0 covers
    // the empty box.
    int at = length == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(length + 1));
    // From 0 to 7 characters; 0 makes the step a plain insertion or a Backspace at a bare caret.
    int span = static_cast<int>(random() % 8);
    std::string text = TextOf(edited);
    // Never split a line break.
    auto settle = [&](int position) {
      // In "ab\r\ncd" position 3 lies between CR and LF and moves on to 4. The bounds keep the
      // index valid, and since a moved position was below the length, it never passes the end.
      return position > 0 && position < length && text[position - 1] == '\r' ? position + 1 : position;
    };
    int start = settle(at);
    // Clamped first and settled after, so the end stays within the text and never falls before the
    // start.
    int end = settle(std::min(length, start + span));
    Select(edited, start, end);
    // About one round in three deletes and the others put in a piece, so the text tends to grow
    // and wraps over more and more lines.
    if (random() % 3 == 0)
      Type(edited, "\b");
    else
      SendMessageA(edited, EM_REPLACESEL, TRUE,
                   reinterpret_cast<LPARAM>(pieces[random() % (sizeof pieces / sizeof *pieces)]));
    SetWindowTextA(fresh, TextOf(edited).c_str());
    // Asserted, so the test stops at the first difference: later rounds would build on lines that
    // are already off, and the message names the round and text where it began.
    ASSERT_EQ(LineStarts(edited), LineStarts(fresh)) << "after round " << round << " on \"" << TextOf(edited)
                                                     << "\"";
  }
}

}  // namespace
