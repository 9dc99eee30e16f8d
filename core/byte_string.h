// ByteString: a counted string of 8-bit characters of the ANSI code page.
//
// It may hold zero bytes; its length is a 32-bit byte count. A zero byte always
// follows the last character and is not counted, so the characters can go to
// platform functions that expect zero-terminated text. The empty string holds
// no buffer, and its characters are a shared zero byte, never a null pointer.
// A non-empty string owns an OLE string (SysAllocStringByteLen), whose byte
// count sits just before the first character.
//
// Copies are real copies; assigning a string of the same length reuses the
// destination's buffer. A freshly built value is handed over without a copy.
// When memory cannot be had, the error state records kErrorOutOfMemory and the
// string concerned stays empty (or, for an assignment, unchanged).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/win32.h"

class ByteString {
 public:
  ByteString() noexcept = default;
  // A copy of `length` bytes at `bytes`.
  ByteString(const char* bytes, std::uint32_t length);
  // A copy of the bytes of `text` (which may contain zero bytes).
  explicit ByteString(std::string_view text);
  // A fresh string of `length` zero bytes, to be filled in by the caller.
  static ByteString OfLength(std::uint32_t length);

  ByteString(const ByteString& other);
  ByteString(ByteString&& other) noexcept : chars_(other.chars_) { other.chars_ = nullptr; }
  ByteString& operator=(const ByteString& other);
  ByteString& operator=(ByteString&& other) noexcept;
  ~ByteString() { SysFreeString(chars_); }

  std::uint32_t Length() const noexcept {
    if (!chars_) return 0;
    std::uint32_t length;
    std::memcpy(&length, reinterpret_cast<const unsigned char*>(chars_) - sizeof length,
                sizeof length);
    return length;
  }
  bool Empty() const noexcept { return chars_ == nullptr; }

  // The characters, followed by a zero byte.
  const char* Chars() const noexcept {
    return chars_ ? reinterpret_cast<const char*>(chars_) : &kEmptyChars;
  }
  // The characters for rewriting in place. Only a non-empty string may be
  // written through this pointer.
  unsigned char* Bytes() noexcept {
    return chars_ ? reinterpret_cast<unsigned char*>(chars_)
                  : reinterpret_cast<unsigned char*>(const_cast<char*>(&kEmptyChars));
  }
  const unsigned char* Bytes() const noexcept {
    return reinterpret_cast<const unsigned char*>(Chars());
  }
  std::string_view View() const noexcept { return {Chars(), Length()}; }

  // Releases the buffer; the string becomes empty.
  void Clear() noexcept;

  friend bool operator==(const ByteString& a, const ByteString& b) noexcept {
    return a.View() == b.View();
  }
  // The left operand's characters followed by the right operand's.
  friend ByteString operator+(const ByteString& left, const ByteString& right);

 private:
  static const char kEmptyChars;
  BSTR chars_ = nullptr;
};
