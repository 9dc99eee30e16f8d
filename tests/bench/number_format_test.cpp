// Number formatting: the two masks of the report, checked row by row and
// against exact decimal arithmetic; the decimal form; the other mask
// characters as documented; values and masks that outgrow any fixed width.
#include "bench/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fp_mode.h"
#include "tests/bench/exact_decimal.h"

namespace {

// Five characters wide, so a shorter result is padded on the left to five (7 gives "    7"), while
// a longer one grows past the mask: 10000 gives "10,000".
const ByteString kFieldMask("#,###");
// At least one integer digit and exactly four decimals. The exact checks pass 4 to
// exact::FixedText for this reason, so a change to the mask needs the same change there.
const ByteString kPictureMask("0.0000");

class NumberFormatTest : public ::testing::Test {
 protected:
  // The formatting runs in the process's floating-point mode.
  void SetUp() override { LoadFloatingPointMode(); }
};

// Copies the text into a std::string before the temporaries of the return expression are
// destroyed, so the result outlives them.
std::string Field(const char* mask, long double value) {
  return std::string(FormatField(ByteString(mask), value).View());
}
std::string Picture(const char* mask, long double value) {
  return std::string(FormatNumber(ByteString(mask), value).View());
}

// "#,###" by integer arithmetic: grouped digits, sign, padded to five.
std::string ExpectedField(long long value) {
  // The negation is done in unsigned arithmetic, where it cannot overflow even for the lowest long
  // long, whose magnitude has no signed counterpart.
  unsigned long long magnitude =
      value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in when the number of digits still to come is a multiple of three. In "1000"
    // that is at i = 1, with three left. The test i > 0 keeps "100000", which starts with six
    // left, from getting a leading comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  // The sign must go in before the padding, because it counts towards the five characters: -1
  // becomes "-1" and then "   -1", and -1000 becomes the six characters "-1,000".
  if (value < 0) text.insert(text.begin(), '-');
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

// Copies the bits instead of converting the number, so any pattern can be made: 1 gives the
// smallest denormal, 2^-149.
float FloatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// --- the tables of the report's masks --------------------------------------------

TEST_F(NumberFormatTest, FieldMaskTable) {
  struct Row {
    long double value;
    const char* text;
  };
  const Row rows[] = {
      {0, "    0"},          {7, "    7"},          {999, "  999"},
      {1000, "1,000"},       {9999, "9,999"},       {10000, "10,000"},
      {100000, "100,000"},   {2147483647.0L, "2,147,483,647"},
      {-1, "   -1"},         {-999, " -999"},       {-1000, "-1,000"},
      {-1234, "-1,234"},     {-2147483648.0L, "-2,147,483,648"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatField(kFieldMask, row.value).View(), row.text) << (double)row.value;
  }
}

TEST_F(NumberFormatTest, PictureMaskTable) {
  struct Row {
    float value;
    const char* text;
  };
  // The stored float decides the rounding, not the decimal literal: 0.99995f lies just below the
  // tie and gives "0.9999". Exact ties go to the even digit: 0.03125 is 312.5 ten-thousandths and
  // gives 312, 0.09375 is 937.5 and gives 938. A negative value that rounds to zero keeps its
  // sign, but negative zero has none.
  const Row rows[] = {
      {0.0f, "0.0000"},         {-0.0f, "0.0000"},       {0.00004f, "0.0000"},
      {0.00005f, "0.0000"},     {0.000051f, "0.0001"},   {0.5f, "0.5000"},
      {1.23456f, "1.2346"},     {12.5f, "12.5000"},      {-0.25f, "-0.2500"},
      {-0.00001f, "-0.0000"},   {0.03125f, "0.0312"},    {0.09375f, "0.0938"},
      {1.03125f, "1.0312"},     {0.99995f, "0.9999"},    {9.99995f, "10.0000"},
      {1000.5f, "1000.5000"},   {1000.00390625f, "1000.0039"},
      {-1000.25f, "-1000.2500"},
      // 340282346638528859811704183484516925440: 18 digits, the 18th rounded up.
      {FLT_MAX, "340282346638528860000000000000000000000.0000"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatNumber(kPictureMask, row.value).View(), row.text) << row.value;
  }
}

// --- against exact arithmetic ------------------------------------------------------

TEST(ExactDecimalOracle, KnowsItsValues) {
  // These values check the oracle without the formatter, so that the two cannot merely agree on
  // the same mistake. Both of its paths are taken: 0.03125f needs the rounding right shift,
  // 16777216.0f and FLT_MAX the left shift. No fixture is needed, as the oracle works in integers
  // and does not depend on the floating-point mode.
  EXPECT_EQ(exact::FixedText(0.03125f, 4), "0.0312");
  EXPECT_EQ(exact::FixedText(0.09375f, 4), "0.0938");
  EXPECT_EQ(exact::FixedText(-0.0f, 4), "0.0000");
  EXPECT_EQ(exact::FixedText(-1e-30f, 4), "-0.0000");
  EXPECT_EQ(exact::FixedText(FLT_MAX, 0), "340282346638528859811704183484516925440");
  EXPECT_EQ(exact::FixedText(FloatFromBits(1), 0), "0");
  EXPECT_EQ(exact::FixedText(16777216.0f, 2), "16777216.00");
}

// The assertion returns from this helper only, so a caller's loop goes on to its next value after
// a failure. The message gives the bit pattern, which identifies the float exactly where its
// printed decimal value may not.
void ExpectPictureExact(float value) {
  ASSERT_EQ(FormatNumber(kPictureMask, value).View(), exact::FixedText(value, 4))
      << "bits 0x" << std::hex << [value] {
           std::uint32_t bits;
           std::memcpy(&bits, &value, sizeof bits);
           return bits;
         }();
}

// The formatter keeps 18 significant digits, so from 1e18 on its text may end in zeros where the
// oracle has the exact digits, as the FLT_MAX row shows. Infinities and NaN are kept out because
// FixedText would read their bits as ordinary numbers.
bool BelowLimit(float value) { return std::isfinite(value) && std::fabs(value) < 1e18f; }

TEST_F(NumberFormatTest, PictureMatchesExactArithmeticOnRandomFloats) {
  std::mt19937 random(20240601u);
  // Any bit pattern: every exponent, denormals included.
  for (int i = 0; i < 150000; ++i) {
    // Patterns that are NaN, infinite or too large are skipped, so fewer than 150,000 values are
    // compared here.
    float value = FloatFromBits(static_cast<std::uint32_t>(random()));
    if (BelowLimit(value)) ExpectPictureExact(value);
  }
  // Magnitudes where the four decimals carry information: 2^-16 to 2^40.
  std::uniform_int_distribution<std::uint32_t> biased(127 - 16, 127 + 40);
  for (int i = 0; i < 150000; ++i) {
    // Keeps the random sign and 23 fraction bits and puts in the chosen exponent. The results stay
    // below 2^41, far under 1e18, so they need no BelowLimit test.
    std::uint32_t bits = (static_cast<std::uint32_t>(random()) & 0x807FFFFFu) | (biased(random) << 23);
    ExpectPictureExact(FloatFromBits(bits));
  }
}

TEST_F(NumberFormatTest, PictureMatchesExactArithmeticOnTies) {
  // A float halfway between two four-decimal texts is an odd multiple of 1/32.
  std::mt19937 random(7u);
  // 2 * odd + 1 is at most 2^24 - 1, which a float holds exactly, and dividing by 32 only changes
  // the exponent. Each value is therefore a true tie; a wider range would round the odd numerator
  // and lose it.
  std::uniform_int_distribution<std::uint32_t> odd(0, (1u << 23) - 1);
  for (std::uint32_t j = 0; j < 20000; ++j) {
    // A tie has the form (2k + 1) / 20000, and 20000 is 32 * 625, so a binary fraction can be one
    // only if the 625 cancels. j = 0 gives 1/32 = 0.03125.
    float tie = static_cast<float>(2 * j + 1) / 32.0f;
    ExpectPictureExact(tie);
    ExpectPictureExact(-tie);
    // The nearest floats on either side of the tie must not follow the even rule: just below
    // 0.03125 the text is 0.0312, just above it 0.0313.
    ExpectPictureExact(std::nextafter(tie, 0.0f));
    ExpectPictureExact(std::nextafter(tie, 1e30f));
  }
  for (int i = 0; i < 50000; ++i) {
    float tie = static_cast<float>(2 * odd(random) + 1) / 32.0f;
    ExpectPictureExact(tie);
    ExpectPictureExact(-tie);
  }
}

TEST_F(NumberFormatTest, PictureMatchesExactArithmeticOnWholeNumbers) {
  std::vector<float> values;
  // 2^59 is the last power of two below 1e18.
  for (int p = 0; p < 60; ++p) values.push_back(std::ldexp(1.0f, p));
  for (int p = 0; p <= 18; ++p) values.push_back(std::pow(10.0f, static_cast<float>(p)));
  // Floats are 1 apart below 2^24 and 2 apart above it, so odd offsets above it land on an even
  // neighbour: 16777217 is stored as 16777216.
  for (int d = -1000; d <= 1000; ++d) values.push_back(16777216.0f + static_cast<float>(d));
  float top = std::nextafter(1e18f, 0.0f);
  // Walks down through the hundred largest floats below the limit, whose integer parts fill all 18
  // digits.
  for (int i = 0; i < 100 && top > 0; ++i, top = std::nextafter(top, 0.0f)) values.push_back(top);
  std::mt19937 random(99u);
  std::uniform_int_distribution<int> shift(0, 36);
  for (int i = 0; i < 50000; ++i) {
    float mantissa = static_cast<float>(random() & 0xFFFFFFu);
    // A 24-bit mantissa shifted by 36 can reach almost 2^60, which is more than 1e18, so the loop
    // below has to filter these values.
    values.push_back(std::ldexp(mantissa, shift(random)));
    values.push_back(std::ldexp(mantissa, -1) + 0.0f);  // halves and whole numbers
  }
  for (float value : values) {
    if (!BelowLimit(value)) continue;
    ExpectPictureExact(value);
    ExpectPictureExact(-value);
  }
}

TEST_F(NumberFormatTest, FieldMatchesIntegerArithmetic) {
  std::vector<long long> values = {0, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1};
  for (long long p = 1; p <= 1000000000000000ll; p *= 10) {
    // The digit count changes at each power of ten and the number of commas at every third one, so
    // both sides are tried: 999, 1000 and 1001.
    for (long long v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  std::mt19937_64 random(5u);
  // Everything here stays below 2^53, so the conversion to long double is exact even where that
  // type is no wider than double, and integer arithmetic can serve as the reference.
  std::uniform_int_distribution<long long> upTo15Digits(0, 1000000000000000ll);
  for (int i = 0; i < 100000; ++i) {
    values.push_back(static_cast<std::int32_t>(random()));
    values.push_back(upTo15Digits(random));
  }
  for (long long value : values) {
    ASSERT_EQ(FormatField(kFieldMask, static_cast<long double>(value)).View(), ExpectedField(value))
        << value;
  }
}

// --- the decimal form ----------------------------------------------------------------

TEST_F(NumberFormatTest, DecimalFormOfZeroIgnoresItsSign) {
  for (long double zero : {0.0L, -0.0L}) {
    DecimalForm form = ToDecimalForm(zero);
    EXPECT_FALSE(form.negative);
    // The digits are read by length, so the check does not rely on a terminator after the 18th.
    EXPECT_EQ(std::string(form.digits, 18), std::string(18, '0'));
    EXPECT_EQ(form.exponent, 1);
  }
}

TEST_F(NumberFormatTest, DecimalFormOfValuesWithFewDigits) {
  struct Row {
    long double value;
    const char* digits;
    int exponent;
    bool negative;
  };
  // The exponent counts the digits before the decimal point, as if the value were 0.ddd times a
  // power of ten: 1 has exponent 1 and 0.1 has 0. It is one more than in scientific notation.
  const Row rows[] = {
      {1, "100000000000000000", 1, false},
      {-0.1L, "100000000000000000", 0, true},
      {123456789012345678.0L, "123456789012345678", 18, false},
      // 2^64 = 18446744073709551616: the 19th digit is dropped, 16 rounded to 2.
      {18446744073709551616.0L, "184467440737095516", 20, false},
  };
  for (const Row& row : rows) {
    DecimalForm form = ToDecimalForm(row.value);
    EXPECT_EQ(std::string(form.digits, 18), row.digits) << (double)row.value;
    EXPECT_EQ(form.exponent, row.exponent) << (double)row.value;
    EXPECT_EQ(form.negative, row.negative);
  }
}

TEST_F(NumberFormatTest, DecimalFormAtTheEndsOfTheExtendedRange) {
  // Two formats have this range: x87's extended one (64-bit significands)
  // and IEEE's quadruple one (113 bits, long double on 64-bit ARM). They
  // differ in their smallest denormal.
  if (LDBL_MANT_DIG != 64 && LDBL_MANT_DIG != 113)
    GTEST_SKIP() << "long double has neither the extended nor the quadruple format here";
  // Out here the rounded powers of ten decide the 18th digit, which may then
  // differ from the exact value's. The digits below are those the steps give
  // (each product and quotient rounded to long double's significand), worked
  // out in exact rational arithmetic for both formats, which give the same
  // digits for every row but the smallest denormal; the exact value's
  // leading digits follow where they differ.
  struct Row {
    const char* name;
    long double value;
    const char* digits;
    int exponent;
  };
  const Row trueMin =
      LDBL_MANT_DIG == 64
          ? Row{"LDBL_TRUE_MIN", LDBL_TRUE_MIN, "364519953188247460", -4950}  // 2^-16445
          : Row{"LDBL_TRUE_MIN", LDBL_TRUE_MIN, "647517511943802511", -4965};  // 2^-16494
  const Row rows[] = {
      // 1.18973149535723176502...e4932 (extended), ...176508...e4932
      // (quadruple): the steps give 6, the exact value 7.
      {"LDBL_MAX", LDBL_MAX, "118973149535723176", 4933},
      {"LDBL_MIN", LDBL_MIN, "336210314311209351", -4931},  // 3.362103143112093506...e-4932
      trueMin,
      {"1e4096", 1e4096L, "100000000000000000", 4097},
      {"1e-4096", 1e-4096L, "100000000000000000", -4095},
      {"1e4500", 1e4500L, "100000000000000000", 4501},
      {"1e-4500", 1e-4500L, "100000000000000000", -4499},
      {"1.23456789e4800", 1.23456789e4800L, "123456789000000000", 4801},
      {"2^16000", std::ldexp(1.0L, 16000), "301946933723922758", 4817},
      {"2^-16000", std::ldexp(1.0L, -16000), "331184022194550157", -4816},
      {"2^13000", std::ldexp(1.0L, 13000), "245439033311296497", 3914},
      {"2^-13000", std::ldexp(1.0L, -13000), "407433156213451532", -3913},
  };
  for (const Row& row : rows) {
    DecimalForm form = ToDecimalForm(row.value);
    EXPECT_EQ(std::string(form.digits, 18), row.digits) << row.name;
    EXPECT_EQ(form.exponent, row.exponent) << row.name;
  }
}

// --- the other mask characters -------------------------------------------------------

TEST_F(NumberFormatTest, FieldMaskCharacters) {
  struct Row {
    const char* mask;
    long double value;
    const char* text;
  };
  const Row rows[] = {
      {"#,###.##", 1234.5L, "1,234.50"},
      {"##.##", 0.5L, " 0.50"},
      {".##", 0.5L, ".50"},
      {"###", 2.5L, "  2"},  // ties to even
      {"###", 3.5L, "  4"},
      {"+###", 5, "  +5"},
      {"+###", -5, "  -5"},
      {"###-", -5, "  5-"},
      {"###-", 5, "  5 "},
      {"###+", 5, "  5+"},
      {"###+", -5, "  5-"},
      {"**###", 42, "***42"},
      {"**$##.##", 1.5L, "***$1.50"},
      {"$$###", -7, "  -$7"},
      {"##.##^^^^", 234.56L, " 2.35E+02"},
      {"##.##^^^^", 0, " 0.00E+00"},
      {"+#.#^^^^^", -0.375L, "-3.8E-001"},  // exact halves go to even
      {"+#.#^^^^^", 0.125L, "+1.2E-001"},
      {"$$##.##^^^^", 1234.56L, " $12.35E+02"},  // "$$" is one digit, less the "$" and the sign
      {"**$##.##^^^^", 1234.56L, "*$123.46E+01"},  // "**" two digits, "$" none
      {"Sum: #,### _#", 12345, "Sum: 12,345 #"},
      {"no field", 12, "no field12"},
      {"", -3, "-3"},
      {"#,###", NAN, "  NAN"},
      {"#,###", -INFINITY, " -INF"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Field(row.mask, row.value), row.text) << row.mask << " " << (double)row.value;
  }
}

TEST_F(NumberFormatTest, PictureMaskCharacters) {
  struct Row {
    const char* mask;
    long double value;
    const char* text;
  };
  const Row rows[] = {
      {"#,##0.00", 1234567.891L, "1,234,567.89"},
      {"#,##0", 0, "0"},
      {"0,000", 1, "0,001"},
      {"#.##", 0.5L, ".5"},
      {"#.##", 2, "2."},
      {"000", 7, "007"},
      {"000-0000", 5551234, "555-1234"},
      {"0", 12345, "12345"},  // the integer part is never cut
      {"0", 2.5L, "2"},
      {"0%", 0.125L, "12%"},  // 12.5 to even
      {"0.00E+00", 12345, "1.23E+04"},
      {"0.00E-00", 12345, "1.23E04"},
      {"0.00e+0", 0.000999L, "9.99e-4"},
      {"0.0E+0", 9.96L, "1.0E+1"},  // the carry moves the exponent
      {"0.0E+0", 0, "0.0E+0"},
      {"0.00E+00", 1.5e123L, "1.50E+123"},  // the exponent needs more digits than the mask
      {"\"x=\"0.0", 1.25L, "x=1.2"},
      {"0.0\\;", 1, "1.0;"},
      {"*-0.0", 1, "1.0"},
      {"0;(0)", -5, "(5)"},
      {"0;(0)", 5, "5"},
      {"0;(0);\"none\"", 5, "5"},
      {"0;(0);\"none\"", 0, "none"},
      {"0;(0);\"none\"", -0.0L, "none"},
      {"0;;", -5, ""},
      {"text", 5, "text"},
      {"", 12.5L, "12"},
      {"0.00", NAN, "NAN"},
      {"0.00", INFINITY, "INF"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Picture(row.mask, row.value), row.text) << row.mask << " " << (double)row.value;
  }
}

// --- no fixed width -----------------------------------------------------------------

TEST_F(NumberFormatTest, FieldGrowsForTheLargestExtendedValue) {
  if (LDBL_MAX_EXP < 16384) GTEST_SKIP() << "long double is not the extended format here";
  // 4,933 digits and 1,644 commas: no fixed work area holds this.
  std::string text = Field("#,###", LDBL_MAX);
  // 4933 is 3 * 1644 + 1, so one digit stands alone in front and 1644 groups follow, each with its
  // comma.
  ASSERT_EQ(text.size(), 4933u + 1644u);
  EXPECT_EQ(text.substr(0, 22), "1,189,731,495,357,231,");
  // Only 18 significant digits are kept, so the tail consists of zeros.
  EXPECT_EQ(text.substr(text.size() - 8), ",000,000");
  std::string negative = Field("#,###", -LDBL_MAX);
  EXPECT_EQ(negative, "-" + text);
}

TEST_F(NumberFormatTest, LongMasksAreFollowedToTheEnd) {
  std::string manyPlaces = "0." + std::string(10000, '0');
  std::string text(FormatNumber(ByteString(manyPlaces), 0.5L).View());
  EXPECT_EQ(text, "0.5" + std::string(9999, '0'));

  std::string wideField(6000, '#');
  text = std::string(FormatField(ByteString(wideField), -12).View());
  // "-12" takes three of the 6000 places and leaves 5997 spaces.
  EXPECT_EQ(text, std::string(5997, ' ') + "-12");

  std::string tinyPlaces = "0." + std::string(5000, '0');
  text = std::string(FormatNumber(ByteString(tinyPlaces), -0x1p-13000L).View());
  ASSERT_EQ(text.size(), 5003u);
  // 2^-13000 is about 1.0e-3914 (the double fallback has it as 0).
  EXPECT_EQ(text.substr(0, 3 + 3913), "-0." + std::string(3913, '0'));
}

TEST_F(NumberFormatTest, MalformedMasksStillGiveText) {
  // Unbalanced quotes, a lone escape, marks without digits, bare separators.
  struct Row {
    const char* mask;
    const char* picture;
    const char* field;
  };
  // The value is negative and not zero, so that the sign shows and ";;;;" selects its empty second
  // section, which gives no text. With no digit place to fill, the picture form gives only the
  // sign and the literal characters, while the field form copies the mask and puts the whole
  // number after it.
  const Row rows[] = {
      {"\"open", "-open", "\"open-1234"},
      {"\\", "-", "\\-1234"},
      {"E+", "-E+", "E+-1234"},
      {";;;;", "", ";;;;-1234"},
      {".", "-.", ".-1234"},
      {",", "-,", ",-1234"},
      {"^^^^", "-^^^^", "^^^^-1234"},
      {"_", "-_", "_-1234"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Picture(row.mask, -1234), row.picture) << row.mask;
    EXPECT_EQ(Field(row.mask, -1234), row.field) << row.mask;
  }
}

}  // namespace
