// Reference conversions: the fixed repertoire of 33 case pairs at their code
// page 437 positions, applied to the bytes whatever the code page; one new
// string per call, and the input back unchanged when there is no memory.
#include "core/reference_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/error_state.h"
#include "platform/testing.h"
#include "tests/core/string_leak_test.h"

namespace {

using namespace std::string_view_literals;

// "Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö" in code page 1252.
constexpr std::string_view kSample =
    "Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv;
static_assert(kSample.size() == 41);

using Conversion = ByteString (*)(const ByteString&);

struct NamedConversion {
  const char* name;
  Conversion convert;
};
constexpr NamedConversion kConversions[] = {
    {"RefUpperCase", RefUpperCase}, {"RefLowerCase", RefLowerCase}, {"RefMixedCase", RefMixedCase}};

std::string Convert(Conversion convert, std::string_view text) {
  ByteString input(text);
  ByteString result = convert(input);
  EXPECT_EQ(input.View(), text) << "the input changed";
  EXPECT_EQ(result.Length(), text.size());
  return std::string(result.View());
}

using ReferenceCaseTest = StringLeakTest;

// The pairs as the code page 437 table lists them, written out independently
// of the comparison chains.
struct Pair {
  unsigned char upper, lower;
};
constexpr Pair kExtendedPairs[] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
                                   {0x8F, 0x86}, {0x99, 0x94}, {0xA5, 0xA4}};

TEST(ReferenceBytes, EveryByteFollowsTheThirtyThreePairs) {
  int letters = 0;
  for (unsigned b = 0; b < 256; ++b) {
    unsigned char byte = static_cast<unsigned char>(b);
    unsigned char upper = byte, lower = byte;
    bool letter = false;
    if (b >= 'A' && b <= 'Z') {
      lower = static_cast<unsigned char>(b + 0x20);
      letter = true;
    }
    if (b >= 'a' && b <= 'z') {
      upper = static_cast<unsigned char>(b - 0x20);
      letter = true;
    }
    for (const Pair& p : kExtendedPairs) {
      if (byte == p.upper) lower = p.lower, letter = true;
      if (byte == p.lower) upper = p.upper, letter = true;
    }
    letters += letter;
    EXPECT_EQ(RefUpperByte(byte), upper) << std::hex << b;
    EXPECT_EQ(RefLowerByte(byte), lower) << std::hex << b;
    EXPECT_EQ(RefIsLetter(byte), letter) << std::hex << b;
  }
  EXPECT_EQ(letters, 66);
}

TEST_F(ReferenceCaseTest, SampleText) {
  struct Case {
    Conversion convert;
    std::string_view expected;
  };
  const Case cases[] = {
      {RefUpperCase,
       "HERE'S SOME TEXT: \xD6VERS\xE4TT \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv},
      {RefLowerCase,
       "here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv},
      // Ö and ä are no letters here, so the letter after each starts a word.
      {RefMixedCase,
       "Here'S Some Text: \xD6Vers\xE4Tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(cases[i].expected.size(), kSample.size());
    EXPECT_EQ(Convert(cases[i].convert, kSample), cases[i].expected) << kConversions[i].name;
  }
}

TEST_F(ReferenceCaseTest, MixedCaseWords) {
  struct Case {
    std::string_view input, expected;
  };
  const Case cases[] = {
      {"here's"sv, "Here'S"sv},
      {"o'neil mc-donald 3rd x1y"sv, "O'Neil Mc-Donald 3Rd X1Y"sv},
      {"o'neil mcDONALD 3rd"sv, "O'Neil Mcdonald 3Rd"sv},
      {"ABC"sv, "Abc"sv},
      {"\xE4" "bc"sv, "\xE4" "Bc"sv},
      {"abc\0def"sv, "Abc\0Def"sv},
      {"  lead"sv, "  Lead"sv},
      {"x"sv, "X"sv},
      // Code page 437 letters take part in words.
      {"\x84\x84 \x94X"sv, "\x8E\x84 \x99x"sv},
      // Bytes that are neither changed nor letters end a word like a space.
      {"a\x83" "b\x85" "c\x88" "d\x8D" "e\x91" "f\x92" "g"sv,
       "A\x83" "B\x85" "C\x88" "D\x8D" "E\x91" "F\x92" "G"sv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(RefMixedCase, c.input), c.expected) << c.input;
  }
}

TEST_F(ReferenceCaseTest, CodePage437PositionsChangeAndAnsiLettersDoNot) {
  EXPECT_EQ(Convert(RefUpperCase, "\x84\x94\x87\xA4"sv), "\x8E\x99\x80\xA5"sv);
  EXPECT_EQ(Convert(RefLowerCase, "\x8E\x99\x80\xA5\x9A"sv), "\x84\x94\x87\xA4\x81"sv);
  EXPECT_EQ(Convert(RefUpperCase, "\xE4"sv), "\xE4"sv);
  EXPECT_EQ(Convert(RefLowerCase, "\xC9"sv), "\xC9"sv);
  // All accented letters of code page 1252 (0xC0..0xFF) stay as they are.
  std::string accented;
  for (int b = 0xC0; b <= 0xFF; ++b) accented += static_cast<char>(b);
  for (const NamedConversion& c : kConversions) {
    EXPECT_EQ(Convert(c.convert, accented), accented) << c.name;
  }
}

TEST_F(ReferenceCaseTest, NonLettersComeBackUnchanged) {
  const std::string_view text = "12 + 3 = ?! \0\x01\x7F\x83\x85\x91\x92\xA6\xFF"sv;
  for (const NamedConversion& c : kConversions) {
    EXPECT_EQ(Convert(c.convert, text), text) << c.name;
  }
}

TEST_F(ReferenceCaseTest, EmptyInputRequestsNoMemory) {
  for (const NamedConversion& c : kConversions) {
    // A pending failure is still pending after the call: nothing was asked.
    testing_hooks::FailNextOleAllocations(1);
    ByteString empty;
    EXPECT_TRUE(c.convert(empty).Empty()) << c.name;
    EXPECT_TRUE(ByteString("x"sv).Empty()) << c.name << " asked for memory";
    EXPECT_EQ(RecordedError(), kErrorOutOfMemory);
    ClearRecordedError();
  }
}

TEST_F(ReferenceCaseTest, OneNewStringPerCallEvenWhenNothingChanges) {
  ByteString input("123"sv);
  for (const NamedConversion& c : kConversions) {
    int before = testing_hooks::OpenOleStrings();
    ByteString result = c.convert(input);
    EXPECT_EQ(testing_hooks::OpenOleStrings(), before + 1) << c.name;
    EXPECT_NE(result.Chars(), input.Chars()) << c.name;
    EXPECT_EQ(result.View(), "123"sv);
  }
}

TEST_F(ReferenceCaseTest, NoMemoryForTheResultGivesTheInputBack) {
  for (const NamedConversion& c : kConversions) {
    ByteString input(kSample);
    ClearRecordedError();
    testing_hooks::FailNextOleAllocations(1);
    ByteString result = c.convert(input);
    EXPECT_EQ(RecordedError(), kErrorOutOfMemory) << c.name;
    EXPECT_EQ(result.View(), kSample) << c.name;
    EXPECT_EQ(input.View(), kSample) << c.name;
  }
}

}  // namespace
