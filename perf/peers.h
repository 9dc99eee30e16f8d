// The loops the transforms are measured against: what a programmer would
// write without the program's tables, or take from a library. Each works in
// place on `length` bytes at `p`.
#pragma once

#include <cstdint>
#include <locale>
#include <string>

// The obvious loop over a 256-byte table: a load, the zero test, a table
// load and a store per byte. Zero bytes stay, as in the table transforms.
void TableLoop(unsigned char* p, std::uint32_t length, const unsigned char* table);
// The same without the zero test, on a table whose entry 0 is 0.
void TableLoopNoZeroTest(unsigned char* p, std::uint32_t length, const unsigned char* table);
// std::ctype<char>::toupper over the range, with the facet of `locale`.
void CtypeToUpper(unsigned char* p, std::uint32_t length, const std::ctype<char>& facet);
// The C library's toupper, a byte at a time, in the current C locale.
void CToUpperLoop(unsigned char* p, std::uint32_t length);
// Abseil's absl::AsciiStrToUpper on a string (ASCII letters only).
void AbslToUpper(std::string& text);
// ROT13 as one would write it plainly: the two ranges tested without
// branches, one byte at a time.
void Rot13Loop(unsigned char* p, std::uint32_t length);

// A locale whose character set is Latin-1, when the system can make one; the
// name is empty when it cannot, and the classic "C" locale is returned.
std::locale Latin1Locale(std::string& name);
