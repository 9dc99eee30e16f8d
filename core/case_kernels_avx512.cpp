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

namespace {

// The index of a permute that moves the bytes of its first operand up by one
// place: byte i takes byte i - 1, and byte 0 takes byte 63 of the second
// operand (index bit 6).
struct BackIndex {
  alignas(64) unsigned char bytes[kWidth];
};
constexpr BackIndex kBack = [] {
  BackIndex back{};
  back.bytes[0] = 64 + 63;
  for (unsigned i = 1; i < kWidth; ++i) back.bytes[i] = static_cast<unsigned char>(i - 1);
  return back;
}();

// Each byte of a vector moved up by one place, byte 0 taking byte 63 of the
// vector before.
struct ShiftIn {
#if defined(__i386__)
  // Two shifts: with 8 vector registers, none is given to a permute's index.
  __m512i operator()(__m512i bytes, __m512i before) const {
    // Lanes moved up by one (the masked form, with every lane set: the plain
    // one has the compiler warn of its undefined pass-through operand).
    __m512i lanes = _mm512_mask_alignr_epi32(bytes, 0xFFFF, bytes, before, 12);
    return _mm512_alignr_epi8(bytes, lanes, 15);
  }
#else
  // One permute, faster than the two shifts where registers are plenty.
  __m512i index = _mm512_load_si512(kBack.bytes);
  __m512i operator()(__m512i bytes, __m512i before) const {
    return _mm512_permutex2var_epi8(bytes, index, before);
  }
#endif
};

// Mixed case by classes (ClassShape): one full lookup gives each byte's
// class; the classes moved up by one byte (the last of one vector coming in
// at byte 0 of the next) give each byte the letter bit of the byte before.
// A byte's amount is then one permute of the 64 amounts, by its class's pair
// number and the letter bit of the byte before it (ClassShape).
void MixedByClasses(const ClassShape& shape, unsigned char* p, std::uint32_t length) {
  const __m512i classes0 = _mm512_load_si512(shape.classes);
  const __m512i classes2 = _mm512_load_si512(shape.classes + 128);
  const __m512i pairBits = _mm512_set1_epi8(kMaxAmountPairs - 1);
  const ShiftIn shiftIn;
  const __m512i amounts = _mm512_load_si512(shape.amounts);
#if !defined(__i386__)
  const __m512i classes1 = _mm512_load_si512(shape.classes + 64);
  const __m512i classes3 = _mm512_load_si512(shape.classes + 192);
#endif
  __m512i before = _mm512_setzero_si512();  // no letter before the text
  auto step = [&](__m512i bytes) {
#if defined(__i386__)
    // In 32-bit code, with its 8 vector registers, two quarters of the class
    // table are read from the plan by the permutes themselves, each step,
    // rather than from copies that the compiler would keep on the stack: the
    // empty statement tells it that the pointer to the plan may have changed.
    const ClassShape* t = &shape;
    asm("" : "+r"(t));
    const __m512i classes1 = _mm512_load_si512(t->classes + 64);
    const __m512i classes3 = _mm512_load_si512(t->classes + 192);
#endif
    __mmask64 highHalf = _mm512_movepi8_mask(bytes);
    __m512i low = _mm512_permutex2var_epi8(classes0, bytes, classes1);
    __m512i high = _mm512_permutex2var_epi8(classes2, bytes, classes3);
    __m512i own = _mm512_mask_blend_epi8(highHalf, low, high);
    __m512i previous = shiftIn(own, before);
    before = own;
    // The pair bits of the byte's own class, the rest of the one before it.
    __m512i index = _mm512_ternarylogic_epi32(own, previous, pairBits, 0xE4);
    // (The zero-masked form, with every byte kept: the plain one has the
    // compiler warn of its undefined pass-through operand.)
    return _mm512_add_epi8(bytes, _mm512_maskz_permutexvar_epi8(~__mmask64{0}, index, amounts));
  };
  std::uint32_t i = BytesToBoundary(p, length);
  if (i != 0) {
    // The class of the head's last byte, as the input has it, is the next
    // vector's byte before.
    auto last = static_cast<char>(shape.classes[p[i - 1]]);
    __mmask64 head = FirstBytes(i);
    _mm512_mask_storeu_epi8(p, head, step(_mm512_maskz_loadu_epi8(head, p)));
    before = _mm512_set1_epi8(last);
  }
#pragma GCC unroll 2
  for (; i + kWidth <= length; i += kWidth) _mm512_storeu_si512(p + i, step(_mm512_loadu_si512(p + i)));
  if (i < length) {
    __mmask64 tail = FirstBytes(length - i);
    _mm512_mask_storeu_epi8(p + i, tail, step(_mm512_maskz_loadu_epi8(tail, p + i)));
  }
}

}  // namespace

CASE_KERNEL_ENTRY void MixedAvx512(const MixedPlan& plan, unsigned char* p,
                                   std::uint32_t length) {
  if (plan.classes.fits) return MixedByClasses(plan.classes, p, length);
  const Table first(plan.first), rest(plan.rest), letter(plan.letter);
  const __m512i shiftIn = _mm512_load_si512(kBack.bytes);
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
