// The operation table and ApplyOperation; see operations.h.
#include "bench/operations.h"

#include "core/case_tables.h"
#include "core/reference_case.h"

bool IsOperationId(std::int32_t id) { return id >= kUpperCaseId && id <= kRefMixedCaseId; }

bool IsInPlaceOperationId(std::int32_t id) { return id >= kUpperCaseId && id <= kRot13Id; }

void ApplyOperation(std::int32_t id, const ByteString& input, ByteString& work,
                    ByteString& result) {
  void (*inPlace)(ByteString&) = nullptr;
  switch (id) {
    case kUpperCaseId: inPlace = mUCASER; break;
    case kLowerCaseId: inPlace = mLCASER; break;
    case kToggleCaseId: inPlace = mTCASER; break;
    case kMixedCaseId: inPlace = mMCASER; break;
    case kRot13Id: inPlace = mROT13; break;
    case kRefUpperCaseId: result = RefUpperCase(input); return;
    case kRefLowerCaseId: result = RefLowerCase(input); return;
    case kRefMixedCaseId: result = RefMixedCase(input); return;
    default: return;
  }
  // Two copies on every call: into the work string and out of it. From the
  // second repetition of a timed run on, both reuse their buffers.
  work = input;
  inPlace(work);
  result = work;
}
