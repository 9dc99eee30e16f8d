// A fixture for tests of string code: it starts each test with a clear error
// state and fails the test when an OLE string made during it is still open at
// the end. Tests that make allocations fail have the hook reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include "core/error_state.h"
#include "platform/testing.h"

class StringLeakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedError();
    openAtStart_ = testing_hooks::OpenOleStrings();
  }
  void TearDown() override {
    testing_hooks::FailNextOleAllocations(0);
    EXPECT_EQ(testing_hooks::OpenOleStrings(), openAtStart_) << "an OLE string leaked";
  }
  int openAtStart_ = 0;
};
