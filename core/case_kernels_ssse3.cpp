// The SSSE3 kernels: the tables by nibble rectangles, 16 bytes at a time
// (case_kernels_simd.h). Compiled with SSSE3.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateSsse3(const TranslatePlan& plan, unsigned char* p,
                                      std::uint32_t length) {
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  if (plan.nibbles.groups == 1) {
    TranslateVectors<V128>(NibbleChannels<V128, 1, 1>(plan.nibbles), p, length);
  } else {
    TranslateVectors<V128>(NibbleChannels<V128, 1, 2>(plan.nibbles), p, length);
  }
}

CASE_KERNEL_ENTRY void MixedSsse3(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return MixedBytes(plan, p, length, 0);
  if (plan.nibbles.groups == 1) {
    MixedVectors<V128>(plan, NibbleChannels<V128, kMixedChannels, 1>(plan.nibbles), p, length);
  } else {
    MixedVectors<V128>(plan, NibbleChannels<V128, kMixedChannels, 2>(plan.nibbles), p, length);
  }
}

}  // namespace case_kernels

#endif
