// The vector of the NEON level (64-bit ARM): V128, 16 bytes, a vector type as
// case_kernels_simd.h asks of one. Included by case_kernels_neon.cpp only;
// everything here has internal linkage.
#pragma once

#include <arm_neon.h>

namespace {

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
  // ~a & b: NEON's bit clear takes its operands the other way round.
  static T AndNot(T a, T b) { return vbicq_u8(b, a); }
  static T Add(T a, T b) { return vaddq_u8(a, b); }
  static T Sub(T a, T b) { return vsubq_u8(a, b); }
  static T Min(T a, T b) { return vminq_u8(a, b); }
  static T Equal(T a, T b) { return vceqq_u8(a, b); }
  static T Greater(T a, T b) { return vcgtq_s8(vreinterpretq_s8_u8(a), vreinterpretq_s8_u8(b)); }
  static T High(T v) { return vshrq_n_u8(v, 4); }
  static T Select(T mask, T a, T b) { return vbslq_u8(mask, a, b); }
  static T ShiftIn(T v, T before) { return vextq_u8(before, v, 15); }
  // The table lookup gives 0 for every index of 16 or more, which the
  // kernels allow (case_kernels_simd.h).
  static T Shuffle(T table, T index) { return vqtbl1q_u8(table, index); }
};

}  // namespace
