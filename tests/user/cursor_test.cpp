// Cursors: the system cursors that LoadImageA gives, SetCursor showing the
// cursor at once (NULL hides it), the default handling of WM_SETCURSOR (the
// parent first, then the class cursor or the cursor of the hit-test code),
// and WM_SETCURSOR sent when mouse input is taken from the queue, so that a
// cursor set by the program stays while no message is processed. Stand-in
// only: what the screen shows is read from the headless display.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

constexpr UINT kFlags = LR_SHARED | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE;

// The system cursors' resource numbers (IDC_ARROW and so on), which the
// headless display reports for the cursor it shows.
constexpr int kArrow = 32512, kIBeam = 32513, kWait = 32514, kCross = 32515, kUpArrow = 32516;
constexpr int kSizeNwse = 32642, kSizeNesw = 32643, kSizeWe = 32644, kSizeNs = 32645;
constexpr int kSizeAll = 32646, kNo = 32648, kAppStarting = 32650;

HCURSOR Load(int id) {
  return static_cast<HCURSOR>(
      LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0, kFlags));
}

TEST(CursorTest, EverySystemCursorLoadsAsOneSharedHandle) {
  const int ids[] = {kArrow,    kIBeam,  kWait,   kCross,   kUpArrow, kSizeNwse,
                     kSizeNesw, kSizeWe, kSizeNs, kSizeAll, kNo,      kAppStarting};
  std::set<HCURSOR> handles;
  for (int id : ids) {
    HCURSOR cursor = Load(id);
    EXPECT_NE(cursor, nullptr) << id;
    EXPECT_EQ(Load(id), cursor) << id;
    handles.insert(cursor);
  }
  EXPECT_EQ(handles.size(), std::size(ids));
  EXPECT_EQ(Load(kUpArrow + 1), nullptr);  // a number between them names none
  EXPECT_EQ(LoadImageA(nullptr, IDC_ARROW, IMAGE_ICON, 0, 0, kFlags), nullptr);
}

TEST(CursorTest, SetCursorShowsTheCursorAtOnceAndNullHidesIt) {
  HCURSOR arrow = Load(kArrow);
  HCURSOR wait = Load(kWait);
  SetCursor(arrow);
  EXPECT_EQ(SetCursor(wait), arrow);
  // No message is processed in between: the screen shows it already.
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kWait);
  EXPECT_EQ(GetCursor(), wait);
  EXPECT_EQ(SetCursor(nullptr), wait);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), 0);
  EXPECT_EQ(GetCursor(), nullptr);
  SetCursor(arrow);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kArrow);
}

TEST(CursorTest, AHandleThatIsNoCursorChangesNothing) {
  HCURSOR arrow = Load(kArrow);
  SetCursor(arrow);
  SetLastError(0);
  EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(14))), nullptr);
  EXPECT_EQ(GetLastError(), 1402u);  // ERROR_INVALID_CURSOR_HANDLE
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kArrow);
}

TEST(CursorTest, SetCursorMessageBringsBackTheClassCursor) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr,
                              nullptr, nullptr);
  SetCursor(Load(kWait));
  DefWindowProcA(edit, WM_SETCURSOR, reinterpret_cast<WPARAM>(edit),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kIBeam);  // the text box's I-beam
  DestroyWindow(parent);
}

// A top-level window whose class has the wait cursor, so that a cursor taken
// from the wrong class shows. It notes each WM_SETCURSOR it is asked; with a
// nonzero `answer` it chooses the cross itself and answers with that value.
struct SetCursorCall {
  HWND under;
  LPARAM lParam;
};
std::vector<SetCursorCall> parentCalls;
LRESULT answer = 0;

LRESULT CALLBACK ChoosingParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    parentCalls.push_back({reinterpret_cast<HWND>(wParam), lParam});
    if (answer != 0) {
      SetCursor(Load(kCross));
      return answer;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class SetCursorMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* parentClass = TestWindowClass("CursorTestParent", ChoosingParentProc, Load(kWait));
    TestWindowClass("CursorTestBare", DefWindowProcA);
    parent = CreateWindowExA(0, parentClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    edit = Child("EDIT", 0);
    button = Child("BUTTON", 100);
    bare = Child("CursorTestBare", 200);
    parentCalls.clear();
    answer = 0;
    DrainQueue();
  }
  void TearDown() override {
    DestroyWindow(parent);
    answer = 0;
  }
  HWND Child(const char* className, int x) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, x, 0, 100, 50, parent, nullptr,
                           nullptr, nullptr);
  }
  // Shows the cross, then lets the default handling answer WM_SETCURSOR for
  // `under` as `asked` receives it.
  LRESULT AskDefault(HWND asked, HWND under, int hitTest, UINT mouseMessage = WM_MOUSEMOVE) {
    SetCursor(Load(kCross));
    return DefWindowProcA(asked, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                          MAKELPARAM(hitTest, mouseMessage));
  }
  // Takes the next message out of the queue; it is not dispatched.
  bool TakeMessage(MSG* msg) { return PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE) != FALSE; }

  HWND parent = nullptr, edit = nullptr, button = nullptr, bare = nullptr;
};

TEST_F(SetCursorMessageTest, DefaultHandlingShowsTheCursorOfTheHitTestCode) {
  // As Wine shows: the class cursor in the client area, the sizing cursors on
  // the edges and corners, the arrow elsewhere; FALSE in every case.
  struct Case {
    int hitTest;
    int cursor;
  } const cases[] = {
      {HTCLIENT, kIBeam},         {HTLEFT, kSizeWe},       {HTRIGHT, kSizeWe},
      {HTTOP, kSizeNs},           {HTBOTTOM, kSizeNs},     {HTTOPLEFT, kSizeNwse},
      {HTBOTTOMRIGHT, kSizeNwse}, {HTTOPRIGHT, kSizeNesw}, {HTBOTTOMLEFT, kSizeNesw},
      {HTCAPTION, kArrow},        {HTNOWHERE, kArrow},     {HTERROR, kArrow},
      {HTTRANSPARENT, kArrow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AskDefault(edit, edit, c.hitTest), FALSE) << c.hitTest;
    EXPECT_EQ(testing_hooks::HeadlessShownCursor(), c.cursor) << c.hitTest;
  }
}

TEST_F(SetCursorMessageTest, TheClassCursorIsTheOneOfTheWindowUnderTheMouse) {
  HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  AskDefault(dialog, dialog, HTCLIENT);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kArrow);
  DestroyWindow(dialog);
  AskDefault(button, button, HTCLIENT);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kArrow);
  AskDefault(parent, parent, HTCLIENT);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kWait);
  // A parent asked on behalf of a child sets the child's class cursor, not its
  // own; a class without a cursor leaves the cursor as the program set it.
  AskDefault(parent, edit, HTCLIENT);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kIBeam);
  AskDefault(parent, bare, HTCLIENT);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kCross);
  AskDefault(bare, bare, HTCLIENT);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kCross);
}

TEST_F(SetCursorMessageTest, TakingMouseInputSendsSetCursorBeforeTheMessageIsReturned) {
  struct Case {
    HWND window;
    UINT message;
    WPARAM wParam;
    int hitTest;
    UINT mouseMessage;
    int cursor;
  } const cases[] = {
      {edit, WM_MOUSEMOVE, 0, HTCLIENT, WM_MOUSEMOVE, kIBeam},
      {edit, WM_LBUTTONDOWN, MK_LBUTTON, HTCLIENT, WM_LBUTTONDOWN, kIBeam},
      {edit, WM_LBUTTONUP, 0, HTCLIENT, WM_LBUTTONUP, kIBeam},
      {button, WM_RBUTTONUP, 0, HTCLIENT, WM_RBUTTONUP, kArrow},
      // Non-client messages carry the hit-test code; the high word names the
      // client-area form of the message.
      {edit, WM_NCMOUSEMOVE, HTLEFT, HTLEFT, WM_MOUSEMOVE, kSizeWe},
      {parent, WM_NCLBUTTONDOWN, HTCAPTION, HTCAPTION, WM_LBUTTONDOWN, kArrow},
  };
  for (const Case& c : cases) {
    HWND target = c.window;
    SCOPED_TRACE(c.message);
    SetCursor(Load(kCross));
    parentCalls.clear();
    PostMessageA(target, c.message, c.wParam, MAKELPARAM(5, 5));
    MSG msg;
    ASSERT_TRUE(TakeMessage(&msg));
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(testing_hooks::HeadlessShownCursor(), c.cursor);
    // Whether the child or the parent is under the mouse, the parent's
    // procedure is asked once, on behalf of that window.
    ASSERT_EQ(parentCalls.size(), 1u);
    EXPECT_EQ(parentCalls[0].under, target);
    EXPECT_EQ(parentCalls[0].lParam, MAKELPARAM(c.hitTest, c.mouseMessage));
  }
}

TEST_F(SetCursorMessageTest, OtherMessagesLooksAndTheCaptureLeaveTheCursorAlone) {
  SetCursor(Load(kWait));
  MSG msg;
  PostMessageA(edit, WM_KEYDOWN, 'A', 0);
  PostMessageA(nullptr, WM_MOUSEMOVE, 0, 0);  // for no window
  ASSERT_TRUE(TakeMessage(&msg));
  ASSERT_TRUE(TakeMessage(&msg));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kWait);

  // Looking at mouse input is not taking it.
  PostMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kWait);
  ASSERT_TRUE(TakeMessage(&msg));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kIBeam);

  // While a window holds the capture, the mouse does not change the cursor.
  SetCursor(Load(kWait));
  SetCapture(edit);
  PostMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(TakeMessage(&msg));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kWait);
  EXPECT_EQ(parentCalls.size(), 1u);  // only the uncaptured move above
  ReleaseCapture();
}

TEST_F(SetCursorMessageTest, AParentThatAnswersTrueKeepsItsOwnCursor) {
  for (LRESULT parentAnswer : {LRESULT{TRUE}, LRESULT{5}}) {
    answer = parentAnswer;
    SetCursor(Load(kWait));
    PostMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    MSG msg;
    ASSERT_TRUE(TakeMessage(&msg));
    EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kCross) << parentAnswer;
    // Any nonzero answer ends the default handling with TRUE.
    EXPECT_EQ(AskDefault(edit, edit, HTCLIENT), TRUE) << parentAnswer;
    EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kCross) << parentAnswer;
  }
  answer = 0;
  EXPECT_EQ(AskDefault(edit, edit, HTCLIENT), FALSE);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kIBeam);
}

// A long run inside a window procedure: the wait cursor stays while the mouse
// moves over the text box, because no message is taken meanwhile; the class
// cursor comes back once the loop takes the waiting input.
HWND runEdit = nullptr;
int cursorAtEndOfRun = -1;

LRESULT CALLBACK LongRunProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    SetCursor(Load(kWait));
    // The mouse moves over the text box meanwhile, as a display posts it.
    PostMessageA(runEdit, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    cursorAtEndOfRun = testing_hooks::HeadlessShownCursor();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(SetCursorMessageTest, TheProgramsCursorStaysWhileNoMessageIsProcessed) {
  HWND runner = CreateWindowExA(0, TestWindowClass("CursorTestLongRun", LongRunProc, Load(kArrow)),
                                "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  runEdit = edit;
  PostMessageA(runner, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(TakeMessage(&msg));
  DispatchMessageA(&msg);
  EXPECT_EQ(cursorAtEndOfRun, kWait);
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kWait);
  ASSERT_TRUE(TakeMessage(&msg));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(testing_hooks::HeadlessShownCursor(), kIBeam);
  DestroyWindow(runner);
}

}  // namespace
