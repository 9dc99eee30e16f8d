// The AVX2 kernels: the tables by nibble rectangles, 32 bytes at a time, and
// texts below 64 bytes by 16-byte vectors (case_kernels_simd.h). Compiled
// with AVX2.
#if defined(__i386__) || defined(__x86_64__)

#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace {

// The texts of 64 bytes and more, in functions of their own: in 32-bit code a
// function that keeps 32-byte vectors on the stack aligns it to 32 bytes
// first, which the short texts need not wait for.
[[gnu::noinline]] void TranslateLong(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  TranslateByNibbles<V256>(plan.nibbles, p, length);
}

[[gnu::noinline]] void MixedLong(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  MixedByNibbles<V256>(plan, p, length);
}

[[gnu::noinline]] void MixedCodesLong(const MixedPlan& plan, unsigned char* p,
                                      std::uint32_t length) {
  MixedByCodes<V256>(plan, p, length);
}

[[gnu::noinline]] void Rot13Long(unsigned char* p, std::uint32_t length) {
  Rot13Vectors<V256, Rot13SignStep>(p, length);
}

// Texts below 64 bytes by 16-byte vectors, as ShortSweep does them: quicker
// there than 32-byte ones.
constexpr std::uint32_t kShort = 64;

}  // namespace

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateAvx2(const TranslatePlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  if (length < kShort) return TranslateShortByNibbles<V128, V128>(plan, p, length);
  TranslateLong(plan, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx2(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  if (length < kShort) return MixedShortByNibbles<V128>(plan, p, length);
  MixedLong(plan, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx2Codes(const MixedPlan& plan, unsigned char* p,
                                      std::uint32_t length) {
  if (length < kShort) return MixedShortByCodes<V128>(plan, p, length);
  MixedCodesLong(plan, p, length);
}

CASE_KERNEL_ENTRY void Rot13Avx2(const TranslatePlan&, unsigned char* p, std::uint32_t length) {
  if (length < kShort) return Rot13Short<V128, V128, Rot13SignStep>(p, length);
  Rot13Long(p, length);
}

}  // namespace case_kernels

#endif
