// SecondsSinceMidnight on GetLocalTime; see clock.h.
#include "bench/clock.h"

#include <atomic>
#include <cstdint>

#include "core/fp_mode.h"
#include "platform/win32.h"

namespace {

// Taken by an atomic exchange, released by a store of 0. The program has one
// thread, so it never waits; it keeps a second reader out of the saved
// floating-point state should there ever be one.
std::atomic<std::int32_t> clockLock{0};

// Holds the lock for its scope.
class ClockLock {
 public:
  ClockLock() {
    while (clockLock.exchange(1, std::memory_order_acquire) != 0) {
    }
  }
  ~ClockLock() { clockLock.store(0, std::memory_order_release); }
  ClockLock(const ClockLock&) = delete;
  ClockLock& operator=(const ClockLock&) = delete;
};

}  // namespace

long double SecondsSinceMidnight() {
  SYSTEMTIME now;
  {
    ClockLock lock;
    ScopedFloatingPointState kept;
    // No critical-error box may interrupt a reading, and the caller's last
    // error survives it; GetLocalTime reports no failure of its own, so an
    // error code it leaves behind means nothing.
    DWORD previousError = GetLastError();
    UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    GetLocalTime(&now);
    SetLastError(previousError);
    SetErrorMode(previousMode);
  }

  // At most 86,399,999: fits in 32 bits with room to spare.
  std::int32_t milliseconds = static_cast<std::int32_t>(now.wHour) * 3600000 +
                              static_cast<std::int32_t>(now.wMinute) * 60000 +
                              static_cast<std::int32_t>(now.wSecond) * 1000 +
                              static_cast<std::int32_t>(now.wMilliseconds);
  return static_cast<long double>(milliseconds) / 1000;
}
