// The process's floating-point mode: loading it over a disturbed unit, masked
// exceptions, and saving and restoring the whole state around a call.
#include "core/fp_mode.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tests/support/floating_point_test_support.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)
constexpr bool kX87 = true;
#else
constexpr bool kX87 = false;
#endif

using floating_point_probe::Divide;
using floating_point_probe::DivideL;

class FloatingPointModeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::feclearexcept(FE_ALL_EXCEPT); }
  void TearDown() override { LoadFloatingPointMode(); }
};

TEST_F(FloatingPointModeTest, LoadReplacesADisturbedMode) {
  DisturbFloatingPointMode();
  ASSERT_FALSE(RoundsToNearest()) << "the disturbance did not take";
  ASSERT_FALSE(ProcessModeInForce());
  LoadFloatingPointMode();
  EXPECT_TRUE(RoundsToNearest());
  EXPECT_TRUE(KeepsTheWholeSignificand());
  EXPECT_TRUE(ProcessModeInForce());
  if (kX87) {
    EXPECT_EQ(CurrentX87ControlWord(), 0x133F);
  }
}

TEST_F(FloatingPointModeTest, ExceptionsAreMasked) {
  DisturbFloatingPointMode(/*unmasked=*/true);
  LoadFloatingPointMode();
  // A trap would end the test here.
  EXPECT_TRUE(std::isinf(DivideL(1, 0)));
  EXPECT_TRUE(std::isinf(Divide(-1, 0)));
  EXPECT_TRUE(std::isnan(DivideL(0, 0)));
  EXPECT_TRUE(std::isnan(Divide(0, 0)));
}

TEST_F(FloatingPointModeTest, RestoreUndoesChangesMadeAfterTheSave) {
  LoadFloatingPointMode();
  FloatingPointState saved;
  SaveFloatingPointState(saved);
  DisturbFloatingPointMode();
  (void)Divide(1, 0);  // raises the divide-by-zero flag
  RestoreFloatingPointState(saved);
  EXPECT_TRUE(RoundsToNearest());
  EXPECT_TRUE(KeepsTheWholeSignificand());
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "status flags are part of the state";
  EXPECT_TRUE(ProcessModeInForce());
}

TEST_F(FloatingPointModeTest, RestoreBringsBackWhateverWasSaved) {
  // Not a reload of the process mode: a saved odd mode comes back as it was.
  DisturbFloatingPointMode();
  (void)Divide(1, 0);
  FloatingPointState saved;
  SaveFloatingPointState(saved);
  LoadFloatingPointMode();
  std::feclearexcept(FE_ALL_EXCEPT);
  RestoreFloatingPointState(saved);
  bool nearest = RoundsToNearest();
  bool flagged = std::fetestexcept(FE_DIVBYZERO) != 0;
  std::uint16_t control = CurrentX87ControlWord();
  int rounding = std::fegetround();
  LoadFloatingPointMode();
  EXPECT_FALSE(nearest);
  EXPECT_TRUE(flagged);
  EXPECT_EQ(rounding, FE_UPWARD);
  if (kX87) {
    EXPECT_EQ(control, 0x183F);
  }
}

}  // namespace
