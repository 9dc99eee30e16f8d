// Reading and writing a dialog's controls by id, and the mouse cursor: the
// part of the dialog layer that code running inside a dialog's callback uses.
//
// Relies on the platform's window text, button and cursor functions.
#pragma once

#include <cstdint>

#include "core/byte_string.h"
#include "platform/win32.h"

// The control's text as a new string; empty for an id that names no control,
// an empty control, or when memory for the text cannot be had.
ByteString GetControlText(HWND dialog, std::int32_t id);
// Replaces the control's text; the platform sees it up to its first 0 byte.
// An id that names no control changes nothing.
void SetControlText(HWND dialog, std::int32_t id, const ByteString& text);
// 0 clear, 1 ticked, 2 indeterminate; 0 for an id that names no control.
std::int32_t IsControlChecked(HWND dialog, std::int32_t id);

// Cursor shapes (system cursors) for SetCursorShape.
inline constexpr std::uint32_t kCursorNone = 0;
inline constexpr std::uint32_t kCursorArrow = 1;
inline constexpr std::uint32_t kCursorWait = 11;

// 0 hides the cursor; 1 to 13 are the system cursors of the layer's table
// (1 and 4 the arrow, 11 the hourglass); larger values are taken as a cursor
// handle. The shape holds until a window's default processing of
// WM_SETCURSOR restores its class cursor.
void SetCursorShape(std::uint32_t shape);
