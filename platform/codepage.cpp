// The stand-in's system ANSI code page and USER32's ANSI character functions
// (IsCharAlphaA, IsCharUpperA, IsCharLowerA, CharUpperA, CharLowerA), on the
// generated data of codepage_data.cpp; see codepage.h.
#include "platform/codepage.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ascii.h"
#include "platform/testing.h"

namespace {

// The code page a test has set, 0 when the locale decides.
UINT chosenCodePage = 0;
// What the locale chose, read from the environment once (Windows, too, fixes
// the system code page for the life of a process); 0 until read.
UINT localeCodePage = 0;
const CodePageData* current = nullptr;

void (*characterHook)() = nullptr;

struct LanguageCodePage {
  const char* language;
  UINT codePage;
};

// The code page that Windows gives a system locale of each language. Serbian
// and Uzbek depend on the script; see CodePageForLocale.
constexpr LanguageCodePage kLanguages[] = {
    {"th", 874},
    {"cs", 1250}, {"hu", 1250}, {"pl", 1250}, {"ro", 1250}, {"hr", 1250},
    {"sk", 1250}, {"sl", 1250}, {"sq", 1250}, {"bs", 1250}, {"tk", 1250},
    {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"mk", 1251},
    {"sr", 1251}, {"kk", 1251}, {"ky", 1251}, {"mn", 1251}, {"tt", 1251},
    {"ba", 1251}, {"tg", 1251}, {"sah", 1251},
    {"el", 1253},
    {"tr", 1254}, {"az", 1254}, {"uz", 1254},
    {"he", 1255}, {"iw", 1255}, {"yi", 1255},
    {"ar", 1256}, {"fa", 1256}, {"ur", 1256}, {"ug", 1256},
    {"lt", 1257}, {"lv", 1257}, {"et", 1257},
    {"vi", 1258},
};

const CodePageData& Current() {
  if (!current) {
    current = FindCodePageData(GetACP());
    // GetACP only ever gives a code page that has data.
    if (!current) std::abort();
  }
  return *current;
}

void CharacterFunctionEntered() {
  if (characterHook) characterHook();
}

unsigned char ByteOf(CHAR ch) { return static_cast<unsigned char>(ch); }

// CharUpperA and CharLowerA: a pointer whose high word is zero is no pointer
// but a single character in its low byte, and the converted character comes
// back the same way; anything else is a zero-terminated text, converted in
// place.
LPSTR ConvertInPlace(LPSTR text, const unsigned char* table) {
  auto value = reinterpret_cast<std::uintptr_t>(text);
  if ((value >> 16) == 0) {
    return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(table[value & 0xFF]));
  }
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) *p = table[*p];
  return text;
}

}  // namespace

const CodePageData* FindCodePageData(UINT codePage) {
  for (int i = 0; i < kCodePageDataCount; ++i) {
    if (kCodePageData[i].codePage == codePage) return &kCodePageData[i];
  }
  return nullptr;
}

UINT CodePageForLocale(const char* locale) {
  if (!locale) return 1252;
  // language[_territory][.codeset][@modifier]
  std::string_view language(locale, std::strcspn(locale, "_.@"));
  const char* at = std::strchr(locale, '@');
  std::string_view modifier(at ? at + 1 : "");
  if (EqualsIgnoringAsciiCase(language, "sr") && EqualsIgnoringAsciiCase(modifier, "latin")) {
    return 1250;
  }
  if (EqualsIgnoringAsciiCase(language, "uz") && EqualsIgnoringAsciiCase(modifier, "cyrillic")) {
    return 1251;
  }
  for (const LanguageCodePage& entry : kLanguages) {
    if (EqualsIgnoringAsciiCase(language, entry.language)) return entry.codePage;
  }
  return 1252;
}

UINT CodePageFromEnvironment() {
  static const char* const kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    if (value && *value) return CodePageForLocale(value);
  }
  return 1252;
}

UINT WINAPI GetACP(void) {
  if (chosenCodePage) return chosenCodePage;
  if (!localeCodePage) localeCodePage = CodePageFromEnvironment();
  return localeCodePage;
}

const CodePageData& CurrentCodePageData() { return Current(); }

char32_t CodePageToUnicode(unsigned char byte) { return Current().unicode[byte]; }

unsigned char UnicodeToCodePage(char32_t character) {
  const CodePageData& data = Current();
  if (character < 0x80) return static_cast<unsigned char>(character);
  for (int b = 0x80; b < 256; ++b) {
    if (data.unicode[b] == character) return static_cast<unsigned char>(b);
  }
  return '?';
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t NextUtf8(std::string_view utf8, std::size_t* at) {
  constexpr char32_t kInvalid = 0xFFFD;
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  assert(*at < utf8.size());
  const std::size_t length = utf8.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  unsigned char lead = bytes[*at];
  int extra;
  char32_t c;
  if (lead < 0x80) {
    ++*at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    ++*at;
    return kInvalid;
  }
  std::size_t next = *at + 1;
  for (int i = 0; i < extra; ++i, ++next) {
    if (next >= length || (bytes[next] & 0xC0) != 0x80) {
      *at = next;  // the byte that broke the sequence starts the next one
      return kInvalid;
    }
    c = (c << 6) | (bytes[next] & 0x3F);
  }
  *at = next;
  if (c < kShortest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
  return c;
}

std::string CodePageToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(out, CodePageToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

std::string Utf8ToCodePage(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();)
    out += static_cast<char>(UnicodeToCodePage(NextUtf8(utf8, &at)));
  return out;
}

BOOL WINAPI IsCharAlphaA(CHAR ch) {
  CharacterFunctionEntered();
  return (Current().kind[ByteOf(ch)] & kCharAlpha) ? TRUE : FALSE;
}

BOOL WINAPI IsCharUpperA(CHAR ch) {
  CharacterFunctionEntered();
  return (Current().kind[ByteOf(ch)] & kCharUpper) ? TRUE : FALSE;
}

BOOL WINAPI IsCharLowerA(CHAR ch) {
  CharacterFunctionEntered();
  return (Current().kind[ByteOf(ch)] & kCharLower) ? TRUE : FALSE;
}

LPSTR WINAPI CharUpperA(LPSTR text) {
  CharacterFunctionEntered();
  return ConvertInPlace(text, Current().upper);
}

LPSTR WINAPI CharLowerA(LPSTR text) {
  CharacterFunctionEntered();
  return ConvertInPlace(text, Current().lower);
}

namespace testing_hooks {

void SetCodePage(UINT codePage) {
  if (codePage && !FindCodePageData(codePage)) {
    std::fprintf(stderr, "SetCodePage: no data for code page %u\n", codePage);
    std::abort();
  }
  chosenCodePage = codePage;
  // Going back to the locale reads the environment again, so that a test can
  // change it first.
  if (!codePage) localeCodePage = 0;
  current = nullptr;
}

void OnCharacterFunction(void (*hook)()) { characterHook = hook; }

}  // namespace testing_hooks
