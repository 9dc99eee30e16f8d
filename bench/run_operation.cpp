// Command dispatch and the single run; see run_operation.h.
#include "bench/run_operation.h"

#include "bench/report.h"
#include "core/case_tables.h"
#include "core/reference_case.h"
#include "ui/dialog_controls.h"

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

void RunOperation(HWND dialog, std::int32_t id) {
  ByteString input = GetControlText(dialog, kOperationInputId);
  ByteString result;
  // One work string per in-place operation, kept for the whole call.
  ByteString work[5];
  ByteString& workForId = (id >= kUpperCaseId && id <= kRot13Id) ? work[id - kUpperCaseId]
                                                                 : work[0];
  if (IsControlChecked(dialog, kRepeatId) != 0) {
    TimedRun(dialog, id, input, workForId, result);
    return;
  }
  ApplyOperation(id, input, workForId, result);
  SetControlText(dialog, kOperationOutputId, result);
}
