// For tests of the floating-point mode: leaves the floating-point unit in a
// mode other than the process's, as a careless platform function or window
// procedure could, and tells whether the process's mode is in force and
// whether arithmetic rounds as it does in that mode.
//
// On x86 the mode is the x87 control word and SSE's control register. Where
// there is no x87 unit it is what the C floating-point environment holds: the
// rounding direction and, where the C library can set them, the exceptions
// that trap.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/fp_mode.h"

// 24-bit significands and rounding up, for the x87 unit and SSE alike; where
// there is no x87 unit, rounding up. With `unmasked`, invalid-operation and
// divide-by-zero traps are enabled as well (where there is no x87 unit, as
// far as the C library and the processor can).
inline void DisturbFloatingPointMode(bool unmasked = false) {
#if defined(__i386__) || defined(__x86_64__)
  std::uint16_t control = unmasked ? 0x183F & ~0x0005 : 0x183F;
  std::uint32_t sse = unmasked ? 0x5F80 & ~0x0280u : 0x5F80;
  asm volatile("fldcw %0" : : "m"(control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(sse) : "memory");
#else
  std::fesetround(FE_UPWARD);
#if defined(__GLIBC__)
  if (unmasked) feenableexcept(FE_INVALID | FE_DIVBYZERO);
#endif
#endif
}

// Whether the process's mode is in force now, read from the unit itself.
inline bool ProcessModeInForce() {
#if defined(__i386__) || defined(__x86_64__)
  std::uint32_t sse;
  asm volatile("stmxcsr %0" : "=m"(sse) : : "memory");
  // Bits 0-5 are the exception flags, not the mode.
  return CurrentX87ControlWord() == kX87ControlWord && (sse & ~0x3Fu) == kSseControlWord;
#else
  bool traps = false;
#if defined(__GLIBC__)
  traps = fegetexcept() != 0;
#endif
  return std::fegetround() == FE_TONEAREST && !traps;
#endif
}

namespace floating_point_probe {

// Folded by the compiler, so rounded to nearest whatever the unit's mode.
constexpr long double kThirdL = 1.0L / 3;
constexpr double kThird = 1.0 / 3;

// Divisions the compiler cannot fold, stored at their own type: on the x87
// unit a double quotient is otherwise handed back with extended precision.
inline long double DivideL(long double a, long double b) {
  volatile long double x = a, y = b;
  volatile long double quotient = x / y;
  return quotient;
}
inline double Divide(double a, double b) {
  volatile double x = a, y = b;
  volatile double quotient = x / y;
  return quotient;
}

}  // namespace floating_point_probe

// Whether 1/3 and -1/3, at both types, come out as rounded to nearest.
// Rounding up or down changes one of them on every IEEE processor: to
// nearest, 1/3 and -1/3 have the same magnitude, and rounding up or down
// gives that magnitude to one of them only (a probe of -1/3 alone can miss
// rounding up). A significand narrower than the type's changes them all.
inline bool RoundsToNearest() {
  using namespace floating_point_probe;
  return DivideL(1, 3) == kThirdL && DivideL(-1, 3) == -kThirdL && Divide(1, 3) == kThird &&
         Divide(-1, 3) == -kThird;
}

// Whether arithmetic on long double keeps its type's whole significand: 1 +
// 2^(1 - digits) is above 1, and 1 + 2^-digits, half a unit in the last
// place, rounds back to 1 (to even).
inline bool KeepsTheWholeSignificand() {
  constexpr int digits = std::numeric_limits<long double>::digits;
  volatile long double one = 1.0L;
  volatile long double last = std::ldexp(1.0L, 1 - digits), half = std::ldexp(1.0L, -digits);
  return one + last > one && one + half == one;
}
