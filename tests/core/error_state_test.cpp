// The error state: one code per thread, 0 until a code is recorded.
#include "core/error_state.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ErrorState, EachThreadStartsWithoutAnErrorAndKeepsItsOwn) {
  RecordError(kErrorOutOfMemory);
  int seenByAnother = -1;
  std::thread other([&seenByAnother] {
    seenByAnother = RecordedError();
    RecordError(3);
  });
  other.join();
  EXPECT_EQ(seenByAnother, 0);
  EXPECT_EQ(RecordedError(), kErrorOutOfMemory);
  ClearRecordedError();
  EXPECT_EQ(RecordedError(), 0);
}

}  // namespace
