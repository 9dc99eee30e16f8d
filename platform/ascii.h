// Letter case in ASCII only, for the names the stand-in compares without
// regard to case: window class names, locale names and their modifiers,
// mnemonics. Bytes outside 'A'..'Z' and 'a'..'z' compare as they are, whatever
// the code page in force.
#pragma once

#include <cstddef>
#include <string_view>

// `c` with 'A'..'Z' made 'a'..'z'.
constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `a` and `b` are the same text but for the case of ASCII letters.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}
