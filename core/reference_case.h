// The reference case conversions: the plain, general-purpose baseline against
// which the table-driven transforms are timed.
//
// They know a fixed repertoire of 33 case pairs, the ASCII letters and seven
// accented letters at their code page 437 positions, and apply it to the bytes
// whatever code page the text is in; they never ask the platform. Each byte is
// decided by a chain of comparisons, not by a table. All six are pure.
#pragma once

#include "core/byte_string.h"

// A new string of the input's length (none for an empty input). When memory
// for it cannot be had, the error state records kErrorOutOfMemory and the
// input comes back unchanged (as a copy, which needs memory of its own: if
// even that cannot be had, the result is the empty string).
ByteString RefUpperCase(const ByteString& text);
ByteString RefLowerCase(const ByteString& text);
// The first letter of every word upper case, every other letter lower case;
// any non-letter ends a word.
ByteString RefMixedCase(const ByteString& text);

// The upper byte of the pair whose lower byte is `b`, else `b`.
unsigned char RefUpperByte(unsigned char b);
// The lower byte of the pair whose upper byte is `b`, else `b`.
unsigned char RefLowerByte(unsigned char b);
// True for the 66 bytes of the pairs.
bool RefIsLetter(unsigned char b);
