// The process's floating-point mode.
//
// All arithmetic runs with 64-bit significands (the x87 extended format), round
// to nearest with ties to even, and every exception masked. Platform functions
// may leave the mode changed, so callers reload it after their platform calls,
// or save the whole floating-point state around a call and restore it after.
//
// Where there is no x87 unit the same rounding and masked exceptions apply to
// the widest format the target has (long double may then be plain double).
#pragma once

#include <cstdint>

// x87 control word: all exceptions masked, 64-bit precision, round to nearest.
inline constexpr std::uint16_t kX87ControlWord = 0x133F;
// SSE control and status: all exceptions masked, round to nearest, no
// flush-to-zero.
inline constexpr std::uint32_t kSseControlWord = 0x1F80;

// Loads the process mode into the floating-point unit(s).
void LoadFloatingPointMode();

// The whole floating-point state: the x87 control, status and tag words, the
// eight x87 registers, and the SSE control and status register. Restoring it
// leaves the vector registers' contents alone.
struct FloatingPointState {
  alignas(16) unsigned char area[512];
};
void SaveFloatingPointState(FloatingPointState& state);
void RestoreFloatingPointState(const FloatingPointState& state);

// The defined fields of the x87 control word: exception masks, precision,
// rounding and infinity control.
inline constexpr std::uint16_t kX87ControlFields = 0x1F3F;
// The x87 control word now in force, its reserved bits clear (0 where there is
// no x87 unit).
std::uint16_t CurrentX87ControlWord();
