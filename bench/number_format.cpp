// Numeric fields and digit pictures over one decimal form; see number_format.h.
//
// The decimal form scales the magnitude into [10^17, 10^18) by a power of ten
// assembled from two tables, rounds it to an integer and reads the 18 digits.
// Everything after that is done on decimal digit strings, so rounding to the
// mask's places is exact on the 18 digits and no width is fixed in advance.
#include "bench/number_format.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_state.h"

namespace {

// --- the decimal form ---------------------------------------------------------

constexpr long double kSmallPowers[8] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L};

// 10^(8 x 2^j), each rounded to the significand of long double. A target whose
// long double is plain double stops at 10^256, the last of them it can hold.
#if LDBL_MAX_10_EXP >= 4096
constexpr long double kLargePowers[] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                        1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
#else
constexpr long double kLargePowers[] = {1e8L, 1e16L, 1e32L, 1e64L, 1e128L, 1e256L};
#endif
constexpr int kLargeCount = sizeof kLargePowers / sizeof kLargePowers[0];
constexpr unsigned kTopExponent = 8u << (kLargeCount - 1);
constexpr long double kTopPower = kLargePowers[kLargeCount - 1];

// magnitude x 10^power, or magnitude / 10^-power, each step rounded to the
// significand of long double.
long double ScaleByPowerOfTen(long double magnitude, int power) {
  bool multiply = power >= 0;
  unsigned n = multiply ? static_cast<unsigned>(power) : 0u - static_cast<unsigned>(power);
  // The full power would overflow; take the largest table entry out first.
  while (n > kTopExponent) {
    magnitude = multiply ? magnitude * kTopPower : magnitude / kTopPower;
    n -= kTopExponent;
  }
  long double factor = kSmallPowers[n % 8];
  unsigned high = n / 8;
  for (int j = 0; high != 0 && j < kLargeCount; ++j, high >>= 1) {
    if (high & 1u) factor *= kLargePowers[j];
  }
  return multiply ? magnitude * factor : magnitude / factor;
}

// --- digit strings -------------------------------------------------------------

// The digits of round(0.d1d2...d18 x 10^kept), ties to even, with no leading
// zeros ("" for zero). `kept` is how many of the leading digits stay; it may
// be 0 or less (everything is dropped) or more than 18 (zeros follow).
std::string KeptDigits(const DecimalForm& form, long long kept) {
  const char* d = form.digits;
  auto laterNonZero = [d](long long from) {
    for (long long i = from; i < 18; ++i) {
      if (d[i] != '0') return true;
    }
    return false;
  };
  std::string out;
  if (kept < 0) return out;  // the first dropped digit is a leading zero
  if (kept == 0) {
    // The last kept digit is an implied 0, which is even: a tie goes down.
    bool up = d[0] > '5' || (d[0] == '5' && laterNonZero(1));
    if (up) out.assign(1, '1');
    return out;
  }
  if (kept >= 18) {
    out.assign(d, 18);
    out.append(static_cast<std::size_t>(kept - 18), '0');
  } else {
    out.assign(d, static_cast<std::size_t>(kept));
    char first = d[kept];
    bool up = first > '5' ||
              (first == '5' && (laterNonZero(kept + 1) || ((out.back() - '0') & 1) != 0));
    if (up) {
      std::size_t i = out.size();
      while (i > 0 && out[i - 1] == '9') out[--i] = '0';
      if (i == 0) {
        out.insert(out.begin(), '1');
      } else {
        ++out[i - 1];
      }
    }
  }
  std::size_t lead = out.find_first_not_of('0');
  out.erase(0, lead == std::string::npos ? out.size() : lead);
  return out;
}

// A fixed-point split of the rounded value: integer digits (none for zero) and
// exactly `places` fraction digits.
struct FixedDigits {
  std::string integer;
  std::string fraction;
};

FixedDigits SplitFixed(const std::string& rounded, std::size_t places) {
  FixedDigits out;
  if (rounded.size() > places) {
    out.integer = rounded.substr(0, rounded.size() - places);
    out.fraction = rounded.substr(rounded.size() - places);
  } else {
    out.fraction.assign(places - rounded.size(), '0');
    out.fraction += rounded;
  }
  return out;
}

FixedDigits FixedForm(const DecimalForm& form, std::size_t places) {
  return SplitFixed(KeptDigits(form, form.exponent + static_cast<long long>(places)), places);
}

// Mantissa with `leading` digits in front of the point and `places` after,
// and the power of ten that goes with it.
struct ScientificDigits {
  FixedDigits mantissa;
  long long exponent = 0;
};

ScientificDigits ScientificForm(const DecimalForm& form, bool zero, std::size_t leading,
                                std::size_t places) {
  ScientificDigits out;
  long long kept = static_cast<long long>(leading + places);
  std::string rounded;
  if (!zero) {
    out.exponent = form.exponent - static_cast<long long>(leading);
    rounded = KeptDigits(form, kept);
    if (static_cast<long long>(rounded.size()) > kept) {
      // A carry into a new digit (9.99 to 10.0): one more power of ten.
      rounded.pop_back();
      ++out.exponent;
    }
    // Leading zeros only when there are no leading positions (0.ddd).
    rounded.insert(0, static_cast<std::size_t>(kept) - rounded.size(), '0');
  }
  out.mantissa = SplitFixed(rounded, places);
  if (out.mantissa.integer.empty() && leading > 0) out.mantissa.integer.assign(leading, '0');
  return out;
}

void AppendGrouped(std::string& out, const std::string& digits) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

std::string ExponentText(long long exponent, bool alwaysSign, std::size_t minDigits) {
  std::string out;
  if (exponent < 0) {
    out += '-';
  } else if (alwaysSign) {
    out += '+';
  }
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < minDigits) out.append(minDigits - digits.size(), '0');
  return out + digits;
}

const char* NonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  return std::signbit(value) ? "-INF" : "INF";
}

ByteString ToResult(const std::string& text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
    RecordError(kErrorOutOfMemory);
    return ByteString();
  }
  return ByteString(std::string_view(text));
}

// --- numeric fields --------------------------------------------------------------

struct Field {
  std::size_t width = 0;          // W: the characters that make up the field
  std::size_t positions = 0;      // P: integer positions, "," and "$" included
  std::size_t digitPositions = 0; // "#" and "*" among them
  std::size_t places = 0;         // D
  bool grouping = false;
  bool point = false;
  bool currency = false;
  char fill = ' ';
  char leadingSign = 0;    // '+' or 0
  char trailingSign = 0;   // '+', '-' or 0
  std::size_t exponentDigits = 0;  // 0: no exponent form
};

bool At(std::string_view s, std::size_t i, std::string_view what) {
  return s.substr(i < s.size() ? i : s.size(), what.size()) == what;
}

// Where a field starts at i, not counting a leading "+".
bool FieldStartsAt(std::string_view mask, std::size_t i) {
  return At(mask, i, "#") || At(mask, i, ".#") || At(mask, i, "**") || At(mask, i, "$$");
}

// Reads the field that starts at `i`; returns the index just past it.
std::size_t ReadField(std::string_view mask, std::size_t i, Field& field) {
  std::size_t start = i;
  if (At(mask, i, "+")) {
    field.leadingSign = '+';
    ++i;
  }
  if (At(mask, i, "**")) {
    field.fill = '*';
    field.positions += 2;
    field.digitPositions += 2;
    i += 2;
    if (At(mask, i, "$")) {
      field.currency = true;
      field.positions += 1;
      ++i;
    }
  } else if (At(mask, i, "$$")) {
    field.currency = true;
    field.positions += 2;
    field.digitPositions += 1;
    i += 2;
  }
  while (i < mask.size() && (mask[i] == '#' || (mask[i] == ',' && field.positions > 0))) {
    if (mask[i] == ',') {
      field.grouping = true;
    } else {
      ++field.digitPositions;
    }
    ++field.positions;
    ++i;
  }
  if (At(mask, i, ".")) {
    field.point = true;
    ++i;
    while (At(mask, i, "#")) {
      ++field.places;
      ++i;
    }
  }
  if (At(mask, i, "^^^^^")) {
    field.exponentDigits = 3;
    i += 5;
  } else if (At(mask, i, "^^^^")) {
    field.exponentDigits = 2;
    i += 4;
  }
  if (!field.leadingSign && (At(mask, i, "+") || At(mask, i, "-"))) {
    field.trailingSign = mask[i];
    ++i;
  }
  field.width = i - start;
  return i;
}

// Literal text of a field mask, "_" escaping the next character.
void AppendFieldLiteral(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 1 < text.size()) ++i;
    out += text[i];
  }
}

std::string RenderField(const Field& field, long double value) {
  std::string body;
  bool negative = false;
  if (!std::isfinite(value)) {
    body = NonFiniteText(value);
  } else {
    DecimalForm form = ToDecimalForm(value);
    negative = form.negative;
    std::string number;
    if (field.currency) number += '$';
    if (field.exponentDigits) {
      std::size_t leading = field.positions - (field.currency ? 1 : 0);
      bool signKept = !field.leadingSign && !field.trailingSign;
      if (signKept && leading > 0) --leading;
      if (leading + field.places == 0) leading = 1;
      ScientificDigits sci = ScientificForm(form, value == 0, leading, field.places);
      number += sci.mantissa.integer;
      if (field.point) number += '.';
      number += sci.mantissa.fraction;
      number += 'E';
      number += ExponentText(sci.exponent, true, field.exponentDigits);
    } else {
      FixedDigits fixed = FixedForm(form, field.places);
      if (fixed.integer.empty() && field.digitPositions > 0) fixed.integer.assign(1, '0');
      if (field.grouping) {
        AppendGrouped(number, fixed.integer);
      } else {
        number += fixed.integer;
      }
      if (field.point) number += '.';
      number += fixed.fraction;
    }
    if (field.leadingSign) {
      body += negative ? '-' : '+';
    } else if (negative && !field.trailingSign) {
      body += '-';
    }
    body += number;
  }
  std::size_t room = field.width - (field.trailingSign ? 1 : 0);
  std::string out;
  if (body.size() < room) out.assign(room - body.size(), field.fill);
  out += body;
  if (field.trailingSign == '+') {
    out += negative ? '-' : '+';
  } else if (field.trailingSign == '-') {
    out += negative ? '-' : ' ';
  }
  return out;
}

std::string FieldText(std::string_view mask, long double value) {
  std::size_t start = 0;
  while (start < mask.size()) {
    if (mask[start] == '_') {
      start += 2;
      continue;
    }
    if (FieldStartsAt(mask, start) || (mask[start] == '+' && FieldStartsAt(mask, start + 1))) {
      break;
    }
    ++start;
  }
  std::string out;
  if (start >= mask.size()) {
    AppendFieldLiteral(out, mask);
    Field single;
    ReadField("#", 0, single);
    return out + RenderField(single, value);
  }
  AppendFieldLiteral(out, mask.substr(0, start));
  Field field;
  std::size_t end = ReadField(mask, start, field);
  out += RenderField(field, value);
  AppendFieldLiteral(out, mask.substr(end));
  return out;
}

// --- digit pictures ----------------------------------------------------------------

enum class Token { Literal, IntegerDigit, Point, FractionDigit, ExponentMark, ExponentDigit };

struct PictureItem {
  Token kind;
  char c;             // the digit character ('0' or '#'), or the exponent's sign
  std::string text;   // literal text, or the exponent letter
};

struct Picture {
  std::vector<PictureItem> items;
  std::size_t integerDigits = 0;
  std::size_t fractionDigits = 0;
  std::size_t exponentPositions = 0;
  std::size_t exponentZeros = 0;
  bool grouping = false;
  bool exponent = false;
  bool exponentAlwaysSign = false;
  int percent = 0;
};

// The sections of a picture mask; ";" inside quotes or after "\" does not split.
std::vector<std::string_view> SplitSections(std::string_view mask) {
  std::vector<std::string_view> sections;
  std::size_t begin = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    if (quoted) {
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\') {
      ++i;
    } else if (c == ';') {
      sections.push_back(mask.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  sections.push_back(mask.substr(begin < mask.size() ? begin : mask.size()));
  return sections;
}

void AddLiteral(Picture& picture, std::string_view text) {
  if (text.empty()) return;
  if (!picture.items.empty() && picture.items.back().kind == Token::Literal) {
    picture.items.back().text += text;
  } else {
    picture.items.push_back({Token::Literal, 0, std::string(text)});
  }
}

Picture ReadPicture(std::string_view section) {
  Picture picture;
  bool afterPoint = false;
  auto hasDigits = [&picture] { return picture.integerDigits + picture.fractionDigits > 0; };
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '"') {
      std::size_t close = section.find('"', i + 1);
      if (close == std::string_view::npos) close = section.size();
      AddLiteral(picture, section.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '\\') {
      if (i + 1 < section.size()) AddLiteral(picture, section.substr(++i, 1));
    } else if (c == '*') {
      ++i;  // the fill character: nothing to fill
    } else if (c == '0' || c == '#') {
      if (picture.exponent) {
        picture.items.push_back({Token::ExponentDigit, c, {}});
        ++picture.exponentPositions;
        if (c == '0') ++picture.exponentZeros;
      } else if (afterPoint) {
        picture.items.push_back({Token::FractionDigit, c, {}});
        ++picture.fractionDigits;
      } else {
        picture.items.push_back({Token::IntegerDigit, c, {}});
        ++picture.integerDigits;
      }
    } else if (c == '.' && !afterPoint && !picture.exponent) {
      picture.items.push_back({Token::Point, c, {}});
      afterPoint = true;
    } else if (c == ',' && !afterPoint && !picture.exponent && picture.integerDigits > 0) {
      picture.grouping = true;
    } else if (c == '%') {
      ++picture.percent;
      AddLiteral(picture, "%");
    } else if ((c == 'E' || c == 'e') && !picture.exponent && hasDigits() &&
               i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
      picture.exponent = true;
      picture.exponentAlwaysSign = section[i + 1] == '+';
      picture.items.push_back({Token::ExponentMark, section[i + 1], std::string(1, c)});
      ++i;
    } else {
      AddLiteral(picture, section.substr(i, 1));
    }
  }
  if (hasDigits() && picture.integerDigits == 0 && !picture.exponent) {
    // Integer digits still need a place: just in front of the first digit
    // position or the point.
    for (std::size_t i = 0; i < picture.items.size(); ++i) {
      Token kind = picture.items[i].kind;
      if (kind == Token::Point || kind == Token::FractionDigit) {
        picture.items.insert(picture.items.begin() + static_cast<std::ptrdiff_t>(i),
                             PictureItem{Token::IntegerDigit, '#', {}});
        ++picture.integerDigits;
        break;
      }
    }
  }
  return picture;
}

std::string RenderPicture(const Picture& picture, const DecimalForm& formIn, bool zero) {
  std::string out;
  if (picture.integerDigits + picture.fractionDigits == 0) {
    for (const PictureItem& item : picture.items) {
      if (item.kind == Token::Literal) out += item.text;
      if (item.kind == Token::Point) out += '.';
    }
    return out;
  }
  DecimalForm form = formIn;
  if (!zero) form.exponent += 2 * picture.percent;

  FixedDigits digits;
  long long exponent = 0;
  if (picture.exponent) {
    ScientificDigits sci =
        ScientificForm(form, zero, picture.integerDigits, picture.fractionDigits);
    digits = sci.mantissa;
    exponent = sci.exponent;
  } else {
    digits = FixedForm(form, picture.fractionDigits);
  }
  // "#" positions show no leading zeros: a mantissa of zero digits is empty.
  std::size_t lead = digits.integer.find_first_not_of('0');
  digits.integer.erase(0, lead == std::string::npos ? digits.integer.size() : lead);

  // What each integer position writes, right to left; extra digits go to the
  // leftmost one.
  std::vector<std::string> integerTexts;
  {
    std::size_t count = picture.integerDigits;
    std::size_t length = digits.integer.size();
    integerTexts.resize(count);
    std::size_t position = 0;
    for (const PictureItem& item : picture.items) {
      if (item.kind != Token::IntegerDigit) continue;
      std::size_t fromRight = count - 1 - position;
      std::string& text = integerTexts[position];
      if (position == 0 && length > count) {
        text = digits.integer.substr(0, length - count + 1);
      } else if (fromRight < length) {
        text = digits.integer.substr(length - 1 - fromRight, 1);
      } else if (item.c == '0') {
        text.assign(1, '0');
      }
      ++position;
    }
  }
  std::size_t integerWritten = 0;
  for (const std::string& text : integerTexts) integerWritten += text.size();

  // Trailing "#" places that would show a 0 are dropped.
  std::vector<bool> fractionShown(picture.fractionDigits, true);
  {
    std::size_t position = picture.fractionDigits;
    for (auto it = picture.items.rbegin(); it != picture.items.rend() && position > 0; ++it) {
      if (it->kind != Token::FractionDigit) continue;
      --position;
      if (it->c != '#' || digits.fraction[position] != '0') break;
      fractionShown[position] = false;
    }
  }

  std::size_t integerPosition = 0;
  std::size_t integerLeft = integerWritten;
  std::size_t fractionPosition = 0;
  bool exponentWritten = false;
  for (const PictureItem& item : picture.items) {
    switch (item.kind) {
      case Token::Literal:
        out += item.text;
        break;
      case Token::IntegerDigit:
        for (char digit : integerTexts[integerPosition]) {
          out += digit;
          --integerLeft;
          if (picture.grouping && integerLeft > 0 && integerLeft % 3 == 0) out += ',';
        }
        ++integerPosition;
        break;
      case Token::Point:
        out += '.';
        break;
      case Token::FractionDigit:
        if (fractionShown[fractionPosition]) out += digits.fraction[fractionPosition];
        ++fractionPosition;
        break;
      case Token::ExponentMark:
        out += item.text;
        if (picture.exponentPositions == 0) {
          out += ExponentText(exponent, picture.exponentAlwaysSign, 1);
        }
        break;
      case Token::ExponentDigit:
        if (!exponentWritten) {
          out += ExponentText(exponent, picture.exponentAlwaysSign,
                              picture.exponentZeros ? picture.exponentZeros : 1);
          exponentWritten = true;
        }
        break;
    }
  }
  return out;
}

std::string PictureText(std::string_view mask, long double value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (mask.empty()) mask = "0";
  DecimalForm form = ToDecimalForm(value);
  bool zero = value == 0;
  std::vector<std::string_view> sections = SplitSections(mask);
  std::string_view section = sections[0];
  bool minus = form.negative;
  if (sections.size() >= 3 && zero) {
    section = sections[2];
  } else if (sections.size() >= 2 && form.negative) {
    section = sections[1];
    minus = false;
  }
  Picture picture = ReadPicture(section);
  std::string out;
  if (minus) out += '-';
  out += RenderPicture(picture, form, zero);
  return out;
}

}  // namespace

DecimalForm ToDecimalForm(long double value) {
  DecimalForm form;
  form.negative = false;
  for (char& digit : form.digits) digit = '0';
  form.exponent = 1;
  if (value == 0 || !std::isfinite(value)) return form;

  form.negative = std::signbit(value);
  long double magnitude = std::fabs(value);
  int b = std::ilogb(magnitude);
  // k = floor(b x log10 2), with log10 2 taken as 19728 / 65536.
  int k = static_cast<int>((static_cast<long long>(b) * 19728) >> 16);
  std::uint64_t integer = 0;
  // The estimate of k is at most one too low above 1 (the scaled value then
  // reaches 10^18 and is divided by 10) and, far below 1, can be one too high;
  // the scaled value then falls short of 10^17 and is scaled once more.
  for (int attempt = 0; attempt < 3; ++attempt) {
    long double scaled = std::nearbyint(ScaleByPowerOfTen(magnitude, 17 - k));
    if (scaled >= 1e18L) {
      scaled = std::nearbyint(scaled / 10);
      ++k;
    }
    integer = static_cast<std::uint64_t>(scaled);
    if (scaled >= 1e17L) break;
    --k;
  }
  for (int i = 17; i >= 0; --i) {
    form.digits[i] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }
  form.exponent = k + 1;
  return form;
}

ByteString FormatField(const ByteString& mask, long double value) {
  try {
    return ToResult(FieldText(mask.View(), value));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  RecordError(kErrorOutOfMemory);
  return ByteString();
}

ByteString FormatNumber(const ByteString& mask, long double value) {
  try {
    return ToResult(PictureText(mask.View(), value));
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  RecordError(kErrorOutOfMemory);
  return ByteString();
}
