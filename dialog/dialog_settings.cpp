// Module instance and per-thread dialog defaults; see dialog_settings.h.
#include "dialog/dialog_settings.h"

#include <cstring>

HINSTANCE programInstance = nullptr;
DWORD threadSettingsSlot = TLS_OUT_OF_INDEXES;
ThreadSettings* uiThreadSettings = nullptr;

HINSTANCE ProgramInstance() {
  return programInstance ? programInstance : GetModuleHandleA(nullptr);
}

ThreadSettings CurrentThreadSettings() {
  const ThreadSettings* own = nullptr;
  if (threadSettingsSlot != TLS_OUT_OF_INDEXES) {
    own = static_cast<const ThreadSettings*>(TlsGetValue(threadSettingsSlot));
  }
  if (!own) own = uiThreadSettings;
  ThreadSettings settings;
  std::memset(&settings, 0, sizeof settings);
  if (own) {
    settings = *own;
  } else {
    std::memcpy(settings.faceName, kDefaultDialogFace, sizeof kDefaultDialogFace);
    settings.pointSize = kDefaultDialogPointSize;
  }
  return settings;
}
