// The stand-in's system ANSI code page: the choice from the locale, the
// character functions on the generated data, and conversion to and from
// Unicode.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// Locale names come here in several shapes: a bare language ("bg"), with a territory, an encoding,
// a modifier, or several of these. A modifier can overrule the language's usual choice: "sr_RS"
// gives 1251 but "sr_RS@latin" gives 1250, with or without an encoding in between, while
// "@ijekavian" changes nothing. "RU_ru" shows that letter case is ignored. A language without a
// rule of its own falls back to 1252.
TEST(CodePageForLocale, LanguagePicksTheCodePage) {
  struct Case {
    const char* locale;
    UINT codePage;
  };
  const Case cases[] = {
      {"th_TH.UTF-8", 874},       {"cs_CZ.UTF-8", 1250},   {"pl_PL.ISO-8859-2", 1250},
      {"hu_HU", 1250},            {"sr_RS@latin", 1250},   {"sr_RS.UTF-8@latin", 1250},
      {"ru_RU.UTF-8", 1251},      {"uk_UA", 1251},         {"bg", 1251},
      {"sr_RS", 1251},            {"uz_UZ@cyrillic", 1251}, {"de_DE.UTF-8", 1252},
      // The modifier ends the language where no territory does.
      {"sr@latin", 1250},         {"uz@cyrillic", 1251},   {"sr@ijekavian", 1251},
      {"en_US", 1252},            {"el_GR.UTF-8", 1253},   {"tr_TR.UTF-8", 1254},
      {"uz_UZ", 1254},            {"he_IL", 1255},         {"ar_EG.UTF-8", 1256},
      {"fa_IR", 1256},            {"lt_LT", 1257},         {"et_EE.UTF-8", 1257},
      {"vi_VN", 1258},            {"RU_ru", 1251},         {"C", 1252},
      {"C.UTF-8", 1252},          {"POSIX", 1252},         {"", 1252},
      // The whole language counts, not a prefix of it.
      {"rus", 1252},              {"t", 1252},             {"thai", 1252},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePageForLocale(c.locale), c.codePage) << c.locale;
  }
  // A null name is accepted and falls back like the empty one.
  EXPECT_EQ(CodePageForLocale(nullptr), 1252u);
}

// Sets the three locale variables for one test and puts them back after.
class LocaleEnvironmentTest : public ::testing::Test {
 protected:
  // Listed from strongest to weakest, as the lookup ranks them. The index also ties each name to
  // its slot in saved_, so the array, both loops and saved_ must keep the same length.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      // The text is copied because a later setenv or unsetenv may invalidate the pointer that
      // getenv returned. A variable that is not set leaves its slot without a value.
      if (value) saved_[i] = value;
    }
  }
  // The variables go back first and the code page is reset last, so that the choice made from the
  // locale afterwards rests on the restored environment and not on the test's values.
  void TearDown() override {
    for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    testing_hooks::SetCodePage(0);
  }
  // A null value removes the variable, while "" leaves it set but empty. The precedence table
  // needs both states.
  static void Set(const char* name, const char* value) {
    if (value) {
      // The final 1 overwrites an existing value; with 0, a row would still see the value set by
      // the row before it.
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Being optional keeps "was not set" apart from "was set to an empty string", so that each is
  // restored as it was.
  std::optional<std::string> saved_[3];
};

// The first variable with text in it decides alone, and the weaker ones are not consulted. With
// LC_ALL empty, LC_CTYPE "tr_TR" and LANG "vi_VN", the empty one is skipped and Turkish gives
// 1254, not the 1258 of Vietnamese.
TEST_F(LocaleEnvironmentTest, FirstSetVariableDecides) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    UINT codePage;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 1252},
      {nullptr, nullptr, "pl_PL.UTF-8", 1250},
      {nullptr, "el_GR.UTF-8", "pl_PL.UTF-8", 1253},
      {"ru_RU.UTF-8", "el_GR.UTF-8", "pl_PL.UTF-8", 1251},
      // An empty variable counts as not set.
      {"", "", "vi_VN", 1258},
      {"", "tr_TR", "vi_VN", 1254},
  };
  for (const Case& c : cases) {
    // Each row writes all three variables, null ones included, so nothing carries over from the
    // row before.
    Set("LC_ALL", c.lcAll);
    Set("LC_CTYPE", c.lcCtype);
    Set("LANG", c.lang);
    // This function follows the variables at every call and needs no reset first, unlike GetACP.
    EXPECT_EQ(CodePageFromEnvironment(), c.codePage)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
    // GetACP reads the locale again only when a test goes back to it.
    testing_hooks::SetCodePage(0);
    EXPECT_EQ(GetACP(), c.codePage);
  }
}

// The first GetACP after a reset settles the value: 874 holds although LC_ALL has moved on to
// Hebrew. An explicit 1257 then overrides it, and going back to 0 reads the locale as it is now,
// giving 1255 and not the earlier 874. CurrentCodePageData must move together with GetACP.
TEST_F(LocaleEnvironmentTest, SystemCodePageStaysFixedUntilReset) {
  Set("LC_ALL", "th_TH.UTF-8");
  testing_hooks::SetCodePage(0);
  EXPECT_EQ(GetACP(), 874u);
  Set("LC_ALL", "he_IL.UTF-8");
  EXPECT_EQ(GetACP(), 874u);
  testing_hooks::SetCodePage(1257);
  EXPECT_EQ(GetACP(), 1257u);
  EXPECT_EQ(CurrentCodePageData().codePage, 1257u);
  testing_hooks::SetCodePage(0);
  EXPECT_EQ(GetACP(), 1255u);
  EXPECT_EQ(CurrentCodePageData().codePage, 1255u);
}

class CharacterFunctionsTest : public ::testing::Test {
 protected:
  // Both the hook and the chosen code page outlive a test, so they are dropped here, which also
  // happens when an assertion ends the test early.
  void TearDown() override {
    testing_hooks::OnCharacterFunction(nullptr);
    testing_hooks::SetCodePage(0);
  }
};

// The single-character form of CharUpperA / CharLowerA.
unsigned char UpperOf(unsigned char c) {
  // CharUpperA takes a pointer whose value fits in the low 16 bits as a character, not as an
  // address. Passing through unsigned char matters: a sign-extended 0xE4 would fill the upper bits
  // and be taken for a pointer to text. The converted character comes back in the low byte of the
  // result.
  return static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(
      CharUpperA(reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c)))));
}
unsigned char LowerOf(unsigned char c) {
  return static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(
      CharLowerA(reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(c)))));
}

// Classification and mapping are checked separately because neither follows from the other. In
// 1252, 0xDF is lowercase yet maps to itself, and 0x88 is a letter that is neither upper nor
// lower. The same byte also differs by code page: the uppercase of 0xFF is 0x9F in 1252 but 0xDF
// in 1251.
TEST_F(CharacterFunctionsTest, ClassifyAndMapAsThePlatformDoes) {
  struct Case {
    UINT codePage;
    unsigned char byte;
    bool alpha, upper, lower;
    unsigned char upperForm, lowerForm;
    const char* what;
  };
  const Case cases[] = {
      {1252, 'a', true, false, true, 'A', 'a', "a"},
      {1252, 'Z', true, true, false, 'Z', 'z', "Z"},
      {1252, '7', false, false, false, '7', '7', "digit"},
      {1252, '\'', false, false, false, '\'', '\'', "apostrophe"},
      {1252, 0x00, false, false, false, 0x00, 0x00, "zero byte"},
      {1252, 0xC4, true, true, false, 0xC4, 0xE4, "A with diaeresis"},
      {1252, 0xE4, true, false, true, 0xC4, 0xE4, "a with diaeresis"},
      {1252, 0xFF, true, false, true, 0x9F, 0xFF, "y with diaeresis pairs with 0x9F"},
      {1252, 0x9F, true, true, false, 0x9F, 0xFF, "Y with diaeresis"},
      {1252, 0x8A, true, true, false, 0x8A, 0x9A, "S with caron"},
      {1252, 0xDF, true, false, true, 0xDF, 0xDF, "sharp s: no single uppercase"},
      {1252, 0xB5, true, false, true, 0xB5, 0xB5, "micro sign: its capital is Greek"},
      {1252, 0xAA, true, false, true, 0xAA, 0xAA, "feminine ordinal: lowercase, no pair"},
      {1252, 0x88, true, false, false, 0x88, 0x88, "modifier circumflex: a letter of no case"},
      {1252, 0xD7, false, false, false, 0xD7, 0xD7, "multiplication sign"},
      {1252, 0x81, false, false, false, 0x81, 0x81, "unassigned"},
      {1251, 0xC0, true, true, false, 0xC0, 0xE0, "Cyrillic A"},
      {1251, 0xFF, true, false, true, 0xDF, 0xFF, "Cyrillic ya"},
      {1251, 0xA8, true, true, false, 0xA8, 0xB8, "Cyrillic Io"},
      {1251, 0x80, true, true, false, 0x80, 0x90, "Cyrillic Dje"},
      {1251, 0xB9, false, false, false, 0xB9, 0xB9, "numero sign"},
      {1251, 0xE4, true, false, true, 0xC4, 0xE4, "Cyrillic de"},
      // Only characters that map to each other pair up, as Wine shows: a
      // one-way Unicode mapping leaves the byte as it is.
      {1253, 0xF2, true, false, true, 0xF2, 0xF2, "final sigma: capital sigma maps to sigma"},
      {1253, 0xF3, true, false, true, 0xD3, 0xF3, "sigma"},
      {1253, 0xD3, true, true, false, 0xD3, 0xF3, "capital sigma"},
      {1253, 0xB5, true, false, true, 0xB5, 0xB5, "micro sign: capital mu maps to mu"},
      {1253, 0xA2, true, true, false, 0xA2, 0xDC, "Alpha with tonos"},
      {1254, 0xDD, true, true, false, 0xDD, 0xDD, "I with dot above: i maps to I"},
      {1254, 0xFD, true, false, true, 0xFD, 0xFD, "dotless i: I maps to i"},
      {1254, 'i', true, false, true, 'I', 'i', "i (no Turkish special case)"},
      {1254, 'I', true, true, false, 'I', 'i', "I (no Turkish special case)"},
      {874, 0xA1, true, false, false, 0xA1, 0xA1, "Thai ko kai: a letter of no case"},
      {874, 0xF1, false, false, false, 0xF1, 0xF1, "Thai digit one"},
      // Combining vowel signs and points are Alphabetic in Unicode, but no
      // letters to the platform.
      {874, 0xD1, false, false, false, 0xD1, 0xD1, "Thai mai han-akat"},
      {1255, 0xC0, false, false, false, 0xC0, 0xC0, "Hebrew point sheva"},
      {1256, 0xF0, false, false, false, 0xF0, 0xF0, "Arabic fathatan"},
      {1250, 0xA3, true, true, false, 0xA3, 0xB3, "L with stroke"},
      {1257, 0xC0, true, true, false, 0xC0, 0xE0, "A with ogonek"},
      {1258, 0xD0, true, true, false, 0xD0, 0xF0, "D with stroke"},
      {1255, 0xE0, true, false, false, 0xE0, 0xE0, "alef"},
      {1256, 0xC7, true, false, false, 0xC7, 0xC7, "alef"},
  };
  for (const Case& c : cases) {
    testing_hooks::SetCodePage(c.codePage);
    // Where char is signed, bytes above 0x7F turn negative here, so rows such as 0xE4 also check
    // that the functions still read the argument as a byte.
    CHAR ch = static_cast<CHAR>(c.byte);
    // The byte is widened to int so that the trace shows its number in hex instead of a raw
    // character.
    SCOPED_TRACE(testing::Message() << c.codePage << " byte " << std::hex << int{c.byte} << " "
                                    << c.what);
    // A BOOL may be any nonzero value for true, so it is compared with FALSE before it meets a
    // bool.
    EXPECT_EQ(IsCharAlphaA(ch) != FALSE, c.alpha);
    EXPECT_EQ(IsCharUpperA(ch) != FALSE, c.upper);
    EXPECT_EQ(IsCharLowerA(ch) != FALSE, c.lower);
    EXPECT_EQ(UpperOf(c.byte), c.upperForm);
    EXPECT_EQ(LowerOf(c.byte), c.lowerForm);
  }
}

TEST_F(CharacterFunctionsTest, ConvertTextInPlaceUpToTheZero) {
  testing_hooks::SetCodePage(1252);
  // The literal is split after \xDF because a hex escape swallows every hex digit that follows,
  // and the "e" would count as one.
  char text[] = "Gr\xFC\xDF" "e \xE9t\xE9\0abc";
  char* result = CharUpperA(text);
  EXPECT_EQ(result, text);
  // Comparing sizeof text bytes, 14 here, reaches past the inner zero: "abc" behind it must stay
  // lowercase. 0xDF stays too, having no single-byte uppercase.
  EXPECT_EQ(std::string(text, sizeof text), std::string("GR\xDC\xDF" "E \xC9T\xC9\0abc", sizeof text));
  result = CharLowerA(text);
  EXPECT_EQ(result, text);
  EXPECT_EQ(std::string(text, sizeof text), std::string("gr\xFC\xDF" "e \xE9t\xE9\0abc", sizeof text));

  // Empty text still returns its own address, and its terminator is left alone.
  char empty[] = "";
  EXPECT_EQ(CharUpperA(empty), empty);
  EXPECT_EQ(empty[0], '\0');
}

TEST_F(CharacterFunctionsTest, EveryCodePageKeepsAsciiAndRoundTripsThroughUnicode) {
  for (int i = 0; i < kCodePageDataCount; ++i) {
    const CodePageData& data = kCodePageData[i];
    testing_hooks::SetCodePage(data.codePage);
    SCOPED_TRACE(testing::Message() << "code page " << data.codePage);
    for (unsigned b = 0; b < 0x80; ++b) {
      // ASCII is ASCII everywhere.
      ASSERT_EQ(CodePageToUnicode(static_cast<unsigned char>(b)), char32_t(b));
    }
    // Zero is left out because its own case form is zero.
    for (unsigned b = 1; b < 256; ++b) {
      unsigned char byte = static_cast<unsigned char>(b);
      // No case form is the zero byte: the case tables built from these
      // functions must hold none.
      EXPECT_NE(UpperOf(byte), 0) << b;
      EXPECT_NE(LowerOf(byte), 0) << b;
      // Every byte survives the way to Unicode and back.
      EXPECT_EQ(UnicodeToCodePage(CodePageToUnicode(byte)), byte) << std::hex << b;
    }
  }
}

TEST_F(CharacterFunctionsTest, UnicodeToCodePageGivesAQuestionMarkForWhatIsMissing) {
  struct Case {
    UINT codePage;
    char32_t character;
    unsigned char byte;
  };
  // U+100E4 guards against cutting a character to 16 bits: that would leave 0x00E4, which 1252 has
  // as 0xE4, instead of the expected '?'. A real question mark gives the same byte as a missing
  // character, so the result alone cannot tell them apart.
  const Case cases[] = {
      {1252, U'A', 'A'},       {1252, 0x00E4, 0xE4},  {1252, 0x20AC, 0x80},
      {1252, 0x0178, 0x9F},    {1252, 0x0416, '?'},   {1252, 0x2603, '?'},
      {1252, 0x0081, 0x81},    {1252, 0x1F600, '?'},  {1252, 0x100E4, '?'},
      {1251, 0x0416, 0xC6},    {1251, 0x00E4, '?'},   {1251, 0x20AC, 0x88},
      {1253, 0x03A9, 0xD9},    {874, 0x0E01, 0xA1},   {1255, 0x05D0, 0xE0},
      {1252, U'?', '?'},       {1252, 0, 0},
  };
  for (const Case& c : cases) {
    testing_hooks::SetCodePage(c.codePage);
    EXPECT_EQ(UnicodeToCodePage(c.character), c.byte)
        << c.codePage << " U+" << std::hex << std::uint32_t(c.character);
  }
}

TEST_F(CharacterFunctionsTest, TextConvertsBetweenTheCodePageAndUtf8) {
  struct Case {
    const char* name;
    UINT codePage;
    // Strings that carry their length, since the first row holds zero bytes. Its count of 7 takes
    // in the inner zero and the literal's own terminator, so the text also ends in a zero.
    std::string bytes;  // code page
    std::string utf8;
  };
  const Case cases[] = {
      {"ASCII, breaks and NULs as they are", 1252, std::string("a\r\nb\0c", 7),
       std::string("a\r\nb\0c", 7)},
      {"two- and three-byte forms", 1252, "\xC4\x80\xFF", "\xC3\x84\xE2\x82\xAC\xC3\xBF"},
      {"the code page in force", 1251, "\xC6\x88", "\xD0\x96\xE2\x82\xAC"},
      {"a byte that maps to a C1 control", 1252, "\x81", "\xC2\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_hooks::SetCodePage(c.codePage);
    // In the second row 0xC4 becomes U+00C4 and two bytes, while 0x80 becomes U+20AC and three;
    // the way back must restore the single bytes.
    EXPECT_EQ(CodePageToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(Utf8ToCodePage(c.utf8), c.bytes);
  }
  // One '?' for each character that the code page lacks and for each piece
  // that is not well-formed UTF-8; the byte that breaks a sequence starts
  // the next one.
  testing_hooks::SetCodePage(1252);
  // Checked in one direction only, as a '?' cannot be turned back into what it replaced. In the
  // second row 0xC3 is cut off by "a", and 0xE2 0x82 together by "b", so each gives one '?' and
  // both letters survive. In the third, nine bytes make three pieces and thus three marks.
  struct OneWay {
    const char* utf8;
    const char* bytes;
  } const lacking[] = {
      {"\xD0\x96 \xF0\x9F\x98\x80", "? ?"},     // not in 1252; past the BMP
      {"\xC3" "a\xE2\x82" "b\xFF", "?a?b?"},      // cut sequences, a stray byte
      {"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80", "???"},  // overlong, surrogate, past U+10FFFF
  };
  for (const OneWay& c : lacking) EXPECT_EQ(Utf8ToCodePage(c.utf8), c.bytes) << c.utf8;
}

// CountCall takes no arguments, so its count lives outside it and has to be zeroed by the test
// that installs it.
int hookCalls = 0;
void CountCall() { ++hookCalls; }

// The exact counts also show that a call runs the hook once however long its text is, and that
// none of these functions sets it off a second time through another.
TEST_F(CharacterFunctionsTest, HookRunsInsideEachCharacterFunction) {
  testing_hooks::SetCodePage(1252);
  testing_hooks::OnCharacterFunction(CountCall);
  hookCalls = 0;
  // A writable array, because CharUpperA and CharLowerA change the text in place.
  char text[] = "abc";
  IsCharAlphaA('a');
  EXPECT_EQ(hookCalls, 1);
  IsCharUpperA('a');
  EXPECT_EQ(hookCalls, 2);
  IsCharLowerA('a');
  EXPECT_EQ(hookCalls, 3);
  CharUpperA(text);
  EXPECT_EQ(hookCalls, 4);
  CharLowerA(text);
  EXPECT_EQ(hookCalls, 5);
  // A null hook switches the counting off, so the next call leaves the count at 5.
  testing_hooks::OnCharacterFunction(nullptr);
  IsCharAlphaA('a');
  EXPECT_EQ(hookCalls, 5);
}

}  // namespace
