// A control whose state cannot be made: creation fails, and nothing the
// control allocated on the way stays behind. This file's operator new fails
// one allocation on demand; each control is created through a class of the
// test's own that arms the failure for the control's WM_NCCREATE only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/win32.h"
#include "tests/support/window_test_support.h"

namespace {

// The allocations to let through before one fails; negative when none is to.
int allowedBeforeFailure = -1;
bool failureHappened = false;
// Allocations made and not yet freed.
long liveAllocations = 0;

bool NextAllocationFails() {
  if (allowedBeforeFailure < 0) return false;
  if (allowedBeforeFailure-- > 0) return false;
  failureHappened = true;
  return true;
}

void* Allocate(std::size_t size) noexcept {
  if (NextAllocationFails()) return nullptr;
  void* memory = std::malloc(size != 0 ? size : 1);
  if (memory != nullptr) ++liveAllocations;
  return memory;
}

void Free(void* memory) noexcept {
  if (memory == nullptr) return;
  --liveAllocations;
  std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = Allocate(size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, std::size_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Free(memory); }

namespace {

WNDPROC controlProcedure = nullptr;
int failingAllocation = -1;

// The control's own procedure, with the failure armed while it handles
// WM_NCCREATE.
LRESULT CALLBACK FailingControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) allowedBeforeFailure = failingAllocation;
  LRESULT result = CallWindowProcA(controlProcedure, window, message, wParam, lParam);
  allowedBeforeFailure = -1;
  return result;
}

HWND Create(const char* className, const char* text) {
  return CreateWindowExA(0, className, text, WS_OVERLAPPED, 0, 0, 80, 20, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

TEST(ControlState, CreationFailsWhenTheStateCannotBeMade) {
  const std::string longText(100, 'x');  // longer than a string keeps in place
  struct Case {
    const char* className;
    const char* text;
    int failing;  // which allocation of WM_NCCREATE fails, from 0
  };
  const Case cases[] = {
      {"BUTTON", "OK", 0},
      {"STATIC", "A label", 0},
      {"EDIT", "", 0},
      // The state is made; copying the text into it fails.
      {"EDIT", longText.c_str(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " failing allocation " + std::to_string(c.failing));
    HWND plain = Create(c.className, "");
    ASSERT_NE(plain, nullptr);
    controlProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(plain, GWLP_WNDPROC));
    DestroyWindow(plain);
    const char* failingClass = TestWindowClass("FailingControl", FailingControlProc);

    // Once without a failure, which also lets the window system's tables
    // grow to what a window needs.
    failingAllocation = -1;
    HWND made = Create(failingClass, c.text);
    ASSERT_NE(made, nullptr);
    DestroyWindow(made);

    long liveBefore = liveAllocations;
    failureHappened = false;
    failingAllocation = c.failing;
    EXPECT_EQ(Create(failingClass, c.text), nullptr);
    failingAllocation = -1;
    EXPECT_TRUE(failureHappened);
    EXPECT_EQ(liveAllocations, liveBefore);
  }
}

}  // namespace
