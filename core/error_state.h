// The error state of the running thread.
//
// Failures are quiet: a step that cannot get memory records an error code here
// and execution goes on with an empty or unchanged value. The program never
// reads the state; tests do.
#pragma once

// The code recorded when memory for a string cannot be had.
inline constexpr int kErrorOutOfMemory = 7;

void RecordError(int code);
// The last code recorded on this thread, 0 when none.
int RecordedError();
void ClearRecordedError();
