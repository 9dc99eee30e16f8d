// The stand-in's KERNEL32: time of day, Sleep, error mode and last error, the
// module handle, TLS slots, GlobalAlloc/GlobalFree, MulDiv and ExitProcess, on
// top of the C and POSIX libraries.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sched.h>

#include "platform/idle_wait.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// Windows guarantees at least this many slots per process.
constexpr DWORD kTlsSlots = 64;

thread_local DWORD lastError = ERROR_SUCCESS;
thread_local LPVOID tlsValues[kTlsSlots];
bool tlsInUse[kTlsSlots];
bool tlsExhausted = false;

UINT errorMode = 0;

bool localTimeHooked = false;
SYSTEMTIME hookedLocalTime;
void (*localTimeHook)() = nullptr;

int globalAllocFailures = 0;
int openGlobalBlocks = 0;

void (*exitHandler)(UINT) = nullptr;

// Windows' default timer tick.
constexpr long long kDefaultTimerTickNanoseconds = 15625000;
long long timerTickNanoseconds = kDefaultTimerTickNanoseconds;

IdleWait idleWait = nullptr;

long long MonotonicNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
  if (localTimeHook) localTimeHook();
  if (localTimeHooked) {
    *time = hookedLocalTime;
    return;
  }
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // localtime_r need not look at the time zone again by itself; Windows
  // follows a change of zone at once.
  tzset();
  tm local;
  localtime_r(&now.tv_sec, &local);
  time->wYear = static_cast<WORD>(local.tm_year + 1900);
  time->wMonth = static_cast<WORD>(local.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  time->wDay = static_cast<WORD>(local.tm_mday);
  time->wHour = static_cast<WORD>(local.tm_hour);
  time->wMinute = static_cast<WORD>(local.tm_min);
  // A leap second shows as 60 in tm; Windows never reports one.
  time->wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
  time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

UINT WINAPI SetErrorMode(UINT mode) {
  UINT previous = errorMode;
  errorMode = mode;
  return previous;
}

void WINAPI SetLastError(DWORD code) { lastError = code; }

DWORD WINAPI GetLastError(void) { return lastError; }

// Windows wakes a sleeping thread only on a tick of the system timer, by
// default every 15.625 ms (64 ticks a second): Sleep(n) returns at the first
// tick at least n ms away, so a loop of Sleep(1) wakes 64 times a second.
// Sleep(0) gives up the rest of the time slice and returns at once.
void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  long long wake = MonotonicNanoseconds() + static_cast<long long>(milliseconds) * 1000000LL;
  if (timerTickNanoseconds > 0)
    wake = (wake + timerTickNanoseconds - 1) / timerTickNanoseconds * timerTickNanoseconds;
  if (idleWait != nullptr) {
    idleWait(wake);
    return;
  }
  timespec until{static_cast<time_t>(wake / 1000000000LL), static_cast<long>(wake % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
}

void UseIdleWait(IdleWait wait) { idleWait = wait; }

DWORD WINAPI GetTickCount(void) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(static_cast<unsigned long long>(now.tv_sec) * 1000u +
                            static_cast<unsigned long long>(now.tv_nsec) / 1000000u);
}

// number * numerator / denominator in 64 bits, rounded to the nearest with
// halves away from 0; -1 when the denominator is 0 or the result does not
// fit 32 bits.
int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = product < 0 ? -product : product;
  long long divisor = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  long long result = (magnitude + divisor / 2) / divisor;
  if (result > 0x7FFFFFFFLL) return -1;
  return static_cast<int>(negative ? -result : result);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  // The executable's own module is the only one there is; its handle is the
  // customary image base of a 32-bit executable.
  if (name == nullptr) return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x00400000));
  return nullptr;
}

DWORD WINAPI TlsAlloc(void) {
  if (!tlsExhausted) {
    for (DWORD i = 0; i < kTlsSlots; ++i) {
      if (!tlsInUse[i]) {
        tlsInUse[i] = true;
        tlsValues[i] = nullptr;
        return i;
      }
    }
  }
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return TLS_OUT_OF_INDEXES;
}

BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  if (index >= kTlsSlots || !tlsInUse[index]) return FALSE;
  tlsValues[index] = value;
  return TRUE;
}

LPVOID WINAPI TlsGetValue(DWORD index) {
  if (index >= kTlsSlots || !tlsInUse[index]) return nullptr;
  SetLastError(ERROR_SUCCESS);
  return tlsValues[index];
}

BOOL WINAPI TlsFree(DWORD index) {
  if (index >= kTlsSlots || !tlsInUse[index]) return FALSE;
  tlsInUse[index] = false;
  return TRUE;
}

// Every block, fixed or moveable, stays where it was allocated: the handle is
// the block's address, which GlobalLock returns. The size is kept in front of
// the block for GlobalSize.
namespace {

struct alignas(std::max_align_t) GlobalHeader {
  SIZE_T bytes;
};

GlobalHeader* HeaderOf(HGLOBAL memory) { return static_cast<GlobalHeader*>(memory) - 1; }

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (globalAllocFailures > 0) {
    --globalAllocFailures;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* block = bytes > static_cast<SIZE_T>(-1) - sizeof(GlobalHeader)
                    ? nullptr
                    : ((flags & GMEM_ZEROINIT) ? std::calloc(sizeof(GlobalHeader) + bytes, 1)
                                               : std::malloc(sizeof(GlobalHeader) + bytes));
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  ++openGlobalBlocks;
  auto* header = static_cast<GlobalHeader*>(block);
  header->bytes = bytes;
  return header + 1;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
  if (memory) {
    std::free(HeaderOf(memory));
    --openGlobalBlocks;
  }
  return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
  if (memory == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return memory;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
  // Blocks never move, so there is no lock count to keep: every unlock
  // leaves the block unlocked, which Windows reports as FALSE with no error.
  (void)memory;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory) { return memory ? HeaderOf(memory)->bytes : 0; }

void WINAPI ExitProcess(UINT exitCode) {
  std::fflush(nullptr);
  if (exitHandler) exitHandler(exitCode);
  std::exit(static_cast<int>(exitCode));
}

namespace testing_hooks {

void SetLocalTime(const SYSTEMTIME& time) {
  hookedLocalTime = time;
  localTimeHooked = true;
}

void ClearLocalTime() { localTimeHooked = false; }

void OnGetLocalTime(void (*hook)()) { localTimeHook = hook; }

void ExhaustTlsSlots(bool exhausted) { tlsExhausted = exhausted; }

int TlsSlotsInUse() {
  int used = 0;
  for (bool inUse : tlsInUse) used += inUse ? 1 : 0;
  return used;
}

void FailNextGlobalAllocs(int count) { globalAllocFailures = count; }

int OpenGlobalBlocks() { return openGlobalBlocks; }

void OnExitProcess(void (*handler)(UINT)) { exitHandler = handler; }

void SetTimerTick(DWORD microseconds) { timerTickNanoseconds = static_cast<long long>(microseconds) * 1000; }

void ResetTimerTick() { timerTickNanoseconds = kDefaultTimerTickNanoseconds; }

}  // namespace testing_hooks
