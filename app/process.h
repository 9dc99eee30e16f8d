// The process's start-up and shutdown around the program's main function:
// COM on the entering thread, the module handle, the user-interface thread's
// ThreadSettings in a thread-local slot, empty case tables and the
// floating-point mode before it; the case tables, the settings and COM
// released after it.
//
// Relies on the platform's KERNEL32 and OLE32 functions, the dialog layer's
// settings and the case tables.
#pragma once

#include <cstdint>

// Exit code when start-up finds no thread-local slot or no memory for the
// thread's settings.
inline constexpr std::int32_t kStartUpFailureExitCode = 255;

// Start-up, `programMain`, shutdown; the exit code: programMain's result, or
// 255 when start-up fails, in which case programMain is not called.
std::int32_t RunProcess(std::int32_t (*programMain)());

// The entry point's work: RunProcess with ProgramMain, then ExitProcess with
// its result.
[[noreturn]] void ProcessEntry();
