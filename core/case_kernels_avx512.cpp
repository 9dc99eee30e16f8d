// The AVX-512 kernels: a full lookup in a 256-byte table held in four
// registers, with VBMI's two-table byte permutes (one for each half of the
// table, the index's bit 7 choosing between them), 64 bytes at a time.
// Every kernel has one shape (Sweep): on a long
// text the bytes up to the first 64-byte boundary, then whole vectors, then
// the last, partial vector, the first and the last by masked loads and
// stores. Compiled with AVX-512 F, BW and VBMI.
#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#include <cassert>
#include <cstdint>

#include "core/case_kernels.h"
#include "core/case_kernels_simd.h"
#include "core/case_vectors_x86.h"

namespace {

constexpr std::uint32_t kWidth = 64;

// The first `count` (0 to 63) bytes.
#if defined(__i386__)
// 32-bit code has no 64-bit register to build the mask in: it would build it
// in two halves and store them, and the mask register's 64-bit load of them
// then waits for both stores to retire (it cannot take them from the store
// buffer). One 64-bit load of a ready mask instead.
struct FirstBytesMasks {
  alignas(64) __mmask64 masks[kWidth];
};
constexpr FirstBytesMasks kFirstBytes = [] {
  FirstBytesMasks first{};
  for (std::uint32_t n = 0; n < kWidth; ++n) first.masks[n] = (std::uint64_t{1} << n) - 1;
  return first;
}();
__mmask64 FirstBytes(std::uint32_t count) {
  return _load_mask64(const_cast<__mmask64*>(&kFirstBytes.masks[count]));
}
#else
__mmask64 FirstBytes(std::uint32_t count) {
  return static_cast<__mmask64>((std::uint64_t{1} << count) - 1);
}
#endif

// On a long text, the bytes before the first 64-byte boundary, done first
// by masked loads and stores, so that the loop's loads and stores do not
// cross cache lines (OLE strings start 4 bytes past their allocation). None
// on a short text, whose one or two vectors gain nothing from it.
std::uint32_t BytesToBoundary(const unsigned char* p, std::uint32_t length) {
  if (length < 4 * kWidth) return 0;
  return static_cast<std::uint32_t>(-reinterpret_cast<std::uintptr_t>(p) % kWidth);
}

// `step` on the first `count` (0 to 63) bytes at p, by masked loads and
// stores, which touch no byte outside them.
template <class Step>
inline void Masked(Step& step, unsigned char* p, std::uint32_t count) {
  assert(count < kWidth);
  __mmask64 bytes = FirstBytes(count);
  _mm512_mask_storeu_epi8(p, bytes, step(_mm512_maskz_loadu_epi8(bytes, p)));
}

// The one shape of every kernel here. A step maps 64 bytes to 64 bytes and
// may carry what it needs from one vector to the next; Resume(b) sets it up
// for the text after the head, given b, the head's last byte as the input
// had it.
template <class Step>
inline void Sweep(Step& step, unsigned char* p, std::uint32_t length) {
  std::uint32_t i = BytesToBoundary(p, length);
  if (i != 0) {
    assert(i < length);
    unsigned char lastOfHead = p[i - 1];
    Masked(step, p, i);
    step.Resume(lastOfHead);
  }
#pragma GCC unroll 2
  for (; i + kWidth <= length; i += kWidth) _mm512_storeu_si512(p + i, step(_mm512_loadu_si512(p + i)));
  if (i < length) Masked(step, p + i, length - i);
}

// A lookup in a 256-byte table; `highHalf` marks the bytes of 128 and up.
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

struct LookupStep {
  Table table;
  __m512i operator()(__m512i bytes) const { return table(bytes, _mm512_movepi8_mask(bytes)); }
  void Resume(unsigned char) {}
};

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

// For 16 bytes in the low bytes of a register (Low128 below): each byte
// moved up by one place within its 16-byte lane, byte 0 taking byte 15 of
// the vector before.
struct LaneShiftIn {
  __m512i operator()(__m512i bytes, __m512i before) const {
    return _mm512_alignr_epi8(bytes, before, 15);
  }
};

// Mixed case by classes (ClassShape): one full lookup gives each byte's
// class; the classes moved up by one byte (the last of one vector coming in
// at byte 0 of the next) give each byte the letter bit of the byte before.
// A byte's amount is then one permute of the 64 amounts, by its class's pair
// number and the letter bit of the byte before it (ClassShape).
template <class Shift = ShiftIn>
struct MixedClassesStep {
  explicit MixedClassesStep(const ClassShape& s) : shape(s) {}
  const ClassShape& shape;
  const __m512i classes0 = _mm512_load_si512(shape.classes);
  const __m512i classes2 = _mm512_load_si512(shape.classes + 128);
  const __m512i pairBits = _mm512_set1_epi8(kMaxAmountPairs - 1);
  const Shift shiftIn{};
  const __m512i amounts = _mm512_load_si512(shape.amounts);
#if !defined(__i386__)
  const __m512i classes1 = _mm512_load_si512(shape.classes + 64);
  const __m512i classes3 = _mm512_load_si512(shape.classes + 192);
#endif
  __m512i before = _mm512_setzero_si512();  // no letter before the text

  __m512i operator()(__m512i bytes) {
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
  }
  void Resume(unsigned char b) { before = _mm512_set1_epi8(static_cast<char>(shape.classes[b])); }
  // The letter bit alone, for MixedShort (case_kernels_simd.h).
  void Restart(bool letterBefore) {
    before = _mm512_set1_epi8(letterBefore ? static_cast<char>(kMaxAmountPairs) : 0);
  }
};

// Mixed case by three full lookups, for any table: each byte's letter mark,
// moved up by one byte, chooses between its two lookups.
struct MixedLookupsStep {
  explicit MixedLookupsStep(const MixedPlan& p) : plan(p) {}
  const MixedPlan& plan;
  const Table first{plan.first}, rest{plan.rest}, letter{plan.letter};
  const __m512i shiftIn = _mm512_load_si512(kBack.bytes);
  __m512i before = _mm512_setzero_si512();  // no letter before the text

  __m512i operator()(__m512i bytes) {
    __mmask64 highHalf = _mm512_movepi8_mask(bytes);
    __m512i marks = letter(bytes, highHalf);
    __mmask64 afterLetter = _mm512_movepi8_mask(_mm512_permutex2var_epi8(marks, shiftIn, before));
    before = marks;
    return _mm512_mask_blend_epi8(afterLetter, first(bytes, highHalf), rest(bytes, highHalf));
  }
  void Resume(unsigned char b) { before = _mm512_set1_epi8(static_cast<char>(plan.letter[b])); }
};

// 32 and 16 bytes in the low bytes of a 64-byte register, for texts below
// 64 bytes by ShortSweep (case_kernels_simd.h): the steps above work on
// the whole register, the loads and stores are as wide as the bytes. (The
// other bytes of a loaded register are whatever the load leaves there; no
// step mixes them into the low ones.)
// The low 32 and 16 bytes of a register. (Not by the compiler's casts,
// which are extractions whose pass-through operand it warns of as
// uninitialised.)
using Longs8 = long long __attribute__((vector_size(64)));
inline __m256i Low256Of(__m512i v) {
  return reinterpret_cast<__m256i>(__builtin_shufflevector(reinterpret_cast<Longs8>(v),
                                                           reinterpret_cast<Longs8>(v), 0, 1, 2, 3));
}
inline __m128i Low128Of(__m512i v) {
  return reinterpret_cast<__m128i>(
      __builtin_shufflevector(reinterpret_cast<Longs8>(v), reinterpret_cast<Longs8>(v), 0, 1));
}

struct Low256 {
  using T = __m512i;
  static constexpr unsigned kWidth = 32;
  static T Load(const unsigned char* p) { return _mm512_castsi256_si512(V256::Load(p)); }
  static void Store(unsigned char* p, T v) { V256::Store(p, Low256Of(v)); }
};
struct Low128 {
  using T = __m512i;
  static __m128i Low(T v) { return Low128Of(v); }
  static constexpr unsigned kWidth = 16;
  static T Load(const unsigned char* p) { return _mm512_castsi128_si512(V128::Load(p)); }
  static void Store(unsigned char* p, T v) { V128::Store(p, Low(v)); }
  static T Load8(const unsigned char* p) { return _mm512_castsi128_si512(V128::Load8(p)); }
  static void Store8(unsigned char* p, T v) { V128::Store8(p, Low(v)); }
  static T Load4(const unsigned char* p) { return _mm512_castsi128_si512(V128::Load4(p)); }
  static void Store4(unsigned char* p, T v) { V128::Store4(p, Low(v)); }
};

// The texts that need 64-byte vectors, in functions of their own: in 32-bit
// code a function that keeps them on the stack aligns it to 64 bytes first,
// which the short texts need not wait for.
[[gnu::noinline]] void Rot13Long(const TranslatePlan& plan, unsigned char* p,
                                 std::uint32_t length) {
  LookupStep step{Table(plan.map)};
  Sweep(step, p, length);
}

[[gnu::noinline]] void MixedLong(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  MixedClassesStep<> step(plan.classes);
  Sweep(step, p, length);
}

}  // namespace

namespace case_kernels {

CASE_KERNEL_ENTRY void TranslateAvx512(const TranslatePlan& plan, unsigned char* p,
                                       std::uint32_t length) {
  LookupStep step{Table(plan.map)};
  // Below 64 bytes as ShortSweep does them: in a timed run the masked store
  // of one call and the masked load of the next wait for each other, as do
  // the two halves of the copy that made the text and a masked load.
  auto byte = [&plan](unsigned char b) { return plan.map[b]; };
  if (length < Low256::kWidth) return ShortSweep<Low128, Low128>(step, step, byte, p, length);
  if (length < kWidth) return ShortSweep<Low256, Low128>(step, step, byte, p, length);
  Sweep(step, p, length);
}

CASE_KERNEL_ENTRY void Rot13Avx512(const TranslatePlan& plan, unsigned char* p,
                                   std::uint32_t length) {
  // Below 64 bytes, as the AVX2 kernel does them: a masked store and the
  // masked load of the same bytes in the next call of a timed run wait for
  // each other, which costs more than ROT13 itself.
  if (length < kWidth) return Rot13Short<V128, V128, Rot13SignStep>(p, length);
  // Longer texts by the lookup in the plan's map, which takes fewer
  // instructions than the compares.
  Rot13Long(plan, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx512(const MixedPlan& plan, unsigned char* p,
                                   std::uint32_t length) {
  assert(plan.classes.fits);
  // Below 64 bytes by the classes, 16 bytes at a time, as MixedShort does
  // them: in a timed run their loads each find their bytes in one store,
  // where the masked ones wait.
  if (length < kWidth) {
    return MixedShort<Low128>(plan, MixedClassesStep<LaneShiftIn>(plan.classes), p, length);
  }
  MixedLong(plan, p, length);
}

CASE_KERNEL_ENTRY void MixedAvx512Lookups(const MixedPlan& plan, unsigned char* p,
                                          std::uint32_t length) {
  MixedLookupsStep step(plan);
  Sweep(step, p, length);
}

}  // namespace case_kernels

#endif
