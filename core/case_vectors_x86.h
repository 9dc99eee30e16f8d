// The vectors of the x86 levels: V128 (16 bytes, SSE2 and up; the byte
// shuffle with SSSE3) and V256 (32 bytes, AVX2), each a vector type as
// case_kernels_simd.h asks of one. Each level's source file includes this
// header, compiled with that level's instruction set; everything here has
// internal linkage.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

// Every byte value repeated 32 times, so that a vector of one byte is a load
// of a constant: built with AVX2 the compiler would otherwise make each such
// constant from a general register by a broadcast (two instructions and a
// wait between them), which on a text of a few dozen bytes weighs. The empty
// statement hides the row's bytes from the compiler, which would otherwise
// see through the load to the constant and broadcast it all the same.
struct Splats {
  alignas(32) unsigned char rows[256][32];
};
constexpr Splats kSplats = [] {
  Splats splats{};
  for (unsigned b = 0; b < 256; ++b) {
    for (unsigned i = 0; i < 32; ++i) splats.rows[b][i] = static_cast<unsigned char>(b);
  }
  return splats;
}();
inline const unsigned char* Splat(unsigned char b) {
  const unsigned char* row = kSplats.rows[b];
  asm("" : "+r"(row));
  return row;
}

struct V128 {
  using T = __m128i;
  static constexpr unsigned kWidth = 16;
#if defined(__SSE4_1__)
  static constexpr bool kBlendsBySign = true;
  static T SelectBySign(T s, T a, T b) { return _mm_blendv_epi8(b, a, s); }
#else
  static constexpr bool kBlendsBySign = false;
#endif
  static T Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
  static void Store(unsigned char* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
  // The first 8 or 4 bytes of a vector (the others 0 on loading).
  static T Load8(const unsigned char* p) {
    return _mm_loadl_epi64(reinterpret_cast<const T*>(p));
  }
  static void Store8(unsigned char* p, T v) { _mm_storel_epi64(reinterpret_cast<T*>(p), v); }
  static T Load4(const unsigned char* p) {
    std::uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(bytes));
  }
  static void Store4(unsigned char* p, T v) {
    auto bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &bytes, 4);
  }
  // 16 bytes of a plan, aligned.
  static T Table(const unsigned char* t) { return _mm_load_si128(reinterpret_cast<const T*>(t)); }
  static T Set1(unsigned char b) { return Table(Splat(b)); }
  static T Zero() { return _mm_setzero_si128(); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
  // ~a & b.
  static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
  static T Add(T a, T b) { return _mm_add_epi8(a, b); }
  static T Sub(T a, T b) { return _mm_sub_epi8(a, b); }
  // a + b as signed bytes, held at -128 and 127; a - b as unsigned, held at 0.
  static T AddSignedSat(T a, T b) { return _mm_adds_epi8(a, b); }
  static T SubUnsignedSat(T a, T b) { return _mm_subs_epu8(a, b); }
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
  static T ShuffleBelow128(T table, T bytes) { return _mm_shuffle_epi8(table, bytes); }
  static T Sign(T a, T s) { return _mm_sign_epi8(a, s); }
#endif
};

#if defined(__AVX2__)
struct V256 {
  using T = __m256i;
  static constexpr unsigned kWidth = 32;
  static constexpr bool kBlendsBySign = true;
  static T Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const T*>(p));
  }
  static void Store(unsigned char* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
  static T Table(const unsigned char* t) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t)));
  }
  static T Set1(unsigned char b) {
    return _mm256_load_si256(reinterpret_cast<const T*>(Splat(b)));
  }
  static T Zero() { return _mm256_setzero_si256(); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
  static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
  static T Add(T a, T b) { return _mm256_add_epi8(a, b); }
  static T Sub(T a, T b) { return _mm256_sub_epi8(a, b); }
  static T AddSignedSat(T a, T b) { return _mm256_adds_epi8(a, b); }
  static T SubUnsignedSat(T a, T b) { return _mm256_subs_epu8(a, b); }
  static T Min(T a, T b) { return _mm256_min_epu8(a, b); }
  static T Equal(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
  static T Greater(T a, T b) { return _mm256_cmpgt_epi8(a, b); }
  static T High(T v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), Set1(0x0F)); }
  static T Select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }
  static T SelectBySign(T s, T a, T b) { return _mm256_blendv_epi8(b, a, s); }
  static T ShiftIn(T v, T before) {
    // The high half of `before` and the low half of `v`, then one byte on.
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(before, v, 0x21), 15);
  }
  static T Shuffle(T table, T index) { return _mm256_shuffle_epi8(table, index); }
  static T ShuffleBelow128(T table, T bytes) { return _mm256_shuffle_epi8(table, bytes); }
  static T Sign(T a, T s) { return _mm256_sign_epi8(a, s); }
};
#endif

}  // namespace
