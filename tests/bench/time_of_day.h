// A local time with the given time of day, for tests that set the clock
// through the stand-in's hook. The date is arbitrary: the clock ignores it.
#pragma once

#include "platform/win32.h"

inline SYSTEMTIME TimeOfDay(WORD hour, WORD minute, WORD second, WORD milliseconds) {
  SYSTEMTIME time{};
  time.wYear = 2024;
  time.wMonth = 2;
  time.wDay = 29;
  time.wDayOfWeek = 4;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = milliseconds;
  return time;
}
