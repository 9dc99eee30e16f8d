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

// `before` is nonzero when the byte before the text is a letter; returns the
// letter mark of the text's last byte, as the input had it (`before` for an
// empty text).
// Each byte is looked up in the table that the byte before it chose, with no
// branch on whether it was a letter.
inline unsigned char MixedBytes(const MixedPlan& plan, unsigned char* p, std::uint32_t length,
                                unsigned char before) {
  const unsigned char* map = before ? plan.rest : plan.first;
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    p[i] = map[b];
    map = plan.letter[b] ? plan.rest : plan.first;
  }
  return map == plan.rest ? 0xFF : 0;
}

inline void Rot13Bytes(unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) p[i] = Rot13Byte(p[i]);
}

}  // namespace
