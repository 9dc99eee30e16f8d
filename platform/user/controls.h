// The stand-in's predefined control classes and what they need from the
// window system beyond the public Win32 surface.
//
// Each class is a window procedure of its own file (button.cpp, static.cpp,
// edit.cpp) written against the Win32 API; the window system registers them
// under "BUTTON", "STATIC" and "EDIT" at start-up. A control keeps its private
// state in the control-data slot of its window, which the window system frees
// nothing of: the control frees its state on WM_NCDESTROY.
#pragma once

#include "platform/win32.h"

LRESULT CALLBACK ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The control's private state (null until set).
void* GetControlData(HWND window);
void SetControlData(HWND window, void* data);
