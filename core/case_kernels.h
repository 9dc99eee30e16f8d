// The kernels behind the five transforms, one for each instruction set that x86
// and 64-bit ARM processors offer, and the choice among them.
//
// A kernel works on a plan: what it needs of a 256-byte table, worked out once
// when the tables are built. Every kernel gives the same bytes as the plain
// loop over the table, for any table; where a kernel needs a property of the
// table (few nibble rectangles, few ranges, few pairs of amounts), the plan
// records whether the table has it, and a table that lacks it goes to the
// next kernel down.
//
// Levels, from the floor up:
// - portable: plain C++ for any processor (word loads, a lookup per byte);
// - SSE2 (the floor of both x86 targets): the table as at most kMaxRanges
//   ranges of bytes that move by one amount, tested by compares; or, for a
//   table whose ranges fit only below 128 (every code page's), those ranges
//   on blocks of 16 bytes and a lookup for each byte of 128 and up (a block
//   with more than three of them a byte at a time);
// - SSSE3 and AVX2: the table as at most kMaxRectangles rectangles of high
//   nibble x low nibble, looked up with byte shuffles, or upper, lower and
//   toggle case as one lookup of codes of its rows and columns where the
//   rectangles need more than one half (three byte shuffles and a shift a
//   vector, to which each further half of the rectangles adds; the byte
//   shuffles and shifts, which share two of the four vector ports on AMD's
//   Zen processors, bound the kernels);
//   mixed case, where its letters' codes fit, as one lookup of codes too
//   (CodeShape: four byte shuffles, a shift and a shift by one byte across
//   the vector);
// - AVX-512 with VBMI: a full 256-byte lookup, two two-table byte permutes
//   and a blend per 64 bytes, for any table; mixed case looks up each byte's
//   class (ClassShape) and then its amount, or, for a table of more than
//   kMaxAmountPairs pairs of amounts, three full lookups;
// - NEON (64-bit ARM): the nibble rectangles of SSSE3, 16 bytes at a time,
//   with NEON's table lookup as the byte shuffle.
// ROT13 needs nothing of a table: its kernels work each byte out from the
// byte itself, but at AVX-512, which looks it up in the rotation of every
// byte. Texts below 64 bytes go by 16, 8 and 4 bytes and single ones, so
// that no load in a timed run spans two stores (case_kernels_simd.h,
// ShortSweep).
// On x86 the processor and the operating system are asked once per process
// (CPUID and XGETBV) which levels they support; every 64-bit ARM processor
// has NEON. LimitKernelLevel lowers the level for tests and benchmarks; the
// program itself never calls it.
//
// Which kernel a plan runs is decided in one place, ChooseTranslateKernel,
// ChooseMixedKernel and the ROT13 plan's choice, from one list per
// operation of its kernels, best first, each with its level and what it
// needs of the table; the plan records the kernel and its level together.
//
// This header holds only declarations and plain data, since the kernels of
// each level are compiled with that level's instruction set: it must bring no
// inline function into them.
#pragma once

#include <cstdint>
#include <span>

// The levels of the processor family the program is built for, numbered
// from the floor up, so that a lower number is a lower level; any other
// processor has the portable level alone.
#if defined(__i386__) || defined(__x86_64__)
enum class KernelLevel : int { kPortable = 0, kSse2 = 1, kSsse3 = 2, kAvx2 = 3, kAvx512 = 4 };
inline constexpr KernelLevel kTopKernelLevel = KernelLevel::kAvx512;
#elif defined(__aarch64__)
enum class KernelLevel : int { kPortable = 0, kNeon = 1 };
inline constexpr KernelLevel kTopKernelLevel = KernelLevel::kNeon;
#else
enum class KernelLevel : int { kPortable = 0 };
inline constexpr KernelLevel kTopKernelLevel = KernelLevel::kPortable;
#endif

// "portable", "SSE2", "SSSE3", "AVX2", "AVX-512", "NEON".
const char* KernelLevelName(KernelLevel level);
// The name a user reads (casebench --version): KernelLevelName's, the AVX-512
// level named by VBMI, the last of the extensions it needs.
const char* KernelLevelUserName(KernelLevel level);
// The levels whose kernels this build has, from the floor up: all five on
// x86, portable and NEON on 64-bit ARM, the portable one elsewhere.
std::span<const KernelLevel> BuiltKernelLevels();
// The highest level that this processor and operating system support.
KernelLevel SupportedKernelLevel();
// The level that plans prepared from now on use: the supported one, or a
// lower one set by LimitKernelLevel.
KernelLevel ActiveKernelLevel();
// Lowers the active level to `level` (a level above the supported one counts
// as the supported one). For tests and benchmarks; plans already prepared
// keep their level until prepared again (case_tables.h: LimitCaseKernels).
void LimitKernelLevel(KernelLevel level);

inline constexpr unsigned kMaxRanges = 5;
inline constexpr unsigned kMaxRectangles = 32;
inline constexpr unsigned kMaxGroups = kMaxRectangles / 8;

// Channels of the mixed-case plan: the amount to add to a letter at the start
// of a word, to a letter inside one, and 0xFF for a letter (0 otherwise).
inline constexpr unsigned kMixedChannels = 3;

// A table as up to kMaxRectangles disjoint rectangles of cells (high nibble,
// low nibble), each with one value per channel; cells outside them hold 0.
// Rectangle k is bit k % 8 of group k / 8: rows[g][h] & columns[g][l] has the
// bit of the rectangle of group g that holds cell (h, l), if one does. The
// rectangles' bits are looked up four at a time, in halves: half 2g + q is
// nibble q of group g's bits (q = 0: bits 0-3). values[c][g][q] maps a half
// to the value in channel c; since a cell lies in one rectangle at most, at
// most one bit of a cell's halves is set. A table of one channel (upper,
// lower, toggle case) whose rectangles need more than one half may instead be
// coded as one lookup, halves 1: rows[0][h] & columns[0][l] indexes
// values[0][0][0] by its low four bits (0 where bit 7 is set), the codes
// found by a search when the plan is made rather than a bit per rectangle;
// count still gives the rectangles. Upper, lower and toggle case lay out
// whichever of a byte's two readings needs fewer halves: the amount added to
// it (map[b] - b) or the bits XORed into it (map[b] ^ b), by which a pair of
// letters shares one value (toggle case: A and a both XOR 0x20).
struct NibbleShape {
  bool fits;
  unsigned count;   // rectangles
  unsigned halves;  // halves in use, 1 to 2 * kMaxGroups
  bool searched;    // for one lookup in place of the halves (upper, lower, toggle)
  bool byXor;       // channel 0 is map[b] ^ b, XORed into the byte
  alignas(16) unsigned char rows[kMaxGroups][16];
  alignas(16) unsigned char columns[kMaxGroups][16];
  alignas(16) unsigned char values[kMixedChannels][kMaxGroups][2][16];
  // Mixed case: each half's table of both amounts, the one for the start of
  // a word at the half's value itself, the one inside a word at the value
  // XOR 15 (none of 0, 1, 2, 4, 8 is another's XOR 15).
  alignas(16) unsigned char mixed[kMaxGroups][2][16];
};

// A table as up to kMaxRanges disjoint ranges of bytes first .. first + span,
// each with one value per channel; bytes outside them hold 0. Each figure is
// repeated 16 times, ready to be loaded into a vector register.
struct RangeShape {
  bool fits;
  unsigned count;
  alignas(16) unsigned char first[kMaxRanges][16];
  alignas(16) unsigned char span[kMaxRanges][16];
  alignas(16) unsigned char values[kMixedChannels][kMaxRanges][16];
};

struct TranslatePlan;
struct MixedPlan;
// A kernel: the transform of `length` bytes at `p`, in place, by `plan`.
using TranslateKernel = void (*)(const TranslatePlan& plan, unsigned char* p,
                                 std::uint32_t length);
using MixedKernel = void (*)(const MixedPlan& plan, unsigned char* p, std::uint32_t length);

// Upper, lower and toggle case, and ROT13: a byte b becomes map[b], where
// map[0] is 0 (a zero byte stays, whatever the table's entry 0).
struct TranslatePlan {
  alignas(64) unsigned char map[256];
  NibbleShape nibbles;  // channel 0: map[b] - b, or map[b] ^ b where byXor
  RangeShape ranges;    // channel 0: map[b] - b
  RangeShape lowRanges;  // the same, of the bytes below 128 only
  TranslateKernel kernel;  // the kernel that runs the plan
  KernelLevel level;       // and its level
};

inline constexpr unsigned kMaxAmountPairs = 32;

// Mixed case as a class per byte: bits 0-4 of classes[b] number the byte's
// pair of amounts (first[b] - b, rest[b] - b), and bit 5 is set for a
// letter. amounts[n] is pair n's first amount and amounts[kMaxAmountPairs +
// n] its rest, so that a byte's pair bits with the letter bit of the byte
// before it index its amount. It fits a table with at most kMaxAmountPairs
// pairs.
struct ClassShape {
  bool fits;
  alignas(64) unsigned char classes[256];
  alignas(64) unsigned char amounts[2 * kMaxAmountPairs];
};

// Mixed case as one lookup of codes, like NibbleShape's one lookup, for a
// table whose letters each have their two forms as the letter with the bits
// of one mask t cleared and set: first[b] = b & ~t and rest[b] = b | t (A
// and a: t = 0x20; a caseless letter: 0). The bytes below 128 and those from
// 128 up have columns of their own: index = rows[h] & columns[b >> 7][l],
// and masks[index & 15] (0 where bit 7 of the index is set) is 0x80 | t for
// a letter and 0 for any other byte. The codes come from a search, made when
// a kernel of nibbles is chosen for the plan; it finds them only for letters
// of at most kMaxCodedMasks masks.
inline constexpr unsigned kMaxCodedMasks = 15;
struct CodeShape {
  bool searched;
  bool fits;
  alignas(16) unsigned char rows[16];
  alignas(16) unsigned char columns[2][16];
  alignas(16) unsigned char masks[16];
};

// Mixed case: a letter b becomes first[b] after a non-letter (and at the
// start) and rest[b] after a letter; any other byte stays (first[b] and
// rest[b] are then b).
struct MixedPlan {
  alignas(64) unsigned char first[256];
  alignas(64) unsigned char rest[256];
  alignas(64) unsigned char letter[256];  // 0xFF for a letter, else 0
  NibbleShape nibbles;  // channels: first[b] - b, rest[b] - b, letter[b]
  RangeShape ranges;    // the same channels
  RangeShape lowRanges;  // the same, of the bytes below 128 only
  ClassShape classes;   // for AVX-512
  CodeShape codes;      // for SSSE3, AVX2 and NEON where the codes fit
  MixedKernel kernel;
  KernelLevel level;
};

// Prepares a plan for `table` at the active level.
void PrepareTranslate(TranslatePlan& plan, const unsigned char* table);
// Prepares the mixed-case plan: `classes` marks a letter by any value but 1,
// as the class table does; `upper` and `lower` are the case tables.
void PrepareMixed(MixedPlan& plan, const unsigned char* classes, const unsigned char* upper,
                  const unsigned char* lower);
// Chooses the plan's kernel again for `level` (or the best one below it that
// the table's shape allows, and never above the supported level).
void ChooseTranslateKernel(TranslatePlan& plan, KernelLevel level);
void ChooseMixedKernel(MixedPlan& plan, KernelLevel level);

// The transforms on `length` bytes at `p`, in place, by the plan's kernel.
// They read and write only those bytes. Like the kernels below, they realign
// the stack on 32-bit x86, since the portable kernels may be inlined into
// them.
void RunTranslate(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void RunMixed(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
// ROT13 by the active level's kernel.
void RunRot13(unsigned char* p, std::uint32_t length);
// The level that RunRot13 uses: the active one.
KernelLevel Rot13KernelLevel();

// The kernels of each level, for the dispatch above. On 32-bit x86 each
// realigns the stack on entry: Windows calls into a program (window
// procedures, the entry point) with the stack aligned to 4 bytes only, while
// the compiler's vector spills assume 16.
#if defined(__i386__)
#define CASE_KERNEL_ENTRY [[gnu::force_align_arg_pointer, gnu::aligned(64)]]
#else
#define CASE_KERNEL_ENTRY [[gnu::aligned(64)]]
#endif

// Each level's kernels. The ROT13 kernels take the ROT13 plan (whose map is
// the rotation of every byte) like the table kernels, so that one list
// serves every operation; the AVX-512 one looks the bytes up in it.
namespace case_kernels {
void TranslatePortable(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void MixedPortable(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void Rot13Portable(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
#if defined(__i386__) || defined(__x86_64__)
void TranslateSse2(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void MixedSse2(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void Rot13Sse2(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
// By the plan's ranges below 128 and lookups of the other bytes.
void TranslateSse2Lookups(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void MixedSse2Lookups(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void TranslateSsse3(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void MixedSsse3(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
// By the plan's CodeShape, which must fit (at SSSE3, AVX2 and NEON).
void MixedSsse3Codes(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void Rot13Ssse3(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void TranslateAvx2(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void MixedAvx2(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void MixedAvx2Codes(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void Rot13Avx2(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void TranslateAvx512(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void Rot13Avx512(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
// Mixed case by classes (the plan's ClassShape must fit), and by three full
// lookups for any table.
void MixedAvx512(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void MixedAvx512Lookups(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
#endif
#if defined(__aarch64__)
void TranslateNeon(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
void MixedNeon(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void MixedNeonCodes(const MixedPlan& plan, unsigned char* p, std::uint32_t length);
void Rot13Neon(const TranslatePlan& plan, unsigned char* p, std::uint32_t length);
#endif
}  // namespace case_kernels
