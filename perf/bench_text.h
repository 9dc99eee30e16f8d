// The texts the benchmarks run on: the program's sample, and longer mixed
// text (letters, accented letters of code page 1252 or of another code page,
// digits, punctuation and spaces) drawn from a fixed seed, so that every run
// sees the same bytes and no branch predictor can learn them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö" in code page 1252, 41 bytes.
inline constexpr std::string_view kSampleText =
    "Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6";

// `length` bytes of mixed text; the same bytes for the same length.
std::string MixedText(std::uint32_t length);

// The sample for its own length, mixed text for any other.
std::string BenchText(std::uint32_t length);

// MixedText(length) with each of its bytes from 128 up (code page 1252's
// accented letters) replaced by a letter of another code page: a byte from
// 128 up whose entry in `classes`, the code page's class table, is not 1,
// drawn from a fixed seed. Where the code page has no such letter the bytes
// stay as they are.
std::string CodePageText(std::uint32_t length, const unsigned char* classes);

// `length` uniformly random bytes (zero among them), from a fixed seed.
std::string RandomBytes(std::uint32_t length);
