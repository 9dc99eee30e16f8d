// The process's floating-point mode: loading it over a disturbed unit, masked
// exceptions, and saving and restoring the whole state around a call.
#include "core/fp_mode.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Folded by the compiler, so rounded to nearest whatever the unit's mode.
constexpr long double kNegativeThirdL = -1.0L / 3;
constexpr double kNegativeThird = -1.0 / 3;

#if defined(__i386__) || defined(__x86_64__)
constexpr bool kX87 = true;
// 24-bit significands and rounding up, for the x87 unit and SSE alike; with
// `unmasked`, invalid-operation and divide-by-zero traps are enabled as well.
void Disturb(bool unmasked = false) {
  std::uint16_t control = unmasked ? 0x183F & ~0x0005 : 0x183F;
  std::uint32_t sse = unmasked ? 0x5F80 & ~0x0280u : 0x5F80;
  asm volatile("fldcw %0" : : "m"(control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(sse) : "memory");
}
#else
constexpr bool kX87 = false;
void Disturb(bool = false) { std::fesetround(FE_UPWARD); }
#endif

// Divisions the compiler cannot fold, stored at their own type: on the x87
// unit a double quotient is otherwise handed back with extended precision.
long double DivideL(long double a, long double b) {
  volatile long double x = a, y = b;
  volatile long double quotient = x / y;
  return quotient;
}
double Divide(double a, double b) {
  volatile double x = a, y = b;
  volatile double quotient = x / y;
  return quotient;
}
bool ExtendedSignificand() {
  volatile long double one = 1.0L, tiny = std::ldexp(1.0L, -63);
  return one + tiny > one;
}

bool RoundsToNearest() {
  return DivideL(-1, 3) == kNegativeThirdL && Divide(-1, 3) == kNegativeThird;
}

class FloatingPointModeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::feclearexcept(FE_ALL_EXCEPT); }
  void TearDown() override { LoadFloatingPointMode(); }
};

TEST_F(FloatingPointModeTest, LoadReplacesADisturbedMode) {
  Disturb();
  ASSERT_FALSE(RoundsToNearest()) << "the disturbance did not take";
  LoadFloatingPointMode();
  EXPECT_TRUE(RoundsToNearest());
  EXPECT_EQ(ExtendedSignificand(), std::numeric_limits<long double>::digits == 64);
  if (kX87) {
    EXPECT_EQ(CurrentX87ControlWord(), 0x133F);
  }
}

TEST_F(FloatingPointModeTest, ExceptionsAreMasked) {
  Disturb(/*unmasked=*/true);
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
  Disturb();
  (void)Divide(1, 0);  // raises the divide-by-zero flag
  RestoreFloatingPointState(saved);
  EXPECT_TRUE(RoundsToNearest());
  EXPECT_EQ(ExtendedSignificand(), std::numeric_limits<long double>::digits == 64);
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "status flags are part of the state";
  if (kX87) {
    EXPECT_EQ(CurrentX87ControlWord(), kX87ControlWord);
  }
}

TEST_F(FloatingPointModeTest, RestoreBringsBackWhateverWasSaved) {
  // Not a reload of the process mode: a saved odd mode comes back as it was.
  Disturb();
  (void)Divide(1, 0);
  FloatingPointState saved;
  SaveFloatingPointState(saved);
  LoadFloatingPointMode();
  std::feclearexcept(FE_ALL_EXCEPT);
  RestoreFloatingPointState(saved);
  bool nearest = RoundsToNearest();
  bool flagged = std::fetestexcept(FE_DIVBYZERO) != 0;
  std::uint16_t control = CurrentX87ControlWord();
  LoadFloatingPointMode();
  EXPECT_FALSE(nearest);
  EXPECT_TRUE(flagged);
  if (kX87) {
    EXPECT_EQ(control, 0x183F);
  }
}

}  // namespace
