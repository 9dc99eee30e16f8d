// The stand-in's predefined control classes and what they need from the
// window system beyond the public Win32 surface.
//
// Each class is a window procedure of its own file (button.cpp, static.cpp,
// edit.cpp) written against the Win32 API; the window system registers them
// under "BUTTON", "STATIC" and "EDIT" at start-up. A control keeps its private
// state in the control-data slot of its window, which the window system frees
// nothing of: the control frees its state on WM_NCDESTROY.
//
// What the dialog manager can count on (Windows answers so whatever key the
// MSG in lParam holds): WM_GETDLGCODE gives DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON
// for a push button, DLGC_BUTTON | DLGC_DEFPUSHBUTTON for a default push
// button (BM_SETSTYLE switches between them), DLGC_BUTTON for a check box,
// DLGC_STATIC for a label, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS
// for a single-line edit and, with DLGC_WANTALLKEYS added, for a multiline
// one. A multiline edit that has been asked WM_GETDLGCODE handles the keys it
// is then given as a dialog member: Tab and Shift+Tab become WM_NEXTDLGCTL
// to its parent, Esc posts WM_CLOSE to its parent, and Enter without
// ES_WANTRETURN moves the focus to the default button (DM_GETDEFID,
// WM_NEXTDLGCTL) and posts it WM_KEYDOWN VK_RETURN.
#pragma once

#include <memory>
#include <new>

#include "platform/display/accessible_description.h"
#include "platform/display/display.h"
#include "platform/win32.h"

LRESULT CALLBACK ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What each control looks like now (window_paint.h), for the describer of
// the window system (window_paint.cpp): each fills in its kind, its font and
// its part of `paint` from its own state; `client` is its client rectangle.
// A control without its state yet (or any more) leaves `paint` as it is.
void DescribeButton(HWND window, const RECT& client, WindowPaint* paint);
void DescribeLabel(HWND window, const RECT& client, WindowPaint* paint);
void DescribeEdit(HWND window, const RECT& client, WindowPaint* paint);
// A text box's text, caret, selection and lines for assistive technology
// (accessible_description.cpp); false for a window that is no text box.
bool DescribeEditText(HWND window, AccessibleText* text);
// The font behind a control's handle (the system font for none) and its
// metrics.
PaintFont PaintFontOf(HFONT font, DisplayFontMetrics* metrics = nullptr);

// The control's private state (null until set).
void* GetControlData(HWND window);
void SetControlData(HWND window, void* data);

// Makes a control's state on WM_NCCREATE: a new State, value-initialised,
// filled in by `fill` (which may run out of memory) and stored in the slot.
// False, with nothing stored or left allocated, when memory runs out; the
// control then answers FALSE and its creation fails.
template <typename State, typename Fill>
bool CreateControlState(HWND window, Fill fill) {
  std::unique_ptr<State> state(new (std::nothrow) State{});
  if (state == nullptr) return false;
  try {
    fill(*state);
  } catch (const std::bad_alloc&) {
    return false;
  }
  SetControlData(window, state.release());
  return true;
}
template <typename State>
bool CreateControlState(HWND window) {
  return CreateControlState<State>(window, [](State&) {});
}

// The control's state for this message. On WM_NCDESTROY the slot is emptied
// and the state freed, and null comes back, as it does before WM_NCCREATE has
// stored a state: the message then belongs to DefWindowProcA.
template <typename State>
State* ControlState(HWND window, UINT message) {
  auto* state = static_cast<State*>(GetControlData(window));
  if (message == WM_NCDESTROY) {
    SetControlData(window, nullptr);
    delete state;
    return nullptr;
  }
  return state;
}
