// The process-wide values the dialog layer builds its dialogs from: the
// module instance handed to the platform, and the per-thread dialog defaults
// (ThreadSettings) kept in a thread-local storage slot.
//
// Start-up fills them in before the first dialog is defined and clears them
// at shutdown; the dialog layer only reads them.
#pragma once

#include <cstdint>

#include "platform/win32.h"

// The dialog defaults of one thread: the font every dialog of that thread is
// built with.
struct ThreadSettings {
  char faceName[32];  // up to 31 ANSI characters and a 0 byte
  std::int32_t pointSize;
};

inline constexpr char kDefaultDialogFace[] = "MS Sans Serif";
inline constexpr std::int32_t kDefaultDialogPointSize = 8;

// The executable's module handle, as GetModuleHandleA(NULL) gives it; null
// until start-up has recorded it.
extern HINSTANCE programInstance;
// The thread-local slot that holds each thread's ThreadSettings;
// TLS_OUT_OF_INDEXES while there is none.
extern DWORD threadSettingsSlot;
// The user-interface thread's record, whose values a thread without a record
// of its own takes.
extern ThreadSettings* uiThreadSettings;

// The module instance to pass wherever the platform asks for one.
HINSTANCE ProgramInstance();
// A copy of the calling thread's settings: its own record, else the
// user-interface thread's, else the defaults above.
ThreadSettings CurrentThreadSettings();
