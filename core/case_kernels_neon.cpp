// The NEON kernels of 64-bit ARM: the tables by nibble rectangles, 16 bytes
// at a time, and ROT13 by compares; below 64 bytes in the short texts' shape
// of every level (case_kernels_simd.h). NEON is part of the
// 64-bit ARM architecture, so this needs no instruction set of its own.
#if defined(__aarch64__)

#include "core/case_kernels_simd.h"
#include "core/case_vectors_neon.h"

namespace case_kernels {

void TranslateNeon(const TranslatePlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < 64) return TranslateShortByNibbles<V128, V128>(plan, p, length);
  TranslateByNibbles<V128>(plan.nibbles, p, length);
}

void MixedNeon(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < 64) return MixedShortByNibbles<V128>(plan, p, length);
  MixedByNibbles<V128>(plan, p, length);
}

void MixedNeonCodes(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < 64) return MixedShortByCodes<V128>(plan, p, length);
  MixedByCodes<V128>(plan, p, length);
}

// By compares: NEON has no byte sign operation for Rot13SignStep.
void Rot13Neon(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  if (length < 64) return Rot13Short<V128, V128>(p, length);
  Rot13Vectors<V128>(p, length);
}

}  // namespace case_kernels

#endif
