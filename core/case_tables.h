// The four case tables and the five in-place transforms that use them.
//
// The tables are built once from the platform's ANSI character functions, so
// they follow the user's code page; each is 256 bytes indexed by a byte value.
// Entry 0 of the upper, lower and toggle tables is 1, never 0: the tables are
// converted by platform functions that stop at a zero byte. The transforms
// never read that entry, since a zero byte is left as it is.
//
// The transforms are what the program measures: one pass over the bytes, no
// calls and no allocation in the loop, by the fastest kernel that the
// processor allows (core/case_kernels.h), each giving the bytes that the
// plain loop over the table gives. Until the tables are built (or after they
// are released) the four table transforms leave the text unchanged.
#pragma once

#include <cstdint>

#include "core/byte_string.h"
#include "core/case_kernels.h"

inline constexpr std::uint32_t kCaseTableSize = 256;

// Owned by the process: empty until BuildCaseTables, emptied by
// ReleaseCaseTables.
extern ByteString upperTable;
extern ByteString lowerTable;
extern ByteString toggleTable;
// 2 for a letter, 1 for any other byte (0 included).
extern ByteString classTable;

// Fills all four tables from the platform's character functions; a second call
// builds them again from scratch. When memory for a table cannot be had, all
// four are left empty (the error is recorded by the string).
void BuildCaseTables();
// Empties all four tables and gives their memory back.
void ReleaseCaseTables();

// Uppercase, lowercase, mixed case (the first letter of every word upper, the
// rest lower), toggle case, and ROT13 of the ASCII letters. Each rewrites the
// bytes of `text` in place; its length never changes.
void mUCASER(ByteString& text);
void mLCASER(ByteString& text);
void mMCASER(ByteString& text);
void mTCASER(ByteString& text);
void mROT13(ByteString& text);

// The level of kernel that each transform runs at now.
struct CaseKernelLevels {
  KernelLevel upper, lower, toggle, mixed, rot13;
};
CaseKernelLevels CaseTransformLevels();
// Lowers the kernels' level (LimitKernelLevel) and chooses the transforms'
// kernels again. For tests and benchmarks only: the program runs at the
// level that the processor supports.
void LimitCaseKernels(KernelLevel level);
