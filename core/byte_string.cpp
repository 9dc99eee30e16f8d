// ByteString storage on OLE strings; see byte_string.h.
#include "core/byte_string.h"

#include "core/error_state.h"

const char ByteString::kEmptyChars = 0;

namespace {

// A new OLE string holding a copy of the bytes (zeros when `bytes` is null),
// or null with the error recorded.
BSTR Allocate(const char* bytes, std::uint32_t length) {
  BSTR chars = SysAllocStringByteLen(bytes, length);
  if (!chars) RecordError(kErrorOutOfMemory);
  return chars;
}

}  // namespace

ByteString::ByteString(const char* bytes, std::uint32_t length) {
  if (length) chars_ = Allocate(bytes, length);
}

ByteString::ByteString(std::string_view text)
    : ByteString(text.data(), static_cast<std::uint32_t>(text.size())) {}

ByteString ByteString::OfLength(std::uint32_t length) {
  ByteString fresh;
  if (length) fresh.chars_ = Allocate(nullptr, length);
  return fresh;
}

ByteString::ByteString(const ByteString& other) : ByteString(other.Chars(), other.Length()) {}

ByteString& ByteString::operator=(const ByteString& other) {
  if (this == &other) return *this;
  std::uint32_t length = other.Length();
  if (length == Length()) {
    // Same length (the empty case included): the buffer we hold will do.
    if (length) std::memcpy(chars_, other.chars_, length);
    return *this;
  }
  if (!length) {
    Clear();
    return *this;
  }
  BSTR copy = Allocate(other.Chars(), length);
  if (copy) {
    SysFreeString(chars_);
    chars_ = copy;
  }
  return *this;
}

ByteString& ByteString::operator=(ByteString&& other) noexcept {
  if (this != &other) {
    SysFreeString(chars_);
    chars_ = other.chars_;
    other.chars_ = nullptr;
  }
  return *this;
}

void ByteString::Clear() noexcept {
  SysFreeString(chars_);
  chars_ = nullptr;
}

ByteString operator+(const ByteString& left, const ByteString& right) {
  std::uint64_t total = std::uint64_t{left.Length()} + right.Length();
  if (total > 0xFFFFFFFFu) {
    RecordError(kErrorOutOfMemory);
    return ByteString();
  }
  ByteString joined = ByteString::OfLength(static_cast<std::uint32_t>(total));
  if (!joined.Empty()) {
    std::memcpy(joined.Bytes(), left.Chars(), left.Length());
    std::memcpy(joined.Bytes() + left.Length(), right.Chars(), right.Length());
  }
  return joined;
}
