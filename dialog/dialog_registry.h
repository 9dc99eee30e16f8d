// The dialog layer's registry of the windows it has created: one
// WindowRecord per dialog and per control, in a process-wide singly linked
// list, newest first, found by a linear search on the window handle.
//
// One spin lock guards the list. It is held only while a record is searched,
// linked in or unlinked, never while a caller's callback runs, so lookups
// hand out copies.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The caller's event function for one dialog: the dialog, the message and its
// parameters as the platform delivers them; 0 leaves the message to the
// default processing.
typedef INT (*DialogCallback)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum class WindowRole : std::int32_t { Dialog, Control };

struct WindowRecord {
  WindowRecord* next;
  HWND window;
  // A dialog's owner (null for none), a control's dialog.
  HWND parent;
  WindowRole role;
  // Dialogs: the ShowWindow command RunModal shows it with.
  int showCommand;
  // Dialogs: the font the dialog reports after creation.
  HFONT font;
  // Dialogs: the style as passed to NewDialog, before the layer's additions.
  DWORD style;
  // Dialogs: the callback given to RunModal, and where EndModal stores its
  // result; both null until RunModal.
  DialogCallback callback;
  std::int32_t* resultDestination;
  // Controls: the ControlKind.
  std::int32_t kind;
};

// Links in a copy of `record` (its `next` is ignored). False when a record
// for the window exists already or memory is exhausted.
bool AddWindowRecord(const WindowRecord& record);
// Copies the record of `window` into `found`; false when there is none.
bool FindWindowRecord(HWND window, WindowRecord& found);
// Stores the callback and result destination of a dialog's record; false
// when the dialog has none.
bool SetDialogCallback(HWND dialog, DialogCallback callback, std::int32_t* resultDestination);
// Removes the records of every control whose parent is `dialog`, then the
// dialog's own.
void RemoveDialogRecords(HWND dialog);
// The number of records, for checks that nothing is left behind.
int WindowRecordCount();
