// What the window system tells assistive technology of each window: the
// role by class and style, the name as shown (mnemonic marks read), a text
// box named by the label before it, the states from styles, focus,
// activation, checks and the wait cursor, a text box's text, caret and
// lines, a message box as an alert with its text; and the texts that
// requests post, which live while their message is dispatched. On the
// headless display. Stand-in only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/testing.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

using namespace accessible_state;

HCURSOR SystemCursor(LPCSTR id) {
  return static_cast<HCURSOR>(LoadImageA(nullptr, id, IMAGE_CURSOR, 0, 0, LR_SHARED));
}

class AccessibleDescriptionTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    dialog = CreateWindowExA(0, "#32770", "Described", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 50,
                             400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    SetCursor(SystemCursor(IDC_ARROW));
    if (IsWindow(dialog)) DestroyWindow(dialog);
    PumpDialog(nullptr);
    MessageLogTest::TearDown();
  }
  HWND Add(const char* className, const char* text, DWORD style) {
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10,
                                   10 + 20 * static_cast<int>(added++), 120, 18, dialog, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(control, nullptr);
    return control;
  }
  static AccessibleDescription Of(HWND window) {
    AccessibleDescription description;
    EXPECT_TRUE(DescribeAccessible(window, &description));
    return description;
  }
  HWND dialog = nullptr;
  unsigned added = 0;
};

TEST_F(AccessibleDescriptionTest, RoleNameAndKeyOfEachControl) {
  struct Case {
    const char* className;
    const char* text;
    DWORD style;
    AccessibleRole role;
    const char* name;
    char mnemonic;
    const char* action;
  } const cases[] = {
      {"BUTTON", "m&UCASER", BS_PUSHBUTTON, AccessibleRole::kPushButton, "mUCASER", 'U', "Press"},
      {"BUTTON", "Salt && &pepper", BS_DEFPUSHBUTTON, AccessibleRole::kPushButton, "Salt & pepper", 'p',
       "Press"},
      {"BUTTON", "Tesk's UCASE", BS_PUSHBUTTON, AccessibleRole::kPushButton, "Tesk's UCASE", 0, "Press"},
      {"BUTTON", "100,000 times ", BS_AUTOCHECKBOX, AccessibleRole::kCheckBox, "100,000 times ", 0,
       "Check"},
      {"BUTTON", "&Three", BS_AUTO3STATE, AccessibleRole::kCheckBox, "Three", 'T', "Check"},
      {"BUTTON", "O&ne", BS_AUTORADIOBUTTON, AccessibleRole::kRadioButton, "One", 'n', "Check"},
      {"BUTTON", "&Group", BS_GROUPBOX, AccessibleRole::kGroupBox, "Group", 'G', nullptr},
      // A label's mnemonic chooses the control after it, not the label.
      {"STATIC", "&Original text", SS_LEFT, AccessibleRole::kLabel, "Original text", 0, nullptr},
      {"STATIC", "R&&D", SS_LEFT | SS_NOPREFIX, AccessibleRole::kLabel, "R&&D", 0, nullptr},
      {"EDIT", "secret", ES_PASSWORD, AccessibleRole::kPasswordText, "", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HWND control = Add(c.className, c.text, c.style);
    AccessibleDescription description = Of(control);
    EXPECT_EQ(description.role, c.role);
    EXPECT_EQ(description.name, c.name);
    EXPECT_EQ(description.mnemonic, c.mnemonic);
    EXPECT_STREQ(description.action ? description.action : "(none)", c.action ? c.action : "(none)");
    DestroyWindow(control);
  }
  AccessibleDescription top = Of(dialog);
  EXPECT_EQ(top.role, AccessibleRole::kDialog);
  EXPECT_EQ(top.name, "Described");
}

TEST_F(AccessibleDescriptionTest, TextBoxIsNamedByTheLabelBeforeItAndTakesItsMnemonic) {
  HWND label = Add("STATIC", "&Original text", SS_LEFT);
  HWND box = Add("EDIT", "Here", ES_MULTILINE);
  HWND lone = Add("EDIT", "no label", 0);
  AccessibleDescription boxDescription = Of(box);
  EXPECT_EQ(boxDescription.name, "Original text");
  EXPECT_EQ(boxDescription.mnemonic, 'O');
  EXPECT_EQ(boxDescription.labelledBy, label);
  EXPECT_EQ(Of(label).labelFor, box);
  // A text box after a text box has no label: no name, and its text is no name.
  AccessibleDescription loneDescription = Of(lone);
  EXPECT_EQ(loneDescription.name, "");
  EXPECT_EQ(loneDescription.labelledBy, nullptr);
  EXPECT_EQ(Of(dialog).children, (std::vector<HWND>{label, box, lone}));
}

TEST_F(AccessibleDescriptionTest, StatesFollowStylesVisibilityFocusAndChecks) {
  HWND button = Add("BUTTON", "Go", BS_DEFPUSHBUTTON);
  HWND check = Add("BUTTON", "Three", BS_AUTO3STATE);
  HWND readOnly = Add("EDIT", "", ES_READONLY);
  HWND hiddenChild = Add("BUTTON", "Hidden", BS_PUSHBUTTON);
  ShowWindow(hiddenChild, SW_HIDE);
  // The dialog is hidden: its visible children are not showing.
  EXPECT_EQ(Of(button).states, kEnabled | kVisible | kFocusable | kDefault);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(button);
  EXPECT_EQ(Of(dialog).states & (kActive | kShowing), kActive | kShowing);
  EXPECT_EQ(Of(button).states, kEnabled | kVisible | kShowing | kFocusable | kFocused | kDefault);
  EXPECT_EQ(Of(hiddenChild).states & (kVisible | kShowing), 0u);
  EXPECT_EQ(Of(readOnly).states & (kReadOnly | kEditable | kSingleLine | kMultiLine),
            kReadOnly | kSingleLine);
  SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(Of(check).states & (kChecked | kIndeterminate), kChecked);
  EXPECT_STREQ(Of(check).action, "Uncheck");
  SendMessageA(check, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(Of(check).states & (kChecked | kIndeterminate), kIndeterminate);
  EnableWindow(button, FALSE);
  EXPECT_EQ(Of(button).states & (kEnabled | kFocused), 0u);
  // A long run shows the wait cursor: the program's windows are busy.
  SetCursor(SystemCursor(IDC_WAIT));
  EXPECT_TRUE(Of(dialog).states & kBusy);
  EXPECT_FALSE(Of(check).states & kBusy);
  SetCursor(SystemCursor(IDC_ARROW));
  EXPECT_FALSE(Of(dialog).states & kBusy);
}

TEST_F(AccessibleDescriptionTest, TextBoxTextCaretSelectionAndLines) {
  HWND box = Add("EDIT", "one\r\ntwo three", ES_MULTILINE);
  HWND password = Add("EDIT", "secret", ES_PASSWORD);
  SendMessageA(box, EM_SETSEL, 9, 5);
  AccessibleDescription description = Of(box);
  ASSERT_TRUE(description.hasText);
  EXPECT_EQ(description.text.text, "one\r\ntwo three");
  EXPECT_EQ(description.text.caret, 5);
  EXPECT_EQ(description.text.selectionStart, 5);
  EXPECT_EQ(description.text.selectionEnd, 9);
  EXPECT_EQ(description.text.lineStarts, (std::vector<int>{0, 5}));
  EXPECT_EQ(Of(password).text.text, "******");
  EXPECT_FALSE(Of(dialog).hasText);
  // Where a character lies: inside the box, one average width of the font
  // (6 pixels on the headless display) further for the next one.
  RECT first, second, boxRect;
  ASSERT_TRUE(AccessibleCharacterBox(box, 5, &first));
  ASSERT_TRUE(AccessibleCharacterBox(box, 6, &second));
  GetWindowRect(box, &boxRect);
  EXPECT_GE(first.left, boxRect.left);
  EXPECT_GT(first.top, boxRect.top);
  EXPECT_EQ(second.left - first.left, first.right - first.left);
  EXPECT_FALSE(AccessibleCharacterBox(box, 14, &first));
}

TEST_F(AccessibleDescriptionTest, ChildAtAPointIsTheTopmostVisibleOne) {
  HWND lower = Add("BUTTON", "Lower", BS_PUSHBUTTON);
  HWND upper = CreateWindowExA(0, "STATIC", "Upper", WS_CHILD | WS_VISIBLE, 10, 10, 60, 10, dialog,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  RECT rect;
  GetWindowRect(upper, &rect);
  // Nothing of a hidden window lies anywhere.
  EXPECT_EQ(AccessibleChildAt(dialog, POINT{rect.left + 1, rect.top + 1}), nullptr);
  ShowWindow(dialog, SW_SHOWNA);
  EXPECT_EQ(AccessibleChildAt(dialog, POINT{rect.left + 1, rect.top + 1}), upper);
  ShowWindow(upper, SW_HIDE);
  EXPECT_EQ(AccessibleChildAt(dialog, POINT{rect.left + 1, rect.top + 1}), lower);
  EXPECT_EQ(AccessibleChildAt(dialog, POINT{rect.left - 50, rect.top}), nullptr);
}

TEST_F(AccessibleDescriptionTest, MessageBoxIsAnAlertWithItsText) {
  static AccessibleDescription box;
  static AccessibleDescription ok;
  testing_hooks::AnswerMessageBoxes([](HWND shown) {
    box = Of(shown);
    ok = Of(GetDlgItem(shown, IDOK));
  });
  MessageBoxA(nullptr, "Repeated:\r\nProcessed:", "Information", MB_OK | MB_ICONINFORMATION);
  testing_hooks::StopAnsweringMessageBoxes();
  EXPECT_EQ(box.role, AccessibleRole::kAlert);
  EXPECT_EQ(box.name, "Information");
  EXPECT_EQ(box.description, "Repeated:\r\nProcessed:");
  EXPECT_EQ(ok.role, AccessibleRole::kPushButton);
  EXPECT_TRUE(ok.states & kDefault);
}

TEST_F(AccessibleDescriptionTest, PostedTextLivesWhileItsMessageIsDispatched) {
  HWND box = Add("EDIT", "old", 0);
  std::string text = "posted text";
  ASSERT_TRUE(PostTextMessage(box, WM_SETTEXT, 0, text));
  text = "changed meanwhile";
  PumpDialog(nullptr);
  char read[32] = {};
  GetWindowTextA(box, read, sizeof read);
  EXPECT_STREQ(read, "posted text");
  // A window that goes takes its waiting texts with it; none to a window
  // that is gone.
  ASSERT_TRUE(PostTextMessage(box, EM_REPLACESEL, TRUE, "dropped"));
  DestroyWindow(box);
  PumpDialog(nullptr);
  EXPECT_FALSE(PostTextMessage(box, WM_SETTEXT, 0, "nowhere"));
}

}  // namespace
