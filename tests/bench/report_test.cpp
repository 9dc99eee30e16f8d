// The report's pure parts: the elapsed time from two clock readings and the
// report's text. The timed run itself, which needs a dialog, is tested with
// dispatch (run_operation_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "bench/report.h"

namespace {

TEST(ElapsedSeconds, FullPrecisionThenNarrowed) {
  EXPECT_EQ(ElapsedSeconds(66600.003L, 66601.237L), static_cast<float>(1.234L));
  EXPECT_EQ(ElapsedSeconds(86399.999L, 0.004L), static_cast<float>(0.005L));
  EXPECT_EQ(ElapsedSeconds(3600.5L, 3600.5L), 0.0f);
  EXPECT_GT(ElapsedSeconds(86399.999L, 0.0L), 0.0f);
}

TEST(ReportText, FixedTextsAroundTheTwoFigures) {
  struct Case {
    std::int64_t bytes;
    float seconds;
    const char* text;
  } cases[] = {
      {0, 0.0f,
       "Repeated:           100,000 times.\r\nProcessed:          0  bytes.\r\n"
       "Elapsed time:  0.0000  seconds."},
      {4100000, 1.234f,
       "Repeated:           100,000 times.\r\nProcessed:      4,100,000  bytes.\r\n"
       "Elapsed time:  1.2340  seconds."},
      {3000000000LL, -0.25f,
       "Repeated:           100,000 times.\r\nProcessed:      3,000,000,000  bytes.\r\n"
       "Elapsed time:  -0.2500  seconds."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(ReportText(c.bytes, c.seconds).View()), c.text) << c.bytes;
  }
}

}  // namespace
