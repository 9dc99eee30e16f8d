// The SSE2 kernels: the tables by ranges of bytes (case_kernels_simd.h), or,
// for a table whose ranges fit only below 128, by those ranges and a lookup
// for each byte of 128 and up.
#if defined(__i386__) || defined(__x86_64__)

#include <bit>

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace {

using Ranges1 = RangeChannels<V128, 1>;
using Ranges3 = RangeChannels<V128, kMixedChannels>;

// A vector's bytes as an array, for the lookups.
struct Bytes16 {
  alignas(16) unsigned char b[16];
  explicit Bytes16(__m128i v) { V128::Store(b, v); }
  __m128i Vector() const { return V128::Load(b); }
};

// Upper, lower or toggle case by the ranges below 128; the bytes of 128 and
// up (none moves by those ranges) are looked up, one by one, in the vectors
// that have them.
struct TranslateLookupsStep {
  Ranges1 channels;
  const unsigned char* map;
  __m128i operator()(__m128i bytes) const {
    __m128i out = TranslateStep<V128, Ranges1>{channels}(bytes);
    auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if (high == 0) return out;
    const Bytes16 in(bytes);
    Bytes16 result(out);
    for (; high != 0; high &= high - 1) {
      unsigned i = static_cast<unsigned>(std::countr_zero(high));
      result.b[i] = map[in.b[i]];
    }
    return result.Vector();
  }
};

// Mixed case by the ranges below 128; a vector with a byte of 128 or up is
// done a byte at a time, its letter marks looked up too for the vector after
// it. `before` is as in MixedStep.
struct MixedLookupsStep {
  Ranges3 channels;
  const MixedPlan& plan;
  __m128i before;
  void Restart(bool letterBefore) { before = V128::Set1(letterBefore ? 0xFF : 0); }
  __m128i operator()(__m128i bytes) {
    if (_mm_movemask_epi8(bytes) == 0) {
      MixedStep<V128, Ranges3> step{channels, before};
      __m128i out = step(bytes);
      before = step.before;
      return out;
    }
    const Bytes16 in(bytes);
    Bytes16 result(bytes), marks(bytes);
    unsigned char mark = Bytes16(before).b[15];
    for (unsigned i = 0; i < 16; ++i) {
      unsigned char b = in.b[i];
      result.b[i] = mark ? plan.rest[b] : plan.first[b];
      mark = marks.b[i] = plan.letter[b];
    }
    before = marks.Vector();
    return result.Vector();
  }
};

}  // namespace

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateSse2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  const Ranges1 channels(plan.ranges);
  TranslateVectors<V128>(TranslateStep<V128, Ranges1>{channels}, p, length);
}

CASE_KERNEL_ENTRY void TranslateSse2Lookups(const TranslatePlan& plan, unsigned char* p,
                                            std::uint32_t length) {
  if (length < V128::kWidth) return TranslateBytes(plan, p, length);
  TranslateVectors<V128>(TranslateLookupsStep{Ranges1(plan.lowRanges), plan.map}, p, length);
}

CASE_KERNEL_ENTRY void MixedSse2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return MixedBytes(plan, p, length, 0);
  const Ranges3 channels(plan.ranges);
  MixedVectors<V128>(plan, MixedStep<V128, Ranges3>{channels, V128::Zero()}, p, length);
}

CASE_KERNEL_ENTRY void MixedSse2Lookups(const MixedPlan& plan, unsigned char* p,
                                        std::uint32_t length) {
  if (length < V128::kWidth) return MixedBytes(plan, p, length, 0);
  MixedVectors<V128>(plan, MixedLookupsStep{Ranges3(plan.lowRanges), plan, V128::Zero()}, p,
                     length);
}

CASE_KERNEL_ENTRY void Rot13Sse2(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  if (length < V128::kWidth) return Rot13Bytes(p, length);
  Rot13Vectors<V128>(p, length);
}

}  // namespace case_kernels

#endif
