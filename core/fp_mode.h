// The process's floating-point mode.
//
// All arithmetic runs with 64-bit significands (the x87 extended format), round
// to nearest with ties to even, and every exception masked. Platform functions
// may leave the mode changed, so callers reload it after their platform calls
// (PlatformCall), or save the whole floating-point state around a call and
// restore it after (ScopedFloatingPointState).
//
// Where there is no x87 unit the same rounding and masked exceptions apply to
// the widest format the target has (long double may then be plain double).
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

// x87 control word: all exceptions masked, 64-bit precision, round to nearest.
inline constexpr std::uint16_t kX87ControlWord = 0x133F;
// SSE control and status: all exceptions masked, round to nearest, no
// flush-to-zero.
inline constexpr std::uint32_t kSseControlWord = 0x1F80;

// Loads the process mode into the floating-point unit(s).
void LoadFloatingPointMode();

// Calls the platform function `function` with `arguments`, loads the process
// mode again after it, whatever the function did to it, and gives back the
// function's result: PlatformCall(SendMessageA, window, WM_CLOSE, 0, 0).
template <typename Function, typename... Arguments>
decltype(auto) PlatformCall(Function function, Arguments&&... arguments) {
  if constexpr (std::is_void_v<std::invoke_result_t<Function, Arguments...>>) {
    function(std::forward<Arguments>(arguments)...);
    LoadFloatingPointMode();
  } else {
    auto result = function(std::forward<Arguments>(arguments)...);
    LoadFloatingPointMode();
    return result;
  }
}

// The whole floating-point state: the x87 control, status and tag words, the
// eight x87 registers, and the SSE control and status register. Restoring it
// leaves the vector registers' contents alone.
struct FloatingPointState {
  alignas(16) unsigned char area[512];
};
void SaveFloatingPointState(FloatingPointState& state);
void RestoreFloatingPointState(const FloatingPointState& state);

// The whole floating-point state, saved when this is made and restored when it
// goes, however its scope is left:
//   { ScopedFloatingPointState kept; MessageBoxA(...); }
class ScopedFloatingPointState {
 public:
  ScopedFloatingPointState() { SaveFloatingPointState(saved_); }
  ~ScopedFloatingPointState() { RestoreFloatingPointState(saved_); }
  ScopedFloatingPointState(const ScopedFloatingPointState&) = delete;
  ScopedFloatingPointState& operator=(const ScopedFloatingPointState&) = delete;

 private:
  FloatingPointState saved_;
};

// The defined fields of the x87 control word: exception masks, precision,
// rounding and infinity control.
inline constexpr std::uint16_t kX87ControlFields = 0x1F3F;
// The x87 control word now in force, its reserved bits clear (0 where there is
// no x87 unit).
std::uint16_t CurrentX87ControlWord();
