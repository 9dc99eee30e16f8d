// Command dispatch: turns a click on one of the eight operation buttons into
// a run of the operation on the input box's text and shows the result in the
// output box; with the check box ticked, a timed run of 100,000 repetitions
// and its report.
//
// Relies on the transforms and reference conversions of core/ and on the
// dialog layer's control operations.
#pragma once

#include <cstdint>

#include "core/byte_string.h"
#include "platform/win32.h"

// Operation ids, which are the buttons' control ids.
inline constexpr std::int32_t kUpperCaseId = 110;      // mUCASER
inline constexpr std::int32_t kLowerCaseId = 111;      // mLCASER
inline constexpr std::int32_t kToggleCaseId = 112;     // mTCASER
inline constexpr std::int32_t kMixedCaseId = 113;      // mMCASER
inline constexpr std::int32_t kRot13Id = 114;          // mROT13
inline constexpr std::int32_t kRefUpperCaseId = 115;   // RefUpperCase
inline constexpr std::int32_t kRefLowerCaseId = 116;   // RefLowerCase
inline constexpr std::int32_t kRefMixedCaseId = 117;   // RefMixedCase

// The controls dispatch reads and writes.
inline constexpr std::int32_t kOperationInputId = 130;
inline constexpr std::int32_t kOperationOutputId = 132;
inline constexpr std::int32_t kRepeatId = 140;

// Maps an id and an input to the result text, touching no control. For the
// in-place operations (110 to 114) the input is copied into `work`,
// transformed there and copied into `result`; for the reference conversions
// (115 to 117) `result` becomes the fresh conversion of the input. The input
// is never changed; an id outside the table leaves `result` as it was.
void ApplyOperation(std::int32_t id, const ByteString& input, ByteString& work,
                    ByteString& result);

// One click: reads control 130, runs the operation once (or, with check box
// 140 ticked, the timed run and report) and writes the result to control 132.
void RunOperation(HWND dialog, std::int32_t id);
