// FormatField and FormatNumber with any mask and any value: neither may fail,
// read or write outside its storage, or leave its result unterminated, and the
// result stays within what the mask and the widest value can produce (every
// digit of the largest extended value, grouped, plus the mask's own text,
// decimal places and exponent digits, plus padding as wide as the mask).
//
// Input: one byte selects the conversion, ten bytes give the value's bits
// (an extended-precision value on targets that have one), the rest is the mask.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/check.h"
#include "bench/number_format.h"
#include "core/fp_mode.h"

namespace {

constexpr std::size_t kValueBytes = 10;
// 4,933 integer digits of the largest value and their 1,644 group separators,
// the sign and "%" scaling's two extra digits, with room to spare.
constexpr std::size_t kWidestNumber = 7000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + kValueBytes) return 0;
  LoadFloatingPointMode();
  long double value = 0;
  std::memcpy(&value, data + 1, std::min(kValueBytes, sizeof value));
  const char* maskBytes = reinterpret_cast<const char*>(data + 1 + kValueBytes);
  std::uint32_t maskLength = static_cast<std::uint32_t>(size - 1 - kValueBytes);
  ByteString mask(maskBytes, maskLength);
  ByteString result = (data[0] & 1) ? FormatNumber(mask, value) : FormatField(mask, value);
  FUZZ_CHECK(result.Chars()[result.Length()] == '\0');
  FUZZ_CHECK(result.Length() <= 3 * std::size_t{maskLength} + kWidestNumber);
  return 0;
}
