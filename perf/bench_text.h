// The texts the benchmarks run on: the program's sample, and longer mixed
// text (letters, accented letters of code page 1252, digits, punctuation and
// spaces) drawn from a fixed seed, so that every run sees the same bytes and
// no branch predictor can learn them.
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

// `length` uniformly random bytes (zero among them), from a fixed seed.
std::string RandomBytes(std::uint32_t length);
