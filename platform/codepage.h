// The stand-in's system ANSI code page: which one is in force, its character
// data, and conversion between it and Unicode.
//
// The code page follows the user's locale as Windows' system locale would
// (LC_ALL, else LC_CTYPE, else LANG): its language picks 874 or one of 1250 to
// 1258, anything else gives 1252. The character functions (IsCharAlphaA, ...,
// CharLowerA) and GetACP are declared in platform/win32.h; this header is for
// the rest of the stand-in, the screen above all, which shows text as Unicode
// and hands typed text back in the code page.
//
// The data per code page is generated from Unicode data by
// tools/gen_codepage_data.py into codepage_data.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32.h"

// Kind bits of a byte.
inline constexpr unsigned char kCharAlpha = 1;
inline constexpr unsigned char kCharUpper = 2;
inline constexpr unsigned char kCharLower = 4;

struct CodePageData {
  UINT codePage;
  // The Unicode character of each byte. Every byte has one, and no two bytes
  // share one.
  char16_t unicode[256];
  // kCharAlpha, kCharUpper and kCharLower bits.
  unsigned char kind[256];
  // The single-byte uppercase and lowercase form of each byte; the byte itself
  // when it has none.
  unsigned char upper[256];
  unsigned char lower[256];
};

extern const CodePageData kCodePageData[];
extern const int kCodePageDataCount;

// The data of `codePage`, or NULL when the stand-in has none for it.
const CodePageData* FindCodePageData(UINT codePage);

// The code page that a locale name ("de_DE.UTF-8", "sr_RS@latin", "C", ...)
// chooses: 874 or 1250..1258 by its language, else 1252.
UINT CodePageForLocale(const char* locale);
// The code page that the environment chooses: the locale named by LC_ALL, else
// LC_CTYPE, else LANG (the first that is set and not empty).
UINT CodePageFromEnvironment();

// The data of the code page in force (GetACP).
const CodePageData& CurrentCodePageData();

// Conversion for the screen, in the code page in force.
char32_t CodePageToUnicode(unsigned char byte);
// '?' for a character that the code page lacks.
unsigned char UnicodeToCodePage(char32_t character);

// Text between the code page and UTF-8, as the screen and the desktop's
// clipboard take it. Every byte of the code page has its character; a
// character that the code page lacks becomes '?', and so does each piece of
// the UTF-8 that is not well formed (a stray or cut sequence, an overlong
// form, a surrogate, a value past U+10FFFF). Line breaks and NULs pass as
// they are.
std::string CodePageToUtf8(std::string_view bytes);
std::string Utf8ToCodePage(const std::string& utf8);

// The UTF-8 form of a character, appended to `out`.
void AppendUtf8(std::string& out, char32_t character);
// The character whose UTF-8 form starts at utf8[*at] (*at < utf8.size()),
// moving *at past it; U+FFFD, which no code page has, for what is not well
// formed, and then *at is on the byte that broke the sequence.
char32_t NextUtf8(std::string_view utf8, std::size_t* at);
