// The stand-in's MessageBoxA: what the box shows, the keys and the close box
// that end it, and its own modal loop, which serves windows it does not own.
// Stand-in only: the box is answered through the test hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

constexpr const char* kReport =
    "Repeated:           100,000 times.\r\nProcessed:      4,100,000  bytes.\r\n"
    "Elapsed time:  0.0150  seconds.";

struct BoxContents {
  std::string caption;
  std::vector<std::string> lines;
  LONG_PTR icon = 0;
  int iconWindows = 0;
  bool labelInTheBoxFont = false;
  std::string okText;
  DWORD okStyle = 0;
  HWND owner = nullptr;
  bool visible = false;
};
BoxContents seen;

void InspectBox(HWND box) {
  seen = BoxContents{};
  char text[256];
  GetWindowTextA(box, text, sizeof text);
  seen.caption = text;
  seen.owner = reinterpret_cast<HWND>(GetWindowLongPtrA(box, GWLP_HWNDPARENT));
  seen.visible = IsWindowVisible(box) != FALSE;
  for (HWND child : FindWindowInfo(box)->children) {
    GetWindowTextA(child, text, sizeof text);
    int id = GetDlgCtrlID(child);
    if (id == 0xFFFF) {
      seen.lines.push_back(text);
      seen.labelInTheBoxFont =
          SendMessageA(child, WM_GETFONT, 0, 0) == SendMessageA(box, WM_GETFONT, 0, 0);
    }
    if (id == 20) {
      seen.icon = GetWindowLongPtrA(child, GWLP_USERDATA);
      ++seen.iconWindows;
    }
    if (id == IDOK) {
      seen.okText = text;
      seen.okStyle = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
    }
  }
}

class MessageBoxTest : public MessageLogTest {
 protected:
  void SetUp() override {
    MessageLogTest::SetUp();
    testing_hooks::ClearMessageBoxCalls();
  }
  void TearDown() override {
    testing_hooks::StopAnsweringMessageBoxes();
    testing_hooks::ClearMessageBoxCalls();
    MessageLogTest::TearDown();
  }
};

TEST_F(MessageBoxTest, ShowsIconLinesAndOkAndAnswersOk) {
  testing_hooks::AnswerMessageBoxes(InspectBox);
  EXPECT_EQ(MessageBoxA(nullptr, kReport, "Information", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(seen.caption, "Information");
  // One static control holds the whole text, line breaks and all.
  EXPECT_EQ(seen.lines, std::vector<std::string>{kReport});
  EXPECT_TRUE(seen.labelInTheBoxFont);
  EXPECT_EQ(seen.icon, static_cast<LONG_PTR>(MB_ICONINFORMATION));
  EXPECT_EQ(seen.okText, "OK");
  EXPECT_EQ(seen.okStyle & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(seen.owner, nullptr);
  EXPECT_TRUE(seen.visible);

  std::vector<testing_hooks::MessageBoxCall> calls = testing_hooks::MessageBoxCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_EQ(calls[0].text, kReport);
  EXPECT_EQ(calls[0].caption, "Information");
  EXPECT_EQ(calls[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_EQ(calls[0].result, IDOK);
}

TEST_F(MessageBoxTest, BoxWithoutIconHasNone) {
  testing_hooks::AnswerMessageBoxes(InspectBox);
  EXPECT_EQ(MessageBoxA(nullptr, "one line", "Note", MB_OK), IDOK);
  EXPECT_EQ(seen.iconWindows, 0);
  EXPECT_EQ(seen.lines, std::vector<std::string>{"one line"});
}

// How the user ends the box, posted while it is open; a BM_CLICK reaching the
// OK button would mean the hook's own press ended it instead.
struct Ending {
  const char* name;
  void (*post)(HWND box, HWND ok);
};

int okClicks = 0;
WNDPROC okProcedure = nullptr;
LRESULT CALLBACK CountClicks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BM_CLICK) ++okClicks;
  return CallWindowProcA(okProcedure, window, message, wParam, lParam);
}

const Ending* currentEnding = nullptr;
void PostEnding(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  okProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(ok, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountClicks)));
  currentEnding->post(box, ok);
}

class MessageBoxEndingTest : public MessageBoxTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(MessageBoxEndingTest, EndsTheBoxWithOk) {
  currentEnding = &GetParam();
  okClicks = 0;
  testing_hooks::AnswerMessageBoxes(PostEnding);
  EXPECT_EQ(MessageBoxA(nullptr, kReport, "Information", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_EQ(okClicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MessageBoxEndingTest,
    ::testing::Values(
        Ending{"enter", [](HWND, HWND ok) { PostMessageA(ok, WM_KEYDOWN, VK_RETURN, 1); }},
        Ending{"escape", [](HWND, HWND ok) { PostMessageA(ok, WM_KEYDOWN, VK_ESCAPE, 1); }},
        Ending{"space",
               [](HWND, HWND ok) {
                 PostMessageA(ok, WM_KEYDOWN, VK_SPACE, 1);
                 PostMessageA(ok, WM_KEYUP, VK_SPACE, 0xC0000001);
               }},
        Ending{"close_box", [](HWND box, HWND) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// A box with Cancel answers what ends it: OK by Enter, Cancel by Esc, by its
// Cancel button and by the close box.
TEST_F(MessageBoxTest, OkCancelBoxAnswersCancelWhenCancelled) {
  struct Case {
    const char* how;
    void (*post)(HWND box);
    int answer;
  } const cases[] = {
      {"enter", [](HWND box) { PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 1); },
       IDOK},
      {"escape", [](HWND box) { PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 1); },
       IDCANCEL},
      {"cancel button", [](HWND box) { PostMessageA(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); },
       IDCANCEL},
      {"close box", [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    testing_hooks::AnswerMessageBoxes(c.post);
    EXPECT_EQ(MessageBoxA(nullptr, kReport, "Question", MB_OKCANCEL), c.answer) << c.how;
  }
}

// A dialog that the box does not own, with one push button.
INT_PTR CALLBACK OtherDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (WindowNames().find(dialog) == WindowNames().end()) NameWindow(dialog, "other");
  Record(dialog, message, wParam, lParam);
  return 0;
}

HWND MakeOtherDialog(HWND* button) {
  TestDialogTemplate form(WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER, 0, 0, 100, 50);
  HWND dialog = CreateDialogIndirectParamA(nullptr, form.Get(), nullptr, OtherDialogProc, 0);
  *button = CreateWindowExA(0, "BUTTON", "m&UCASER", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 60,
                            20, dialog, reinterpret_cast<HMENU>(110), nullptr, nullptr);
  ShowWindow(dialog, SW_SHOW);
  return dialog;
}

HWND otherButton = nullptr;
HWND openBox = nullptr;
bool boxOpenAtCommand = false;

void ClickOtherDialog(HWND box) {
  openBox = box;
  PostMessageA(otherButton, BM_CLICK, 0, 0);
}

TEST_F(MessageBoxTest, LoopServesADialogThatTheBoxDoesNotOwn) {
  HWND other = MakeOtherDialog(&otherButton);
  RecordMessagesOf(otherButton, "button");
  MessageLog().clear();
  testing_hooks::AnswerMessageBoxes(ClickOtherDialog);
  EXPECT_EQ(MessageBoxA(nullptr, kReport, "Information", MB_OK | MB_ICONINFORMATION), IDOK);
  std::vector<LoggedMessage> kept;
  for (const LoggedMessage& entry : MessageLog())
    if (entry.message == BM_CLICK || entry.message == WM_COMMAND) kept.push_back(entry);
  MessageLog() = kept;
  ExpectSequence({
      {"button", BM_CLICK},
      {"other", WM_COMMAND, MAKEWPARAM(110, BN_CLICKED), AsParam(otherButton)},
  });
  EXPECT_TRUE(IsWindowEnabled(other));
  DestroyWindow(other);
}

// The real program's case: the click on the other dialog starts a second
// report while the first box is still open.
INT_PTR CALLBACK ReportingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == 110) {
    boxOpenAtCommand = IsWindow(openBox) != FALSE;
    MessageBoxA(nullptr, "inner", "Information", MB_OK | MB_ICONINFORMATION);
  }
  return 0;
}

void ClickOnceFromTheOuterBox(HWND box) {
  char caption[32];
  GetWindowTextA(box, caption, sizeof caption);
  if (std::string(caption) == "outer") ClickOtherDialog(box);
}

TEST_F(MessageBoxTest, ClickWhileTheBoxIsOpenMayOpenANestedBox) {
  HWND other = MakeOtherDialog(&otherButton);
  SetWindowLongPtrA(other, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(ReportingDialogProc));
  testing_hooks::AnswerMessageBoxes(ClickOnceFromTheOuterBox);
  boxOpenAtCommand = false;
  EXPECT_EQ(MessageBoxA(nullptr, "text", "outer", MB_OK), IDOK);
  EXPECT_TRUE(boxOpenAtCommand);
  std::vector<testing_hooks::MessageBoxCall> calls = testing_hooks::MessageBoxCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].caption, "outer");
  EXPECT_EQ(calls[1].caption, "Information");
  EXPECT_EQ(calls[1].result, IDOK);
  EXPECT_FALSE(IsWindow(openBox));
  DestroyWindow(other);
}

// A box answered while a nested one is open leaves the screen at once, though
// its loop ends only after the nested one's (Wine hides it so too), so that a
// click on the next box's OK is not lost on a box that looks open.
HWND outerBox = nullptr;
bool outerShownAfterItsAnswer = true;
void AnswerTheOuterBoxFromTheInnerOne(HWND box) {
  if (outerBox == nullptr) {
    outerBox = box;
    MessageBoxA(nullptr, "inner", "inner", MB_OK);
    return;
  }
  SendMessageA(outerBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(outerBox, IDOK)));
  outerShownAfterItsAnswer = IsWindowVisible(outerBox) != FALSE;
  EXPECT_TRUE(IsWindow(outerBox));
  EXPECT_TRUE(IsWindowVisible(box));
}

TEST_F(MessageBoxTest, BoxAnsweredWhileANestedOneIsOpenLeavesTheScreenAtOnce) {
  testing_hooks::AnswerMessageBoxes(AnswerTheOuterBoxFromTheInnerOne);
  EXPECT_EQ(MessageBoxA(nullptr, "outer", "outer", MB_OK), IDOK);
  EXPECT_FALSE(outerShownAfterItsAnswer);
  EXPECT_FALSE(IsWindow(outerBox));
}

HWND ownerWindow = nullptr;
bool ownerEnabledWhileOpen = true;
void NoteOwnerState(HWND) { ownerEnabledWhileOpen = IsWindowEnabled(ownerWindow) != FALSE; }

// The box gives its owner back as it found it: enabled again, or still
// disabled when it was disabled before the box.
TEST_F(MessageBoxTest, AnOwnerIsDisabledWhileTheBoxIsOpen) {
  for (bool enabledBefore : {true, false}) {
    SCOPED_TRACE(enabledBefore ? "enabled before" : "disabled before");
    HWND button;
    ownerWindow = MakeOtherDialog(&button);
    EnableWindow(ownerWindow, enabledBefore ? TRUE : FALSE);
    ownerEnabledWhileOpen = true;
    testing_hooks::AnswerMessageBoxes(NoteOwnerState);
    EXPECT_EQ(MessageBoxA(ownerWindow, "owned", "Information", MB_OK), IDOK);
    EXPECT_FALSE(ownerEnabledWhileOpen);
    EXPECT_EQ(IsWindowEnabled(ownerWindow) != FALSE, enabledBefore);
    DestroyWindow(ownerWindow);
  }
}

// A dialog whose default id names its own multiline box: Enter in the box
// goes on to the "default button", the box itself, which passes it on again
// without end (a probe under Wine served 1,000 messages, 500 of them that
// Enter). The queue is never empty; the answered box is answered all the
// same, and the stream of Enter keys goes on.
TEST_F(MessageBoxTest, InputThatPostsItselfAgainDoesNotKeepTheBoxOpen) {
  HWND button;
  HWND other = MakeOtherDialog(&button);
  HWND enterBox = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 30, 60,
                                  20, other, reinterpret_cast<HMENU>(111), nullptr, nullptr);
  SendMessageA(other, DM_SETDEFID, 111, 0);
  SetFocus(enterBox);
  MSG msg{enterBox, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  ASSERT_TRUE(IsDialogMessageA(other, &msg));
  testing_hooks::AnswerMessageBoxes(nullptr);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "Information", MB_OK), IDOK);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, enterBox);
  // The key or the character that TranslateMessage made of it.
  EXPECT_TRUE(msg.message == WM_KEYDOWN || msg.message == WM_CHAR) << msg.message;
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_RETURN));
  DestroyWindow(other);  // the fixture drains what is left of the stream
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndIsLeftForTheCaller) {
  testing_hooks::AnswerMessageBoxes([](HWND) { PostQuitMessage(5); });
  EXPECT_EQ(MessageBoxA(nullptr, "text", "Information", MB_OK), IDOK);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 5u);
}

// Ctrl+C (Ctrl held, then C) in the box, posted to its OK button.
void PressCtrlC(HWND box) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, 'C', 1);
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

TEST_F(MessageBoxTest, CtrlCCopiesTheBoxInWindowsLayout) {
  const std::string dashes = "---------------------------\r\n";
  struct Case {
    UINT type;
    const char* buttons;
  } const cases[] = {{MB_OK | MB_ICONINFORMATION, "OK   "}, {MB_OKCANCEL, "OK   Cancel   "}};
  for (const Case& c : cases) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    testing_hooks::AnswerMessageBoxes(PressCtrlC);
    MessageBoxA(nullptr, "Repeated:\r\nProcessed:", "Information", c.type);
    BYTE keys[256] = {};
    SetKeyboardState(keys);
    EXPECT_EQ(ClipboardText(), dashes + "Information\r\n" + dashes + "Repeated:\r\nProcessed:\r\n" +
                                   dashes + c.buttons + "\r\n" + dashes)
        << c.buttons;
  }
}

}  // namespace
