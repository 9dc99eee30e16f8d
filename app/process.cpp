// Start-up and shutdown; see process.h.
#include "app/process.h"

#include <cstring>

#include "core/case_tables.h"
#include "core/fp_mode.h"
#include "platform/win32.h"
#include "dialog/dialog_settings.h"
#include "ui/main_dialog.h"

namespace {

// Both lead here before any window exists: nothing is shown.
std::int32_t StartUpFailed() {
  CoUninitialize();
  return kStartUpFailureExitCode;
}

}  // namespace

std::int32_t RunProcess(std::int32_t (*programMain)()) {
  // A single-threaded apartment for the life of the process; the result
  // changes nothing.
  CoInitialize(nullptr);
  programInstance = GetModuleHandleA(nullptr);

  threadSettingsSlot = TlsAlloc();
  if (threadSettingsSlot == TLS_OUT_OF_INDEXES) return StartUpFailed();
  auto* settings =
      static_cast<ThreadSettings*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(ThreadSettings)));
  if (!settings) return StartUpFailed();
  TlsSetValue(threadSettingsSlot, settings);
  std::memcpy(settings->faceName, kDefaultDialogFace, sizeof kDefaultDialogFace);
  settings->pointSize = kDefaultDialogPointSize;
  uiThreadSettings = settings;

  ReleaseCaseTables();
  LoadFloatingPointMode();

  std::int32_t exitCode = programMain();

  ReleaseCaseTables();
  uiThreadSettings = nullptr;
  GlobalFree(settings);
  TlsSetValue(threadSettingsSlot, nullptr);
  TlsFree(threadSettingsSlot);
  threadSettingsSlot = TLS_OUT_OF_INDEXES;
  CoUninitialize();
  return exitCode;
}

void ProcessEntry() { ExitProcess(static_cast<UINT>(RunProcess(ProgramMain))); }
