// Command dispatch: turns a click on one of the eight operation buttons into
// a run of the operation on the input box's text and shows the result in the
// output box; with the check box ticked, a timed run of 100,000 repetitions
// and its report.
//
// Relies on ApplyOperation, the timed run and the dialog layer's control
// operations.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// One click: reads the input control, runs the operation once (or, with the
// repeat check box ticked, the timed run and report) and writes the result to
// the output control.
void RunOperation(HWND dialog, std::int32_t id);
