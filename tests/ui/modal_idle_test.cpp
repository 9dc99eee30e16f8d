// The modal loop when the queue is empty: it tells the owner (WM_ENTERIDLE)
// unless the dialog's style holds DS_NOIDLEMSG, then sleeps. The stand-in's
// Sleep is wrapped at link time (tests/CMakeLists.txt puts in --wrap for its
// symbol) so that the test can end the dialog after a few idle turns; nothing
// else could, with one thread and no timers.
#include <gtest/gtest.h>

#include "core/byte_string.h"
#include "platform/win32.h"
#include "tests/support/window_test_support.h"
#include "dialog/dialog_layer.h"

namespace {

// The dialog to end after a few sleeps, and the sleeps so far.
HWND sleeping = nullptr;
int sleeps = 0;
int idleNotices = 0;

}  // namespace

extern "C" {
void __real_Sleep(DWORD milliseconds);

void __wrap_Sleep(DWORD milliseconds) {
  __real_Sleep(milliseconds);
  if (sleeping && ++sleeps == 3) PostMessageA(sleeping, WM_USER + 1, 0, 0);
}
}

namespace {

LRESULT CALLBACK CountingOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE) ++idleNotices;
  return DefWindowProcA(window, message, wParam, lParam);
}

INT EndOnUserMessage(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_USER + 1) EndModal(dialog, 0);
  return 0;
}

TEST(ModalIdle, OwnerHearsOfTheIdleQueueUnlessTheStyleSaysNot) {
  HWND owner = CreateWindowExA(0, TestWindowClass("IdleTestOwner", CountingOwnerProc), "Owner",
                               WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(owner, nullptr);
  for (DWORD noIdle : {DWORD{0}, static_cast<DWORD>(DS_NOIDLEMSG)}) {
    HWND dialog =
        NewDialog(owner, ByteString("Idle"), -1, -1, 100, 50, WS_CAPTION | WS_SYSMENU | noIdle, 0);
    ASSERT_NE(dialog, nullptr);
    sleeping = dialog;
    sleeps = 0;
    idleNotices = 0;
    RunModal(dialog, EndOnUserMessage, nullptr);
    sleeping = nullptr;
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_GE(sleeps, 3) << noIdle;
    if (noIdle) {
      EXPECT_EQ(idleNotices, 0);
    } else {
      // One notice before each sleep.
      EXPECT_GE(idleNotices, 3);
    }
  }
  DestroyWindow(owner);
  DrainQueue();
}

}  // namespace
