// The vector kernels, written once over a vector type, for every level that
// has 16- or 32-byte vectors. Each level's source file includes its vector
// types (case_vectors_x86.h: V128, V256; case_vectors_neon.h: V128) and
// then this header, compiled with that level's instruction set, and
// instantiates what it needs. Everything here has internal linkage, so that
// no function compiled for one level can stand in for another's.
//
// A vector type V supplies, as static members (bytes are unsigned unless
// said otherwise, and every operation works on each byte by itself):
//   T                 the vector of kWidth bytes;
//   kWidth            its width in bytes (16 or 32);
//   Load(p), Store(p, v)   kWidth bytes at p, any alignment;
//   Table(t)          16 bytes of a plan at t (aligned to 16), repeated to
//                     fill the vector;
//   Set1(b), Zero()   every byte b, every byte 0;
//   And, Or, Xor, Add, Sub (wrapping), Min (unsigned), Equal (0xFF where
//                     equal, else 0), Greater (a > b as signed bytes: 0xFF or 0);
//   AndNot(a, b)      ~a & b;
//   High(v)           each byte's high nibble, as a byte 0-15;
//   Select(mask, a, b)     a where mask's byte is 0xFF, b where it is 0;
//   ShiftIn(v, before)     the last byte of `before`, then the bytes of v but
//                     its last (a shift by one byte across the whole vector);
//   Shuffle(table, index)  the nibble kernels only: for each 16-byte lane,
//                     byte index & 15 of that lane of `table`, or 0 where the
//                     index has bit 7 set (a table from Table() is the same
//                     in every lane). The kernels pass an index of 16 to 127
//                     only where entry index & 15 of the table is 0, so a
//                     lookup that gives 0 for every index of 16 or more
//                     (NEON's) does as well.
//   ShuffleBelow128(table, bytes)   Shuffle for any bytes: entry b & 15 of
//                     the lane's table where b is below 128, else 0;
//   kBlendsBySign     whether SelectBySign(s, a, b), a where the byte of s
//                     is negative and b where it is not, is one instruction;
//   Load8(p), Store8(p, v), Load4(p), Store4(p, v)   optional, for the
//                     narrow vectors of Rot13Short: the first 8 or 4 bytes
//                     of a vector (0 in the others on loading);
//   Sign(a, s)        optional, for the ROT13 of Rot13SignStep: a where the
//                     signed byte of s is above 0, -a where it is below, 0
//                     where it is 0;
//   AddSignedSat(a, b), SubUnsignedSat(a, b)   optional, for Rot13SignStep
//                     too: a + b as signed bytes, held at -128 and 127; a - b
//                     as unsigned bytes, held at 0.
//
// Every kernel reads and writes only the bytes it is given. A text of at
// least one vector is done a vector at a time; the last, partial vector is
// done as the vector that ends with the text, loaded before any store, so
// that its bytes are those of the input; the bytes it shares with the vector
// before it come out the same from both. Shorter texts go a byte at a time
// (case_bytes.h).
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "core/case_bytes.h"
#include "core/case_kernels.h"

namespace {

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
// plus the value of its cell, or XOR it (NibbleShape::byXor).
template <class V, unsigned Halves, bool ByXor>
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
    return ByXor ? V::Xor(bytes, delta) : V::Add(bytes, delta);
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

// One vector of mixed case by one lookup of codes (CodeShape): each byte's
// column code is looked up in the table of its half (bytes below 128, and
// with bit 7 flipped those from 128 up, each find 0 in the other's), and its
// value is 0x80 | t for a letter, 0 for any other byte. The letter's mask t
// is cleared at the start of a word and set inside one: where V blends by
// the sign of a byte, by the value of the byte before (ShiftIn), else by the
// mark of the byte before flipping the bits of t that the byte disagrees
// with. `before` holds, in its last byte, the value or mark of the byte
// before the vector.
template <class V>
struct CodeMixedStep {
  using T = typename V::T;
  T rows, lowColumns, highColumns, masks, signBit, maskBits;
  T before = V::Zero();

  explicit CodeMixedStep(const CodeShape& codes)
      : rows(V::Table(codes.rows)),
        lowColumns(V::Table(codes.columns[0])),
        highColumns(V::Table(codes.columns[1])),
        masks(V::Table(codes.masks)),
        signBit(V::Set1(0x80)),
        maskBits(V::Set1(0x7F)) {}
  void Restart(bool letterBefore) { before = V::Set1(letterBefore ? 0xFF : 0); }
  T operator()(T bytes) {
    T columns = V::Or(V::ShuffleBelow128(lowColumns, bytes),
                      V::ShuffleBelow128(highColumns, V::Xor(bytes, signBit)));
    T value = V::Shuffle(masks, V::And(V::Shuffle(rows, V::High(bytes)), columns));
    T t = V::And(value, maskBits);
    if constexpr (V::kBlendsBySign) {
      T inWord = V::ShiftIn(value, before);
      before = value;
      return V::SelectBySign(inWord, V::Or(bytes, t), V::AndNot(t, bytes));
    } else {
      T mark = V::Greater(V::Zero(), value);
      T inWord = V::ShiftIn(mark, before);
      before = mark;
      return V::Xor(bytes, V::And(t, V::Xor(bytes, inWord)));
    }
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
  // The constants made once, before the loop.
  const T caseBit = V::Set1(0x20), toSigned = V::Set1(128 - 'a');
  const T pastLetters = V::Set1(128 + 26), pastFirstHalf = V::Set1(128 + 13);
  const T back = V::Set1(static_cast<unsigned char>(-13)), forward = V::Set1(26);
  T operator()(T bytes) const {
    T folded = V::Add(V::Or(bytes, caseBit), toSigned);
    T letter = V::Greater(pastLetters, folded);
    T firstHalf = V::Greater(pastFirstHalf, folded);
    T step = V::Add(V::And(letter, back), V::And(firstHalf, forward));
    return V::Add(bytes, step);
  }
};

// ROT13 of one vector in six operations, where V has Sign and the saturating
// add and subtract. Adding -59 with signed saturation takes 'A'..'Z' to 6..31
// and 'a'..'z' to 32 places further, 38..63, and then OR 0x60 makes both one
// run g = 102..127, 'a' to 'z' in order. Every other byte lands on 96..101
// (';'..'@', '['..'`' and '{'..DEL, the bytes beside the alphabets) or on
// 224..255 (every byte that the add leaves negative: those below ';' and
// all from 0x80 up, which the saturation keeps from wrapping). (101 - g) - g,
// held at 0, is then 0 for those, where 101 - g is below g, and for the
// letters, where 101 - g wraps to 230..255, it is 153 - 2 * (g - 102): as
// signed bytes -103 to -127 for the first 13 letters and 127 down to 103 for
// the others, whose signs give the step of each byte.
template <class V>
struct Rot13SignStep {
  using T = typename V::T;
  const T toRuns = V::Set1(static_cast<unsigned char>(-59)), runBits = V::Set1(0x60);
  const T beforeRun = V::Set1(101), back = V::Set1(static_cast<unsigned char>(-13));
  T operator()(T bytes) const {
    T run = V::Or(V::AddSignedSat(bytes, toRuns), runBits);
    T half = V::SubUnsignedSat(V::Sub(beforeRun, run), run);
    return V::Add(bytes, V::Sign(back, half));
  }
};

// `step` over `length` >= V::kWidth bytes; the last vector ends with the text.
// `restart` sets the step up for that last vector, given the first byte at
// which it starts.
template <class V, class Step, class Restart>
inline void Sweep(Step& step, unsigned char* p, std::uint32_t length, Restart restart) {
  using T = typename V::T;
  assert(length >= V::kWidth);
  const std::uint32_t lastStart = length - V::kWidth;
  T last = V::Load(p + lastStart);
  restart.Remember(p, lastStart);
  // A pointer runs to the end of the whole vectors: with a 32-bit index
  // instead, each vector's address took instructions of its own, which the
  // loops with few operations a vector (ROT13's) paid for.
  unsigned char* const end = p + (length - length % V::kWidth);
  unsigned char* q = p;
#pragma GCC unroll 4
  for (; q != end; q += V::kWidth) V::Store(q, step(V::Load(q)));
  if (end != p + length) {
    // The last vector starts inside the text and ends with it.
    assert(p + lastStart < end);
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

// f(std::integral_constant<unsigned, H>{}) for H = `halves`, 1 to 2 *
// kMaxGroups: the nibble kernels are made for each number of halves. It and
// the functions given to it are inlined, so that each kernel is one function
// as a switch over plain calls would make it (in 32-bit code the compiler
// otherwise made some of them functions of their own, reading the text's
// place and length from the stack).
#define CASE_KERNEL_INLINE __attribute__((always_inline))
template <class F>
[[gnu::always_inline]] inline void WithHalves(unsigned halves, F f) {
  static_assert(2 * kMaxGroups == 8);
  switch (halves) {
    case 1: return f(std::integral_constant<unsigned, 1>{});
    case 2: return f(std::integral_constant<unsigned, 2>{});
    case 3: return f(std::integral_constant<unsigned, 3>{});
    case 4: return f(std::integral_constant<unsigned, 4>{});
    case 5: return f(std::integral_constant<unsigned, 5>{});
    case 6: return f(std::integral_constant<unsigned, 6>{});
    case 7: return f(std::integral_constant<unsigned, 7>{});
    default: return f(std::integral_constant<unsigned, 8>{});
  }
}

// f(std::bool_constant<shape.byXor>{}, std::integral_constant<unsigned,
// shape.halves>{}), inlined as WithHalves is.
template <class F>
[[gnu::always_inline]] inline void WithShape(const NibbleShape& shape, F f) {
  if (shape.byXor) {
    WithHalves(shape.halves, [&](auto halves) CASE_KERNEL_INLINE { f(std::true_type{}, halves); });
  } else {
    WithHalves(shape.halves, [&](auto halves) CASE_KERNEL_INLINE { f(std::false_type{}, halves); });
  }
}

// By nibble rectangles, with as many halves as the shape uses.
template <class V>
inline void TranslateByNibbles(const NibbleShape& shape, unsigned char* p, std::uint32_t length) {
  WithShape(shape, [&](auto byXor, auto halves) CASE_KERNEL_INLINE {
    TranslateVectors<V>(
        NibbleTranslateStep<V, decltype(halves)::value, decltype(byXor)::value>(shape), p,
        length);
  });
}

template <class V>
inline void MixedByNibbles(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  WithHalves(plan.nibbles.halves, [&](auto halves) CASE_KERNEL_INLINE {
    MixedVectors<V>(plan, NibbleMixedStep<V, decltype(halves)::value>(plan.nibbles), p, length);
  });
}

template <class V>
inline void MixedByCodes(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  MixedVectors<V>(plan, CodeMixedStep<V>(plan.codes), p, length);
}

// The bytes of a short text, fewer than 4: f(b) for each. Not a loop, which
// the compiler might make into masked vector code.
template <class F>
inline void FewBytes(unsigned char* p, std::uint32_t count, F f) {
  switch (count) {
    case 3: p[2] = f(p[2]); [[fallthrough]];
    case 2: p[1] = f(p[1]); [[fallthrough]];
    case 1: p[0] = f(p[0]); break;
    default: break;
  }
}

// A short text by a step that keeps no state: whole vectors V that end with
// the text, and the bytes before them, fewer than V::kWidth, by 16, 8 and 4
// bytes of the 16-byte vectors N (which have Load8, Store8, Load4 and
// Store4) and then by `byte`, one at a time; no byte is done twice. So in a
// timed run each load finds its bytes in one store: of the call before, or of
// the copy that made the text, which copies 33 to 64 bytes as two 32-byte
// halves, the second ending with the text (and 17 to 32 as two of 16). A load
// of bytes that two overlapping stores wrote waits until both have reached
// the cache.
template <class V, class N, class Step, class NarrowStep, class Byte>
inline void ShortSweep(const Step& step, const NarrowStep& narrow, Byte byte, unsigned char* p,
                       std::uint32_t length) {
  const std::uint32_t head = length % V::kWidth;
  std::uint32_t i = 0;
  if (V::kWidth > N::kWidth && head >= N::kWidth) {
    N::Store(p, narrow(N::Load(p)));
    i += N::kWidth;
  }
  if (head - i >= 8) {
    N::Store8(p + i, narrow(N::Load8(p + i)));
    i += 8;
  }
  if (head - i >= 4) {
    N::Store4(p + i, narrow(N::Load4(p + i)));
    i += 4;
  }
  FewBytes(p + i, head - i, byte);
  for (i = head; i < length; i += V::kWidth) V::Store(p + i, step(V::Load(p + i)));
}

// Upper, lower or toggle case of a short text by nibble rectangles.
template <class V, class N>
inline void TranslateShortByNibbles(const TranslatePlan& plan, unsigned char* p,
                                    std::uint32_t length) {
  WithShape(plan.nibbles, [&](auto byXor, auto halves) CASE_KERNEL_INLINE {
    constexpr unsigned kHalves = decltype(halves)::value;
    constexpr bool kByXor = decltype(byXor)::value;
    ShortSweep<V, N>(NibbleTranslateStep<V, kHalves, kByXor>(plan.nibbles),
                     NibbleTranslateStep<N, kHalves, kByXor>(plan.nibbles),
                     [&plan](unsigned char b) { return plan.map[b]; }, p, length);
  });
}

// Mixed case of a short text: the bytes before the whole vectors that end
// with the text a byte at a time, then the vectors.
template <class V, class Step>
inline void MixedShort(const MixedPlan& plan, Step step, unsigned char* p, std::uint32_t length) {
  const std::uint32_t head = length % V::kWidth;
  step.Restart(MixedBytes(plan, p, head, 0) != 0);
  for (std::uint32_t i = head; i < length; i += V::kWidth) V::Store(p + i, step(V::Load(p + i)));
}

// By nibble rectangles, and by codes.
template <class V>
inline void MixedShortByNibbles(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  WithHalves(plan.nibbles.halves, [&](auto halves) CASE_KERNEL_INLINE {
    MixedShort<V>(plan, NibbleMixedStep<V, decltype(halves)::value>(plan.nibbles), p, length);
  });
}

template <class V>
inline void MixedShortByCodes(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  MixedShort<V>(plan, CodeMixedStep<V>(plan.codes), p, length);
}

template <class V, template <class> class Step = Rot13Step>
inline void Rot13Vectors(unsigned char* p, std::uint32_t length) {
  Step<V> step;
  Sweep<V>(step, p, length, NoRestart{});
}

// ROT13 of a short text, as ShortSweep does it: ROT13 is too little work for
// the waits of overlapping stores.
template <class V, class N, template <class> class Step = Rot13Step>
inline void Rot13Short(unsigned char* p, std::uint32_t length) {
  ShortSweep<V, N>(Step<V>{}, Step<N>{}, Rot13Byte, p, length);
}

}  // namespace
