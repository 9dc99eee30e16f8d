// Window procedures that destroy windows inside the notifications they are
// sent: the window system must survive each of them, as Windows does, without
// touching the destroyed windows' records afterwards (the sanitizer build
// turns any such touch into a failure), and every destroyed window must get
// WM_DESTROY and WM_NCDESTROY exactly once. Uses only the Win32 API.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

void Destroy(HWND victim) { DestroyWindow(victim); }

// One armed trap per window: when the window receives `message`, it does
// `action` to `victim` (once, destroying it unless told otherwise) and leaves
// the message to its procedure.
struct Trap {
  UINT message;
  HWND victim;
  void (*action)(HWND victim) = Destroy;
};

std::map<HWND, Trap>& Traps() {
  static std::map<HWND, Trap> traps;
  return traps;
}

std::map<HWND, std::vector<UINT>>& Endings() {
  static std::map<HWND, std::vector<UINT>> endings;
  return endings;
}

void Spring(HWND window, UINT message) {
  if (message == WM_DESTROY || message == WM_NCDESTROY) Endings()[window].push_back(message);
  auto trap = Traps().find(window);
  if (trap == Traps().end() || trap->second.message != message) return;
  Trap sprung = trap->second;
  Traps().erase(trap);
  sprung.action(sprung.victim);
}

LRESULT CALLBACK HostileWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Spring(window, message);
  if (message == WM_GETDLGCODE) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  return DefWindowProcA(window, message, wParam, lParam);
}

std::map<HWND, WNDPROC>& Originals() {
  static std::map<HWND, WNDPROC> originals;
  return originals;
}

// The same traps on a predefined control, in front of its own procedure.
LRESULT CALLBACK HostileSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = Originals()[window];
  Spring(window, message);
  return CallWindowProcA(original, window, message, wParam, lParam);
}

const char* HostileClassName() { return TestWindowClass("HostileWindow", HostileWindowProc); }

// A label that destroys itself when it is asked what it wants of a dialog.
LRESULT CALLBACK VanishingLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Spring(window, message);
  if (message == WM_GETDLGCODE) {
    DestroyWindow(window);
    return DLGC_STATIC;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class HostileWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND window : made)
      if (IsWindow(window)) DestroyWindow(window);
    Traps().clear();
    Originals().clear();
    Endings().clear();
    DrainQueue();
  }

  HWND MakeTop(DWORD style = WS_POPUP | WS_VISIBLE) {
    HWND window = CreateWindowExA(0, HostileClassName(), "top", style, 10, 10, 300, 200, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    made.push_back(window);
    return window;
  }

  HWND MakeChild(HWND parent, const char* className, const char* text, int id, DWORD style = 0) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 5, 5, 60, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
  }

  // An empty, visible dialog from an in-memory template.
  HWND MakeDialog() {
    TestDialogTemplate form(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 200, 100);
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), form.Get(), nullptr,
                                             PlainDialogProc, 0);
    made.push_back(dialog);
    return dialog;
  }

  HWND MakeHostileControl(HWND parent, const char* className) {
    HWND control = MakeChild(parent, className, "control", 7);
    Originals()[control] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostileSubclassProc)));
    return control;
  }

  // Every window named went away with WM_DESTROY and then WM_NCDESTROY, once.
  void ExpectDestroyedOnce(std::vector<HWND> windows) {
    for (HWND window : windows) {
      EXPECT_FALSE(IsWindow(window));
      EXPECT_EQ(Endings()[window], (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    }
  }

  std::vector<HWND> made;
};

TEST_F(HostileWindowTest, ChildThatDestroysItsParentWhenItLosesTheCapture) {
  HWND parent = MakeTop();
  HWND child = MakeChild(parent, HostileClassName(), "child", 1);
  Traps()[child] = {WM_CAPTURECHANGED, parent};
  SetCapture(child);
  EXPECT_TRUE(DestroyWindow(child));
  EXPECT_EQ(GetCapture(), nullptr);
  ExpectDestroyedOnce({parent, child});
}

TEST_F(HostileWindowTest, FocusedChildThatDestroysItsWindowWhenItIsHidden) {
  HWND top = MakeTop();
  HWND child = MakeChild(top, HostileClassName(), "child", 1);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  Traps()[child] = {WM_KILLFOCUS, top};
  ShowWindow(top, SW_HIDE);
  EXPECT_NE(GetFocus(), child);
  ExpectDestroyedOnce({top, child});
}

TEST_F(HostileWindowTest, ControlThatDestroysItsDialogDuringTheMnemonicSearch) {
  HWND dialog = MakeDialog();
  ASSERT_NE(dialog, nullptr);
  HWND hostile = MakeChild(dialog, HostileClassName(), "&a", 1);
  HWND button = MakeChild(dialog, "BUTTON", "&b", 2, BS_PUSHBUTTON);
  Traps()[hostile] = {WM_GETDLGCODE, dialog};
  MSG msg{};
  msg.hwnd = dialog;
  msg.message = WM_SYSCHAR;
  msg.wParam = 'b';
  IsDialogMessageA(dialog, &msg);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(IsWindow(button));
  ExpectDestroyedOnce({hostile});
}

TEST_F(HostileWindowTest, ControlThatDestroysItselfDuringTheMnemonicSearch) {
  HWND dialog = MakeDialog();
  ASSERT_NE(dialog, nullptr);
  HWND hostile = MakeChild(dialog, TestWindowClass("VanishingLabel", VanishingLabelProc), "&b", 1);
  HWND button = MakeChild(dialog, "BUTTON", "&b", 2, BS_PUSHBUTTON);
  MSG msg{};
  msg.hwnd = dialog;
  msg.message = WM_SYSCHAR;
  msg.wParam = 'b';
  IsDialogMessageA(dialog, &msg);
  // The search passes over the control that went.
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(IsWindow(button));
  ExpectDestroyedOnce({hostile});
}

TEST_F(HostileWindowTest, FocusedControlThatDestroysItsDialogWhenTheDefaultButtonChanges) {
  HWND dialog = MakeDialog();
  ASSERT_NE(dialog, nullptr);
  MakeChild(dialog, "BUTTON", "OK", IDOK, BS_PUSHBUTTON);
  HWND hostile = MakeChild(dialog, HostileClassName(), "hostile", 3);
  SetFocus(hostile);
  ASSERT_EQ(GetFocus(), hostile);
  Traps()[hostile] = {WM_GETDLGCODE, dialog};
  SendMessageA(dialog, DM_SETDEFID, IDOK, 0);
  EXPECT_FALSE(IsWindow(dialog));
  ExpectDestroyedOnce({hostile});
}

TEST_F(HostileWindowTest, WindowThatDestroysItselfAndWhatItOwnsWhenItIsDeactivated) {
  // The owned window that was to become active goes with its owner.
  HWND owner = MakeTop();
  ASSERT_EQ(GetActiveWindow(), owner);
  HWND owned = CreateWindowExA(0, HostileClassName(), "owned", WS_POPUP, 0, 0, 50, 50, owner,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  Traps()[owner] = {WM_ACTIVATE, owner};
  ShowWindow(owned, SW_SHOW);
  for (HWND window : {GetActiveWindow(), GetFocus()})
    EXPECT_TRUE(window == nullptr || IsWindow(window)) << window;
  ExpectDestroyedOnce({owner, owned});
}

TEST_F(HostileWindowTest, ChildThatDestroysItsParentWhileItIsDestroyed) {
  // The edit control frees its state when its own WM_NCDESTROY reaches it,
  // after the parent is gone (the sanitizer build fails on the leak).
  for (UINT message : {WM_DESTROY, WM_NCDESTROY}) {
    for (bool control : {false, true}) {
      SCOPED_TRACE(message);
      HWND parent = MakeTop();
      HWND child = control ? MakeHostileControl(parent, "EDIT")
                           : MakeChild(parent, HostileClassName(), "child", 1);
      HWND grandchild = MakeChild(child, HostileClassName(), "grandchild", 2);
      Traps()[child] = {message, parent};
      EXPECT_TRUE(DestroyWindow(child));
      ExpectDestroyedOnce({parent, child, grandchild});
      Endings().clear();
    }
  }
}

// The windows made by MakeChildOf, null where creation failed.
std::vector<HWND>& Made() {
  static std::vector<HWND> made;
  return made;
}

void MakeChildOf(HWND parent) {
  Made().push_back(CreateWindowExA(0, "BUTTON", "late", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, parent,
                                   nullptr, GetModuleHandleA(nullptr), nullptr));
}

TEST_F(HostileWindowTest, NoChildOutlivesAParentThatMakesItWhileItIsDestroyed) {
  // Wine makes the child on WM_DESTROY and destroys it with the parent, and
  // refuses it on WM_NCDESTROY; either way none is left.
  for (UINT message : {WM_DESTROY, WM_NCDESTROY}) {
    SCOPED_TRACE(message);
    HWND top = MakeTop();
    Made().clear();
    Traps()[top] = {message, top, MakeChildOf};
    EXPECT_TRUE(DestroyWindow(top));
    ASSERT_EQ(Made().size(), 1u);
    EXPECT_FALSE(IsWindow(Made()[0]));
    ExpectDestroyedOnce({top});
    Endings().clear();
  }
}

TEST_F(HostileWindowTest, DestroyingAWindowInsideTheDestructionOfItsParent) {
  // Each child destroys its next sibling, and the last one the parent, while
  // the parent's tree is being torn down; all go exactly once.
  HWND top = MakeTop();
  std::vector<HWND> children;
  for (int i = 0; i < 4; ++i) children.push_back(MakeChild(top, HostileClassName(), "c", i));
  for (int i = 0; i + 1 < 4; ++i) Traps()[children[i]] = {WM_DESTROY, children[i + 1]};
  Traps()[children[3]] = {WM_NCDESTROY, top};
  EXPECT_TRUE(DestroyWindow(top));
  children.push_back(top);
  ExpectDestroyedOnce(children);
}

// Stand-in only: a second WM_NCCREATE is no creation, so a live control
// keeps its state (Wine gives an edit control a new, empty state here and
// loses the old one, while a button keeps its own).
TEST_F(HostileWindowTest, CreationMessageSentToALiveControlKeepsItsState) {
  HWND top = MakeTop();
  HWND edit = MakeChild(top, "EDIT", "kept", 1, ES_MULTILINE);
  HWND box = MakeChild(top, "BUTTON", "box", 2, BS_AUTOCHECKBOX);
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  CREATESTRUCTA create{};
  create.lpszName = "replaced";
  create.style = WS_CHILD | ES_MULTILINE;
  create.hwndParent = top;
  create.cx = 60;
  create.cy = 20;
  EXPECT_TRUE(SendMessageA(edit, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)));
  EXPECT_TRUE(SendMessageA(box, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)));
  char text[16] = "";
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "kept");
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
