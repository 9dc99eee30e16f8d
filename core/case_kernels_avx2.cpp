// The AVX2 kernels: the tables by nibble rectangles, 32 bytes at a time, and
// 16 at a time for a text of 16 to 31 bytes (case_kernels_simd.h). Compiled
// with AVX2.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateAvx2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  if (length < V256::kWidth) return TranslateByNibbles<V128>(plan.nibbles, p, length);
  TranslateByNibbles<V256>(plan.nibbles, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) {
    MixedBytes(plan, p, length, 0);
    return;
  }
  if (length < V256::kWidth) return MixedByNibbles<V128>(plan, p, length);
  MixedByNibbles<V256>(plan, p, length);
}

CASE_KERNEL_ENTRY void Rot13Avx2(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  if (length < V256::kWidth) return Rot13Short<V128, V128, Rot13SignStep>(p, length);
  if (length < 2 * V256::kWidth) return Rot13Short<V256, V128, Rot13SignStep>(p, length);
  Rot13Vectors<V256, Rot13SignStep>(p, length);
}

}  // namespace case_kernels

#endif
