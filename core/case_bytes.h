// The transforms a byte at a time, for every level's kernels: the texts
// shorter than a vector, and the one ROT13 of a byte that every kernel and
// the ROT13 table are made from. Everything here has internal linkage, since
// the kernels of each level are compiled with that level's instruction set:
// no function compiled for one level may stand in for another's.
#pragma once

#include <cstdint>

#include "core/case_kernels.h"

namespace {

// ROT13 of one byte without a branch: b | 0x20 folds 'A'..'Z' onto 'a'..'z'
// and nothing else onto them; the first 13 letters move forward 13 places,
// the others back. With no branch, the compiler can do many bytes at once
// with vector instructions where it has them.
inline unsigned char Rot13Byte(unsigned char b) {
  auto offset = static_cast<unsigned char>((b | 0x20) - 'a');
  unsigned char step = offset < 13 ? 13 : static_cast<unsigned char>(-13);
  return offset < 26 ? static_cast<unsigned char>(b + step) : b;
}

inline void TranslateBytes(const TranslatePlan& plan, unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) p[i] = plan.map[p[i]];
}

// `before` is nonzero when the byte before the text is a letter.
inline void MixedBytes(const MixedPlan& plan, unsigned char* p, std::uint32_t length,
                       unsigned char before) {
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    p[i] = before ? plan.rest[b] : plan.first[b];
    before = plan.letter[b];
  }
}

inline void Rot13Bytes(unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) p[i] = Rot13Byte(p[i]);
}

}  // namespace
