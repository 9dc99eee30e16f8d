// The SSE2 kernels: the tables by ranges of bytes (case_kernels_simd.h), or,
// for a table whose ranges fit only below 128 (every code page's), by those
// ranges and a lookup for each byte of 128 and up.
#if defined(__i386__) || defined(__x86_64__)

#include <bit>

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace {

using Ranges1 = RangeChannels<V128, 1>;
using Ranges3 = RangeChannels<V128, kMixedChannels>;

// The bytes of 128 and up of a block of 16, as bits.
unsigned HighBytes(__m128i block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }

// At most three bits set: few enough bytes to look up after the vector.
bool FewBits(unsigned bits) {
  bits &= bits - 1;
  bits &= bits - 1;
  return (bits & (bits - 1)) == 0;
}

}  // namespace

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateSse2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  const Ranges1 channels(plan.ranges);
  TranslateVectors<V128>(TranslateStep<V128, Ranges1>{channels}, p, length);
}

// Blocks of 16 bytes: the ranges below 128 move a block's bytes by a vector,
// and each byte of 128 and up (which no range moves) is then looked up on its
// own, when there are at most three; a block with more is looked up a byte at
// a time, as are the last bytes, fewer than 16. On text, whose blocks have a
// few such bytes at most, that is less work than a lookup per byte.
CASE_KERNEL_ENTRY void TranslateSse2Lookups(const TranslatePlan& plan, unsigned char* p,
                                            std::uint32_t length) {
  const Ranges1 channels(plan.lowRanges);
  const TranslateStep<V128, Ranges1> step{channels};
  std::uint32_t i = 0;
  for (; i + V128::kWidth <= length; i += V128::kWidth) {
    __m128i block = V128::Load(p + i);
    unsigned high = HighBytes(block);
    if (FewBits(high)) {
      V128::Store(p + i, step(block));
      for (; high != 0; high &= high - 1) {
        unsigned char* b = p + i + std::countr_zero(high);
        *b = plan.map[*b];
      }
    } else {
      TranslateBytes(plan, p + i, V128::kWidth);
    }
  }
  TranslateBytes(plan, p + i, length - i);
}

CASE_KERNEL_ENTRY void MixedSse2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) {
    MixedBytes(plan, p, length, 0);
    return;
  }
  const Ranges3 channels(plan.ranges);
  MixedVectors<V128>(plan, MixedStep<V128, Ranges3>{channels, V128::Zero()}, p, length);
}

// Blocks of 16 bytes: a block below 128 by the ranges, any other a byte at a
// time; `before` carries the letter mark of the last byte of a block, as the
// input had it, to the next.
CASE_KERNEL_ENTRY void MixedSse2Lookups(const MixedPlan& plan, unsigned char* p,
                                        std::uint32_t length) {
  const Ranges3 channels(plan.lowRanges);
  MixedStep<V128, Ranges3> step{channels, V128::Zero()};
  unsigned char before = 0;
  std::uint32_t i = 0;
  for (; i + V128::kWidth <= length; i += V128::kWidth) {
    __m128i block = V128::Load(p + i);
    if (HighBytes(block) != 0) {
      before = MixedBytes(plan, p + i, V128::kWidth, before);
      continue;
    }
    step.Restart(before != 0);
    before = plan.letter[p[i + V128::kWidth - 1]];
    V128::Store(p + i, step(block));
  }
  MixedBytes(plan, p + i, length - i, before);
}

CASE_KERNEL_ENTRY void Rot13Sse2(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  if (length < 64) return Rot13Short<V128, V128>(p, length);
  Rot13Vectors<V128>(p, length);
}

}  // namespace case_kernels

#endif
