// Sleep wakes on the ticks of a timer at Windows' default rate, 64 a second,
// as Windows does unless a program asks for a finer timer; tests may set the
// tick. Only lower bounds are checked: a loaded machine may wake later, never
// earlier. Stand-in only: it sets the tick.
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// Milliseconds that `count` calls of Sleep(1) take.
DWORD SleepOnes(int count) {
  DWORD start = GetTickCount();
  for (int i = 0; i < count; ++i) Sleep(1);
  return GetTickCount() - start;
}

TEST(SleepTest, ShortSleepsLastUntilTheNextTick) {
  testing_hooks::ResetTimerTick();
  // The first may end at a tick that is near; each after it waits a whole tick.
  EXPECT_GE(SleepOnes(5), 4u * 15u);
}

TEST(SleepTest, TestsMaySetTheTick) {
  testing_hooks::SetTimerTick(40000);
  EXPECT_GE(SleepOnes(3), 2u * 39u);
  testing_hooks::SetTimerTick(0);
  Sleep(0);  // gives up the time slice and comes back
  EXPECT_GE(SleepOnes(3), 3u);
  testing_hooks::ResetTimerTick();
}

}  // namespace
