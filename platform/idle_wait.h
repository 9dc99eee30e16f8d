// How the stand-in's Sleep waits. By itself it sleeps until its wake-up time
// (the timer tick that Windows' Sleep would wake on). A display that has more
// to serve while the thread sleeps (a bus whose requests should be answered
// at once) hands it a wait of its own, which must return at that same moment
// and never earlier, so that Sleep's timing stays Windows'. Only the display
// that the program uses sets one; tests never do.
#pragma once

// Waits until CLOCK_MONOTONIC reaches `wakeNanoseconds`.
using IdleWait = void (*)(long long wakeNanoseconds);
// null: Sleep's own wait.
void UseIdleWait(IdleWait wait);
