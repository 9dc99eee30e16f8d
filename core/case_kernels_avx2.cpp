// The AVX2 kernels: the tables by nibble rectangles, 32 bytes at a time, and
// 16 at a time for a text of 16 to 31 bytes (case_kernels_simd.h). Compiled
// with AVX2.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"

namespace {

template <unsigned Groups>
void TranslateNibbles(const TranslatePlan& plan, unsigned char* p, std::uint32_t length) {
  if (length >= V256::kWidth) {
    TranslateVectors<V256>(NibbleChannels<V256, 1, Groups>(plan.nibbles), p, length);
  } else {
    TranslateVectors<V128>(NibbleChannels<V128, 1, Groups>(plan.nibbles), p, length);
  }
}

template <unsigned Groups>
void MixedNibbles(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length >= V256::kWidth) {
    MixedVectors<V256>(plan, NibbleChannels<V256, kMixedChannels, Groups>(plan.nibbles), p,
                       length);
  } else {
    MixedVectors<V128>(plan, NibbleChannels<V128, kMixedChannels, Groups>(plan.nibbles), p,
                       length);
  }
}

}  // namespace

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateAvx2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  if (plan.nibbles.groups == 1) {
    TranslateNibbles<1>(plan, p, length);
  } else {
    TranslateNibbles<2>(plan, p, length);
  }
}

CASE_KERNEL_ENTRY void MixedAvx2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return MixedBytes(plan, p, length, 0);
  if (plan.nibbles.groups == 1) {
    MixedNibbles<1>(plan, p, length);
  } else {
    MixedNibbles<2>(plan, p, length);
  }
}

CASE_KERNEL_ENTRY void Rot13Avx2(unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return Rot13Bytes(p, length);
  if (length >= V256::kWidth) {
    Rot13Vectors<V256>(p, length);
  } else {
    Rot13Vectors<V128>(p, length);
  }
}

}  // namespace case_kernels

#endif
