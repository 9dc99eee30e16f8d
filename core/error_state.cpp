// One error code per thread; see error_state.h.
#include "core/error_state.h"

namespace {
thread_local int recordedError = 0;
}

void RecordError(int code) { recordedError = code; }

int RecordedError() { return recordedError; }

void ClearRecordedError() { recordedError = 0; }
