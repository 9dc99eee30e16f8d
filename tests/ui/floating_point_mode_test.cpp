// The process's floating-point mode after each platform call that the dialog
// layer and the timed run make. The stand-in's SendMessageA, IsWindow,
// EnableWindow, DestroyWindow and Sleep are wrapped at link time
// (tests/CMakeLists.txt puts in --wrap for their symbols): while `careless`
// is set, each leaves a mode of its own behind after doing its work, as a
// careless platform function could. Every operation must return in the
// process's mode all the same.
#include <gtest/gtest.h>

#include "bench/operations.h"
#include "bench/report.h"
#include "core/byte_string.h"
#include "core/case_tables.h"
#include "core/fp_mode.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/floating_point_test_support.h"
#include "dialog/dialog_layer.h"

namespace {

bool careless = false;

void AfterCall() {
  if (careless) DisturbFloatingPointMode();
}

}  // namespace

// The wrappers: the linker sends each call of a wrapped function to
// __wrap_<name>, and __real_<name> is the function itself.
extern "C" {
LRESULT __real_SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL __real_IsWindow(HWND window);
BOOL __real_EnableWindow(HWND window, BOOL enable);
BOOL __real_DestroyWindow(HWND window);
void __real_Sleep(DWORD milliseconds);

LRESULT __wrap_SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = __real_SendMessageA(window, message, wParam, lParam);
  AfterCall();
  return result;
}
BOOL __wrap_IsWindow(HWND window) {
  BOOL result = __real_IsWindow(window);
  AfterCall();
  return result;
}
BOOL __wrap_EnableWindow(HWND window, BOOL enable) {
  BOOL result = __real_EnableWindow(window, enable);
  AfterCall();
  return result;
}
BOOL __wrap_DestroyWindow(HWND window) {
  BOOL result = __real_DestroyWindow(window);
  AfterCall();
  return result;
}
void __wrap_Sleep(DWORD milliseconds) {
  __real_Sleep(milliseconds);
  AfterCall();
}
}

namespace {

INT EndOnUserMessage(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_USER + 1) EndModal(dialog, 0);
  return 0;
}

class FloatingPointModeTest : public testing::Test {
 protected:
  void SetUp() override {
    LoadFloatingPointMode();
  }
  void TearDown() override {
    careless = false;
    testing_hooks::StopAnsweringMessageBoxes();
    testing_hooks::ClearMessageBoxCalls();
    LoadFloatingPointMode();
  }
  // Runs `operation` with careless platform functions and tells whether it
  // returned in the process's mode.
  template <typename Operation>
  static bool ReturnsInTheMode(Operation operation) {
    careless = true;
    operation();
    careless = false;
    bool kept = ProcessModeInForce();
    LoadFloatingPointMode();
    return kept;
  }
};

TEST_F(FloatingPointModeTest, DialogLayerOperations) {
  HWND dialog = nullptr;
  EXPECT_TRUE(ReturnsInTheMode([&] {
    dialog = NewDialog(nullptr, ByteString("Mode"), -1, -1, 100, 50, WS_CAPTION | WS_SYSMENU, 0);
  })) << "NewDialog";
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ReturnsInTheMode([&] {
    AddControl(PushButton, dialog, 10, ByteString("Button"), 5, 5, 60, 14, 0, 0);
  })) << "AddControl";
  PostMessageA(dialog, WM_USER + 1, 0, 0);
  EXPECT_TRUE(ReturnsInTheMode([&] { RunModal(dialog, EndOnUserMessage, nullptr); })) << "RunModal";
  EXPECT_FALSE(IsWindow(dialog));

  dialog = NewDialog(nullptr, ByteString("Mode"), -1, -1, 100, 50, WS_CAPTION | WS_SYSMENU, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(ReturnsInTheMode([&] { EndModal(dialog, 0); })) << "EndModal";
  EXPECT_FALSE(IsWindow(dialog));
}

// The report box saves and restores the whole state around itself, so what
// the pause before it left is what the timed run would return in.
TEST_F(FloatingPointModeTest, TimedRunAfterThePauseBeforeTheReport) {
  BuildCaseTables();
  HWND dialog = NewDialog(nullptr, ByteString("Mode"), 0, 0, 200, 100, 0, 0);
  ASSERT_NE(dialog, nullptr);
  AddControl(TextBox, dialog, kOperationOutputId, ByteString(), 0, 0, 100, 20, 0, 0);
  testing_hooks::AnswerMessageBoxes(nullptr);
  const ByteString input("x");
  ByteString work, result;
  EXPECT_TRUE(ReturnsInTheMode([&] { TimedRun(dialog, kUpperCaseId, input, work, result); }));
  EXPECT_EQ(testing_hooks::MessageBoxCalls().size(), 1u);
  DestroyWindow(dialog);
  ReleaseCaseTables();
}

}  // namespace
