// Case tables and transforms; see case_tables.h. The tables come from the
// platform's ANSI character functions (IsCharAlphaA, IsCharUpperA,
// IsCharLowerA, CharUpperA, CharLowerA), after each of which the process's
// floating-point mode is loaded again (core/fp_mode.h).
#include "core/case_tables.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/fp_mode.h"
#include "platform/win32.h"

ByteString upperTable;
ByteString lowerTable;
ByteString toggleTable;
ByteString classTable;

namespace {

constexpr unsigned char kLetter = 2;
constexpr unsigned char kNonLetter = 1;

// 1, 1, 2, 3, ..., 255: every code maps to itself, and entry 0 holds 1 so that
// the table has no zero byte for CharUpperA / CharLowerA to stop at.
ByteString IdentityTable() {
  ByteString table = ByteString::OfLength(kCaseTableSize);
  if (table.Empty()) return table;
  unsigned char* t = table.Bytes();
  t[0] = 1;
  for (unsigned c = 1; c < kCaseTableSize; ++c) t[c] = static_cast<unsigned char>(c);
  return table;
}

// The platform's character functions may leave the floating-point mode changed.
bool IsAlpha(unsigned c) {
  BOOL result = IsCharAlphaA(static_cast<CHAR>(c));
  LoadFloatingPointMode();
  return result != FALSE;
}

bool IsUpper(unsigned c) {
  BOOL result = IsCharUpperA(static_cast<CHAR>(c));
  LoadFloatingPointMode();
  return result != FALSE;
}

bool IsLower(unsigned c) {
  BOOL result = IsCharLowerA(static_cast<CHAR>(c));
  LoadFloatingPointMode();
  return result != FALSE;
}

// True when `table` is a built table; a transform reads nothing from one that
// is not.
inline bool Built(const ByteString& table) { return table.Length() == kCaseTableSize; }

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

// The one loop of the three table transforms. Zero bytes stay: a block with a
// zero byte in it is done a byte at a time with the zero test, every other
// block without one. The loop is kept out of line and aligned, so that the
// three transforms share one copy of it whose speed does not depend on where
// the linker puts their code.
[[gnu::noinline, gnu::aligned(64)]] void TranslateBytes(unsigned char* p, std::uint32_t length,
                                                        const unsigned char* map) {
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

// One lookup per non-zero byte; zero bytes stay.
inline void Translate(ByteString& text, const ByteString& table) {
  std::uint32_t length = text.Length();
  if (length == 0 || !Built(table)) return;
  TranslateBytes(text.Bytes(), length, table.Bytes());
}

// Every byte itself: the table in which a non-letter is looked up.
constexpr auto kSameBytes = [] {
  std::array<unsigned char, kCaseTableSize> same{};
  for (unsigned c = 0; c < kCaseTableSize; ++c) same[c] = static_cast<unsigned char>(c);
  return same;
}();

// Mixed case, one byte, with no branch: a letter is looked up in the table
// that the byte before it chose (`next`: upper after a non-letter, lower after
// a letter), a non-letter in kSameBytes, which leaves it as it is; the byte
// then chooses the table for the next letter.
inline unsigned char MixByte(unsigned char b, const unsigned char*& next,
                             const unsigned char* classes, const unsigned char* upper,
                             const unsigned char* lower) {
  bool letter = classes[b] != kNonLetter;
  const unsigned char* map = letter ? next : kSameBytes.data();
  next = letter ? lower : upper;
  return map[b];
}

// ROT13 of one byte without a branch, so that the compiler can do many bytes
// at once with vector instructions: b | 0x20 folds 'A'..'Z' onto 'a'..'z' and
// nothing else onto them; the first 13 letters move forward 13 places, the
// others back 13.
inline unsigned char Rot13Byte(unsigned char b) {
  unsigned char folded = b | 0x20;
  bool letter = folded >= 'a' && folded <= 'z';
  unsigned char step = folded <= 'm' ? 13 : static_cast<unsigned char>(-13);
  return letter ? static_cast<unsigned char>(b + step) : b;
}

}  // namespace

void BuildCaseTables() {
  ByteString lower = IdentityTable();
  ByteString toggle = IdentityTable();
  ByteString upper = IdentityTable();
  ByteString classes = ByteString::OfLength(kCaseTableSize);
  if (lower.Empty() || toggle.Empty() || upper.Empty() || classes.Empty()) {
    ReleaseCaseTables();
    return;
  }
  std::memset(classes.Bytes(), kNonLetter, kCaseTableSize);

  // Each table is followed by the string's zero byte, so all 256 entries are
  // converted.
  CharUpperA(reinterpret_cast<LPSTR>(upper.Bytes()));
  LoadFloatingPointMode();
  CharLowerA(reinterpret_cast<LPSTR>(lower.Bytes()));
  LoadFloatingPointMode();

  const unsigned char* u = upper.Bytes();
  const unsigned char* l = lower.Bytes();
  unsigned char* t = toggle.Bytes();
  for (unsigned c = 1; c < kCaseTableSize; ++c) {
    if (!IsAlpha(c)) continue;
    if (IsUpper(c)) {
      t[c] = l[c];
    } else if (IsLower(c)) {
      t[c] = u[c];
    }
  }

  unsigned char* k = classes.Bytes();
  for (unsigned c = 1; c < kCaseTableSize; ++c) {
    if (IsAlpha(c)) k[c] = kLetter;
  }

  upperTable = std::move(upper);
  lowerTable = std::move(lower);
  toggleTable = std::move(toggle);
  classTable = std::move(classes);
}

void ReleaseCaseTables() {
  upperTable.Clear();
  lowerTable.Clear();
  toggleTable.Clear();
  classTable.Clear();
}

void mUCASER(ByteString& text) { Translate(text, upperTable); }

void mLCASER(ByteString& text) { Translate(text, lowerTable); }

void mTCASER(ByteString& text) { Translate(text, toggleTable); }

void mMCASER(ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0 || !Built(classTable) || !Built(upperTable) || !Built(lowerTable)) return;
  const unsigned char* classes = classTable.Bytes();
  const unsigned char* upper = upperTable.Bytes();
  const unsigned char* lower = lowerTable.Bytes();
  // The table for the next letter: upper at the start of a word.
  const unsigned char* map = upper;
  unsigned char* p = text.Bytes();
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
        out[i] = MixByte(static_cast<unsigned char>(word), map, classes, upper, lower);
        out[i + 1] = MixByte(static_cast<unsigned char>(word >> 8), map, classes, upper, lower);
        word >>= 16;
        KeepShifted(word);
      }
    }
  }
  for (; p != end; ++p) *p = MixByte(*p, map, classes, upper, lower);
}

void mROT13(ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0) return;
  unsigned char* p = text.Bytes();
  unsigned char* const end = p + length;
  // Blocks of a fixed size, which the compiler turns into vector code
  // whatever its cost model thinks of a loop of unknown length.
  for (; static_cast<std::uint32_t>(end - p) >= 2 * kBlock; p += 2 * kBlock) {
    for (unsigned i = 0; i < 2 * kBlock; ++i) p[i] = Rot13Byte(p[i]);
  }
  for (; p != end; ++p) *p = Rot13Byte(*p);
}
