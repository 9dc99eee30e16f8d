// The elapsed-time clock: readings at chosen times of day, extended precision,
// and a platform call that disturbs the floating-point unit, the last error
// or the error mode without the caller noticing.
#include "bench/clock.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "core/fp_mode.h"
#include "platform/testing.h"
#include "tests/bench/time_of_day.h"
#include "tests/support/floating_point_test_support.h"

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadFloatingPointMode(); }
  void TearDown() override {
    testing_hooks::OnGetLocalTime(nullptr);
    testing_hooks::ClearLocalTime();
    LoadFloatingPointMode();
  }
};

TEST_F(ClockTest, ReadingsAtChosenTimes) {
  struct Row {
    SYSTEMTIME time;
    long double seconds;  // the nearest extended value to the exact quotient
  };
  const Row rows[] = {
      {TimeOfDay(0, 0, 0, 0), 0.0L},
      {TimeOfDay(23, 59, 59, 999), 86399.999L},
      {TimeOfDay(1, 0, 0, 1), 3600.001L},
      {TimeOfDay(1, 0, 0, 500), 3600.5L},
      {TimeOfDay(12, 34, 56, 789), 45296.789L},
  };
  for (const Row& row : rows) {
    testing_hooks::SetLocalTime(row.time);
    EXPECT_EQ(SecondsSinceMidnight(), row.seconds) << row.time.wHour << ":" << row.time.wMinute;
  }
}

TEST_F(ClockTest, DateFieldsDoNotCount) {
  SYSTEMTIME time = TimeOfDay(1, 0, 0, 500);
  testing_hooks::SetLocalTime(time);
  long double reading = SecondsSinceMidnight();
  time.wYear = 1999;
  time.wMonth = 12;
  time.wDay = 31;
  time.wDayOfWeek = 5;
  testing_hooks::SetLocalTime(time);
  EXPECT_EQ(SecondsSinceMidnight(), reading);
}

TEST_F(ClockTest, QuotientIsNotRoundedNarrower) {
  if (sizeof(long double) == sizeof(double)) GTEST_SKIP() << "no extended format here";
  testing_hooks::SetLocalTime(TimeOfDay(1, 0, 0, 1));
  long double reading = SecondsSinceMidnight();
  EXPECT_NE(reading, static_cast<long double>(3600.001));
  // Stored as a float, as the timed run stores its start, it is 2^-12 apart
  // from its neighbours.
  EXPECT_EQ(static_cast<float>(reading), 3600.0009765625f);
}

TEST_F(ClockTest, LastMillisecondsBeforeMidnightStoredAsFloatBecomeAFullDay) {
  testing_hooks::SetLocalTime(TimeOfDay(23, 59, 59, 998));
  long double reading = SecondsSinceMidnight();
  EXPECT_LT(reading, 86400.0L);
  EXPECT_EQ(static_cast<float>(reading), 86400.0f);
}

// --- a platform call that leaves things changed -------------------------------------

UINT modeDuringCall = 0;

void DisturbingPlatformCall() {
  volatile double zero = 0.0;
  volatile double quotient = 1.0 / zero;  // sets the divide-by-zero flag
  (void)quotient;
  DisturbFloatingPointMode();
  SetLastError(1234);
  modeDuringCall = SetErrorMode(0);
}

TEST_F(ClockTest, DisturbedPlatformCallLeavesTheCallerAlone) {
  std::feclearexcept(FE_ALL_EXCEPT);
  testing_hooks::SetLocalTime(TimeOfDay(1, 0, 0, 1));
  testing_hooks::OnGetLocalTime(DisturbingPlatformCall);
  SetErrorMode(SEM_NOOPENFILEERRORBOX);
  SetLastError(77);

  long double reading = SecondsSinceMidnight();

  // The quotient was taken in the restored mode...
  EXPECT_EQ(reading, 3600.001L);
  // ...and so is the arithmetic that follows.
  EXPECT_TRUE(ProcessModeInForce());
  EXPECT_TRUE(KeepsTheWholeSignificand());
  volatile double three = 3.0;
  double third = 1.0 / three;
  std::uint64_t bits;
  std::memcpy(&bits, &third, sizeof bits);
  EXPECT_EQ(bits, 0x3FD5555555555555u) << "1/3 not rounded to nearest";
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "status flags came back from the call";

  EXPECT_EQ(modeDuringCall, static_cast<UINT>(SEM_FAILCRITICALERRORS));
  EXPECT_EQ(SetErrorMode(0), static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
  EXPECT_EQ(GetLastError(), 77u);
}

TEST_F(ClockTest, FollowsTheSystemClockInLocalTime) {
  // Retry when a second boundary falls between the two readings.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::time_t before = std::time(nullptr);
    long double reading = SecondsSinceMidnight();
    std::time_t after = std::time(nullptr);
    if (before != after) continue;
    std::tm local{};
    localtime_r(&before, &local);
    long double expected = local.tm_hour * 3600 + local.tm_min * 60 + (local.tm_sec > 59 ? 59 : local.tm_sec);
    EXPECT_GE(reading, expected);
    EXPECT_LT(reading, expected + 1);
    return;
  }
  FAIL() << "the clock never stood still for a second";
}

}  // namespace
