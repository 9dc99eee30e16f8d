// MulDiv: the product in 64 bits, divided and rounded to the nearest with
// halves away from zero; -1 for a zero denominator and for a result beyond
// 32 bits. Dialog units, DPI scaling and the headless display's font sizes
// all go through it.
#include <gtest/gtest.h>

#include <climits>

#include "platform/win32.h"

namespace {

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndSaysMinusOneWhenItCannot) {
  struct Case {
    int number, numerator, denominator, result;
  } const cases[] = {
      {5, 6, 4, 8},        {-5, 6, 4, -8},     {5, -6, 4, -8},   {5, 6, -4, -8},
      {-5, -6, -4, -8},    {3, 1, 2, 2},       {-3, 1, 2, -2},   {7, 1, 3, 2},
      {8, 1, 3, 3},        {0, 5, 7, 0},       {1, 1, 0, -1},
      // The product needs 64 bits; the result fits 32.
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},    {100000, 100000, 1000, 10000000},
      // The result does not fit 32 bits.
      {INT_MAX, 2, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
