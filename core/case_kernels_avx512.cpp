// The AVX-512 kernels: a full lookup in a 256-byte table held in four
// registers, with VBMI's two-table byte permutes (one for each half of the
// table, the index's bit 7 choosing between them), 64 bytes at a time and the
// last, partial vector by masked loads and stores. Compiled with AVX-512 F, BW
// and VBMI.
#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "core/case_kernels.h"

namespace {

constexpr std::uint32_t kWidth = 64;

struct Table {
  __m512i quarter[4];
  explicit Table(const unsigned char* t) {
    for (unsigned q = 0; q < 4; ++q) quarter[q] = _mm512_load_si512(t + 64 * q);
  }
  __m512i operator()(__m512i index, __mmask64 highHalf) const {
    __m512i low = _mm512_permutex2var_epi8(quarter[0], index, quarter[1]);
    __m512i high = _mm512_permutex2var_epi8(quarter[2], index, quarter[3]);
    return _mm512_mask_blend_epi8(highHalf, low, high);
  }
};

// The first `count` (1 to 63) bytes.
__mmask64 FirstBytes(std::uint32_t count) {
  return static_cast<__mmask64>((std::uint64_t{1} << count) - 1);
}

// On a long text, the bytes before the first 64-byte boundary, done first
// by masked loads and stores, so that the loop's loads and stores do not
// cross cache lines (OLE strings start 4 bytes past their allocation). None
// on a short text, whose one or two vectors gain nothing from it.
std::uint32_t BytesToBoundary(const unsigned char* p, std::uint32_t length) {
  if (length < 4 * kWidth) return 0;
  return static_cast<std::uint32_t>(-reinterpret_cast<std::uintptr_t>(p) % kWidth);
}

}  // namespace

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateAvx512(const unsigned char* map, unsigned char* p,
                                       std::uint32_t length) {
  const Table table(map);
  std::uint32_t i = BytesToBoundary(p, length);
  if (i != 0) {
    __mmask64 head = FirstBytes(i);
    __m512i bytes = _mm512_maskz_loadu_epi8(head, p);
    _mm512_mask_storeu_epi8(p, head, table(bytes, _mm512_movepi8_mask(bytes)));
  }
#pragma GCC unroll 2
  for (; i + kWidth <= length; i += kWidth) {
    __m512i bytes = _mm512_loadu_si512(p + i);
    _mm512_storeu_si512(p + i, table(bytes, _mm512_movepi8_mask(bytes)));
  }
  if (i < length) {
    __mmask64 tail = FirstBytes(length - i);
    __m512i bytes = _mm512_maskz_loadu_epi8(tail, p + i);
    _mm512_mask_storeu_epi8(p + i, tail, table(bytes, _mm512_movepi8_mask(bytes)));
  }
}

CASE_KERNEL_ENTRY void MixedAvx512(const MixedPlan& plan, unsigned char* p,
                                   std::uint32_t length) {
  const Table first(plan.first), rest(plan.rest), letter(plan.letter);
  // Byte i of the result takes byte i - 1 of the first operand; byte 0 takes
  // byte 63 of the second (index bit 6).
  alignas(64) unsigned char back[kWidth];
  back[0] = 64 + 63;
  for (unsigned i = 1; i < kWidth; ++i) back[i] = static_cast<unsigned char>(i - 1);
  const __m512i shiftIn = _mm512_load_si512(back);
  __m512i before = _mm512_setzero_si512();  // no letter before the text
  auto step = [&](__m512i bytes) {
    __mmask64 highHalf = _mm512_movepi8_mask(bytes);
    __m512i marks = letter(bytes, highHalf);
    __mmask64 afterLetter = _mm512_movepi8_mask(_mm512_permutex2var_epi8(marks, shiftIn, before));
    before = marks;
    return _mm512_mask_blend_epi8(afterLetter, first(bytes, highHalf), rest(bytes, highHalf));
  };
  std::uint32_t i = BytesToBoundary(p, length);
  if (i != 0) {
    // The letter mark of the head's last byte, as the input has it, is the
    // next vector's byte before.
    auto mark = static_cast<char>(plan.letter[p[i - 1]]);
    __mmask64 head = FirstBytes(i);
    _mm512_mask_storeu_epi8(p, head, step(_mm512_maskz_loadu_epi8(head, p)));
    before = _mm512_set1_epi8(mark);
  }
  // 32-bit code has 8 vector registers, so the three tables are read from
  // the stack in the loop; unrolled four times there, it ran 64 KiB in 0.89
  // to 0.94 of the time it took unrolled twice.
#if defined(__i386__)
#pragma GCC unroll 4
#else
#pragma GCC unroll 2
#endif
  for (; i + kWidth <= length; i += kWidth) _mm512_storeu_si512(p + i, step(_mm512_loadu_si512(p + i)));
  if (i < length) {
    __mmask64 tail = FirstBytes(length - i);
    _mm512_mask_storeu_epi8(p + i, tail, step(_mm512_maskz_loadu_epi8(tail, p + i)));
  }
}

}  // namespace case_kernels

#endif
