// The timed run: an operation repeated 100,000 times under the wait cursor,
// the bytes processed and the seconds taken, and the report box that shows
// them.
//
// Relies on ApplyOperation, the clock, number formatting, the dialog layer's
// control and cursor operations, and the platform's Sleep and MessageBoxA.
#pragma once

#include <cstdint>

#include "core/byte_string.h"
#include "platform/win32.h"

inline constexpr std::int32_t kRepetitions = 100000;

// The seconds from the `start` reading of the clock to the `end` reading,
// both taken from SecondsSinceMidnight. The difference is taken at full
// precision. Only a difference below minus half a day, a run across local
// midnight where the clock restarts at 0, counts the day's 86,400 seconds
// back in; a smaller negative difference (a backward change of the local
// time during the run) stays as it is. Only the result is narrowed.
float ElapsedSeconds(long double start, long double end);

// The report's text for a byte count and an elapsed time.
ByteString ReportText(std::int64_t byteCount, float elapsedSeconds);

// Runs operation `id` 100,000 times on `input` with `work` as its work string
// and `result` for its result, sets the output control of `dialog` to the last
// result and shows the report. Returns when the report box has been closed.
void TimedRun(HWND dialog, std::int32_t id, const ByteString& input, ByteString& work,
              ByteString& result);
