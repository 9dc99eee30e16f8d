// The stand-in's OLE strings: the layout that ByteString relies on (the byte
// count just before the characters, two zero bytes after them), the
// alignment of the characters, and the counts the tests and benchmarks read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

TEST(OleStringsTest, CountBeforeTheBytesAndTwoZeroBytesAfter) {
  for (UINT length : {0u, 1u, 3u, 41u, 59u, 60u, 61u, 64u, 4096u, 65537u}) {
    std::string bytes(length, 'x');
    for (UINT i = 0; i < length; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    BSTR s = SysAllocStringByteLen(bytes.data(), length);
    ASSERT_NE(s, nullptr) << length;
    const unsigned char* chars = reinterpret_cast<const unsigned char*>(s);
    std::uint32_t count;
    std::memcpy(&count, chars - 4, 4);
    EXPECT_EQ(count, length);
    EXPECT_EQ(SysStringByteLen(s), length);
    EXPECT_EQ(std::memcmp(chars, bytes.data(), length), 0) << length;
    EXPECT_EQ(chars[length], 0);
    EXPECT_EQ(chars[length + 1], 0);
    SysFreeString(s);
  }
}

TEST(OleStringsTest, NoSourceGivesZeros) {
  BSTR s = SysAllocStringByteLen(nullptr, 100);
  ASSERT_NE(s, nullptr);
  const unsigned char* chars = reinterpret_cast<const unsigned char*>(s);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(chars[i], 0) << i;
  SysFreeString(s);
}

// Every string's characters start on a 64-byte boundary, whatever the
// lengths of the strings made before it, so that two strings are always a
// multiple of 64 bytes apart.
TEST(OleStringsTest, CharactersStartOn64ByteBoundaries) {
  BSTR strings[40];
  for (UINT i = 0; i < 40; ++i) {
    strings[i] = SysAllocStringByteLen(nullptr, (i * 37) % 8 + i * 100);
    ASSERT_NE(strings[i], nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(strings[i]) % 64, 0u) << i;
  }
  for (BSTR s : strings) SysFreeString(s);
}

TEST(OleStringsTest, CountsOpenAndMadeStrings) {
  int open = testing_hooks::OpenOleStrings();
  long made = testing_hooks::OleStringsAllocated();
  BSTR a = SysAllocStringByteLen("a", 1);
  BSTR b = SysAllocStringByteLen("b", 1);
  EXPECT_EQ(testing_hooks::OpenOleStrings(), open + 2);
  EXPECT_EQ(testing_hooks::OleStringsAllocated(), made + 2);
  SysFreeString(a);
  SysFreeString(b);
  SysFreeString(nullptr);  // does nothing
  EXPECT_EQ(testing_hooks::OpenOleStrings(), open);
  EXPECT_EQ(testing_hooks::OleStringsAllocated(), made + 2);
  // A failed allocation makes nothing.
  testing_hooks::FailNextOleAllocations(1);
  EXPECT_EQ(SysAllocStringByteLen("c", 1), nullptr);
  EXPECT_EQ(testing_hooks::OleStringsAllocated(), made + 2);
}

TEST(OleStringsTest, ALengthPastWhatTheCountCanHoldFails) {
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu - 60), nullptr);
}

}  // namespace
