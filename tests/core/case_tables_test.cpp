// Case tables and the five transforms: the tables as the platform's character
// functions give them for a chosen code page, the transforms on the sample
// text and their edge cases, the floating-point mode after the build, and
// texts left alone while there are no tables.
#include "core/case_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/error_state.h"
#include "core/fp_mode.h"
#include "core/reference_case.h"
#include "platform/testing.h"
#include "tests/core/string_leak_test.h"
#include "tests/support/floating_point_test_support.h"

namespace {

using namespace std::string_view_literals;

// "Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö" in code page 1252.
constexpr std::string_view kSample =
    "Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv;
static_assert(kSample.size() == 41);

using Transform = void (*)(ByteString&);

struct NamedTransform {
  const char* name;
  Transform transform;
};
constexpr NamedTransform kTransforms[] = {
    {"mUCASER", mUCASER}, {"mLCASER", mLCASER}, {"mMCASER", mMCASER},
    {"mTCASER", mTCASER}, {"mROT13", mROT13},
};
constexpr NamedTransform kTableTransforms[] = {
    {"mUCASER", mUCASER}, {"mLCASER", mLCASER}, {"mMCASER", mMCASER}, {"mTCASER", mTCASER}};

std::string Apply(Transform transform, std::string_view text) {
  ByteString s(text);
  transform(s);
  EXPECT_EQ(s.Length(), text.size());
  return std::string(s.View());
}

class CaseTablesTest : public StringLeakTest {
 protected:
  void TearDown() override {
    ReleaseCaseTables();
    testing_hooks::OnCharacterFunction(nullptr);
    testing_hooks::SetCodePage(0);
    StringLeakTest::TearDown();
  }
  static void Build(UINT codePage) {
    testing_hooks::SetCodePage(codePage);
    BuildCaseTables();
  }
};

TEST_F(CaseTablesTest, SampleTextInCodePage1252) {
  Build(1252);
  struct Case {
    NamedTransform transform;
    std::string_view expected;
  };
  const Case cases[] = {
      {{"mUCASER", mUCASER},
       "HERE'S SOME TEXT: \xD6VERS\xC4TT \xC9\xD1\xDC\xC5\xC4\xD6 \xC9\xD1\xDC\xC5\xC4 \xD6"sv},
      {{"mLCASER", mLCASER},
       "here's some text: \xF6vers\xE4tt \xE9\xF1\xFC\xE5\xE4\xF6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv},
      {{"mTCASER", mTCASER},
       "hERE'S SOME TEXT: \xF6VERS\xC4TT \xE9\xF1\xFC\xE5\xE4\xF6 \xC9\xD1\xDC\xC5\xC4 \xD6"sv},
      {{"mMCASER", mMCASER},
       "Here'S Some Text: \xD6vers\xE4tt \xC9\xF1\xFC\xE5\xE4\xF6 \xC9\xF1\xFC\xE5\xE4 \xD6"sv},
      {{"mROT13", mROT13},
       "Urer'f fbzr grkg: \xD6iref\xE4gg \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.expected.size(), kSample.size());
    EXPECT_EQ(Apply(c.transform.transform, kSample), c.expected) << c.transform.name;
  }
}

TEST_F(CaseTablesTest, EmptyTextAndZeroBytes) {
  Build(1252);
  for (const NamedTransform& t : kTransforms) {
    // An empty string holds no buffer; its characters are a shared read-only
    // zero byte, so a transform that touched them would not return.
    ByteString empty;
    t.transform(empty);
    // A zero byte stays and, in mixed case, ends the word.
    const std::string_view withZeros = "\0ab\0\0cd\0"sv;
    std::string out = Apply(t.transform, withZeros);
    for (std::size_t i : {0u, 3u, 4u, 7u}) EXPECT_EQ(out[i], '\0') << t.name << " at " << i;
  }
  EXPECT_EQ(Apply(mMCASER, "abc\0def"sv), "Abc\0Def"sv);
  EXPECT_EQ(Apply(mUCASER, "abc\0def"sv), "ABC\0DEF"sv);
  EXPECT_EQ(Apply(mTCASER, "aB\0cD"sv), "Ab\0Cd"sv);
}

TEST_F(CaseTablesTest, MixedAndToggleCase) {
  Build(1252);
  struct Case {
    Transform transform;
    std::string_view input, expected;
  };
  const Case cases[] = {
      {mMCASER, "abc1def"sv, "Abc1Def"sv},
      {mMCASER, "o'neil mcDONALD 3rd"sv, "O'Neil Mcdonald 3Rd"sv},
      {mMCASER, "Here's"sv, "Here'S"sv},
      {mMCASER, "  lead"sv, "  Lead"sv},
      {mMCASER, "x"sv, "X"sv},
      // Accented letters are letters of this code page: they neither start
      // nor end a word, unlike in the reference conversions.
      {mMCASER, "\xE4" "bc \xF6VER"sv, "\xC4" "bc \xD6ver"sv},
      {mMCASER, "12 + 3 = ?!"sv, "12 + 3 = ?!"sv},
      {mTCASER, "aBc"sv, "AbC"sv},
      {mTCASER, "1+2=3! {}[]"sv, "1+2=3! {}[]"sv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Apply(c.transform, c.input), c.expected) << c.input;
  }
}

TEST_F(CaseTablesTest, Rot13RotatesOnlyAsciiLetters) {
  // ROT13 needs no tables.
  EXPECT_EQ(Apply(mROT13, "Hello, World!"sv), "Uryyb, Jbeyq!"sv);
  EXPECT_EQ(Apply(mROT13, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"sv),
            "NOPQRSTUVWXYZABCDEFGHIJKLMnopqrstuvwxyzabcdefghijklm"sv);
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  std::string once = Apply(mROT13, all);
  for (int b = 0; b < 256; ++b) {
    bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    EXPECT_EQ(static_cast<unsigned char>(once[b]) != b, letter) << "byte " << b;
  }
  EXPECT_EQ(Apply(mROT13, once), all);
}

// The transforms read whole words at a time; each must still give, byte for
// byte, what the one-byte-at-a-time rules give. Texts of every length up to a
// few blocks (so that a zero byte, a word start and the tail fall at every
// position of a block), made of every byte value, of random bytes and of
// random bytes with many zeros.
std::string ReferenceTransform(Transform transform, std::string_view text) {
  const unsigned char* u = upperTable.Bytes();
  const unsigned char* l = lowerTable.Bytes();
  const unsigned char* t = toggleTable.Bytes();
  const unsigned char* k = classTable.Bytes();
  std::string out(text);
  bool inWord = false;
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    unsigned char r = b;
    if (transform == mUCASER) {
      if (b != 0) r = u[b];
    } else if (transform == mLCASER) {
      if (b != 0) r = l[b];
    } else if (transform == mTCASER) {
      if (b != 0) r = t[b];
    } else if (transform == mMCASER) {
      if (k[b] == 1) {
        inWord = false;
      } else {
        r = inWord ? l[b] : u[b];
        inWord = true;
      }
    } else if (b >= 'A' && b <= 'Z') {
      r = static_cast<unsigned char>(b + 13 > 'Z' ? b + 13 - 26 : b + 13);
    } else if (b >= 'a' && b <= 'z') {
      r = static_cast<unsigned char>(b + 13 > 'z' ? b + 13 - 26 : b + 13);
    }
    c = static_cast<char>(r);
  }
  return out;
}

TEST_F(CaseTablesTest, EveryLengthAndByteMatchesTheOneByteRules) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<unsigned char>(seed >> 16);
  };
  std::string everyByte(512, '\0');
  for (std::size_t i = 0; i < everyByte.size(); ++i) everyByte[i] = static_cast<char>(i);
  std::string random(600, '\0'), zeros(600, '\0');
  for (char& c : random) c = static_cast<char>(next());
  for (char& c : zeros) c = static_cast<char>(next() % 8 == 0 ? 0 : next());
  for (UINT codePage : {1252u, 1251u}) {
    Build(codePage);
    for (const NamedTransform& t : kTransforms) {
      for (const std::string& source : {everyByte, random, zeros}) {
        for (std::size_t length = 1; length <= 500; length += length < 80 ? 1 : 37) {
          // Different bytes at each position of a block, too.
          for (std::size_t start : {0u, 5u, 11u}) {
            std::string_view text = std::string_view(source).substr(start, length);
            ASSERT_EQ(Apply(t.transform, text), ReferenceTransform(t.transform, text))
                << t.name << ", code page " << codePage << ", length " << length << ", from "
                << start;
          }
        }
      }
    }
  }
}

TEST_F(CaseTablesTest, TablesFor1252) {
  Build(1252);
  for (const ByteString* table : {&upperTable, &lowerTable, &toggleTable, &classTable}) {
    ASSERT_EQ(table->Length(), 256u);
  }
  const unsigned char* u = upperTable.Bytes();
  const unsigned char* l = lowerTable.Bytes();
  const unsigned char* t = toggleTable.Bytes();
  const unsigned char* k = classTable.Bytes();
  EXPECT_EQ(u[0], 1);
  EXPECT_EQ(l[0], 1);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(k[0], 1);
  // ÿ and Ÿ pair up.
  EXPECT_EQ(u[0xFF], 0x9F);
  EXPECT_EQ(l[0x9F], 0xFF);
  EXPECT_EQ(t[0xFF], 0x9F);
  EXPECT_EQ(t[0x9F], 0xFF);
  // ß and µ are letters whose other case the code page lacks.
  for (unsigned char c : {0xDF, 0xB5}) {
    EXPECT_EQ(u[c], c);
    EXPECT_EQ(l[c], c);
    EXPECT_EQ(t[c], c);
    EXPECT_EQ(k[c], 2);
  }
  EXPECT_EQ(Apply(mTCASER, "\xDF\xB5"sv), "\xDF\xB5"sv);
  EXPECT_EQ(Apply(mUCASER, "stra\xDF" "e"sv), "STRA\xDF" "E"sv);
  EXPECT_EQ(k['1'], 1);
  EXPECT_EQ(k['\''], 1);
  EXPECT_EQ(k[0xD7], 1);  // ×
}

// Entries of the tables in other code pages, written from the code pages'
// own charts (and checked against Wine's character functions): the letters
// where they differ from 1252 and from one another.
// A letter's toggle is its other case (or itself, without one); any other
// byte is itself in every table.
TEST_F(CaseTablesTest, TablesInOtherCodePagesFollowTheirCharts) {
  enum Kind { kOther, kUpper, kLower, kCaseless };
  struct Row {
    UINT codePage;
    unsigned char byte;
    Kind kind;
    unsigned char other;  // the other case of a cased letter
    const char* what;
  };
  const Row rows[] = {
      {1250, 0x8A, kUpper, 0x9A, "S with caron"},
      {1250, 0x9F, kLower, 0x8F, "z with acute (Y with diaeresis in 1252)"},
      {1250, 0xA3, kUpper, 0xB3, "L with stroke"},
      {1250, 0xA5, kUpper, 0xB9, "A with ogonek"},
      {1250, 0xBE, kLower, 0xBC, "l with caron"},
      {1250, 0xC8, kUpper, 0xE8, "C with caron"},
      {1250, 0xDF, kCaseless, 0, "sharp s"},
      {1250, 0xB5, kCaseless, 0, "micro sign"},
      {1250, 0xFF, kOther, 0, "dot above (y with diaeresis in 1252)"},
      {1250, 0xD7, kOther, 0, "multiplication sign"},
      {1251, 0xC0, kUpper, 0xE0, "A"},
      {1251, 0xFF, kLower, 0xDF, "ya"},
      {1251, 0xD7, kUpper, 0xF7, "che (the multiplication sign in 1252)"},
      {1251, 0xA8, kUpper, 0xB8, "io"},
      {1251, 0x81, kUpper, 0x83, "gje"},
      {1251, 0xA1, kUpper, 0xA2, "short u"},
      {1251, 0xBC, kLower, 0xA3, "je"},
      {1251, 0xB4, kLower, 0xA5, "ghe with upturn"},
      {1251, 0xB3, kLower, 0xB2, "Byelorussian-Ukrainian i"},
      {1251, 0xB9, kOther, 0, "numero sign"},
      {1251, 0x88, kOther, 0, "euro sign"},
      {1253, 0xC1, kUpper, 0xE1, "alpha"},
      {1253, 0xD3, kUpper, 0xF3, "sigma"},
      {1253, 0xF2, kCaseless, 0, "final sigma, which no case function changes"},
      {1253, 0xA2, kUpper, 0xDC, "alpha with tonos"},
      {1253, 0xBF, kUpper, 0xFE, "omega with tonos"},
      {1253, 0xDA, kUpper, 0xFA, "iota with dialytika"},
      {1253, 0xC0, kCaseless, 0, "iota with dialytika and tonos"},
      {1253, 0xA1, kOther, 0, "dialytika tonos"},
      {874, 0xA1, kCaseless, 0, "ko kai"},
      {874, 0xC0, kCaseless, 0, "pho samphao (A with grave in 1252)"},
      {874, 0xE0, kCaseless, 0, "sara e"},
      {874, 0xDF, kOther, 0, "baht sign (sharp s in 1252)"},
      {874, 0xF0, kOther, 0, "Thai digit zero"},
      {874, 'a', kLower, 'A', "ASCII a"},
  };
  UINT built = 0;
  for (const Row& row : rows) {
    if (row.codePage != built) Build(built = row.codePage);
    SCOPED_TRACE(testing::Message() << "code page " << row.codePage << ", " << row.what);
    ASSERT_EQ(upperTable.Length(), 256u);
    unsigned char c = row.byte;
    unsigned char upper = row.kind == kLower ? row.other : c;
    unsigned char lower = row.kind == kUpper ? row.other : c;
    unsigned char toggled = row.kind == kUpper || row.kind == kLower ? row.other : c;
    EXPECT_EQ(upperTable.Bytes()[c], upper);
    EXPECT_EQ(lowerTable.Bytes()[c], lower);
    EXPECT_EQ(toggleTable.Bytes()[c], toggled);
    EXPECT_EQ(classTable.Bytes()[c], row.kind == kOther ? 1 : 2);
  }
}

TEST_F(CaseTablesTest, Cyrillic1251FollowsTheCodePageWhereReferenceDoesNot) {
  Build(1251);
  // "Привет, Мир" (1251)
  const std::string_view text = "\xCF\xF0\xE8\xE2\xE5\xF2, \xCC\xE8\xF0"sv;
  EXPECT_EQ(Apply(mUCASER, text), "\xCF\xD0\xC8\xC2\xC5\xD2, \xCC\xC8\xD0"sv);
  EXPECT_EQ(Apply(mLCASER, text), "\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"sv);
  EXPECT_EQ(Apply(mTCASER, text), "\xEF\xD0\xC8\xC2\xC5\xD2, \xEC\xC8\xD0"sv);
  EXPECT_EQ(Apply(mMCASER, "\xEF\xD0\xC8 \xEC\xE8\xF0"sv), "\xCF\xF0\xE8 \xCC\xE8\xF0"sv);
  ByteString s(text);
  EXPECT_EQ(RefUpperCase(s).View(), text);
  EXPECT_EQ(RefLowerCase(s).View(), text);
  EXPECT_EQ(RefMixedCase(s).View(), text);
  // The same bytes read as 1252 are other letters with other pairs.
  Build(1252);
  EXPECT_EQ(Apply(mUCASER, "\xFF\xE8"sv), "\x9F\xC8"sv);
}

TEST_F(CaseTablesTest, RebuildingReplacesTheTablesWithoutLeaking) {
  Build(1252);
  int open = testing_hooks::OpenOleStrings();
  EXPECT_EQ(open, openAtStart_ + 4);
  Build(1251);
  EXPECT_EQ(testing_hooks::OpenOleStrings(), open);
  EXPECT_EQ(upperTable.Bytes()[0xFF], 0xDF);  // я -> Я
  ReleaseCaseTables();
  EXPECT_EQ(testing_hooks::OpenOleStrings(), openAtStart_);
  EXPECT_TRUE(upperTable.Empty() && lowerTable.Empty() && toggleTable.Empty() &&
              classTable.Empty());
}

int characterCalls = 0;
int enteredInAnotherMode = 0;

// Checks that the mode was loaded again after the previous call, then leaves
// another mode behind, as a platform function might.
void DisturbTheMode() {
  ++characterCalls;
  if (!ProcessModeInForce()) ++enteredInAnotherMode;
  DisturbFloatingPointMode();
}

TEST_F(CaseTablesTest, FloatingPointModeIsLoadedAfterEveryCharacterFunction) {
  FloatingPointState saved;
  SaveFloatingPointState(saved);
  testing_hooks::SetCodePage(1252);
  testing_hooks::OnCharacterFunction(DisturbTheMode);
  characterCalls = 0;
  enteredInAnotherMode = 0;
  LoadFloatingPointMode();
  BuildCaseTables();
  bool after = ProcessModeInForce();
  RestoreFloatingPointState(saved);
  // 2 conversions, 2 x 255 letter tests and the case tests of the letters.
  EXPECT_GT(characterCalls, 2 + 2 * 255);
  EXPECT_EQ(enteredInAnotherMode, 0);
  EXPECT_TRUE(after);
}

TEST_F(CaseTablesTest, WithoutTablesTheTextIsLeftAlone) {
  ReleaseCaseTables();
  for (const NamedTransform& t : kTableTransforms) {
    EXPECT_EQ(Apply(t.transform, kSample), kSample) << t.name;
  }
  EXPECT_EQ(Apply(mROT13, "abc"sv), "nop"sv);
}

TEST_F(CaseTablesTest, NoMemoryForATableLeavesAllEmpty) {
  Build(1252);
  ClearRecordedError();
  // The first table cannot be had; the other three can.
  testing_hooks::FailNextOleAllocations(1);
  BuildCaseTables();
  EXPECT_EQ(RecordedError(), kErrorOutOfMemory);
  EXPECT_TRUE(upperTable.Empty() && lowerTable.Empty() && toggleTable.Empty() &&
              classTable.Empty());
  EXPECT_EQ(testing_hooks::OpenOleStrings(), openAtStart_);
  for (const NamedTransform& t : kTableTransforms) {
    EXPECT_EQ(Apply(t.transform, kSample), kSample) << t.name;
  }
  // With memory back, a new build works.
  BuildCaseTables();
  EXPECT_EQ(Apply(mUCASER, "abc"sv), "ABC"sv);
}

}  // namespace
