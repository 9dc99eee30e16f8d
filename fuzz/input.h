// Reading a fuzz input as a stream of small values; past its end every read
// gives 0 (and an empty text), so a target never reads outside the input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  bool More() const { return at < size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  int Short() { return static_cast<std::int16_t>(Byte() | (Byte() << 8)); }
  int Int() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return static_cast<std::int32_t>(value);
  }
  // Up to `longest` bytes, as many as the next byte says.
  std::string Text(std::size_t longest) {
    std::size_t length = std::min<std::size_t>(Byte() % (longest + 1), size - std::min(at, size));
    std::string text(reinterpret_cast<const char*>(data + at), length);
    at += length;
    return text;
  }
};
