// Reference case conversions; see reference_case.h. Relies on ByteString for
// the result and, through it, on the error state when memory runs out.
//
// The order of the comparisons is part of what is measured: RefLowerByte
// settles bytes below 'A' with one test and 'A'..'Z' with two, and goes through
// its seven pair tests for everything else; RefUpperByte the same from 'a'.
#include "core/reference_case.h"

#include <cstdint>

unsigned char RefLowerByte(unsigned char b) {
  if (b < 0x41) return b;
  if (b <= 0x5A) return static_cast<unsigned char>(b + 0x20);
  if (b == 0x8E) return 0x84;  // Ä
  if (b == 0x99) return 0x94;  // Ö
  if (b == 0x9A) return 0x81;  // Ü
  if (b == 0x90) return 0x82;  // É
  if (b == 0xA5) return 0xA4;  // Ñ
  if (b == 0x8F) return 0x86;  // Å
  if (b == 0x80) return 0x87;  // Ç
  return b;
}

unsigned char RefUpperByte(unsigned char b) {
  if (b < 0x61) return b;
  if (b <= 0x7A) return static_cast<unsigned char>(b - 0x20);
  if (b == 0x84) return 0x8E;  // ä
  if (b == 0x94) return 0x99;  // ö
  if (b == 0x81) return 0x9A;  // ü
  if (b == 0x82) return 0x90;  // é
  if (b == 0xA4) return 0xA5;  // ñ
  if (b == 0x86) return 0x8F;  // å
  if (b == 0x87) return 0x80;  // ç
  return b;
}

bool RefIsLetter(unsigned char b) {
  if (b < 0x41) return false;
  if (b <= 0x5A) return true;
  if (b < 0x61) return false;
  if (b <= 0x7A) return true;
  if (b < 0x80) return false;
  return b == 0x80 || b == 0x81 || b == 0x82 || b == 0x84 || b == 0x86 || b == 0x87 ||
         b == 0x8E || b == 0x8F || b == 0x90 || b == 0x94 || b == 0x99 || b == 0x9A ||
         b == 0xA4 || b == 0xA5;
}

namespace {

// The bytes of `text`, each mapped, in a fresh string; `text` itself when
// there is no memory for one (the string has recorded the error).
template <unsigned char (*Map)(unsigned char)>
ByteString MapBytes(const ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0) return ByteString();
  ByteString result = ByteString::OfLength(length);
  if (result.Empty()) return text;
  const unsigned char* in = text.Bytes();
  unsigned char* out = result.Bytes();
  for (std::uint32_t i = 0; i < length; ++i) out[i] = Map(in[i]);
  return result;
}

}  // namespace

ByteString RefUpperCase(const ByteString& text) { return MapBytes<RefUpperByte>(text); }

ByteString RefLowerCase(const ByteString& text) { return MapBytes<RefLowerByte>(text); }

ByteString RefMixedCase(const ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0) return ByteString();
  ByteString result = ByteString::OfLength(length);
  if (result.Empty()) return text;
  const unsigned char* in = text.Bytes();
  unsigned char* out = result.Bytes();
  bool atWordStart = true;
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = atWordStart ? RefUpperByte(in[i]) : RefLowerByte(in[i]);
    out[i] = b;
    atWordStart = !RefIsLetter(b);
  }
  return result;
}
