// ApplyOperation on its own: the result of each id, which ids use the work
// string, and the reuse of the work and result strings' buffers that the
// timed run relies on. No dialog is needed.
#include <gtest/gtest.h>

#include "bench/operations.h"
#include "core/case_tables.h"
#include "platform/testing.h"

namespace {

class Operations : public testing::Test {
 protected:
  void SetUp() override { BuildCaseTables(); }
  void TearDown() override {
    testing_hooks::FailNextOleAllocations(0);
    ReleaseCaseTables();
  }
};

TEST_F(Operations, CopiesForInPlaceOperationsAndLeavesTheInput) {
  const ByteString input("abc Def");
  struct Case {
    std::int32_t id;
    const char* result;
    bool usesWork;
  } cases[] = {
      {kUpperCaseId, "ABC DEF", true},     {kLowerCaseId, "abc def", true},
      {kToggleCaseId, "ABC dEF", true},    {kMixedCaseId, "Abc Def", true},
      {kRot13Id, "nop Qrs", true},         {kRefUpperCaseId, "ABC DEF", false},
      {kRefLowerCaseId, "abc def", false}, {kRefMixedCaseId, "Abc Def", false},
  };
  for (const Case& c : cases) {
    ByteString work("untouched");
    ByteString result("old");
    ApplyOperation(c.id, input, work, result);
    EXPECT_EQ(result.View(), c.result) << c.id;
    EXPECT_EQ(work.View(), c.usesWork ? c.result : "untouched") << c.id;
    EXPECT_EQ(input.View(), "abc Def") << c.id;
    // The result is a string of its own, not the work string's buffer.
    if (c.usesWork) {
      EXPECT_NE(result.Chars(), work.Chars()) << c.id;
    }
    EXPECT_EQ(IsInPlaceOperationId(c.id), c.usesWork) << c.id;
    EXPECT_TRUE(IsOperationId(c.id)) << c.id;
  }
  ByteString work, result("kept");
  ApplyOperation(999, input, work, result);
  EXPECT_EQ(result.View(), "kept");
  EXPECT_FALSE(IsOperationId(kUpperCaseId - 1));
  EXPECT_FALSE(IsOperationId(kRefMixedCaseId + 1));
  for (std::int32_t id = kUpperCaseId; id <= kRefMixedCaseId; ++id) {
    ByteString emptyWork, emptyResult("old");
    ApplyOperation(id, ByteString(), emptyWork, emptyResult);
    EXPECT_TRUE(emptyResult.Empty()) << id;
  }
}

// Work and result strings of the input's length are reused: an in-place
// operation then needs no memory at all, so it still gives its result when
// none can be had. A reference conversion builds a new string every time.
TEST_F(Operations, InPlaceOperationsReuseTheWorkAndResultBuffers) {
  const ByteString input("abc Def");
  for (std::int32_t id = kUpperCaseId; id <= kRot13Id; ++id) {
    ByteString work, result;
    ApplyOperation(id, input, work, result);
    const ByteString expected = result;
    const char* workBuffer = work.Chars();
    const char* resultBuffer = result.Chars();
    testing_hooks::FailNextOleAllocations(1000);
    ApplyOperation(id, input, work, result);
    testing_hooks::FailNextOleAllocations(0);
    EXPECT_EQ(result.View(), expected.View()) << id;
    EXPECT_EQ(work.Chars(), workBuffer) << id;
    EXPECT_EQ(result.Chars(), resultBuffer) << id;
  }
  ByteString work, result;
  ApplyOperation(kRefUpperCaseId, input, work, result);
  testing_hooks::FailNextOleAllocations(1000);
  ApplyOperation(kRefUpperCaseId, input, work, result);
  testing_hooks::FailNextOleAllocations(0);
  // The conversion needed memory again: without it the converted text is gone.
  EXPECT_NE(result.View(), "ABC DEF");
}

}  // namespace
