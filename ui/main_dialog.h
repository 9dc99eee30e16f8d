// The program's one window: a modal dialog with the input and output text
// boxes, eight operation buttons, the "100,000 times " check box and the exit
// button; and ProgramMain, which defines it and runs it until it is ended.
//
// Relies on the dialog layer, on the case tables (built when the dialog
// initialises) and on RunOperation for the operation buttons.
#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "dialog/dialog_registry.h"

// The exit button's id; the operation buttons, the text boxes and the check
// box carry the ids that dispatch knows them by (bench/operations.h).
inline constexpr std::int32_t kExitButtonId = IDCANCEL;

// Defines the main dialog with its 14 controls, hidden; the dialog handle, or
// 0 when it cannot be created.
HWND DefineMainDialog();

// Runs a defined main dialog modally with `callback` until it is ended;
// always 0, the program's exit code.
std::int32_t RunMainDialog(HWND dialog, DialogCallback callback);

// The main dialog's events: builds the case tables on WM_INITDIALOG, runs
// the eight operations and ends the dialog on the exit button's command
// (which the Esc key sends too). Always 0.
INT MainDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The program: defines the main dialog and runs it with MainDialogCallback.
// Always 0.
std::int32_t ProgramMain();
