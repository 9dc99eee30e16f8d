// The timed run and its report; see report.h.
//
// The byte count is kept in 64 bits: 100,000 repetitions of an input longer
// than 21,474 bytes pass what 32 bits hold.
#include "bench/report.h"

#include "bench/clock.h"
#include "bench/number_format.h"
#include "bench/operations.h"
#include "core/fp_mode.h"
#include "dialog/dialog_controls.h"

namespace {

constexpr long double kSecondsPerDay = 86400.0L;
// A difference below minus half a day is taken for the clock restarting at
// midnight during the run. Anything above it stays as it is: a backward
// change of the local time during the run shows as a negative time, not as
// most of a day.
constexpr long double kMidnightWrap = -kSecondsPerDay / 2;

}  // namespace

float ElapsedSeconds(long double start, long double end) {
  long double elapsed = end - start;
  if (elapsed < kMidnightWrap) elapsed += kSecondsPerDay;
  return static_cast<float>(elapsed);
}

ByteString ReportText(std::int64_t byteCount, float elapsedSeconds) {
  return ByteString("Repeated:           100,000 times.\r\n") + ByteString("Processed:      ") +
         FormatField(ByteString("#,###"), static_cast<long double>(byteCount)) +
         ByteString("  bytes.\r\n") + ByteString("Elapsed time:  ") +
         FormatNumber(ByteString("0.0000"), elapsedSeconds) + ByteString("  seconds.");
}

void TimedRun(HWND dialog, std::int32_t id, const ByteString& input, ByteString& work,
              ByteString& result) {
  SetCursorShape(kCursorWait);
  long double start = SecondsSinceMidnight();
  std::int64_t byteCount = 0;
  for (std::int32_t left = kRepetitions; left > 0; --left) {
    // The length is read from the input on every repetition: it is part of
    // what is timed.
    byteCount += input.Length();
    ApplyOperation(id, input, work, result);
  }
  float elapsed = ElapsedSeconds(start, SecondsSinceMidnight());
  SetCursorShape(kCursorArrow);
  SetControlText(dialog, kOperationOutputId, result);

  ByteString report = ReportText(byteCount, elapsed);
  PlatformCall(Sleep, 5);
  // The box has no owner, so the dialog goes on taking clicks while it is
  // shown; whatever its loop does to the floating-point state is undone.
  ScopedFloatingPointState kept;
  MessageBoxA(nullptr, report.Chars(), "Information", MB_OK | MB_ICONINFORMATION);
}
