// The SSE2 kernels: the tables by ranges of bytes (case_kernels_simd.h).
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"

namespace case_kernels {

// Rewrites text in place with 16-byte vectors. Each kernel gives a text shorter than one vector to
// its plain byte loop and a longer one to the shared vector loop, after loading any byte ranges
// from the plan once.
CASE_KERNEL_ENTRY void TranslateSse2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  // 15 bytes go to the byte loop, 16 already to the vectors.
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  const RangeChannels<V128, 1> channels(plan.ranges);
  TranslateVectors<V128>(TranslateStep<V128, RangeChannels<V128, 1>>{channels}, p, length);
}

CASE_KERNEL_ENTRY void MixedSse2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return MixedBytes(plan, p, length, 0);
  using Channels = RangeChannels<V128, kMixedChannels>;
  const Channels channels(plan.ranges);
  // The vector loop gets the plan as well as the channels, unlike in TranslateSse2, where the
  // ranges are all it receives.
  MixedVectors<V128>(plan, MixedStep<V128, Channels>{channels, V128::Zero()}, p, length);
}

// Takes no plan, so it does not depend on the case tables having been built.
CASE_KERNEL_ENTRY void Rot13Sse2(unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return Rot13Bytes(p, length);
  Rot13Vectors<V128>(p, length);
}

}  // namespace case_kernels

#endif
