// The choice of kernel, the plans, and the portable kernels; see
// case_kernels.h. The vector kernels are in case_kernels_<level>.cpp.
#include "core/case_kernels.h"

#include "core/case_bytes.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define CASE_KERNELS_X86 1
#endif

namespace {

#if defined(CASE_KERNELS_X86)
std::uint64_t EnabledRegisterState() {
  std::uint32_t low, high;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
}

// What the processor has and the operating system saves on a thread switch:
// the AVX levels need the OSXSAVE bit and XCR0's vector state (XMM and YMM,
// and for AVX-512 the opmask and both halves of the ZMM registers).
KernelLevel DetectKernelLevel() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(d & bit_SSE2)) return KernelLevel::kPortable;
  if (!(c & bit_SSSE3)) return KernelLevel::kSse2;
  if (!(c & bit_OSXSAVE) || !(c & bit_AVX) || __get_cpuid_max(0, nullptr) < 7)
    return KernelLevel::kSsse3;
  std::uint64_t state = EnabledRegisterState();
  if ((state & 0x6) != 0x6) return KernelLevel::kSsse3;
  __cpuid_count(7, 0, a, b, c, d);
  if (!(b & bit_AVX2)) return KernelLevel::kSsse3;
  if ((state & 0xE0) != 0xE0 || !(b & bit_AVX512F) || !(b & bit_AVX512BW) ||
      !(c & bit_AVX512VBMI))
    return KernelLevel::kAvx2;
  return KernelLevel::kAvx512;
}
#elif defined(__aarch64__)
// NEON (Advanced SIMD) is part of every 64-bit ARM processor.
KernelLevel DetectKernelLevel() { return KernelLevel::kNeon; }
#else
KernelLevel DetectKernelLevel() { return KernelLevel::kPortable; }
#endif

KernelLevel limit = kTopKernelLevel;

KernelLevel Lower(KernelLevel a, KernelLevel b) { return a < b ? a : b; }

// The channels of a plan, byte by byte: channel c of byte b is
// channels[c][b].
struct Channels {
  unsigned count;
  const unsigned char* channel[kMixedChannels];
  std::uint32_t Key(unsigned b) const {
    std::uint32_t key = 0;
    for (unsigned c = 0; c < count; ++c) key |= std::uint32_t{channel[c][b]} << (8 * c);
    return key;
  }
};

unsigned char Part(std::uint32_t key, unsigned c) {
  return static_cast<unsigned char>(key >> (8 * c));
}

// One lookup for a whole table of one channel (upper, lower or toggle case):
// codes for its rows and columns such that each byte's value is entry
// rows[h] & columns[l] of a table of 16 (0 where bit 7 of both is set), the
// shape of one half, in which the codes need not be a bit per rectangle. A
// search over the codes of the distinct rows and columns, taken in turns
// (most nonzero cells first), each code checked against the cells of those
// already given one and against whether every type left still has a code
// that agrees with them; it gives up after at most kMaxOneLookupSteps codes
// tried (a few milliseconds).
constexpr unsigned long kMaxOneLookupSteps = 100'000;
// The same for all the searches of two lookups together.
constexpr unsigned long kMaxTwoLookupsSteps = 250'000;

struct OneLookupSearch {
  unsigned rowTypes = 0, columnTypes = 0;
  unsigned rowType[16], columnType[16];  // each row's and column's
  unsigned char cell[16][16];            // [row type][column type]
  int value[16];                         // -1 while free
  unsigned char rowCode[16], columnCode[16];
  bool rowCoded[16] = {}, columnCoded[16] = {};
  struct Step {
    bool row;
    unsigned type;
  } order[32];
  unsigned steps = 0;
  unsigned usedBits = 0;
  unsigned long tried = 0, mostTried = kMaxOneLookupSteps;
  unsigned codes = 32;  // the codes tried: CodeOf(0) to CodeOf(codes - 1)
};

// The type of each of 16 lines (rows or columns), lines with the same cells
// sharing one; `same(a, b)` compares two lines.
template <class Same>
unsigned LineTypes(unsigned (&type)[16], Same same) {
  unsigned types = 0;
  unsigned first[16];
  for (unsigned n = 0; n < 16; ++n) {
    unsigned t = 0;
    while (t < types && !same(n, first[t])) ++t;
    if (t == types) first[types++] = n;
    type[n] = t;
  }
  return types;
}

// Gives `code` to a row or column type if it agrees with every line of the
// other kind coded so far; the table entries it fixes are listed in `fixed`.
bool GiveCode(OneLookupSearch& s, OneLookupSearch::Step step, unsigned char code,
              unsigned (&fixed)[16], unsigned& count) {
  count = 0;
  const unsigned others = step.row ? s.columnTypes : s.rowTypes;
  for (unsigned o = 0; o < others; ++o) {
    if (!(step.row ? s.columnCoded[o] : s.rowCoded[o])) continue;
    unsigned char index = code & (step.row ? s.columnCode[o] : s.rowCode[o]);
    unsigned char want = step.row ? s.cell[step.type][o] : s.cell[o][step.type];
    bool agrees;
    if (index & 0x80) {
      agrees = want == 0;
    } else if (s.value[index & 15] < 0) {
      s.value[index & 15] = want;
      fixed[count++] = index & 15;
      agrees = true;
    } else {
      agrees = s.value[index & 15] == want;
    }
    if (!agrees) {
      while (count) s.value[fixed[--count]] = -1;
      return false;
    }
  }
  return true;
}

// The low bits of the codes are interchangeable: a code brings in bits not
// yet used only as the lowest of them, so that no search repeats another
// with its bits renamed.
bool FirstOfItsKind(unsigned usedBits, unsigned low) {
  unsigned fresh = low & ~usedBits & 15;
  unsigned lowest = 0;
  for (unsigned bit = 0, left = static_cast<unsigned>(std::popcount(fresh)); left; ++bit) {
    if (!(usedBits >> bit & 1)) {
      lowest |= 1u << bit;
      --left;
    }
  }
  return fresh == lowest;
}

auto CodeOf(unsigned k) { return static_cast<unsigned char>(k < 16 ? k : 0x80 | (k - 16)); }

// Whether every type still to be coded agrees with those coded by some code:
// a search that would fail further on gives up here.
bool EachLeftHasACode(OneLookupSearch& s, unsigned from) {
  for (unsigned next = from; next < s.steps; ++next) {
    bool some = false;
    for (unsigned k = 0; k < s.codes && !some; ++k) {
      unsigned fixed[16], count;
      some = GiveCode(s, s.order[next], CodeOf(k), fixed, count);
      if (some) {
        while (count) s.value[fixed[--count]] = -1;
      }
    }
    if (!some) return false;
  }
  return true;
}

bool CodeFrom(OneLookupSearch& s, unsigned next) {
  if (next == s.steps) return true;
  const OneLookupSearch::Step step = s.order[next];
  for (unsigned k = 0; k < s.codes; ++k) {
    const unsigned char code = CodeOf(k);
    if (!FirstOfItsKind(s.usedBits, code & 15)) continue;
    if (++s.tried > s.mostTried) return false;
    unsigned fixed[16], count;
    if (!GiveCode(s, step, code, fixed, count)) continue;
    (step.row ? s.rowCode : s.columnCode)[step.type] = code;
    (step.row ? s.rowCoded : s.columnCoded)[step.type] = true;
    const unsigned usedBefore = s.usedBits;
    s.usedBits |= code & 15;
    if (EachLeftHasACode(s, next + 1) && CodeFrom(s, next + 1)) return true;
    s.usedBits = usedBefore;
    (step.row ? s.rowCoded : s.columnCoded)[step.type] = false;
    while (count) s.value[fixed[--count]] = -1;
  }
  return false;
}

// Codes for `delta` as one lookup, of CodeOf(0) to CodeOf(codes - 1), if the
// search finds them within `budget` codes tried (which it takes from the
// budget): each byte b's value is values[rows[b >> 4] & columns[b & 15] &
// 15], or 0 where bit 7 of that index is set. The search codes a row and a
// column in turns, a row first or, with `columnFirst`, a column. Where
// `shared` is given, it holds the value of each index that an earlier search
// gave (-1 where free), which this one keeps to.
struct Codes {
  unsigned char rows[16], columns[16], values[16];
  int fixed[16];  // each index's value as the search left it, -1 where free
};

bool SearchCodes(const unsigned char* delta, unsigned codes, Codes& found,
                 unsigned long& budget, bool columnFirst = false, int* shared = nullptr) {
  auto s = std::make_unique<OneLookupSearch>();
  s->codes = codes;
  s->mostTried = budget < kMaxOneLookupSteps ? budget : kMaxOneLookupSteps;
  s->rowTypes = LineTypes(s->rowType, [&](unsigned a, unsigned b) {
    return std::memcmp(delta + 16 * a, delta + 16 * b, 16) == 0;
  });
  s->columnTypes = LineTypes(s->columnType, [&](unsigned a, unsigned b) {
    for (unsigned h = 0; h < 16; ++h) {
      if (delta[16 * h + a] != delta[16 * h + b]) return false;
    }
    return true;
  });
  for (unsigned b = 0; b < 256; ++b) s->cell[s->rowType[b >> 4]][s->columnType[b & 15]] = delta[b];
  for (unsigned n = 0; n < 16; ++n) s->value[n] = shared ? shared[n] : -1;
  s->value[0] = 0;  // what an index that no code shares gives
  auto nonzero = [&](bool row, unsigned t) {
    unsigned n = 0;
    for (unsigned o = 0; o < (row ? s->columnTypes : s->rowTypes); ++o)
      n += (row ? s->cell[t][o] : s->cell[o][t]) != 0;
    return n;
  };
  bool ordered[2][16] = {};
  auto take = [&](bool row) {
    const unsigned types = row ? s->rowTypes : s->columnTypes;
    unsigned best = types;
    for (unsigned t = 0; t < types; ++t) {
      if (!ordered[row][t] && (best == types || nonzero(row, t) > nonzero(row, best))) best = t;
    }
    if (best == types) return;
    ordered[row][best] = true;
    s->order[s->steps++] = {row, best};
  };
  while (s->steps < s->rowTypes + s->columnTypes) {
    take(!columnFirst);
    take(columnFirst);
  }
  const bool fits = CodeFrom(*s, 0);
  budget -= s->tried < budget ? s->tried : budget;
  if (!fits) return false;
  for (unsigned n = 0; n < 16; ++n) {
    found.rows[n] = s->rowCode[s->rowType[n]];
    found.columns[n] = s->columnCode[s->columnType[n]];
    found.values[n] = static_cast<unsigned char>(s->value[n] < 0 ? 0 : s->value[n]);
    found.fixed[n] = s->value[n];
  }
  return true;
}

// Whether the kernels' own reading of group 0 with `halves` halves (1 or 2)
// gives `delta` for every byte.
bool ReadsAs(const NibbleShape& shape, unsigned halves, const unsigned char* delta) {
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char index = shape.rows[0][b >> 4] & shape.columns[0][b & 15];
    unsigned value = index & 0x80 ? 0 : shape.values[0][0][0][index & 15];
    if (halves == 2) value += shape.values[0][0][1][index >> 4];
    if (static_cast<unsigned char>(value) != delta[b]) return false;
  }
  return true;
}

// Lays `delta` out as one lookup in group 0 and the first half's values, if
// the search finds codes for it; `shared` as SearchCodes takes it, and the
// values of the codes found are written back to it. A
// search that takes long in one order of the rows and columns seldom does in
// the other (of the ten code pages' tables that fit, code page 1258's upper
// case takes 476,000 codes a row first and 69,000 a column first, 1254's
// toggle case 58,000 and 232,000), so it tries both, a row first within
// 90,000 codes, then a column first within 80,000.
bool FitOneLookup(NibbleShape& shape, const unsigned char* delta, int* shared = nullptr) {
  Codes codes;
  unsigned long rowFirst = 90'000, columnFirst = 80'000;
  if (!SearchCodes(delta, 32, codes, rowFirst, false, shared) &&
      !SearchCodes(delta, 32, codes, columnFirst, true, shared))
    return false;
  NibbleShape laid = shape;
  std::memcpy(laid.rows[0], codes.rows, 16);
  std::memcpy(laid.columns[0], codes.columns, 16);
  std::memcpy(laid.values[0][0][0], codes.values, 16);
  if (!ReadsAs(laid, 1, delta)) return false;
  if (shared) std::copy(codes.fixed, codes.fixed + 16, shared);
  shape = laid;
  shape.halves = 1;
  return true;
}

// Lays `delta` out as two lookups in the two halves of group 0, where one
// does not fit: the cells of `delta` parted in two, the first coded by bits
// 0-3 and 7 of the rows' and columns' codes as one lookup is, the second by
// bits 4-6 (codes 0-7, with no index that gives 0 by bit 7), so that the
// kernel of two halves reads the first part's value by the low half and the
// second's by the high one. The partings tried: each set of the rows whose
// cells hold more than one value as the second part, and the cells of every
// value but the most frequent one. The second part's search, of fewer codes,
// is the quicker to fail, so it goes first.
bool FitTwoLookups(NibbleShape& shape, const unsigned char* delta) {
  unsigned count[256] = {};
  for (unsigned b = 0; b < 256; ++b) count[delta[b]] += delta[b] != 0;
  unsigned common = 0;
  for (unsigned v = 1; v < 256; ++v) {
    if (count[v] > count[common]) common = v;
  }
  std::vector<unsigned> mixedRows;
  for (unsigned h = 0; h < 16; ++h) {
    unsigned char seen = 0;
    bool mixed = false;
    for (unsigned l = 0; l < 16; ++l) {
      const unsigned char value = delta[16 * h + l];
      mixed = mixed || (value && seen && value != seen);
      if (value) seen = value;
    }
    if (mixed) mixedRows.push_back(h);
  }
  // Parting n < 2^mixedRows puts the mixed rows of n's bits in the second
  // part; the last one parts by value.
  const unsigned rowPartings = 1u << mixedRows.size();
  unsigned long budget = kMaxTwoLookupsSteps;
  for (unsigned n = 1; n <= rowPartings && budget; ++n) {
    unsigned char low[256], high[256];
    for (unsigned b = 0; b < 256; ++b) {
      bool second = delta[b] != common;
      if (n < rowPartings) {
        second = false;
        for (unsigned k = 0; k < mixedRows.size(); ++k)
          second = second || ((n >> k & 1) && mixedRows[k] == b >> 4);
      }
      low[b] = second ? 0 : delta[b];
      high[b] = second ? delta[b] : 0;
    }
    Codes first, other;
    if (!SearchCodes(high, 8, other, budget) || !SearchCodes(low, 32, first, budget)) continue;
    NibbleShape laid = shape;
    for (unsigned i = 0; i < 16; ++i) {
      laid.rows[0][i] = static_cast<unsigned char>(first.rows[i] | other.rows[i] << 4);
      laid.columns[0][i] = static_cast<unsigned char>(first.columns[i] | other.columns[i] << 4);
      laid.values[0][0][0][i] = first.values[i];
      // Bit 3 of the high half is bit 7 of the index, the first part's.
      laid.values[0][0][1][i] = other.values[i & 7];
    }
    if (!ReadsAs(laid, 2, delta)) continue;
    shape = laid;
    shape.halves = 2;
    return true;
  }
  return false;
}

// Mixed case as one lookup (CodeShape): where each letter's two forms are
// the letter with the bits of one mask cleared and set (first[b] = b & ~t,
// rest[b] = b | t, t = first[b] ^ rest[b]; 0 for a caseless letter), the
// letters' masks numbered from 1 and coded by the search of one lookup:
// first the bytes from 128 up, then those below, which keep to the values of
// the indices that the first search gave.
bool FitMixedCodes(CodeShape& codes, const MixedPlan& plan) {
  unsigned char maskOf[2][256] = {}, masks[kMaxCodedMasks + 1] = {};
  unsigned count = 0;
  for (unsigned b = 0; b < 256; ++b) {
    if (!plan.letter[b]) continue;
    auto t = static_cast<unsigned char>(plan.first[b] ^ plan.rest[b]);
    if (plan.first[b] != (b & ~t) || plan.rest[b] != (b | t) || (t & 0x80)) return false;
    unsigned n = 1;
    while (n <= count && masks[n] != (t | 0x80)) ++n;
    if (n > count) {
      if (count == kMaxCodedMasks) return false;
      masks[n] = static_cast<unsigned char>(t | 0x80);
      count = n;
    }
    maskOf[b >> 7][b] = static_cast<unsigned char>(n);
  }
  auto high = std::make_unique<NibbleShape>();
  auto low = std::make_unique<NibbleShape>();
  int values[16];
  std::fill(values, values + 16, -1);
  if (!FitOneLookup(*high, maskOf[1], values) || !FitOneLookup(*low, maskOf[0], values))
    return false;
  CodeShape made{};
  for (unsigned n = 0; n < 16; ++n) {
    made.rows[n] = n < 8 ? low->rows[0][n] : high->rows[0][n];
    made.masks[n] = masks[values[n] < 0 ? 0 : values[n]];
  }
  std::memcpy(made.columns[0], low->columns[0], 16);
  std::memcpy(made.columns[1], high->columns[0], 16);
  // The kernels' own reading of the codes, for every byte.
  for (unsigned b = 0; b < 256; ++b) {
    auto index = static_cast<unsigned char>(made.rows[b >> 4] & made.columns[b >> 7][b & 15]);
    unsigned char value = index & 0x80 ? 0 : made.masks[index & 15];
    auto t = static_cast<unsigned char>(value & 0x7F);
    if ((value >> 7) != (plan.letter[b] != 0) || (b & ~t) != plan.first[b] ||
        (b | t) != plan.rest[b])
      return false;
  }
  made.fits = true;
  made.searched = true;
  codes = made;
  return true;
}

// The cells (high nibble, low nibble) of each nonzero key, by row; rows with
// the same cells make one rectangle.
void BuildNibbles(NibbleShape& shape, const Channels& channels) {
  std::memset(&shape, 0, sizeof shape);
  struct Rectangle {
    std::uint16_t rows, columns;
    std::uint32_t key;
  };
  std::vector<std::uint32_t> keys;
  for (unsigned b = 0; b < 256; ++b) {
    std::uint32_t key = channels.Key(b);
    if (key == 0) continue;
    bool known = false;
    for (std::uint32_t k : keys) known = known || k == key;
    if (!known) keys.push_back(key);
  }
  std::vector<Rectangle> rectangles;
  for (std::uint32_t key : keys) {
    std::uint16_t columnsOfRow[16] = {};
    for (unsigned b = 0; b < 256; ++b) {
      if (channels.Key(b) == key) columnsOfRow[b >> 4] |= static_cast<std::uint16_t>(1u << (b & 15));
    }
    std::uint16_t done = 0;
    for (unsigned h = 0; h < 16; ++h) {
      if (!columnsOfRow[h] || (done >> h & 1)) continue;
      Rectangle r{0, columnsOfRow[h], key};
      for (unsigned other = h; other < 16; ++other) {
        if (columnsOfRow[other] == columnsOfRow[h]) r.rows |= static_cast<std::uint16_t>(1u << other);
      }
      done |= r.rows;
      rectangles.push_back(r);
    }
  }
  if (rectangles.size() > kMaxRectangles) return;
  shape.fits = true;
  shape.count = static_cast<unsigned>(rectangles.size());
  shape.halves = shape.count <= 4 ? 1 : (shape.count + 3) / 4;
  for (std::size_t k = 0; k < rectangles.size(); ++k) {
    const Rectangle& r = rectangles[k];
    unsigned g = static_cast<unsigned>(k / 8);
    auto bit = static_cast<unsigned char>(1u << (k % 8));
    for (unsigned n = 0; n < 16; ++n) {
      if (r.rows >> n & 1) shape.rows[g][n] |= bit;
      if (r.columns >> n & 1) shape.columns[g][n] |= bit;
    }
  }
  // Each half's value for every pattern of its four bits: the sum of the
  // values of the rectangles whose bits are set (the rectangles are disjoint,
  // so a cell sets one bit at most).
  for (unsigned c = 0; c < channels.count; ++c) {
    for (unsigned g = 0; g < kMaxGroups; ++g) {
      for (unsigned q = 0; q < 2; ++q) {
        for (unsigned pattern = 0; pattern < 16; ++pattern) {
          unsigned value = 0;
          for (unsigned j = 0; j < 4; ++j) {
            std::size_t k = g * 8 + q * 4 + j;
            if ((pattern >> j & 1) && k < rectangles.size()) value += Part(rectangles[k].key, c);
          }
          shape.values[c][g][q][pattern] = static_cast<unsigned char>(value);
        }
      }
    }
  }
  if (channels.count != kMixedChannels) return;
  for (unsigned g = 0; g < kMaxGroups; ++g) {
    for (unsigned q = 0; q < 2; ++q) {
      for (unsigned bit = 1; bit < 16; bit <<= 1) {
        shape.mixed[g][q][bit] = shape.values[0][g][q][bit];
        shape.mixed[g][q][bit ^ 15] = shape.values[1][g][q][bit];
      }
    }
  }
}

// Runs of bytes below `limit` with one nonzero key.
void BuildRanges(RangeShape& shape, const Channels& channels, unsigned limit) {
  std::memset(&shape, 0, sizeof shape);
  unsigned b = 0;
  while (b < limit) {
    std::uint32_t key = channels.Key(b);
    unsigned end = b + 1;
    while (end < limit && channels.Key(end) == key) ++end;
    if (key != 0) {
      if (shape.count == kMaxRanges) return;
      unsigned r = shape.count++;
      std::memset(shape.first[r], static_cast<int>(b), 16);
      std::memset(shape.span[r], static_cast<int>(end - 1 - b), 16);
      for (unsigned c = 0; c < channels.count; ++c)
        std::memset(shape.values[c][r], Part(key, c), 16);
    }
    b = end;
  }
  shape.fits = true;
}

// Each byte's class: its letter bit and the number of its pair of amounts,
// numbered in the order of the bytes.
void BuildClasses(ClassShape& shape, const unsigned char* first, const unsigned char* rest,
                  const unsigned char* letter) {
  std::memset(&shape, 0, sizeof shape);
  unsigned char* firsts = shape.amounts;
  unsigned char* rests = shape.amounts + kMaxAmountPairs;
  unsigned pairs = 0;
  for (unsigned b = 0; b < 256; ++b) {
    unsigned n = 0;
    while (n < pairs && (firsts[n] != first[b] || rests[n] != rest[b])) ++n;
    if (n == pairs) {
      if (pairs == kMaxAmountPairs) return;
      firsts[n] = first[b];
      rests[n] = rest[b];
      ++pairs;
    }
    shape.classes[b] = static_cast<unsigned char>(n | (letter[b] ? kMaxAmountPairs : 0));
  }
  shape.fits = true;
}

}  // namespace

const char* KernelLevelName(KernelLevel level) {
  switch (level) {
    case KernelLevel::kPortable: return "portable";
#if defined(__aarch64__)
    case KernelLevel::kNeon: return "NEON";
#elif defined(CASE_KERNELS_X86)
    case KernelLevel::kSse2: return "SSE2";
    case KernelLevel::kSsse3: return "SSSE3";
    case KernelLevel::kAvx2: return "AVX2";
    case KernelLevel::kAvx512: return "AVX-512";
#endif
  }
  return "?";
}

const char* KernelLevelUserName(KernelLevel level) {
#if defined(CASE_KERNELS_X86)
  if (level == KernelLevel::kAvx512) return "AVX-512 VBMI";
#endif
  return KernelLevelName(level);
}

std::span<const KernelLevel> BuiltKernelLevels() {
#if defined(CASE_KERNELS_X86)
  static constexpr KernelLevel built[] = {KernelLevel::kPortable, KernelLevel::kSse2,
                                          KernelLevel::kSsse3, KernelLevel::kAvx2,
                                          KernelLevel::kAvx512};
#elif defined(__aarch64__)
  static constexpr KernelLevel built[] = {KernelLevel::kPortable, KernelLevel::kNeon};
#else
  static constexpr KernelLevel built[] = {KernelLevel::kPortable};
#endif
  return built;
}

KernelLevel SupportedKernelLevel() {
  static const KernelLevel supported = DetectKernelLevel();
  return supported;
}

KernelLevel ActiveKernelLevel() { return Lower(SupportedKernelLevel(), limit); }


namespace {

// Each byte's value in a translate plan's nibble shape: the amount added to
// it, or the bits XORed into it.
void NibbleValues(const TranslatePlan& plan, bool byXor, unsigned char (&values)[256]) {
  for (unsigned b = 0; b < 256; ++b)
    values[b] = static_cast<unsigned char>(byXor ? plan.map[b] ^ b : plan.map[b] - b);
}

}  // namespace

void PrepareTranslate(TranslatePlan& plan, const unsigned char* table) {
  for (unsigned b = 0; b < 256; ++b) plan.map[b] = b == 0 ? 0 : table[b];
  unsigned char delta[256], bits[256];
  NibbleValues(plan, false, delta);
  NibbleValues(plan, true, bits);
  Channels channels{1, {delta}};
  BuildNibbles(plan.nibbles, channels);
  // The XORed bits where they need fewer halves (or as many, in fewer
  // rectangles).
  auto byXor = std::make_unique<NibbleShape>();
  BuildNibbles(*byXor, Channels{1, {bits}});
  if (byXor->fits && (!plan.nibbles.fits || byXor->halves < plan.nibbles.halves ||
                      (byXor->halves == plan.nibbles.halves && byXor->count < plan.nibbles.count))) {
    plan.nibbles = *byXor;
    plan.nibbles.byXor = true;
  }
  BuildRanges(plan.ranges, channels, 256);
  BuildRanges(plan.lowRanges, channels, 128);
  ChooseTranslateKernel(plan, ActiveKernelLevel());
}

void PrepareMixed(MixedPlan& plan, const unsigned char* classes, const unsigned char* upper,
                  const unsigned char* lower) {
  unsigned char first[256], rest[256];
  for (unsigned b = 0; b < 256; ++b) {
    bool letter = classes[b] != 1;
    plan.first[b] = letter ? upper[b] : static_cast<unsigned char>(b);
    plan.rest[b] = letter ? lower[b] : static_cast<unsigned char>(b);
    plan.letter[b] = letter ? 0xFF : 0;
    first[b] = static_cast<unsigned char>(plan.first[b] - b);
    rest[b] = static_cast<unsigned char>(plan.rest[b] - b);
  }
  Channels channels{kMixedChannels, {first, rest, plan.letter}};
  BuildNibbles(plan.nibbles, channels);
  BuildRanges(plan.ranges, channels, 256);
  BuildRanges(plan.lowRanges, channels, 128);
  BuildClasses(plan.classes, first, rest, plan.letter);
  plan.codes = CodeShape{};
  ChooseMixedKernel(plan, ActiveKernelLevel());
}

namespace {

// What a kernel needs of its plan's table.
enum class Needs { kNothing, kRanges, kLowRanges, kNibbles, kClasses, kCodes };

bool ClassesFit(const TranslatePlan&) { return false; }
bool ClassesFit(const MixedPlan& plan) { return plan.classes.fits; }
bool CodesFit(const TranslatePlan&) { return false; }
bool CodesFit(const MixedPlan& plan) { return plan.codes.fits; }

template <class Plan>
bool Has(const Plan& plan, Needs needs) {
  switch (needs) {
    case Needs::kNothing: return true;
    case Needs::kRanges: return plan.ranges.fits;
    case Needs::kLowRanges: return plan.lowRanges.fits;
    case Needs::kNibbles: return plan.nibbles.fits;
    case Needs::kClasses: return ClassesFit(plan);
    case Needs::kCodes: return CodesFit(plan);
  }
  return false;
}

template <class Kernel>
struct Choice {
  KernelLevel level;
  Needs needs;
  Kernel kernel;
};

using namespace case_kernels;

// Each operation's kernels, best first; the last of each list runs anywhere.
constexpr Choice<TranslateKernel> kTranslateKernels[] = {
#if defined(CASE_KERNELS_X86)
    {KernelLevel::kAvx512, Needs::kNothing, TranslateAvx512},
    {KernelLevel::kAvx2, Needs::kNibbles, TranslateAvx2},
    {KernelLevel::kSsse3, Needs::kNibbles, TranslateSsse3},
    {KernelLevel::kSse2, Needs::kRanges, TranslateSse2},
    {KernelLevel::kSse2, Needs::kLowRanges, TranslateSse2Lookups},
#elif defined(__aarch64__)
    // A table of few ranges always has few rectangles (a range is at most
    // three), so a range kernel would add nothing here.
    {KernelLevel::kNeon, Needs::kNibbles, TranslateNeon},
#endif
    {KernelLevel::kPortable, Needs::kNothing, TranslatePortable},
};

constexpr Choice<MixedKernel> kMixedKernels[] = {
#if defined(CASE_KERNELS_X86)
    {KernelLevel::kAvx512, Needs::kClasses, MixedAvx512},
    {KernelLevel::kAvx512, Needs::kNothing, MixedAvx512Lookups},
    {KernelLevel::kAvx2, Needs::kCodes, MixedAvx2Codes},
    {KernelLevel::kAvx2, Needs::kNibbles, MixedAvx2},
    {KernelLevel::kSsse3, Needs::kCodes, MixedSsse3Codes},
    {KernelLevel::kSsse3, Needs::kNibbles, MixedSsse3},
    {KernelLevel::kSse2, Needs::kRanges, MixedSse2},
    {KernelLevel::kSse2, Needs::kLowRanges, MixedSse2Lookups},
#elif defined(__aarch64__)
    {KernelLevel::kNeon, Needs::kCodes, MixedNeonCodes},
    {KernelLevel::kNeon, Needs::kNibbles, MixedNeon},
#endif
    {KernelLevel::kPortable, Needs::kNothing, MixedPortable},
};

constexpr Choice<TranslateKernel> kRot13Kernels[] = {
#if defined(CASE_KERNELS_X86)
    {KernelLevel::kAvx512, Needs::kNothing, Rot13Avx512},
    {KernelLevel::kAvx2, Needs::kNothing, Rot13Avx2},
    {KernelLevel::kSsse3, Needs::kNothing, Rot13Ssse3},
    {KernelLevel::kSse2, Needs::kNothing, Rot13Sse2},
#elif defined(__aarch64__)
    {KernelLevel::kNeon, Needs::kNothing, Rot13Neon},
#endif
    {KernelLevel::kPortable, Needs::kNothing, Rot13Portable},
};

// The first kernel of `choices` at or below `level` (and the supported
// level) whose needs the table meets; what that kernel needs.
template <class Plan, class Kernel, std::size_t N>
Needs Choose(Plan& plan, const Choice<Kernel> (&choices)[N], KernelLevel level) {
  level = Lower(level, SupportedKernelLevel());
  for (const Choice<Kernel>& choice : choices) {
    if (choice.level <= level && Has(plan, choice.needs)) {
      plan.kernel = choice.kernel;
      plan.level = choice.level;
      return choice.needs;
    }
  }
  return Needs::kNothing;  // not reached: the last choice runs anywhere
}

// The ROT13 plan, made on first use: its map is the rotation of every byte.
TranslatePlan MadeRot13Plan() {
  TranslatePlan plan{};
  for (unsigned b = 0; b < 256; ++b) plan.map[b] = Rot13Byte(static_cast<unsigned char>(b));
  Choose(plan, kRot13Kernels, ActiveKernelLevel());
  return plan;
}

TranslatePlan& Rot13Plan() {
  static TranslatePlan plan = MadeRot13Plan();
  return plan;
}

}  // namespace

void ChooseTranslateKernel(TranslatePlan& plan, KernelLevel level) {
  // Upper, lower and toggle case: one lookup where the rectangles need more
  // than one half. The search for it takes a few milliseconds for a table
  // that no codes fit, so it runs once a kernel of the rectangles is chosen,
  // never on a processor whose level needs none.
  if (Choose(plan, kTranslateKernels, level) == Needs::kNibbles && plan.nibbles.halves > 1 &&
      !plan.nibbles.searched) {
    plan.nibbles.searched = true;
    // By the shape's own reading of the bytes: one lookup, or else two where
    // the rectangles need more halves than two.
    unsigned char values[256];
    NibbleValues(plan, plan.nibbles.byXor, values);
    if (!FitOneLookup(plan.nibbles, values) && plan.nibbles.halves > 2)
      FitTwoLookups(plan.nibbles, values);
  }
}

void ChooseMixedKernel(MixedPlan& plan, KernelLevel level) {
  // The codes of one lookup, like the translate plans', searched once a
  // kernel of the rectangles is chosen; where they fit, the kernel of codes
  // above it in the list takes the plan.
  if (Choose(plan, kMixedKernels, level) == Needs::kNibbles && !plan.codes.searched) {
    plan.codes.searched = true;
    if (FitMixedCodes(plan.codes, plan)) Choose(plan, kMixedKernels, level);
  }
}

CASE_KERNEL_ENTRY void RunTranslate(const TranslatePlan& plan, unsigned char* p,
                                    std::uint32_t length) {
  plan.kernel(plan, p, length);
}

CASE_KERNEL_ENTRY void RunMixed(const MixedPlan& plan, unsigned char* p, std::uint32_t length) {
  plan.kernel(plan, p, length);
}

void LimitKernelLevel(KernelLevel level) {
  limit = level;
  Choose(Rot13Plan(), kRot13Kernels, ActiveKernelLevel());
}

KernelLevel Rot13KernelLevel() { return Rot13Plan().level; }

CASE_KERNEL_ENTRY void RunRot13(unsigned char* p, std::uint32_t length) {
  const TranslatePlan& plan = Rot13Plan();
  plan.kernel(plan, p, length);
}

// --- the portable kernels ----------------------------------------------------

namespace {

// The loops below read the text a block of 16 bytes at a time, as machine
// words, and take each byte of a block from those words rather than from
// memory again: a byte then costs its table lookup and its store, and nothing
// waits on a branch. The low byte of a word is the first of its bytes on a
// little-endian machine, which every target of the program is.
static_assert(std::endian::native == std::endian::little);

using Word = std::size_t;
constexpr std::uint32_t kBlock = 16;
constexpr std::uint32_t kWordsPerBlock = kBlock / sizeof(Word);
constexpr Word kOnes = ~Word{0} / 0xFF;  // 0x01 in every byte
constexpr Word kHighBits = kOnes * 0x80;

inline Word LoadWord(const unsigned char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// An empty statement that the compiler must assume changes `w`. After each
// shift by two bytes it keeps the compiler from working every byte out of
// the word as first loaded (a copy and a shift per byte): the word is
// shifted in place instead, and its two low bytes are read straight from the
// register.
inline void KeepShifted(Word& w) { asm("" : "+r"(w)); }

// Nonzero exactly when some byte of `w` is 0.
inline Word HasZeroByte(Word w) { return (w - kOnes) & ~w & kHighBits; }

// Mixed case, one byte, with no branch: the byte is looked up in the table
// that the byte before it chose (`next`: first after a non-letter, rest
// after a letter); the byte then chooses the table for the next one.
inline unsigned char MixByte(unsigned char b, const unsigned char*& next, const MixedPlan& plan) {
  const unsigned char* map = next;
  next = plan.letter[b] ? plan.rest : plan.first;
  return map[b];
}

}  // namespace

namespace case_kernels {

// Zero bytes stay: a block with a zero byte in it is done a byte at a time
// with the zero test, every other block without one. The loop is kept out of
// line and aligned, so that its speed does not depend on where the linker
// puts it.
[[gnu::noinline, gnu::aligned(64)]] CASE_KERNEL_ENTRY void TranslatePortable(
    const TranslatePlan& plan, unsigned char* p, std::uint32_t length) {
  const unsigned char* map = plan.map;
  unsigned char* const end = p + length;
  for (; static_cast<std::uint32_t>(end - p) >= kBlock; p += kBlock) {
    Word words[kWordsPerBlock];
    Word zeros = 0;
#pragma GCC unroll 4
    for (unsigned w = 0; w < kWordsPerBlock; ++w) {
      words[w] = LoadWord(p + w * sizeof(Word));
      zeros |= HasZeroByte(words[w]);
    }
    if (zeros == 0) {
#pragma GCC unroll 4
      for (unsigned w = 0; w < kWordsPerBlock; ++w) {
        unsigned char* out = p + w * sizeof(Word);
        Word word = words[w];
#pragma GCC unroll 4
        for (unsigned i = 0; i < sizeof(Word); i += 2) {
          out[i] = map[word & 0xFF];
          out[i + 1] = map[(word >> 8) & 0xFF];
          word >>= 16;
          KeepShifted(word);
        }
      }
    } else {
      for (unsigned i = 0; i < kBlock; ++i) {
        unsigned char b = p[i];
        if (b != 0) p[i] = map[b];
      }
    }
  }
  for (; p != end; ++p) {
    unsigned char b = *p;
    if (b != 0) *p = map[b];
  }
}

CASE_KERNEL_ENTRY void MixedPortable(const MixedPlan& plan, unsigned char* p,
                                     std::uint32_t length) {
  // The table for the next byte: first at the start of a word.
  const unsigned char* map = plan.first;
  unsigned char* const end = p + length;
  for (; static_cast<std::uint32_t>(end - p) >= kBlock; p += kBlock) {
    Word words[kWordsPerBlock];
#pragma GCC unroll 4
    for (unsigned w = 0; w < kWordsPerBlock; ++w) words[w] = LoadWord(p + w * sizeof(Word));
#pragma GCC unroll 4
    for (unsigned w = 0; w < kWordsPerBlock; ++w) {
      unsigned char* out = p + w * sizeof(Word);
      Word word = words[w];
#pragma GCC unroll 4
      for (unsigned i = 0; i < sizeof(Word); i += 2) {
        out[i] = MixByte(static_cast<unsigned char>(word), map, plan);
        out[i + 1] = MixByte(static_cast<unsigned char>(word >> 8), map, plan);
        word >>= 16;
        KeepShifted(word);
      }
    }
  }
  for (; p != end; ++p) *p = MixByte(*p, map, plan);
}

CASE_KERNEL_ENTRY void Rot13Portable(const TranslatePlan&, unsigned char* p,
                                     std::uint32_t length) {
  unsigned char* const end = p + length;
  // Blocks of a fixed size, which the compiler turns into vector code
  // whatever its cost model thinks of a loop of unknown length.
  for (; static_cast<std::uint32_t>(end - p) >= 2 * kBlock; p += 2 * kBlock) {
    for (unsigned i = 0; i < 2 * kBlock; ++i) p[i] = Rot13Byte(p[i]);
  }
  for (; p != end; ++p) *p = Rot13Byte(*p);
}

}  // namespace case_kernels
