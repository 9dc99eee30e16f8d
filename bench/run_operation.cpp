// Command dispatch and the single run; see run_operation.h.
#include "bench/run_operation.h"

#include "bench/operations.h"
#include "bench/report.h"
#include "core/byte_string.h"
#include "dialog/dialog_controls.h"

void RunOperation(HWND dialog, std::int32_t id) {
  ByteString input = GetControlText(dialog, kOperationInputId);
  ByteString result;
  // One work string per in-place operation, kept for the whole call.
  ByteString work[kInPlaceOperationCount];
  ByteString& workForId = IsInPlaceOperationId(id) ? work[id - kUpperCaseId] : work[0];
  if (IsControlChecked(dialog, kRepeatId) != 0) {
    TimedRun(dialog, id, input, workForId, result);
    return;
  }
  ApplyOperation(id, input, workForId, result);
  SetControlText(dialog, kOperationOutputId, result);
}
