// The benchmark's only clock: seconds since local midnight, read from the
// platform's local wall-clock time to the millisecond.
//
// It restarts at 0 every local midnight and follows every change of the local
// time; it is not a monotonic counter. The platform call is serialised by a
// process-wide lock and runs inside a saved and restored floating-point state
// (core/fp_mode.h), so whatever the platform does to the floating-point unit
// does not reach the caller's arithmetic. The thread's last-error value and
// the error mode are the same after a reading as before it.
#pragma once

// Seconds since local midnight, 0 up to one millisecond short of 86,400: the
// millisecond count divided by 1,000 in extended precision (where the target
// has no extended format, its widest format), not rounded any narrower.
long double SecondsSinceMidnight();
