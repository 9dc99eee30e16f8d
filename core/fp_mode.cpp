// Floating-point mode on x86 (x87 and SSE), with a <cfenv> fallback elsewhere.
#include "core/fp_mode.h"

#include <cfenv>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)

void LoadFloatingPointMode() {
  std::uint16_t control = kX87ControlWord;
  std::uint32_t sse = kSseControlWord;
  asm volatile("fldcw %0" : : "m"(control));
  asm volatile("ldmxcsr %0" : : "m"(sse));
}

void SaveFloatingPointState(FloatingPointState& state) {
  // fxsave keeps the x87 and SSE state alike and, unlike fsave, leaves the
  // x87 unit as it was.
  asm volatile("fxsave %0" : "=m"(state.area));
}

void RestoreFloatingPointState(const FloatingPointState& state) {
  asm volatile("fxrstor %0" : : "m"(state.area));
}

std::uint16_t CurrentX87ControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

#else

void LoadFloatingPointMode() {
  std::fesetround(FE_TONEAREST);
#if defined(FE_ALL_EXCEPT)
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

void SaveFloatingPointState(FloatingPointState& state) {
  static_assert(sizeof(std::fenv_t) <= sizeof state.area);
  std::fenv_t environment;
  std::fegetenv(&environment);
  std::memcpy(state.area, &environment, sizeof environment);
}

void RestoreFloatingPointState(const FloatingPointState& state) {
  std::fenv_t environment;
  std::memcpy(&environment, state.area, sizeof environment);
  std::fesetenv(&environment);
}

std::uint16_t CurrentX87ControlWord() { return 0; }

#endif
