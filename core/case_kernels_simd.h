// The vector kernels of the SSE2, SSSE3, AVX2 and NEON levels, written once
// over a vector type: V128 (16 bytes, SSE or NEON) and V256 (32 bytes). Each
// level's source file includes this header, compiled with that level's
// instruction set, and instantiates what it needs. Everything here has
// internal linkage, so that no function compiled for one level can stand in
// for another's.
//
// Every kernel reads and writes only the bytes it is given. A text of at
// least one vector is done a vector at a time; the last, partial vector is
// done as the vector that ends with the text, loaded before any store, so
// that its bytes are those of the input; the bytes it shares with the vector
// before it come out the same from both. Shorter texts go a byte at a time.
#pragma once

#if defined(__SSE2__)
#include <immintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include <cstdint>

#include "core/case_kernels.h"

// The kernels below need a byte shuffle (Shuffle) for the nibble rectangles.
#if defined(__SSSE3__) || defined(__ARM_NEON)
#define CASE_KERNELS_SHUFFLE 1
#endif

namespace {

#if defined(__SSE2__)
struct V128 {
  using T = __m128i;
  static constexpr unsigned kWidth = 16;
  static T Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
  static void Store(unsigned char* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
  // 16 bytes of a plan, aligned.
  static T Table(const unsigned char* t) { return _mm_load_si128(reinterpret_cast<const T*>(t)); }
  static T Set1(unsigned char b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static T Zero() { return _mm_setzero_si128(); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
  // ~a & b.
  static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
  static T Add(T a, T b) { return _mm_add_epi8(a, b); }
  static T Sub(T a, T b) { return _mm_sub_epi8(a, b); }
  static T Min(T a, T b) { return _mm_min_epu8(a, b); }
  static T Equal(T a, T b) { return _mm_cmpeq_epi8(a, b); }
  // a > b, as signed bytes.
  static T Greater(T a, T b) { return _mm_cmpgt_epi8(a, b); }
  // Each byte's high nibble, as a byte.
  static T High(T v) { return _mm_and_si128(_mm_srli_epi16(v, 4), Set1(0x0F)); }
  // a where the byte of `mask` is 0xFF, b where it is 0.
  static T Select(T mask, T a, T b) {
#if defined(__SSE4_1__)
    return _mm_blendv_epi8(b, a, mask);
#else
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
#endif
  }
  // The last byte of `before`, then the bytes of `v` but its last.
  static T ShiftIn(T v, T before) {
    return _mm_or_si128(_mm_slli_si128(v, 1), _mm_srli_si128(before, 15));
  }
#if defined(__SSSE3__)
  static T Shuffle(T table, T index) { return _mm_shuffle_epi8(table, index); }
#endif
};
#elif defined(__ARM_NEON)
struct V128 {
  using T = uint8x16_t;
  static constexpr unsigned kWidth = 16;
  static T Load(const unsigned char* p) { return vld1q_u8(p); }
  static void Store(unsigned char* p, T v) { vst1q_u8(p, v); }
  static T Table(const unsigned char* t) { return vld1q_u8(t); }
  static T Set1(unsigned char b) { return vdupq_n_u8(b); }
  static T Zero() { return vdupq_n_u8(0); }
  static T And(T a, T b) { return vandq_u8(a, b); }
  static T Or(T a, T b) { return vorrq_u8(a, b); }
  static T Xor(T a, T b) { return veorq_u8(a, b); }
  static T AndNot(T a, T b) { return vbicq_u8(b, a); }
  static T Add(T a, T b) { return vaddq_u8(a, b); }
  static T Sub(T a, T b) { return vsubq_u8(a, b); }
  static T Min(T a, T b) { return vminq_u8(a, b); }
  static T Equal(T a, T b) { return vceqq_u8(a, b); }
  static T Greater(T a, T b) { return vcgtq_s8(vreinterpretq_s8_u8(a), vreinterpretq_s8_u8(b)); }
  static T High(T v) { return vshrq_n_u8(v, 4); }
  static T Select(T mask, T a, T b) { return vbslq_u8(mask, a, b); }
  static T ShiftIn(T v, T before) { return vextq_u8(before, v, 15); }
  // An index of 16 or more gives 0, where SSSE3's shuffle gives 0 for bit 7
  // and otherwise reads the low four bits. The kernels never depend on the
  // difference: every index they pass with bits 4 to 6 set and bit 7 clear
  // (a group's low half when the cell's bit is one of its high four) reads
  // an entry that holds 0 either way.
  static T Shuffle(T table, T index) { return vqtbl1q_u8(table, index); }
};
#endif

#if defined(__AVX2__)
struct V256 {
  using T = __m256i;
  static constexpr unsigned kWidth = 32;
  static T Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const T*>(p));
  }
  static void Store(unsigned char* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
  static T Table(const unsigned char* t) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t)));
  }
  static T Set1(unsigned char b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  static T Zero() { return _mm256_setzero_si256(); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
  static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
  static T Add(T a, T b) { return _mm256_add_epi8(a, b); }
  static T Sub(T a, T b) { return _mm256_sub_epi8(a, b); }
  static T Min(T a, T b) { return _mm256_min_epu8(a, b); }
  static T Equal(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
  static T Greater(T a, T b) { return _mm256_cmpgt_epi8(a, b); }
  static T High(T v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), Set1(0x0F)); }
  static T Select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }
  static T ShiftIn(T v, T before) {
    // The high half of `before` and the low half of `v`, then one byte on.
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(before, v, 0x21), 15);
  }
  static T Shuffle(T table, T index) { return _mm256_shuffle_epi8(table, index); }
};
#endif

// The rectangles' bits of each byte's cell, group by group: each half of
// them looked up in a table of 16 values. The low half of a group is looked
// up by the group's bits as they are: a byte shuffle takes the index from
// the low four bits, and when the cell's bit is one of the high four instead,
// the index is 0 (or has bit 7 set), which gives 0.
template <class V, unsigned Halves>
struct NibbleBits {
  using T = typename V::T;
  static constexpr unsigned kGroups = (Halves + 1) / 2;
  T rows[kGroups], columns[kGroups];
  T lowNibble;

  explicit NibbleBits(const NibbleShape& shape) : lowNibble(V::Set1(0x0F)) {
    for (unsigned g = 0; g < kGroups; ++g) {
      rows[g] = V::Table(shape.rows[g]);
      columns[g] = V::Table(shape.columns[g]);
    }
  }
  // The bits of group g of every byte, and each half as a lookup index.
  void operator()(T bytes, T (&bits)[kGroups], T (&half)[Halves]) const {
    T low = V::And(bytes, lowNibble);
    T high = V::High(bytes);
    for (unsigned g = 0; g < kGroups; ++g) {
      bits[g] = V::And(V::Shuffle(rows[g], high), V::Shuffle(columns[g], low));
      half[2 * g] = bits[g];
      if (2 * g + 1 < Halves) half[2 * g + 1] = V::High(bits[g]);
    }
  }
};

// One vector of upper, lower or toggle case by nibble rectangles: the byte
// plus the value of its cell.
template <class V, unsigned Halves>
struct NibbleTranslateStep {
  using T = typename V::T;
  NibbleBits<V, Halves> nibbles;
  T values[Halves];

  explicit NibbleTranslateStep(const NibbleShape& shape) : nibbles(shape) {
    for (unsigned h = 0; h < Halves; ++h) values[h] = V::Table(shape.values[0][h / 2][h % 2]);
  }
  T operator()(T bytes) const {
    T bits[NibbleBits<V, Halves>::kGroups], half[Halves];
    nibbles(bytes, bits, half);
    T delta = V::Shuffle(values[0], half[0]);
    for (unsigned h = 1; h < Halves; ++h) delta = V::Add(delta, V::Shuffle(values[h], half[h]));
    return V::Add(bytes, delta);
  }
};

// One vector of mixed case by nibble rectangles. Only letters have a
// rectangle (any other byte stays, so its channels are all 0), so a byte is
// a letter when its cell has a bit; after a letter its halves are XORed with
// 15 so that they find the amount for inside a word (NibbleShape::mixed).
// `before` holds, in its last byte, 15 when the byte before the vector is a
// letter.
template <class V, unsigned Halves>
struct NibbleMixedStep {
  using T = typename V::T;
  static constexpr unsigned kGroups = NibbleBits<V, Halves>::kGroups;
  NibbleBits<V, Halves> nibbles;
  T values[Halves];
  T before = V::Zero();

  explicit NibbleMixedStep(const NibbleShape& shape) : nibbles(shape) {
    for (unsigned h = 0; h < Halves; ++h) values[h] = V::Table(shape.mixed[h / 2][h % 2]);
  }
  void Restart(bool letterBefore) { before = V::Set1(letterBefore ? 15 : 0); }
  T operator()(T bytes) {
    T bits[kGroups], half[Halves];
    nibbles(bytes, bits, half);
    T letter = bits[0];
    for (unsigned g = 1; g < kGroups; ++g) letter = V::Or(letter, bits[g]);
    T mark = V::AndNot(V::Equal(letter, V::Zero()), nibbles.lowNibble);
    T inWord = V::ShiftIn(mark, before);
    before = mark;
    T delta = V::Shuffle(values[0], V::Xor(half[0], inWord));
    for (unsigned h = 1; h < Halves; ++h)
      delta = V::Add(delta, V::Shuffle(values[h], V::Xor(half[h], inWord)));
    return V::Add(bytes, delta);
  }
};

// The channels by the ranges of a shape: for each range, a compare and the
// range's values where it holds.
template <class V, unsigned Channels>
struct RangeChannels {
  using T = typename V::T;
  const RangeShape& shape;

  explicit RangeChannels(const RangeShape& s) : shape(s) {}
  void operator()(T bytes, T (&out)[Channels]) const {
    for (unsigned c = 0; c < Channels; ++c) out[c] = V::Zero();
    for (unsigned r = 0; r < shape.count; ++r) {
      T offset = V::Sub(bytes, V::Table(shape.first[r]));
      T inside = V::Equal(V::Min(offset, V::Table(shape.span[r])), offset);
      for (unsigned c = 0; c < Channels; ++c)
        out[c] = V::Add(out[c], V::And(inside, V::Table(shape.values[c][r])));
    }
  }
};

// One vector of upper, lower or toggle case: the byte plus its channel 0.
template <class V, class Channels>
struct TranslateStep {
  using T = typename V::T;
  const Channels& channels;
  T operator()(T bytes) const {
    T out[1];
    channels(bytes, out);
    return V::Add(bytes, out[0]);
  }
};

// One vector of mixed case. `before` holds, in its last byte, the letter mark
// of the byte before the vector.
template <class V, class Channels>
struct MixedStep {
  using T = typename V::T;
  const Channels& channels;
  T before;
  void Restart(bool letterBefore) { before = V::Set1(letterBefore ? 0xFF : 0); }
  T operator()(T bytes) {
    T out[kMixedChannels];
    channels(bytes, out);
    T afterLetter = V::ShiftIn(out[2], before);
    before = out[2];
    return V::Add(bytes, V::Select(afterLetter, out[1], out[0]));
  }
};

// ROT13 of one vector: b | 0x20 folds 'A'..'Z' onto 'a'..'z' and nothing else
// onto them; moved by 128 - 'a', the letters are the signed bytes -128 to
// -103, of which the first 13 move forward 13 places and the others back.
template <class V>
struct Rot13Step {
  using T = typename V::T;
  T operator()(T bytes) const {
    T folded = V::Add(V::Or(bytes, V::Set1(0x20)), V::Set1(128 - 'a'));
    T letter = V::Greater(V::Set1(128 + 26), folded);
    T firstHalf = V::Greater(V::Set1(128 + 13), folded);
    T step = V::Add(V::And(letter, V::Set1(static_cast<unsigned char>(-13))),
                    V::And(firstHalf, V::Set1(26)));
    return V::Add(bytes, step);
  }
};

// `step` over `length` >= V::kWidth bytes; the last vector ends with the text.
// `restart` sets the step up for that last vector, given the first byte at
// which it starts.
template <class V, class Step, class Restart>
inline void Sweep(Step& step, unsigned char* p, std::uint32_t length, Restart restart) {
  using T = typename V::T;
  const std::uint32_t lastStart = length - V::kWidth;
  T last = V::Load(p + lastStart);
  restart.Remember(p, lastStart);
  std::uint32_t i = 0;
#pragma GCC unroll 2
  for (; i + V::kWidth <= length; i += V::kWidth) V::Store(p + i, step(V::Load(p + i)));
  if (i < length) {
    restart.Apply(step);
    V::Store(p + lastStart, step(last));
  }
}

// Nothing to set up for the steps that keep no state.
struct NoRestart {
  void Remember(const unsigned char*, std::uint32_t) {}
  template <class Step>
  void Apply(Step&) {}
};

// For mixed case: the letter mark of the byte before the last vector, as the
// input had it.
template <class V>
struct MixedRestart {
  const MixedPlan& plan;
  unsigned char mark = 0;
  void Remember(const unsigned char* p, std::uint32_t lastStart) {
    mark = lastStart == 0 ? 0 : plan.letter[p[lastStart - 1]];
  }
  template <class Step>
  void Apply(Step& step) {
    step.Restart(mark != 0);
  }
};

// The byte-at-a-time loops for texts shorter than a vector.
inline void TranslateBytes(const TranslatePlan& plan, unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) p[i] = plan.map[p[i]];
}

inline void MixedBytes(const MixedPlan& plan, unsigned char* p, std::uint32_t length,
                       unsigned char before) {
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    p[i] = before ? plan.rest[b] : plan.first[b];
    before = plan.letter[b];
  }
}

inline void Rot13Bytes(unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    unsigned char offset = static_cast<unsigned char>((b | 0x20) - 'a');
    if (offset < 26) p[i] = static_cast<unsigned char>(offset < 13 ? b + 13 : b - 13);
  }
}

// The kernels on texts of at least one vector.
template <class V, class Step>
inline void TranslateVectors(Step step, unsigned char* p, std::uint32_t length) {
  Sweep<V>(step, p, length, NoRestart{});
}

template <class V, class Step>
inline void MixedVectors(const MixedPlan& plan, Step step, unsigned char* p,
                         std::uint32_t length) {
  Sweep<V>(step, p, length, MixedRestart<V>{plan});
}

#if defined(CASE_KERNELS_SHUFFLE)
// By nibble rectangles, with as many halves as the shape uses.
template <class V>
inline void TranslateByNibbles(const NibbleShape& shape, unsigned char* p, std::uint32_t length) {
  switch (shape.halves) {
    case 1: return TranslateVectors<V>(NibbleTranslateStep<V, 1>(shape), p, length);
    case 2: return TranslateVectors<V>(NibbleTranslateStep<V, 2>(shape), p, length);
    case 3: return TranslateVectors<V>(NibbleTranslateStep<V, 3>(shape), p, length);
    case 4: return TranslateVectors<V>(NibbleTranslateStep<V, 4>(shape), p, length);
    case 5: return TranslateVectors<V>(NibbleTranslateStep<V, 5>(shape), p, length);
    default: return TranslateVectors<V>(NibbleTranslateStep<V, 6>(shape), p, length);
  }
}

template <class V>
inline void MixedByNibbles(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  const NibbleShape& shape = plan.nibbles;
  switch (shape.halves) {
    case 1: return MixedVectors<V>(plan, NibbleMixedStep<V, 1>(shape), p, length);
    case 2: return MixedVectors<V>(plan, NibbleMixedStep<V, 2>(shape), p, length);
    case 3: return MixedVectors<V>(plan, NibbleMixedStep<V, 3>(shape), p, length);
    case 4: return MixedVectors<V>(plan, NibbleMixedStep<V, 4>(shape), p, length);
    case 5: return MixedVectors<V>(plan, NibbleMixedStep<V, 5>(shape), p, length);
    default: return MixedVectors<V>(plan, NibbleMixedStep<V, 6>(shape), p, length);
  }
}
#endif

template <class V>
inline void Rot13Vectors(unsigned char* p, std::uint32_t length) {
  Rot13Step<V> step;
  Sweep<V>(step, p, length, NoRestart{});
}

}  // namespace
