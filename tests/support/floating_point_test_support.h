// For tests of the floating-point mode: leaves the floating-point unit in a
// mode other than the process's, as a careless platform function or window
// procedure could.
#pragma once

#include <cfenv>
#include <cstdint>

// 24-bit significands and rounding up, for the x87 unit and SSE alike; where
// there is no x87 unit, rounding up.
inline void DisturbFloatingPointMode() {
#if defined(__i386__) || defined(__x86_64__)
  std::uint16_t control = 0x183F;
  std::uint32_t sse = 0x5F80;
  asm volatile("fldcw %0" : : "m"(control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(sse) : "memory");
#else
  std::fesetround(FE_UPWARD);
#endif
}
