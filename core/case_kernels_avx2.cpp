// The AVX2 kernels: the tables by nibble rectangles, 32 bytes at a time, and
// texts below 64 bytes by 16-byte vectors (case_kernels_simd.h). Compiled
// with AVX2.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace case_kernels {

// Texts below 64 bytes by 16-byte vectors, as ShortSweep does them: quicker
// there than 32-byte ones.
constexpr std::uint32_t kShort = 64;

CASE_KERNEL_ENTRY void TranslateAvx2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < kShort) return TranslateShortByNibbles<V128, V128>(plan, p, length);
  TranslateByNibbles<V256>(plan.nibbles, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < kShort) return MixedShortByNibbles<V128>(plan, p, length);
  MixedByNibbles<V256>(plan, p, length);
}

CASE_KERNEL_ENTRY void Rot13Avx2(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  if (length < kShort) return Rot13Short<V128, V128, Rot13SignStep>(p, length);
  Rot13Vectors<V256, Rot13SignStep>(p, length);
}

}  // namespace case_kernels

#endif
