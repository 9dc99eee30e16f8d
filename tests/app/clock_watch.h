// Notes the cursor at each reading of the clock, for tests of the timed run:
// the run reads the clock just after it sets the wait cursor and just before
// it sets the arrow again, and processes no message in between, so nothing
// else can show what the cursor is meanwhile. On Windows the watch sits in
// the executable's import slot for GetLocalTime, through which the clock's
// code calls it; on the stand-in it is the clock hook.
#pragma once

#include <vector>

#include "platform/win32.h"
#if CASEBENCH_STANDIN
#include "platform/testing.h"
#endif

// The cursors seen, oldest first.
inline std::vector<HCURSOR>& CursorsAtClockReadings() {
  static std::vector<HCURSOR> cursors;
  return cursors;
}

#if CASEBENCH_STANDIN

inline void WatchClockReadings(bool on) {
  testing_hooks::OnGetLocalTime(on ? +[] { CursorsAtClockReadings().push_back(GetCursor()); }
                                   : nullptr);
}

#else

using GetLocalTimeFunction = void(WINAPI*)(LPSYSTEMTIME);
// The slot that the linker made for the import.
extern "C" GetLocalTimeFunction clockImportSlot asm("__imp__GetLocalTime@4");

inline GetLocalTimeFunction& RealGetLocalTime() {
  static GetLocalTimeFunction real = nullptr;
  return real;
}

inline void WINAPI WatchedGetLocalTime(LPSYSTEMTIME time) {
  CursorsAtClockReadings().push_back(GetCursor());
  RealGetLocalTime()(time);
}

inline void SetClockImport(GetLocalTimeFunction function) {
  DWORD protection = 0;
  VirtualProtect(&clockImportSlot, sizeof clockImportSlot, PAGE_READWRITE, &protection);
  clockImportSlot = function;
  VirtualProtect(&clockImportSlot, sizeof clockImportSlot, protection, &protection);
}

inline void WatchClockReadings(bool on) {
  if (on && RealGetLocalTime() == nullptr) {
    RealGetLocalTime() = clockImportSlot;
    SetClockImport(WatchedGetLocalTime);
  } else if (!on && RealGetLocalTime() != nullptr) {
    SetClockImport(RealGetLocalTime());
    RealGetLocalTime() = nullptr;
  }
}

#endif
