// Floating-point mode on x86 (x87 and SSE), with a <cfenv> fallback elsewhere.
#include "core/fp_mode.h"

#include <cfenv>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)

namespace {

// The fxsave image: x87 environment, MXCSR and the eight x87 registers take
// its first 160 bytes; the vector registers follow.
constexpr std::size_t kX87AndSseControlBytes = 160;

}  // namespace

void LoadFloatingPointMode() {
  std::uint16_t control = kX87ControlWord;
  std::uint32_t sse = kSseControlWord;
  asm volatile("fldcw %0" : : "m"(control) : "memory");
  asm volatile("ldmxcsr %0" : : "m"(sse) : "memory");
}

void SaveFloatingPointState(FloatingPointState& state) {
  // fxsave keeps the x87 and SSE state alike and, unlike fsave, leaves the
  // x87 unit as it was.
  asm volatile("fxsave %0" : "=m"(state.area) : : "memory");
}

void RestoreFloatingPointState(const FloatingPointState& state) {
  // Only the x87 part and MXCSR go back. The vector registers keep what they
  // hold now: some calling conventions expect a callee to preserve a few of
  // them, and loading stale contents there would clobber the caller's values.
  FloatingPointState current;
  asm volatile("fxsave %0" : "=m"(current.area) : : "memory");
  std::memcpy(current.area, state.area, kX87AndSseControlBytes);
  asm volatile("fxrstor %0" : : "m"(current.area) : "memory");
}

std::uint16_t CurrentX87ControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  // Bit 6 is reserved and reads as 1 on most processors whatever was loaded.
  return control & kX87ControlFields;
}

#else

void LoadFloatingPointMode() {
  // The default environment is round to nearest with no traps enabled.
  std::fesetenv(FE_DFL_ENV);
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
