// The AVX2 kernels: the tables by nibble rectangles, 32 bytes at a time
// (case_kernels_simd.h); texts below 64 bytes by the SSSE3 kernels.
// Compiled with AVX2.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace case_kernels {

// Texts below 64 bytes are done by the SSSE3 kernels (16-byte vectors, as
// ShortSweep does them), which were quicker there than the same code for
// 32-byte vectors built with AVX2: the AVX2 build makes each constant from a
// general register by a broadcast, not by a load, which on so few bytes
// weighs.
constexpr std::uint32_t kShort = 64;

CASE_KERNEL_ENTRY void TranslateAvx2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < kShort) return TranslateSsse3(plan, p, length);
  TranslateByNibbles<V256>(plan.nibbles, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < kShort) return MixedSsse3(plan, p, length);
  MixedByNibbles<V256>(plan, p, length);
}

CASE_KERNEL_ENTRY void Rot13Avx2(const TranslatePlan& plan, unsigned char* p,
                                 std::uint32_t length) {
  if (length < kShort) return Rot13Ssse3(plan, p, length);
  Rot13Vectors<V256, Rot13SignStep>(p, length);
}

}  // namespace case_kernels

#endif
