// The eight operations by id: the table that maps an operation button's id
// to its transform or reference conversion, and ApplyOperation, which runs
// one of them on a text without touching any control. Also the ids of the
// controls that dispatch reads and writes.
//
// Relies on the transforms and reference conversions of core/.
#pragma once

#include <cstdint>

#include "core/byte_string.h"

// Operation ids, which are the buttons' control ids.
inline constexpr std::int32_t kUpperCaseId = 110;      // mUCASER
inline constexpr std::int32_t kLowerCaseId = 111;      // mLCASER
inline constexpr std::int32_t kToggleCaseId = 112;     // mTCASER
inline constexpr std::int32_t kMixedCaseId = 113;      // mMCASER
inline constexpr std::int32_t kRot13Id = 114;          // mROT13
inline constexpr std::int32_t kRefUpperCaseId = 115;   // RefUpperCase
inline constexpr std::int32_t kRefLowerCaseId = 116;   // RefLowerCase
inline constexpr std::int32_t kRefMixedCaseId = 117;   // RefMixedCase

// The in-place operations run from kUpperCaseId to kRot13Id, the reference
// conversions from kRefUpperCaseId to kRefMixedCaseId.
inline constexpr std::int32_t kInPlaceOperationCount = kRot13Id - kUpperCaseId + 1;

// The controls dispatch reads and writes.
inline constexpr std::int32_t kOperationInputId = 130;
inline constexpr std::int32_t kOperationOutputId = 132;
inline constexpr std::int32_t kRepeatId = 140;

// True for the ids of the eight operations.
bool IsOperationId(std::int32_t id);
// True for the five in-place operations, which work on a work string.
bool IsInPlaceOperationId(std::int32_t id);

// Maps an id and an input to the result text, touching no control. For the
// in-place operations the input is copied into `work`, transformed there and
// copied into `result`; for the reference conversions `result` becomes the
// fresh conversion of the input. The input is never changed; an id outside
// the table leaves `result` as it was.
void ApplyOperation(std::int32_t id, const ByteString& input, ByteString& work,
                    ByteString& result);
