// Case tables and transforms; see case_tables.h. The tables come from the
// platform's ANSI character functions (IsCharAlphaA, IsCharUpperA,
// IsCharLowerA, CharUpperA, CharLowerA), after each of which the process's
// floating-point mode is loaded again (core/fp_mode.h). The transforms run
// the kernels of core/case_kernels.h on plans made when the tables are built.
#include "core/case_tables.h"

#include <cstring>
#include <utility>

#include "core/case_kernels.h"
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
bool IsAlpha(unsigned c) { return PlatformCall(IsCharAlphaA, static_cast<CHAR>(c)) != FALSE; }

bool IsUpper(unsigned c) { return PlatformCall(IsCharUpperA, static_cast<CHAR>(c)) != FALSE; }

bool IsLower(unsigned c) { return PlatformCall(IsCharLowerA, static_cast<CHAR>(c)) != FALSE; }

// True when `table` is a built table; a transform reads nothing from one that
// is not.
inline bool Built(const ByteString& table) { return table.Length() == kCaseTableSize; }

// What the kernels make of the tables, worked out when the tables are built.
TranslatePlan upperPlan;
TranslatePlan lowerPlan;
TranslatePlan togglePlan;
MixedPlan mixedPlan;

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
  PlatformCall(CharUpperA, reinterpret_cast<LPSTR>(upper.Bytes()));
  PlatformCall(CharLowerA, reinterpret_cast<LPSTR>(lower.Bytes()));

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

  PrepareTranslate(upperPlan, upper.Bytes());
  PrepareTranslate(lowerPlan, lower.Bytes());
  PrepareTranslate(togglePlan, toggle.Bytes());
  PrepareMixed(mixedPlan, classes.Bytes(), upper.Bytes(), lower.Bytes());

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

void LimitCaseKernels(KernelLevel level) {
  LimitKernelLevel(level);
  KernelLevel active = ActiveKernelLevel();
  ChooseTranslateKernel(upperPlan, active);
  ChooseTranslateKernel(lowerPlan, active);
  ChooseTranslateKernel(togglePlan, active);
  ChooseMixedKernel(mixedPlan, active);
}

CaseKernelLevels CaseTransformLevels() {
  return {upperPlan.level, lowerPlan.level, togglePlan.level, mixedPlan.level, Rot13KernelLevel()};
}

namespace {

void Translate(ByteString& text, const ByteString& table, const TranslatePlan& plan) {
  std::uint32_t length = text.Length();
  if (length == 0 || !Built(table)) return;
  RunTranslate(plan, text.Bytes(), length);
}

}  // namespace

void mUCASER(ByteString& text) { Translate(text, upperTable, upperPlan); }

void mLCASER(ByteString& text) { Translate(text, lowerTable, lowerPlan); }

void mTCASER(ByteString& text) { Translate(text, toggleTable, togglePlan); }

void mMCASER(ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0 || !Built(classTable) || !Built(upperTable) || !Built(lowerTable)) return;
  RunMixed(mixedPlan, text.Bytes(), length);
}

void mROT13(ByteString& text) {
  std::uint32_t length = text.Length();
  if (length == 0) return;
  RunRot13(text.Bytes(), length);
}
