// Mixed text for the benchmarks; see bench_text.h.
#include "perf/bench_text.h"

#include <random>

namespace {

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// à á â ä å æ ç è é ê ë í ï ñ ó ô ö ø ú ü ý ß ÿ and À Ä Å Ç É Ñ Ö Ø Ü Š.
constexpr std::string_view kAccented =
    "\xE0\xE1\xE2\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xED\xEF\xF1\xF3\xF4\xF6\xF8\xFA\xFC\xFD\xDF\xFF"
    "\xC0\xC4\xC5\xC7\xC9\xD1\xD6\xD8\xDC\x8A";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kPunctuation = ",.;:!?'-()\"";

}  // namespace

std::string MixedText(std::uint32_t length) {
  // A fixed seed and a generator whose sequence the standard fixes.
  std::mt19937 random(20260101u);
  auto pick = [&random](std::string_view from) { return from[random() % from.size()]; };
  std::string text;
  text.reserve(length);
  while (text.size() < length) {
    // A word of 1 to 10 letters, mostly lower case, now and then a capital
    // or an accented letter.
    unsigned letters = 1 + random() % 10;
    for (unsigned i = 0; i < letters; ++i) {
      unsigned kind = random() % 100;
      text += kind < 72 ? pick(kLower) : kind < 84 ? pick(kUpper) : pick(kAccented);
    }
    // Then a space, or punctuation, or a number.
    unsigned gap = random() % 100;
    if (gap < 70) {
      text += ' ';
    } else if (gap < 90) {
      text += pick(kPunctuation);
      text += ' ';
    } else {
      text += ' ';
      for (unsigned i = 1 + random() % 4; i > 0; --i) text += pick(kDigits);
      text += ' ';
    }
  }
  text.resize(length);
  return text;
}

std::string BenchText(std::uint32_t length) {
  if (length == kSampleText.size()) return std::string(kSampleText);
  return MixedText(length);
}

std::string CodePageText(std::uint32_t length, const unsigned char* classes) {
  std::string letters;
  for (unsigned b = 128; b < 256; ++b) {
    if (classes[b] != 1) letters += static_cast<char>(b);
  }
  std::string text = MixedText(length);
  if (letters.empty()) return text;
  std::mt19937 random(20270104u);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) >= 128) c = letters[random() % letters.size()];
  }
  return text;
}

std::string RandomBytes(std::uint32_t length) {
  std::mt19937 random(20261226u);
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}
