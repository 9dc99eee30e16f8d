// The process's own module handle and the COM apartment count, as Wine showed
// them. Uses only the Win32 API.
#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

TEST(Kernel, OnlyTheProgramsOwnModuleHasAHandle) {
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("no_such_module.dll"), nullptr);
}

TEST(Kernel, ComCountsInitialisationsAndIgnoresAStrayUninitialise) {
  CoUninitialize();  // before any CoInitialize: nothing to close
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  // Closed as often as opened: the next one opens the apartment again.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

}  // namespace
