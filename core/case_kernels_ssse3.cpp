// The SSSE3 kernels: the tables by nibble rectangles, 16 bytes at a time
// (case_kernels_simd.h). Compiled with SSSE3.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace case_kernels {

// A text of 63 bytes takes the short path and one of 64 the vector loop, so that loop is never
// entered with less than 64 bytes.
CASE_KERNEL_ENTRY void TranslateSsse3(const TranslatePlan& plan, unsigned char* p,
                                      std::uint32_t length) {
  if (length < 64) return TranslateShortByNibbles<V128, V128>(plan, p, length);
  TranslateByNibbles<V128>(plan.nibbles, p, length);
}

CASE_KERNEL_ENTRY void MixedSsse3(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < 64) return MixedShortByNibbles<V128>(plan, p, length);
  MixedByNibbles<V128>(plan, p, length);
}

// Takes the same arguments and splits at the same length as MixedSsse3; only the helpers differ.
CASE_KERNEL_ENTRY void MixedSsse3Codes(const MixedPlan& plan, unsigned char* p,
                                       std::uint32_t length) {
  if (length < 64) return MixedShortByCodes<V128>(plan, p, length);
  MixedByCodes<V128>(plan, p, length);
}

// The plan goes unread: ROT13 needs no table, and the parameter just keeps the signature of
// TranslateSsse3.
CASE_KERNEL_ENTRY void Rot13Ssse3(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  // Both paths name Rot13SignStep, where Rot13Sse2 leaves the default step, so change the two
  // calls together.
  if (length < 64) return Rot13Short<V128, V128, Rot13SignStep>(p, length);
  Rot13Vectors<V128, Rot13SignStep>(p, length);
}

}  // namespace case_kernels

#endif
