// The eight operations on any bytes, in any of the stand-in's code pages:
// every result keeps the input's length and the input is never changed;
// ROT13 twice gives the input back; each table-driven transform equals a
// plain per-byte reference built straight from the platform's character
// functions; each reference conversion equals the fixed list of its 33 case
// pairs.
//
// Input: one byte picks the code page, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/check.h"
#include "core/byte_string.h"
#include "core/case_tables.h"
#include "core/reference_case.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// The first input byte indexes this list modulo its ten entries, so 13 gives index 3, code page
// 1252.
constexpr UINT kCodePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The byte goes in as a one-character string because CharUpperA changes a string in place up to
// its zero. A zero byte is an empty string and comes back as 0.
unsigned char PlatformUpper(unsigned char b) {
  char buffer[2] = {static_cast<char>(b), 0};
  CharUpperA(buffer);
  return static_cast<unsigned char>(buffer[0]);
}

unsigned char PlatformLower(unsigned char b) {
  char buffer[2] = {static_cast<char>(b), 0};
  CharLowerA(buffer);
  return static_cast<unsigned char>(buffer[0]);
}

// Zero is ruled out before the platform is asked, so a zero byte ends a word in the mixed-case
// reference below.
bool IsLetter(unsigned char b) { return b != 0 && IsCharAlphaA(static_cast<CHAR>(b)); }

// A letter the platform calls neither upper nor lower case stays as it is.
unsigned char Toggled(unsigned char b) {
  if (!IsLetter(b)) return b;
  if (IsCharUpperA(static_cast<CHAR>(b))) return PlatformLower(b);
  if (IsCharLowerA(static_cast<CHAR>(b))) return PlatformUpper(b);
  return b;
}

// Adding 13 modulo 26 wraps inside the alphabet: 'N' is 13, (13 + 13) % 26 is 0, giving 'A'.
unsigned char Rot13(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>('A' + (b - 'A' + 13) % 26);
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>('a' + (b - 'a' + 13) % 26);
  return b;
}

// The reference conversions' pairs, upper byte first.
constexpr unsigned char kAccentedPairs[][2] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82},
                                               {0x8E, 0x84}, {0x8F, 0x86}, {0x99, 0x94},
                                               {0xA5, 0xA4}};

unsigned char PairUpper(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 0x20);
  for (const auto& pair : kAccentedPairs)
    if (b == pair[1]) return pair[0];
  return b;
}

unsigned char PairLower(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  for (const auto& pair : kAccentedPairs)
    if (b == pair[0]) return pair[1];
  return b;
}

// Each byte of a pair is moved by exactly one of the two mappings, so a byte that neither moves is
// no letter here, whatever the code page says.
bool IsPairLetter(unsigned char b) { return PairUpper(b) != b || PairLower(b) != b; }

using Transform = void (*)(ByteString&);

// Runs an in-place transform on a copy of the input.
std::string InPlace(Transform transform, const ByteString& input) {
  // Should the copy share its bytes with the input, a write through it shows up when the caller
  // compares input with text again.
  ByteString work = input;
  transform(work);
  FUZZ_CHECK(work.Length() == input.Length());
  return std::string(work.View());
}

std::string Converted(ByteString (*convert)(const ByteString&), const ByteString& input) {
  ByteString result = convert(input);
  FUZZ_CHECK(result.Length() == input.Length());
  FUZZ_CHECK(result.Chars()[result.Length()] == '\0');
  return std::string(result.View());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // Kept between calls so the tables are rebuilt only when the code page changes; 0 is not in the
  // list, so the first input builds them. The code page has to be set first, and must still be the
  // same when the per-byte references ask the platform.
  static UINT builtFor = 0;
  UINT codePage = kCodePages[data[0] % (sizeof kCodePages / sizeof kCodePages[0])];
  if (codePage != builtFor) {
    testing_hooks::SetCodePage(codePage);
    BuildCaseTables();
    builtFor = codePage;
  }
  // The explicit length keeps zero bytes inside the text. An input of one byte gives an empty
  // text, and the loop below does not run.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const ByteString input(text);
  FUZZ_CHECK(input.View() == text);

  std::string upper = InPlace(mUCASER, input);
  std::string lower = InPlace(mLCASER, input);
  std::string toggled = InPlace(mTCASER, input);
  std::string mixed = InPlace(mMCASER, input);
  std::string rotated = InPlace(mROT13, input);
  std::string refUpper = Converted(RefUpperCase, input);
  std::string refLower = Converted(RefLowerCase, input);
  std::string refMixed = Converted(RefMixedCase, input);
  FUZZ_CHECK(input.View() == text);

  ByteString twice(rotated);
  mROT13(twice);
  FUZZ_CHECK(twice.View() == text);

  // The two mixed-case rules split words differently, so each has its own state. With "a", 0xE9,
  // "b" in code page 1252, 0xE9 is a platform letter and the b stays small, but it is in no pair,
  // so the reference conversion starts a new word and gives "B".
  bool inWord = false, refAtStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    auto at = [&](const std::string& s) { return static_cast<unsigned char>(s[i]); };
    // Bytes behind a zero are compared too, so a transform that stopped at the first zero would
    // fail.
    FUZZ_CHECK(at(upper) == (b ? PlatformUpper(b) : 0));
    FUZZ_CHECK(at(lower) == (b ? PlatformLower(b) : 0));
    FUZZ_CHECK(at(toggled) == Toggled(b));
    FUZZ_CHECK(at(rotated) == Rot13(b));
    unsigned char mixedByte = !IsLetter(b) ? b : inWord ? PlatformLower(b) : PlatformUpper(b);
    inWord = IsLetter(b);
    FUZZ_CHECK(at(mixed) == mixedByte);
    FUZZ_CHECK(at(refUpper) == PairUpper(b));
    FUZZ_CHECK(at(refLower) == PairLower(b));
    unsigned char refMixedByte = refAtStart ? PairUpper(b) : PairLower(b);
    // The state comes from the converted byte, which is a pair letter exactly when the source byte
    // is.
    refAtStart = !IsPairLetter(refMixedByte);
    FUZZ_CHECK(at(refMixed) == refMixedByte);
  }
  return 0;
}
