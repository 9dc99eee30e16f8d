// Number-to-text conversion for the report of a timed run: the byte count as a
// numeric field, the elapsed seconds as a digit picture.
//
// Both conversions go through one decimal form of the value: 18 significant
// digits, found with extended-precision arithmetic (64-bit significands,
// rounded to nearest with ties to even) in the process's floating-point mode
// (core/fp_mode.h), which must be in force when they are called. Where a
// target has no extended format, long double is its widest format and the
// digits past what that format holds are decided by its own precision.
//
// Every character produced is fixed ASCII: the digits, "," between groups of
// three integer digits, "." before the decimal places, "-" for negative values
// and the space for padding, plus whatever literal text the mask itself holds.
// No locale or regional setting is consulted. Results of any length are built
// in growable storage; no mask and no value can run past a work area. When
// memory for the result cannot be had, the result is empty and the error state
// records kErrorOutOfMemory.
//
// Non-finite values are never passed by the program; they give the text "NAN",
// "INF" or "-INF" (right-aligned in the field for FormatField).
//
// --- FormatField(mask, value) ------------------------------------------------
//
// The mask is literal text, one numeric field, and more literal text. In the
// literal text "_" makes the next character literal. The field is the first
// run of these characters (W, the field width, is their number):
//
//   #      one integer digit position (or, after ".", one decimal place)
//   ,      among the integer positions: grouping on; counts as a position
//   .      the decimal point, followed by the "#" of the decimal places
//   **     leading asterisk fill: the field is padded with "*"; two positions
//   $$     a "$" directly in front of the first digit; two positions
//   **$    both of the above; three positions
//   +      first in the field: the sign, "+" or "-", in front of the number;
//          last in the field: the sign after the number
//   -      last in the field: "-" after a negative number, a space otherwise
//   ^^^^   after the digits: exponent form "E+dd"; five carets give "E+ddd"
//
// The value is rounded to the decimal places (none for "#,###"), to nearest
// with ties to even. Without a "+" or "-" in the field, a negative value has
// "-" directly in front of its first digit (or its "$"), taking one of the
// positions. A zero integer part shows as "0" when the field has integer
// positions. The text is right-aligned in the field and padded on the left;
// when it needs more than W characters the field grows and nothing is cut.
// In exponent form the integer positions, less the "$" and less one kept for
// the sign when the field has no sign character, give the number of mantissa
// digits in front of the point; grouping is not applied there. Any characters
// after the field, field characters included, are literal text. A mask with no
// field is its literal text followed by the value as the field "#".
//
// "#,###" is a five-character field with grouping: 0 gives "    0", 1000
// gives "1,000", -2147483648 gives "-2,147,483,648".
//
// --- FormatNumber(mask, value) -----------------------------------------------
//
// The mask holds up to three sections separated by ";": for positive values,
// negative values and zero. With one section it serves every value and a
// negative value is shown with a leading "-". With two, the second serves
// negative values and the first all others; with three, the third serves zero
// (negative zero included). A section used for negative values writes no "-"
// of its own; an empty section writes nothing. Sections after the third are
// ignored. In a section:
//
//   0      a digit position that always shows a digit
//   #      a digit position that shows no leading or trailing zero
//   .      the decimal point (the first one; later ones are literal)
//   ,      after an integer digit position and before the point: grouping on
//          (it is not written where it stands)
//   %      the value is shown multiplied by 100; the "%" is written
//   E+ E- e+ e-   exponent notation (after a digit position): the "0"s after
//          it give the minimum number of exponent digits; "+" shows the
//          exponent's sign always, "-" only when it is negative
//   "..."  literal text;  \x  the character x, literally
//   *x     fill with x: there is no field width to fill, so nothing is written
//
// Every other character is literal text and is written where it stands, also
// between digit positions. The value is rounded to as many decimal places as
// the section has positions after the point, to nearest with ties to even. The
// integer part is never cut: digits beyond the integer positions are written
// at the first of them. In exponent notation the mantissa has as many digits
// in front of the point as the section has integer positions. A section with
// no digit positions writes its literal text only. The empty mask works as
// "0". The sign comes from the value, not from the rounded digits.
//
// "0.0000": 12.5 gives "12.5000", -0.00001 gives "-0.0000", 0.09375 gives
// "0.0938".
#pragma once

#include "core/byte_string.h"

// The decimal form of a finite value: its magnitude is 0.d1d2...d18 x 10^exponent.
// Zero, of either sign, has all digits "0", exponent 1 and no sign.
struct DecimalForm {
  bool negative;
  char digits[18];  // '0' to '9'
  int exponent;
};

DecimalForm ToDecimalForm(long double value);

// The value as a right-aligned numeric field.
ByteString FormatField(const ByteString& mask, long double value);

// The value as a digit picture.
ByteString FormatNumber(const ByteString& mask, long double value);
