// The transforms' kernels against the plain loops over the tables, byte for
// byte, at every level that this processor supports (a level it lacks is
// reported as skipped): every length from 0 to 600 at every start from 0 to
// 63 bytes past a 64-byte boundary and a few lengths past 1 MiB, on random
// and text-like bytes with zero bytes among them, with the tables of the code
// pages (the stand-in's, and Windows' own as captured in
// windows_case_tables.h, on both targets), random tables and tables built to
// fail each kernel's shape check. Every code page's tables must run at every
// level, none falling back to a kernel below it.
//
// Each text lies between guards of bytes that are checked to stay as they
// were; under AddressSanitizer a read of them is reported too.
#include "core/case_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <new>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

#include "core/byte_string.h"
#include "core/case_tables.h"
#include "tests/core/windows_case_tables.h"

#if defined(CASEBENCH_STANDIN)
#include "platform/codepage.h"
#endif
#if defined(_WIN32)
#include "platform/win32.h"
#endif

// Levels by name in the tests' messages.
void PrintTo(KernelLevel level, std::ostream* out) { *out << KernelLevelName(level); }

namespace {

// --- the plain loops, as the transforms are defined ------------------------

void PlainTranslate(unsigned char* p, std::uint32_t length, const unsigned char* table) {
  for (std::uint32_t i = 0; i < length; ++i) {
    if (p[i] != 0) p[i] = table[p[i]];
  }
}

void PlainMixed(unsigned char* p, std::uint32_t length, const unsigned char* classes,
                const unsigned char* upper, const unsigned char* lower) {
  bool inWord = false;
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    if (classes[b] == 1) {
      inWord = false;
    } else if (!inWord) {
      p[i] = upper[b];
      inWord = true;
    } else {
      p[i] = lower[b];
    }
  }
}

void PlainRot13(unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    if (b >= 'A' && b <= 'Z') p[i] = static_cast<unsigned char>((b - 'A' + 13) % 26 + 'A');
    if (b >= 'a' && b <= 'z') p[i] = static_cast<unsigned char>((b - 'a' + 13) % 26 + 'a');
  }
}

// --- tables ------------------------------------------------------------------

using Table = std::vector<unsigned char>;

// The four tables of one code page, or of another source.
struct TableSet {
  std::string name;
  Table upper, lower, toggle, classes;
};

Table Identity() {
  Table t(256);
  for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
  t[0] = 1;
  return t;
}

// The tables that the program builds now, from the platform.
TableSet BuiltTables(const std::string& name) {
  BuildCaseTables();
  TableSet set{name, Table(upperTable.Bytes(), upperTable.Bytes() + 256),
               Table(lowerTable.Bytes(), lowerTable.Bytes() + 256),
               Table(toggleTable.Bytes(), toggleTable.Bytes() + 256),
               Table(classTable.Bytes(), classTable.Bytes() + 256)};
  ReleaseCaseTables();
  return set;
}

std::vector<TableSet> CodePageTables() {
  std::vector<TableSet> sets;
#if defined(CASEBENCH_STANDIN)
  // Every code page of the stand-in, by the rules of the tables.
  for (int i = 0; i < kCodePageDataCount; ++i) {
    const CodePageData& data = kCodePageData[i];
    TableSet set{"code page " + std::to_string(data.codePage), Identity(), Identity(), Identity(),
                 Table(256, 1)};
    for (unsigned c = 1; c < 256; ++c) {
      set.upper[c] = data.upper[c];
      set.lower[c] = data.lower[c];
      if (data.kind[c] & kCharAlpha) {
        set.classes[c] = 2;
        if (data.kind[c] & kCharUpper) {
          set.toggle[c] = data.lower[c];
        } else if (data.kind[c] & kCharLower) {
          set.toggle[c] = data.upper[c];
        }
      }
    }
    sets.push_back(set);
  }
#endif
  // Every code page's as Windows builds them.
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    sets.push_back({"Windows' code page " + std::to_string(w.codePage),
                    Table(w.upper, w.upper + 256), Table(w.lower, w.lower + 256),
                    Table(w.toggle, w.toggle + 256), Table(w.classes, w.classes + 256)});
  }
  // And the system's own, as the platform gives it.
  sets.push_back(BuiltTables("the system's code page"));
  return sets;
}

std::mt19937& Random() {
  static std::mt19937 random(20261226u);
  return random;
}

Table RandomTable() {
  Table t(256);
  for (auto& b : t) b = static_cast<unsigned char>(Random()());
  return t;
}

// Byte b moves by delta(b).
template <class Delta>
Table Moved(Delta delta) {
  Table t(256);
  for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b + delta(b));
  return t;
}

// `count` (up to 37) bytes apart from each other, each moved by an amount of
// its own: `count` rectangles and `count` ranges.
Table SeparateCells(unsigned count) {
  return Moved([count](unsigned b) { return b % 7 == 1 && b / 7 < count ? 1 + b / 7 : 0u; });
}

struct ShapedTable {
  const char* name;
  Table table;
  bool fitsNibbles, fitsRanges;
};

std::vector<ShapedTable> ShapedTables() {
  return {
      {"random", RandomTable(), false, false},
      // Every byte with an even low nibble from 0x20 on: one rectangle, 112
      // ranges.
      {"one rectangle, many ranges",
       Moved([](unsigned b) { return b >= 0x20 && b % 2 == 0 ? 0x35u : 0u; }), true, false},
      {"4 rectangles (one half)", SeparateCells(4), true, true},
      {"5 rectangles (two halves)", SeparateCells(5), true, true},
      {"8 rectangles (one group)", SeparateCells(8), true, false},
      {"9 rectangles (three halves)", SeparateCells(9), true, false},
      {"13 rectangles (four halves)", SeparateCells(13), true, false},
      {"17 rectangles (five halves)", SeparateCells(17), true, false},
      {"21 rectangles (six halves)", SeparateCells(21), true, false},
      {"25 rectangles (seven halves)", SeparateCells(25), true, false},
      {"29 rectangles (eight halves)", SeparateCells(29), true, false},
      {"32 rectangles", SeparateCells(kMaxRectangles), true, false},
      {"one rectangle more", SeparateCells(kMaxRectangles + 1), false, false},
      {"as many ranges as SSE2 takes", SeparateCells(kMaxRanges), true, true},
      {"one range more", SeparateCells(kMaxRanges + 1), true, false},
      // Ranges that cross rows, with amounts that wrap past 255.
      {"ranges across rows", Moved([](unsigned b) {
         return b >= 0x13 && b < 0x47 ? 0xF0u : b >= 0x90 && b < 0xFF ? 0x71u : 0u;
       }),
       true, true},
      // Latin-1's upper case with the letters of 0x9A to 0x9F as code page
      // 1252 has them: 6 rectangles, which one lookup codes.
      {"6 rectangles in one lookup", Moved([](unsigned b) {
         bool small = (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
         return small ? 0xE0u : b == 0x9A || b == 0x9C || b == 0x9E ? 0xF0u : b == 0xFF ? 0xA0u : 0u;
       }),
       true, false},
      {"identity", Moved([](unsigned) { return 0u; }), true, true},
      {"every byte to 0", Table(256, 0), false, false},
  };
}

// --- texts -------------------------------------------------------------------

// A text between two guards of bytes filled with a pattern that must stay:
// 64 bytes and more before it, so that it starts `offset` bytes past a
// 64-byte boundary, and 64 after it. Under AddressSanitizer the guards are
// also made unreadable, so that a read outside the text is reported too.
class Block {
 public:
  static constexpr unsigned kGuard = 64;
  Block(const unsigned char* text, std::uint32_t length, unsigned offset)
      : before_(kGuard + offset),
        length_(length),
        size_(before_ + length + kGuard),
        base_(static_cast<unsigned char*>(::operator new(size_, std::align_val_t{64}))) {
    for (std::size_t i = 0; i < size_; ++i) base_[i] = Guard(i);
    if (length) std::memcpy(Text(), text, length);
    ASAN_POISON_MEMORY_REGION(base_, before_);
    ASAN_POISON_MEMORY_REGION(Text() + length_, kGuard);
  }
  ~Block() {
    ASAN_UNPOISON_MEMORY_REGION(base_, size_);
    ::operator delete(base_, std::align_val_t{64});
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  unsigned char* Text() { return base_ + before_; }
  // "" when both guards are intact, else which one changed.
  std::string GuardChanged() {
    ASAN_UNPOISON_MEMORY_REGION(base_, size_);
    for (std::size_t i = 0; i < size_; ++i) {
      if (i == before_) i += length_;
      if (i < size_ && base_[i] != Guard(i)) {
        return i < before_ ? "the byte " + std::to_string(before_ - i) + " before the text changed"
                           : "the byte " + std::to_string(i - before_ - length_) +
                                 " past the text's end changed";
      }
    }
    return "";
  }

 private:
  static unsigned char Guard(std::size_t i) { return static_cast<unsigned char>(0xA5 ^ (i * 7)); }
  std::size_t before_, length_, size_;
  unsigned char* base_;
};

// Uniformly random bytes (zero among them), and text: letters of both cases,
// accented letters, digits, spaces and punctuation, with a zero byte now and
// then.
std::vector<unsigned char> RandomBytes(std::size_t length) {
  std::vector<unsigned char> bytes(length);
  for (auto& b : bytes) b = static_cast<unsigned char>(Random()());
  return bytes;
}

std::vector<unsigned char> TextBytes(std::size_t length) {
  static const std::string kPieces =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "\xE0\xE9\xF6\xFC\xDF\xFF\xC4\xC9\xD6\xDC\x8A\x9A\x9F\xB5\xAA"
      "  ,.'0123456789-";
  std::vector<unsigned char> bytes(length);
  for (auto& b : bytes) {
    unsigned pick = Random()() % 1000;
    b = pick < 8 ? 0 : static_cast<unsigned char>(kPieces[pick % kPieces.size()]);
  }
  return bytes;
}

struct Pools {
  std::vector<unsigned char> random = RandomBytes(4096);
  std::vector<unsigned char> text = TextBytes(4096);
};
const Pools& TextPools() {
  static const Pools pools;
  return pools;
}

// --- the transforms under test -----------------------------------------------

// One transform: the kernel's run on a block's text and the plain loop's on a
// copy of it.
struct Transform {
  std::string name;
  std::function<void(unsigned char*, std::uint32_t)> kernel;
  std::function<void(unsigned char*, std::uint32_t)> plain;
};

std::string Hex(const unsigned char* p, std::uint32_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (std::uint32_t i = 0; i < length && i < 80; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
    s += ' ';
  }
  return s;
}

// The kernel and the plain loop on `length` bytes of `source` at `offset`;
// true when they agree.
bool Agree(const Transform& transform, const unsigned char* source, std::uint32_t length,
           unsigned offset, std::string& why) {
  std::vector<unsigned char> expected(source, source + length);
  transform.plain(expected.data(), length);
  Block block(source, length, offset);
  transform.kernel(block.Text(), length);
  why = block.GuardChanged();
  if (!why.empty()) return false;
  if (length && std::memcmp(block.Text(), expected.data(), length) != 0) {
    std::uint32_t at = static_cast<std::uint32_t>(
        std::mismatch(expected.begin(), expected.end(), block.Text()).first - expected.begin());
    why = "first difference at byte " + std::to_string(at) + "\n  input:  " +
          Hex(source + at, length - at) + "\n  kernel: " + Hex(block.Text() + at, length - at) +
          "\n  plain:  " + Hex(expected.data() + at, length - at);
    return false;
  }
  return true;
}

// Lengths 0 to `maxLength` at starts 0 to `maxOffset`, on both pools (each
// text taken from a place of the pool that moves with the length).
void CheckAll(const Transform& transform, std::uint32_t maxLength, unsigned maxOffset) {
  const Pools& pools = TextPools();
  for (const auto* pool : {&pools.random, &pools.text}) {
    for (std::uint32_t length = 0; length <= maxLength; ++length) {
      for (unsigned offset = 0; offset <= maxOffset; ++offset) {
        const unsigned char* source = pool->data() + (length * 7 + offset * 13) % (4096 - 601);
        std::string why;
        if (!Agree(transform, source, length, offset, why)) {
          ADD_FAILURE() << transform.name << ", " << (pool == &pools.random ? "random" : "text")
                        << " bytes, length " << length << ", offset " << offset << ": " << why;
          return;
        }
      }
    }
  }
}

// A few texts past 1 MiB.
void CheckLong(const Transform& transform) {
  for (std::uint32_t length : {(1u << 20) + 1, (1u << 20) + 63, (1u << 20) + 100}) {
    for (bool text : {false, true}) {
      std::vector<unsigned char> source = text ? TextBytes(length) : RandomBytes(length);
      std::string why;
      EXPECT_TRUE(Agree(transform, source.data(), length, length % 64, why))
          << transform.name << ", length " << length << ": " << why;
    }
  }
}

Transform TranslateTransform(const std::string& name, const Table& table, KernelLevel level,
                             KernelLevel* used) {
  auto plan = std::make_shared<TranslatePlan>();
  PrepareTranslate(*plan, table.data());
  ChooseTranslateKernel(*plan, level);
  if (used) *used = plan->level;
  return {name + " at " + KernelLevelName(plan->level),
          [plan](unsigned char* p, std::uint32_t n) { RunTranslate(*plan, p, n); },
          [table](unsigned char* p, std::uint32_t n) { PlainTranslate(p, n, table.data()); }};
}

Transform MixedTransform(const std::string& name, const TableSet& set, KernelLevel level,
                         KernelLevel* used) {
  auto plan = std::make_shared<MixedPlan>();
  PrepareMixed(*plan, set.classes.data(), set.upper.data(), set.lower.data());
  ChooseMixedKernel(*plan, level);
  if (used) *used = plan->level;
  return {name + " at " + KernelLevelName(plan->level),
          [plan](unsigned char* p, std::uint32_t n) { RunMixed(*plan, p, n); },
          [set](unsigned char* p, std::uint32_t n) {
            PlainMixed(p, n, set.classes.data(), set.upper.data(), set.lower.data());
          }};
}

// --- the tests, one set per level --------------------------------------------

class CaseKernelsTest : public ::testing::TestWithParam<KernelLevel> {
 protected:
  void SetUp() override {
    level_ = GetParam();
    if (level_ > SupportedKernelLevel()) {
      GTEST_SKIP() << "this processor (or its operating system) lacks " << KernelLevelName(level_)
                   << "; its kernels were built but are not run here";
    }
  }
  void TearDown() override { LimitCaseKernels(kTopKernelLevel); }
  KernelLevel level_ = KernelLevel::kPortable;
};

TEST_P(CaseKernelsTest, CodePageTablesGiveThePlainLoopsBytes) {
  std::vector<TableSet> sets = CodePageTables();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const TableSet& set = sets[i];
    // Every code page's tables fit a kernel of the level: none falls back.
    // Every length and start for the first code page; for the others, the
    // short texts at a few starts (the same kernels on other tables).
    for (const Table* table : {&set.upper, &set.lower, &set.toggle}) {
      TranslatePlan plan;
      PrepareTranslate(plan, table->data());
      ChooseTranslateKernel(plan, level_);
      EXPECT_EQ(plan.level, level_) << set.name;
    }
    MixedPlan mixed;
    PrepareMixed(mixed, set.classes.data(), set.upper.data(), set.lower.data());
    ChooseMixedKernel(mixed, level_);
    EXPECT_EQ(mixed.level, level_) << set.name;
#if defined(__i386__) || defined(__x86_64__)
    if (level_ == KernelLevel::kAvx512) {
      EXPECT_TRUE(mixed.classes.fits) << set.name;
    }
#endif

    std::uint32_t maxLength = i == 0 ? 600 : 200;
    unsigned maxOffset = i == 0 ? 63 : 3;
    for (const auto& [name, table] : {std::pair{"upper", &set.upper}, {"lower", &set.lower},
                                      {"toggle", &set.toggle}}) {
      CheckAll(TranslateTransform(set.name + ", " + name, *table, level_, nullptr), maxLength,
               maxOffset);
    }
    CheckAll(MixedTransform(set.name + ", mixed", set, level_, nullptr), maxLength, maxOffset);
  }
}

// Upper and lower case of the code pages whose rectangles need two halves
// but whose bytes one lookup can code (the rows' and columns' codes found
// once a kernel of the rectangles is chosen for the table) take the one
// lookup, and give the plain loop's bytes by it at the nibble levels (the
// test above). Toggle case of code page 1252 takes it by the bits XORed into
// each byte, which A and a share (by the amounts added, +32 and -32, no codes
// fit). Where no codes of one lookup fit and the rectangles need more than
// two halves, two lookups may: toggle case of code page 1250 (three halves)
// and upper case of 1256 (four) take two, toggle case of 1251 keeps its four
// halves. No search is made where the level chosen needs none.
TranslatePlan& PlanAtEveryLevel(TranslatePlan& plan, const unsigned char* table) {
  PrepareTranslate(plan, table);
  for (KernelLevel level : BuiltKernelLevels()) ChooseTranslateKernel(plan, level);
  return plan;
}

TEST(NibbleShapeTest, CodePagesTakeOneLookupWhereItFits) {
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    TranslatePlan plan;
    if (w.codePage == 1252 && !PlanAtEveryLevel(plan, w.upper).nibbles.searched) {
      GTEST_SKIP() << "no kernel of rectangles runs on this processor";
    }
  }
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    if (w.codePage != 1252 && w.codePage != 1253 && w.codePage != 1257) continue;
    for (const unsigned char* table : {w.upper, w.lower}) {
      TranslatePlan plan;
      PlanAtEveryLevel(plan, table);
      EXPECT_GT(plan.nibbles.count, 4u) << w.codePage;
      EXPECT_EQ(plan.nibbles.halves, 1u) << w.codePage;
    }
    if (w.codePage == 1252) {
      TranslatePlan plan;
      PlanAtEveryLevel(plan, w.toggle);
      EXPECT_EQ(plan.nibbles.halves, 1u);
      EXPECT_TRUE(plan.nibbles.byXor);
      PlanAtEveryLevel(plan, w.upper);
      EXPECT_FALSE(plan.nibbles.byXor);
#if defined(__i386__) || defined(__x86_64__)
      // At AVX-512, whose kernel needs no rectangles, nothing is searched.
      PrepareTranslate(plan, w.upper);
      ChooseTranslateKernel(plan, KernelLevel::kAvx512);
      if (plan.level == KernelLevel::kAvx512) {
        EXPECT_FALSE(plan.nibbles.searched);
      }
#endif
    }
  }
  struct TwoLookups {
    unsigned codePage;
    const unsigned char* table;
    unsigned rectangles, halves;
  };
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    for (const TwoLookups& c : {TwoLookups{1250, w.toggle, 9, 2}, TwoLookups{1256, w.upper, 14, 2},
                                TwoLookups{1251, w.toggle, 13, 4}}) {
      if (w.codePage != c.codePage) continue;
      TranslatePlan plan;
      PlanAtEveryLevel(plan, c.table);
      EXPECT_TRUE(plan.nibbles.searched) << c.codePage;
      EXPECT_EQ(plan.nibbles.count, c.rectangles) << c.codePage;
      EXPECT_EQ(plan.nibbles.halves, c.halves) << c.codePage;
    }
  }
  for (const ShapedTable& shaped : ShapedTables()) {
    if (std::string(shaped.name) != "6 rectangles in one lookup") continue;
    TranslatePlan plan;
    PlanAtEveryLevel(plan, shaped.table.data());
    EXPECT_EQ(plan.nibbles.count, 6u);
    EXPECT_EQ(plan.nibbles.halves, 1u);
  }
}

// Mixed case by one lookup of codes (CodeShape), at the levels that have it:
// the code pages whose letters each have their two forms as the letter with
// one mask's bits cleared and set take it (code page 1252 among them, the
// benchmark's), found once a kernel of nibbles is chosen, and give the plain
// loop's bytes by it (the differential tests above and below); a table
// outside that form keeps the rectangles. At AVX-512 nothing is searched.
MixedKernel CodesKernel(KernelLevel level) {
#if defined(__i386__) || defined(__x86_64__)
  if (level == KernelLevel::kAvx2) return case_kernels::MixedAvx2Codes;
  if (level == KernelLevel::kSsse3) return case_kernels::MixedSsse3Codes;
#elif defined(__aarch64__)
  if (level == KernelLevel::kNeon) return case_kernels::MixedNeonCodes;
#endif
  (void)level;
  return nullptr;
}

TEST(NibbleShapeTest, MixedCaseTakesOneLookupOfCodesWhereItFits) {
  bool ran = false;
  for (KernelLevel level : BuiltKernelLevels()) {
    if (!CodesKernel(level) || level > SupportedKernelLevel()) continue;
    ran = true;
    SCOPED_TRACE(KernelLevelName(level));
    for (const WindowsCaseTables& w : kWindowsCaseTables) {
      MixedPlan plan;
      PrepareMixed(plan, w.classes, w.upper, w.lower);
      ChooseMixedKernel(plan, level);
      // 1250: A5 and B9 (A with ogonek) differ by bits that both forms
      // have; 1254, 1255: 83 (f with hook) is F in upper case.
      const bool fits = w.codePage == 874 || w.codePage == 1252 || w.codePage == 1257;
      EXPECT_TRUE(plan.codes.searched) << w.codePage;
      EXPECT_EQ(plan.codes.fits, fits) << w.codePage;
      EXPECT_EQ(plan.level, level) << w.codePage;
      EXPECT_EQ(plan.kernel == CodesKernel(level), fits) << w.codePage;
    }
  }
  if (!ran) GTEST_SKIP() << "no kernel of codes runs on this processor";
#if defined(__i386__) || defined(__x86_64__)
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    MixedPlan plan;
    PrepareMixed(plan, w.classes, w.upper, w.lower);
    ChooseMixedKernel(plan, KernelLevel::kAvx512);
    if (plan.level == KernelLevel::kAvx512) {
      EXPECT_FALSE(plan.codes.searched) << w.codePage;
    }
  }
#endif
}

// The kernel of codes at a word's start in every place of three vectors,
// after ASCII and accented letters, and a table of that form whose masks
// the codes cannot take going to the rectangles with the same bytes.
TEST_P(CaseKernelsTest, MixedCaseByCodesAtEveryPlaceOfAWord) {
  const WindowsCaseTables* cp1252 = nullptr;
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    if (w.codePage == 1252) cp1252 = &w;
  }
  ASSERT_NE(cp1252, nullptr);
  TableSet set{"Windows' code page 1252", Table(cp1252->upper, cp1252->upper + 256),
               Table(cp1252->lower, cp1252->lower + 256), {},
               Table(cp1252->classes, cp1252->classes + 256)};
  Transform mixed = MixedTransform(set.name, set, level_, nullptr);
  static const unsigned char kLetters[] = {'a', 0xE9, 'Z', 0xD6, 0x9A, 0xFF, 0xDF, 'q'};
  for (unsigned at = 0; at < 96; ++at) {
    for (unsigned gap : {0x20u, 0x27u, 0xD7u, 0x00u}) {  // space, apostrophe, times, 0
      std::vector<unsigned char> text(96);
      for (unsigned i = 0; i < text.size(); ++i) text[i] = kLetters[(i * 5 + at) % 8];
      text[at] = static_cast<unsigned char>(gap);
      std::string why;
      EXPECT_TRUE(Agree(mixed, text.data(), 96, at % 4, why))
          << mixed.name << ", a word from byte " << at + 1 << ": " << why;
    }
  }
  // A and a..z paired with the bytes 128 above them: a mask of bit 7.
  TableSet high{"mixed, letters 128 apart", Identity(), Identity(), {}, Table(256, 1)};
  for (unsigned b = 'A'; b <= 'Z'; ++b) {
    high.classes[b] = high.classes[b + 0x80] = 2;
    high.upper[b + 0x80] = static_cast<unsigned char>(b);
    high.lower[b] = static_cast<unsigned char>(b + 0x80);
  }
  MixedPlan plan;
  PrepareMixed(plan, high.classes.data(), high.upper.data(), high.lower.data());
  ChooseMixedKernel(plan, level_);
  EXPECT_FALSE(plan.codes.fits);
  EXPECT_EQ(plan.level, level_);
  CheckAll(MixedTransform(high.name, high, level_, nullptr), 300, 7);
}

TEST_P(CaseKernelsTest, Rot13GivesThePlainLoopsBytes) {
  LimitKernelLevel(level_);
  Transform rot13{std::string("ROT13 at ") + KernelLevelName(Rot13KernelLevel()), RunRot13,
                  PlainRot13};
  EXPECT_EQ(Rot13KernelLevel(), level_);
  CheckAll(rot13, 600, 63);
  CheckLong(rot13);
}

TEST_P(CaseKernelsTest, TextsPastOneMebibyte) {
  TableSet set = CodePageTables().front();
  CheckLong(TranslateTransform("upper", set.upper, level_, nullptr));
  CheckLong(TranslateTransform("toggle", set.toggle, level_, nullptr));
  CheckLong(MixedTransform("mixed", set, level_, nullptr));
}

// Tables of every shape, for the table transforms and as the case tables of
// mixed case; a table that fails a kernel's shape check goes to the next
// kernel down, and gives the same bytes there.
TEST_P(CaseKernelsTest, TablesOfEveryShapeGiveThePlainLoopsBytes) {
  for (const ShapedTable& shaped : ShapedTables()) {
    TranslatePlan plan;
    PrepareTranslate(plan, shaped.table.data());
    EXPECT_EQ(plan.nibbles.fits, shaped.fitsNibbles) << shaped.name;
    EXPECT_EQ(plan.ranges.fits, shaped.fitsRanges) << shaped.name;
    KernelLevel used;
    Transform transform = TranslateTransform(shaped.name, shaped.table, level_, &used);
    EXPECT_LE(used, level_) << shaped.name;
    // The level asked for, unless the table lacks its shape (SSE2 also
    // takes ranges that fit below 128, with lookups above).
    bool fits = level_ == KernelLevel::kPortable;
#if defined(__aarch64__)
    fits = fits || shaped.fitsNibbles;
#elif defined(__i386__) || defined(__x86_64__)
    fits = fits || level_ == KernelLevel::kAvx512 ||
           ((level_ == KernelLevel::kAvx2 || level_ == KernelLevel::kSsse3)
                ? shaped.fitsNibbles
                : shaped.fitsRanges || plan.lowRanges.fits);
#endif
    EXPECT_EQ(used == level_, fits) << shaped.name;
    CheckAll(transform, 300, 7);
  }
  // Mixed case with random class tables (1 marks a non-letter, any other
  // value a letter) and shaped case tables.
  std::vector<ShapedTable> shaped = ShapedTables();
  for (std::size_t i = 0; i < shaped.size(); ++i) {
    Table classes(256);
    for (auto& c : classes) c = Random()() % 3 == 0 ? 1 : static_cast<unsigned char>(Random()());
    TableSet set{std::string("mixed with ") + shaped[i].name, shaped[i].table,
                 shaped[(i + 1) % shaped.size()].table, {}, classes};
    CheckAll(MixedTransform(set.name, set, level_, nullptr), 300, 7);
  }
  // Class tables of a few letters, each moved by amounts of its own, so that
  // each is a rectangle: the nibble kernels with every number of halves, and
  // past the largest number of rectangles.
  for (unsigned letters : {1u, 3u, 6u, 10u, 14u, 18u, 22u, 26u, 30u, 32u, 33u, 40u}) {
    TableSet set{"mixed, " + std::to_string(letters) + " letters", Identity(), Identity(), {},
                 Table(256, 1)};
    for (unsigned k = 0; k < letters; ++k) {
      unsigned b = (k * 37 + 65) & 0xFF;
      set.classes[b] = static_cast<unsigned char>(2 + k);
      set.upper[b] = static_cast<unsigned char>(b - 1 - k % 5);
      set.lower[b] = static_cast<unsigned char>(b + 1 + k / 5);
    }
    MixedPlan plan;
    PrepareMixed(plan, set.classes.data(), set.upper.data(), set.lower.data());
    EXPECT_EQ(plan.nibbles.fits, letters <= kMaxRectangles) << set.name;
    if (plan.nibbles.fits) {
      EXPECT_EQ(plan.nibbles.count, letters) << set.name;
    }
    EXPECT_EQ(plan.ranges.fits, letters <= kMaxRanges) << set.name;
    CheckAll(MixedTransform(set.name, set, level_, nullptr), 300, 7);
  }
  // As many pairs of amounts (upper - byte, lower - byte) as the AVX-512
  // classes take, and one more: letters that each move by an amount of their
  // own, beside the non-letters' pair (0, 0). Half of them are caseless
  // letters of a pair of their own, whose class differs from a non-letter's
  // by the letter bit alone.
  for (unsigned pairs : {kMaxAmountPairs, kMaxAmountPairs + 1}) {
    TableSet set{"mixed, " + std::to_string(pairs) + " pairs of amounts", Identity(), Identity(),
                 {}, Table(256, 1)};
    for (unsigned k = 0; k + 1 < pairs; ++k) {
      unsigned b = 1 + k * 3;
      set.classes[b] = 2;
      set.upper[b] = static_cast<unsigned char>(b + 1 + k);
      set.lower[b] = static_cast<unsigned char>(k % 2 ? b : b - 1);
      set.classes[b + 1] = 2;  // a caseless letter
    }
    MixedPlan plan;
    PrepareMixed(plan, set.classes.data(), set.upper.data(), set.lower.data());
    EXPECT_EQ(plan.classes.fits, pairs <= kMaxAmountPairs) << set.name;
    CheckAll(MixedTransform(set.name, set, level_, nullptr), 300, 7);
  }
}

// The transforms themselves, on the tables the platform builds, at the level
// set for them.
TEST_P(CaseKernelsTest, TransformsRunAtTheLevelSet) {
  BuildCaseTables();
  LimitCaseKernels(level_);
  CaseKernelLevels levels = CaseTransformLevels();
  for (KernelLevel used : {levels.upper, levels.lower, levels.toggle, levels.mixed, levels.rot13})
    EXPECT_LE(used, level_);
  std::vector<unsigned char> source = TextBytes(1000);
  ByteString text(reinterpret_cast<const char*>(source.data()), 1000);
  Table upper(upperTable.Bytes(), upperTable.Bytes() + 256);
  mUCASER(text);
  PlainTranslate(source.data(), 1000, upper.data());
  EXPECT_EQ(std::memcmp(text.Bytes(), source.data(), 1000), 0);
  ReleaseCaseTables();
}

// The level each transform runs at on this processor, named from the
// compiler's own reading of it (which asks the operating system too), so
// that a transform that silently fell back to a lower kernel fails here:
// every operation has a kernel at every level, and the system's tables fit
// each.
KernelLevel ThisProcessorsLevel() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    return KernelLevel::kAvx512;
  if (__builtin_cpu_supports("avx2")) return KernelLevel::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return KernelLevel::kSsse3;
  if (__builtin_cpu_supports("sse2")) return KernelLevel::kSse2;
#elif defined(__aarch64__)
  // Every 64-bit ARM processor has NEON.
  return KernelLevel::kNeon;
#endif
  return KernelLevel::kPortable;
}

TEST(KernelLevelTest, EachTransformRunsAtTheLevelThisProcessorHas) {
  const KernelLevel best = ThisProcessorsLevel();
  std::printf("this processor's level: %s\n", KernelLevelName(best));
  EXPECT_EQ(SupportedKernelLevel(), best);
  BuildCaseTables();
  for (int level = static_cast<int>(best); level >= 0; --level) {
    auto wanted = static_cast<KernelLevel>(level);
    LimitCaseKernels(wanted);
    CaseKernelLevels levels = CaseTransformLevels();
    SCOPED_TRACE(KernelLevelName(wanted));
    EXPECT_EQ(levels.upper, wanted);
    EXPECT_EQ(levels.lower, wanted);
    EXPECT_EQ(levels.toggle, wanted);
    EXPECT_EQ(levels.mixed, wanted);
    EXPECT_EQ(levels.rot13, wanted);
    EXPECT_EQ(Rot13KernelLevel(), wanted);
  }
  LimitCaseKernels(kTopKernelLevel);
  ReleaseCaseTables();
}

#if defined(_WIN32)
// The captured tables of windows_case_tables.h are what the program builds
// here, in this system's code page.
TEST(WindowsCaseTablesTest, TheCapturedTablesAreWhatThisSystemBuilds) {
  const unsigned codePage = GetACP();
  const WindowsCaseTables* captured = nullptr;
  for (const WindowsCaseTables& w : kWindowsCaseTables) {
    if (w.codePage == codePage) captured = &w;
  }
  ASSERT_NE(captured, nullptr) << "no tables captured for code page " << codePage;
  TableSet built = BuiltTables("this system");
  EXPECT_TRUE(built.upper == Table(captured->upper, captured->upper + 256));
  EXPECT_TRUE(built.lower == Table(captured->lower, captured->lower + 256));
  EXPECT_TRUE(built.toggle == Table(captured->toggle, captured->toggle + 256));
  EXPECT_TRUE(built.classes == Table(captured->classes, captured->classes + 256));
}
#endif

#if defined(_WIN32)
// Windows calls into a program (window procedures, the entry point) with the
// stack aligned to 4 bytes only, while the compiler's vector spills assume
// 16. The kernels, run from a window procedure and from a call whose stack
// is moved off 16 bytes on purpose, must give the same bytes as from here.

// The plans of every supported level and texts to run them on; each run
// rewrites its own copy of the text.
struct AlignmentRuns {
  std::vector<std::shared_ptr<TranslatePlan>> translate;
  std::vector<std::shared_ptr<MixedPlan>> mixed;
  std::vector<KernelLevel> rot13;
  std::vector<std::vector<unsigned char>> texts;  // one per run, in the order of RunAll
};

// The runs, one after the other; nothing here but the calls.
extern "C" void RunAll(void* context) {
  auto* runs = static_cast<AlignmentRuns*>(context);
  std::size_t t = 0;
  for (const auto& plan : runs->translate) {
    auto& text = runs->texts[t++];
    RunTranslate(*plan, text.data(), static_cast<std::uint32_t>(text.size()));
  }
  for (const auto& plan : runs->mixed) {
    auto& text = runs->texts[t++];
    RunMixed(*plan, text.data(), static_cast<std::uint32_t>(text.size()));
  }
  for (KernelLevel level : runs->rot13) {
    LimitKernelLevel(level);
    auto& text = runs->texts[t++];
    RunRot13(text.data(), static_cast<std::uint32_t>(text.size()));
  }
  LimitKernelLevel(kTopKernelLevel);
}

#if defined(__i386__)
// Calls function(argument) with the stack pointer `skew` bytes short of a
// 16-byte boundary at the call.
extern "C" void SkewedCall(void (*function)(void*), void* argument, unsigned skew);
asm(R"(
  .text
  .globl _SkewedCall
_SkewedCall:
  push %ebp
  mov %esp, %ebp
  mov 8(%ebp), %eax
  mov 12(%ebp), %edx
  mov 16(%ebp), %ecx
  and $-16, %esp
  sub %ecx, %esp
  sub $12, %esp
  push %edx
  call *%eax
  mov %ebp, %esp
  pop %ebp
  ret
)");
#endif

class KernelAlignmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TableSet set = CodePageTables().back();
    const Pools& pools = TextPools();
    std::vector<unsigned char> text(pools.text.begin(), pools.text.begin() + 1000);
    for (int level = 0; level <= static_cast<int>(SupportedKernelLevel()); ++level) {
      auto k = static_cast<KernelLevel>(level);
      auto plan = std::make_shared<TranslatePlan>();
      PrepareTranslate(*plan, set.toggle.data());
      ChooseTranslateKernel(*plan, k);
      runs_.translate.push_back(plan);
      auto mixed = std::make_shared<MixedPlan>();
      PrepareMixed(*mixed, set.classes.data(), set.upper.data(), set.lower.data());
      ChooseMixedKernel(*mixed, k);
      runs_.mixed.push_back(mixed);
      runs_.rot13.push_back(k);
    }
    std::vector<unsigned char> toggled = text, mixed = text, rotated = text;
    PlainTranslate(toggled.data(), 1000, set.toggle.data());
    PlainMixed(mixed.data(), 1000, set.classes.data(), set.upper.data(), set.lower.data());
    PlainRot13(rotated.data(), 1000);
    for (const auto* expected : {&toggled, &mixed, &rotated}) {
      for (std::size_t i = 0; i < runs_.rot13.size(); ++i) {
        runs_.texts.push_back(text);
        expected_.push_back(*expected);
      }
    }
  }
  void ExpectAllGiveThePlainLoopsBytes(const char* how) {
    for (std::size_t i = 0; i < expected_.size(); ++i)
      EXPECT_TRUE(runs_.texts[i] == expected_[i]) << how << ", run " << i;
  }
  AlignmentRuns runs_;
  std::vector<std::vector<unsigned char>> expected_;
};

#if defined(__i386__)
TEST_F(KernelAlignmentTest, KernelsCalledWithTheStackOffSixteenBytes) {
  for (unsigned skew : {4u, 8u, 12u}) {
    AlignmentRuns fresh = runs_;
    SkewedCall(RunAll, &fresh, skew);
    for (std::size_t i = 0; i < expected_.size(); ++i)
      EXPECT_TRUE(fresh.texts[i] == expected_[i]) << "skew " << skew << ", run " << i;
  }
}
#endif

LRESULT CALLBACK KernelWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    RunAll(reinterpret_cast<void*>(lParam));
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(KernelAlignmentTest, KernelsCalledFromAWindowProcedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = KernelWindowProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "CaseKernelsTestWindow";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "CaseKernelsTestWindow", "", 0, 0, 0, 10, 10, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SendMessageA(window, WM_APP, 0, reinterpret_cast<LPARAM>(&runs_)), 1);
  DestroyWindow(window);
  UnregisterClassA("CaseKernelsTestWindow", windowClass.hInstance);
  ExpectAllGiveThePlainLoopsBytes("from a window procedure");
}
#endif

// The level the program runs at is one whose kernels the build has; every
// build has the portable ones.
TEST(KernelLevels, TheSupportedLevelIsBuilt) {
  std::span<const KernelLevel> built = BuiltKernelLevels();
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front(), KernelLevel::kPortable);
  EXPECT_NE(std::find(built.begin(), built.end(), SupportedKernelLevel()), built.end());
#if defined(__i386__) || defined(__x86_64__)
  EXPECT_STREQ(KernelLevelUserName(KernelLevel::kAvx512), "AVX-512 VBMI");
  EXPECT_STREQ(KernelLevelUserName(KernelLevel::kSse2), "SSE2");
#elif defined(__aarch64__)
  EXPECT_STREQ(KernelLevelUserName(KernelLevel::kNeon), "NEON");
#endif
}

// Every level of the processor family the tests are built for.
std::vector<KernelLevel> AllLevels() {
  std::vector<KernelLevel> levels;
  for (int level = 0; level <= static_cast<int>(kTopKernelLevel); ++level)
    levels.push_back(static_cast<KernelLevel>(level));
  return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, CaseKernelsTest, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<KernelLevel>& info) {
                           std::string name = KernelLevelName(info.param);
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

}  // namespace
