// Case tables and transforms; see case_tables.h. The tables come from the
// platform's ANSI character functions (IsCharAlphaA, IsCharUpperA,
// IsCharLowerA, CharUpperA, CharLowerA), after each of which the process's
// floating-point mode is loaded again (core/fp_mode.h).
#include "core/case_tables.h"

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

// One lookup per non-zero byte; zero bytes stay.
inline void Translate(ByteString& text, const ByteString& table) {
  std::uint32_t length = text.Length();
  if (length == 0 || !Built(table)) return;
  const unsigned char* map = table.Bytes();
  unsigned char* p = text.Bytes();
  unsigned char* const end = p + length;
  for (; p != end; ++p) {
    unsigned char b = *p;
    if (b != 0) *p = map[b];
  }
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
  unsigned char* p = text.Bytes();
  unsigned char* const end = p + length;
  bool inWord = false;
  for (; p != end; ++p) {
    unsigned char b = *p;
    if (classes[b] == kNonLetter) {
      inWord = false;
    } else if (!inWord) {
      *p = upper[b];
      inWord = true;
    } else {
      *p = lower[b];
    }
  }
}

void mROT13(ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0) return;
  unsigned char* p = text.Bytes();
  unsigned char* const end = p + length;
  for (; p != end; ++p) {
    unsigned char b = *p;
    if (b >= 'A' && b <= 'Z') {
      b = static_cast<unsigned char>(b + 13);
      if (b > 'Z') b = static_cast<unsigned char>(b - 26);
      *p = b;
    } else if (b >= 'a' && b <= 'z') {
      b = static_cast<unsigned char>(b + 13);
      if (b > 'z') b = static_cast<unsigned char>(b - 26);
      *p = b;
    }
  }
}
