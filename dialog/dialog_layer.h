// The dialog layer: dialogs defined without a resource script. NewDialog
// creates a dialog, empty and hidden, from a template built in memory;
// AddControl adds each control at a position in dialog units; RunModal shows
// the dialog and serves the thread's messages in a polling loop of its own
// until the dialog is gone, handing every message of the dialog (except
// WM_ACTIVATE) to one callback; EndModal, called from that callback, ends it.
//
// Relies on the platform's dialog manager (CreateDialogIndirectParamA,
// IsDialogMessageA, MapDialogRect), on the window registry and on the
// thread's dialog font.
#pragma once

#include <cstdint>

#include "core/byte_string.h"
#include "platform/win32.h"
#include "dialog/dialog_registry.h"

// Selects a control's window class and default style.
enum ControlKind : std::int32_t {
  PushButton = 1,
  CheckBox = 3,
  Label = 5,
  TextBox = 9,
};

// The dialog handle, or 0 when the platform cannot create the dialog or its
// record cannot be made. x = -1 or y = -1 centres the dialog; style 0 is the
// default dialog style.
HWND NewDialog(HWND parent, ByteString caption, std::int32_t x, std::int32_t y,
               std::int32_t width, std::int32_t height, DWORD style, DWORD exStyle);

// The control's handle, or 0 when it cannot be created. Style 0 is the
// kind's default style. The order of creation is the tab and z order.
HWND AddControl(std::int32_t kind, HWND dialog, std::int32_t id, ByteString text, std::int32_t x,
                std::int32_t y, std::int32_t width, std::int32_t height, DWORD style,
                DWORD exStyle);

// Delivers WM_INITDIALOG and WM_SIZE to the callback, shows the dialog and
// serves messages until the dialog window no longer exists. `result`, when
// given, receives the value passed to EndModal.
void RunModal(HWND dialog, DialogCallback callback, std::int32_t* result);

// What the modal loop does whenever the queue is empty: tells the owner, if
// there is one and the dialog's style as passed to NewDialog lacks
// DS_NOIDLEMSG, that the dialog is idle (WM_ENTERIDLE), then sleeps for a
// millisecond.
void WaitWhileIdle(HWND dialog, HWND owner, DWORD style);

// Sends WM_CLOSE, stores the result and destroys the dialog; WM_DESTROY and
// WM_NCDESTROY reach the callback inside this call. A callback must not call
// it on WM_CLOSE, which it sends itself.
void EndModal(HWND dialog, std::int32_t result);

// The layer's dialog procedure, which every dialog of the layer is created
// with.
INT_PTR CALLBACK LayerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
