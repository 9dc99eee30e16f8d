// The vector of the NEON level (64-bit ARM): V128, 16 bytes, a vector type as
// case_kernels_simd.h asks of one. Included by case_kernels_neon.cpp only;
// everything here has internal linkage.
#pragma once

#include <arm_neon.h>

#include <cstdint>
#include <cstring>

namespace {

struct V128 {
  using T = uint8x16_t;
  static constexpr unsigned kWidth = 16;
  static constexpr bool kBlendsBySign = false;
  static T Load(const unsigned char* p) { return vld1q_u8(p); }
  static void Store(unsigned char* p, T v) { vst1q_u8(p, v); }
  // The first 8 or 4 bytes of a vector (the others 0 on loading).
  static T Load8(const unsigned char* p) { return vcombine_u8(vld1_u8(p), vdup_n_u8(0)); }
  static void Store8(unsigned char* p, T v) { vst1_u8(p, vget_low_u8(v)); }
  static T Load4(const unsigned char* p) {
    std::uint32_t bytes;
    std::memcpy(&bytes, p, 4);
    return vreinterpretq_u8_u32(vsetq_lane_u32(bytes, vdupq_n_u32(0), 0));
  }
  static void Store4(unsigned char* p, T v) {
    std::uint32_t bytes = vgetq_lane_u32(vreinterpretq_u32_u8(v), 0);
    std::memcpy(p, &bytes, 4);
  }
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
  // The lookup gives 0 for an index of 16 and more: the low nibble with bit 7.
  static T ShuffleBelow128(T table, T bytes) {
    return vqtbl1q_u8(table, vandq_u8(bytes, vdupq_n_u8(0x8F)));
  }
};

}  // namespace
