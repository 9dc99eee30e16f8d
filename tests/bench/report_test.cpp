// The report's pure parts: the elapsed time from two clock readings and the
// report's text. The timed run itself, which needs a dialog, is tested with
// dispatch (run_operation_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "bench/report.h"

namespace {

TEST(ElapsedSeconds, FullPrecisionThenNarrowed) {
  EXPECT_EQ(ElapsedSeconds(66600.003L, 66601.237L), static_cast<float>(1.234L));
  EXPECT_EQ(ElapsedSeconds(3600.5L, 3600.5L), 0.0f);
}

// Only a difference below minus half a day is the clock's restart at
// midnight; a backward change of the local time shows as it is.
TEST(ElapsedSeconds, MidnightWrapAndBackwardClockChange) {
  struct Case {
    long double start, end, elapsed;
  } cases[] = {
      {86399.999L, 0.004L, 0.005L},
      {86399.999L, 0.0L, 0.001L},
      // An hour back during a run of 1.5 seconds.
      {9000.0L, 5401.5L, -3598.5L},
      // Exactly half a day back is a clock change; a millisecond more, a wrap.
      {50000.0L, 6800.0L, -43200.0L},
      {50000.001L, 6800.0L, 43199.999L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ElapsedSeconds(c.start, c.end), static_cast<float>(c.elapsed))
        << static_cast<double>(c.start) << " to " << static_cast<double>(c.end);
  }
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
