// ByteString: value semantics on OLE strings, the shared empty string, buffer
// reuse on assignment and quiet failure when memory runs out.
#include "core/byte_string.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/error_state.h"
#include "platform/testing.h"
#include "tests/core/string_leak_test.h"

namespace {

using namespace std::string_view_literals;

using ByteStringTest = StringLeakTest;

TEST_F(ByteStringTest, EmptyStringHasNoBufferAndASharedZeroByte) {
  ByteString a, b;
  EXPECT_EQ(a.Length(), 0u);
  EXPECT_TRUE(a.Empty());
  ASSERT_NE(a.Chars(), nullptr);
  EXPECT_EQ(a.Chars()[0], '\0');
  EXPECT_EQ(a.Chars(), b.Chars());
  // Both strings are still alive here, so a buffer allocated for either one would raise the count.
  EXPECT_EQ(testing_hooks::OpenOleStrings(), openAtStart_);
  ByteString fromEmpty(""sv);
  EXPECT_TRUE(fromEmpty.Empty());
}

TEST_F(ByteStringTest, StoresTheByteCountBeforeTheCharactersAndAZeroAfter) {
  // The sv literal carries its length, so the zero in the middle counts as a character; a plain C
  // string would end after the a.
  ByteString s("a\0b"sv);
  ASSERT_EQ(s.Length(), 3u);
  EXPECT_EQ(s.View(), "a\0b"sv);
  EXPECT_EQ(s.Chars()[3], '\0');
  std::uint32_t prefix;
  // An OLE string keeps its length in the four bytes before its first character. The count is in
  // bytes, so three characters give 3, where a count of 16-bit units would give 1.
  std::memcpy(&prefix, s.Chars() - 4, 4);
  EXPECT_EQ(prefix, 3u);
  EXPECT_EQ(SysStringByteLen(reinterpret_cast<BSTR>(const_cast<char*>(s.Chars()))), 3u);
}

TEST_F(ByteStringTest, CopiesOwnTheirBuffer) {
  ByteString a("abc"sv);
  ByteString b = a;
  EXPECT_NE(a.Chars(), b.Chars());
  // With a shared buffer this write would turn a into "xbc" as well.
  b.Bytes()[0] = 'x';
  EXPECT_EQ(a.View(), "abc"sv);
  EXPECT_EQ(b.View(), "xbc"sv);
}

TEST_F(ByteStringTest, AssignmentReusesTheBufferOnlyWhenLengthsAreEqual) {
  ByteString target("xyz"sv);
  ByteString moved("abc"sv);
  const char* buffer = moved.Chars();
  target = std::move(moved);  // a move hands the buffer over
  EXPECT_EQ(target.Chars(), buffer);
  ByteString same("def"sv);
  target = same;
  // "def" has three bytes like the "abc" it replaces, so the copy goes into the buffer that the
  // move brought in.
  EXPECT_EQ(target.Chars(), buffer);
  EXPECT_EQ(target.View(), "def"sv);

  // Six bytes do not fit the three-byte buffer. Only the distance from the source's buffer is
  // checked, since a new allocation may land at any address.
  ByteString longer("longer"sv);
  target = longer;
  EXPECT_EQ(target.View(), "longer"sv);
  EXPECT_NE(target.Chars(), longer.Chars());

  target = ByteString();
  EXPECT_TRUE(target.Empty());
}

TEST_F(ByteStringTest, SelfAssignmentKeepsTheText) {
  ByteString s("keep"sv);
  ByteString& alias = s;
  // An assignment that freed the old buffer before copying would read freed memory here.
  s = alias;
  EXPECT_EQ(s.View(), "keep"sv);
  s = std::move(alias);
  EXPECT_EQ(s.View(), "keep"sv);
}

TEST_F(ByteStringTest, MoveHandsTheBufferOver) {
  ByteString a("abc"sv);
  const char* buffer = a.Chars();
  ByteString b = std::move(a);
  EXPECT_EQ(b.Chars(), buffer);
  EXPECT_TRUE(a.Empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
}

TEST_F(ByteStringTest, ConcatenationPutsLeftBeforeRight) {
  // The join must go by the stored lengths, 2 + 3 = 5 bytes; stopping at the zero would lose the
  // d.
  ByteString joined = ByteString("ab"sv) + ByteString("c\0d"sv);
  EXPECT_EQ(joined.View(), "abc\0d"sv);
  EXPECT_EQ((ByteString() + ByteString("x"sv)).View(), "x"sv);
  EXPECT_EQ((ByteString("x"sv) + ByteString()).View(), "x"sv);
  EXPECT_TRUE((ByteString() + ByteString()).Empty());
}

TEST_F(ByteStringTest, OfLengthGivesZeroBytes) {
  ByteString s = ByteString::OfLength(4);
  EXPECT_EQ(s.View(), "\0\0\0\0"sv);
  EXPECT_TRUE(ByteString::OfLength(0).Empty());
}

TEST_F(ByteStringTest, OutOfMemoryRecordsErrorSevenAndGoesOn) {
  testing_hooks::FailNextOleAllocations(1);
  ByteString failed("abc"sv);
  EXPECT_TRUE(failed.Empty());
  EXPECT_EQ(RecordedError(), kErrorOutOfMemory);

  // Cleared so that the next check sees this part's own failure and not the one recorded above.
  ClearRecordedError();
  ByteString kept("old"sv);
  ByteString longer("longer"sv);
  // Set only after both strings exist, because building either of them would use up the single
  // failure.
  testing_hooks::FailNextOleAllocations(1);
  kept = longer;
  EXPECT_EQ(kept.View(), "old"sv) << "a failed assignment leaves the destination unchanged";
  EXPECT_EQ(RecordedError(), kErrorOutOfMemory);

  ClearRecordedError();
  testing_hooks::FailNextOleAllocations(1);
  EXPECT_TRUE((kept + longer).Empty());
  EXPECT_EQ(RecordedError(), kErrorOutOfMemory);
}

}  // namespace
