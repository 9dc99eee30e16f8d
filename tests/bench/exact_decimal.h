// Exact decimal text of binary floating-point values, for checking the number
// formatting against arithmetic that involves no rounding but the one asked
// for. Unsigned integers of any size in 32-bit limbs; only what the checks need.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace exact {

// An unsigned integer, least significant limb first, no high zero limbs.
struct Natural {
  std::vector<std::uint32_t> limbs;
};

inline void Trim(Natural& n) {
  while (!n.limbs.empty() && n.limbs.back() == 0) n.limbs.pop_back();
}

inline Natural FromU64(std::uint64_t value) {
  Natural n;
  n.limbs = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  Trim(n);
  return n;
}

inline void MultiplySmall(Natural& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n.limbs) {
    std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry) n.limbs.push_back(static_cast<std::uint32_t>(carry));
  Trim(n);
}

inline void ShiftLeft(Natural& n, unsigned bits) {
  if (n.limbs.empty()) return;
  n.limbs.insert(n.limbs.begin(), bits / 32, 0u);
  unsigned shift = bits % 32;
  if (shift) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : n.limbs) {
      std::uint32_t next = limb >> (32 - shift);
      limb = (limb << shift) | carry;
      carry = next;
    }
    if (carry) n.limbs.push_back(carry);
  }
}

inline bool Bit(const Natural& n, std::size_t index) {
  std::size_t limb = index / 32;
  return limb < n.limbs.size() && ((n.limbs[limb] >> (index % 32)) & 1u) != 0;
}

// n / 2^bits, rounded to nearest with ties to even.
inline Natural ShiftRightRoundedToEven(const Natural& n, unsigned bits) {
  if (bits == 0) return n;
  bool half = Bit(n, bits - 1);
  bool belowHalf = false;
  for (std::size_t i = 0; i + 1 < bits && !belowHalf; ++i) belowHalf = Bit(n, i);
  Natural q;
  std::size_t totalBits = n.limbs.size() * 32;
  for (std::size_t i = bits; i < totalBits; ++i) {
    if (Bit(n, i)) {
      std::size_t target = i - bits;
      if (q.limbs.size() <= target / 32) q.limbs.resize(target / 32 + 1, 0u);
      q.limbs[target / 32] |= 1u << (target % 32);
    }
  }
  bool odd = Bit(q, 0);
  if (half && (belowHalf || odd)) {
    // q + 1
    std::size_t i = 0;
    for (; i < q.limbs.size(); ++i) {
      if (++q.limbs[i] != 0) break;
    }
    if (i == q.limbs.size()) q.limbs.push_back(1u);
  }
  Trim(q);
  return q;
}

inline std::string Decimal(Natural n) {
  if (n.limbs.empty()) return "0";
  std::string reversed;
  while (!n.limbs.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = n.limbs.size(); i-- > 0;) {
      std::uint64_t current = (remainder << 32) | n.limbs[i];
      n.limbs[i] = static_cast<std::uint32_t>(current / 1000000000u);
      remainder = current % 1000000000u;
    }
    Trim(n);
    for (int k = 0; k < 9; ++k) {
      reversed += static_cast<char>('0' + remainder % 10);
      remainder /= 10;
      if (n.limbs.empty() && remainder == 0) break;
    }
  }
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

// The float written with exactly `places` decimals, rounded to nearest with
// ties to even, from its bits: sign, then every integer digit, ".", places.
inline std::string FixedText(float value, unsigned places) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  bool negative = (bits >> 31) != 0;
  std::uint32_t biased = (bits >> 23) & 0xFFu;
  std::uint32_t fraction = bits & 0x7FFFFFu;
  std::uint64_t significand = biased ? (fraction | 0x800000u) : fraction;
  int exponent = biased ? static_cast<int>(biased) - 150 : -149;

  Natural n = FromU64(significand);
  for (unsigned i = 0; i < places; ++i) MultiplySmall(n, 10);
  if (exponent >= 0) {
    ShiftLeft(n, static_cast<unsigned>(exponent));
  } else {
    n = ShiftRightRoundedToEven(n, static_cast<unsigned>(-exponent));
  }
  std::string digits = Decimal(n);
  if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text;
  if (negative && significand != 0) text += '-';
  text += digits.substr(0, digits.size() - places);
  if (places) {
    text += '.';
    text += digits.substr(digits.size() - places);
  }
  return text;
}

}  // namespace exact
