// The dialog layer's window registry; see dialog_registry.h.
#include "dialog/dialog_registry.h"

#include <atomic>
#include <new>

namespace {

WindowRecord* newestRecord = nullptr;

// 0 when free, -1 when taken.
std::atomic<std::int32_t> registryLock{0};

void TakeRegistryLock() {
  while (registryLock.exchange(-1, std::memory_order_acquire) != 0) {
  }
}

void FreeRegistryLock() { registryLock.store(0, std::memory_order_release); }

// With the lock held.
WindowRecord* Search(HWND window) {
  for (WindowRecord* record = newestRecord; record; record = record->next) {
    if (record->window == window) return record;
  }
  return nullptr;
}

}  // namespace

bool AddWindowRecord(const WindowRecord& record) {
  WindowRecord* fresh = new (std::nothrow) WindowRecord(record);
  if (!fresh) return false;
  TakeRegistryLock();
  bool known = Search(record.window) != nullptr;
  if (!known) {
    fresh->next = newestRecord;
    newestRecord = fresh;
  }
  FreeRegistryLock();
  if (known) delete fresh;
  return !known;
}

bool FindWindowRecord(HWND window, WindowRecord& found) {
  TakeRegistryLock();
  WindowRecord* record = Search(window);
  if (record) found = *record;
  FreeRegistryLock();
  return record != nullptr;
}

bool SetDialogCallback(HWND dialog, DialogCallback callback, std::int32_t* resultDestination) {
  TakeRegistryLock();
  WindowRecord* record = Search(dialog);
  if (record) {
    record->callback = callback;
    record->resultDestination = resultDestination;
  }
  FreeRegistryLock();
  return record != nullptr;
}

void RemoveDialogRecords(HWND dialog) {
  WindowRecord* removed = nullptr;
  TakeRegistryLock();
  // The controls first, then the dialog itself.
  for (int pass = 0; pass < 2; ++pass) {
    WindowRecord** link = &newestRecord;
    while (*link) {
      WindowRecord* record = *link;
      bool match = pass == 0 ? record->role == WindowRole::Control && record->parent == dialog
                             : record->role == WindowRole::Dialog && record->window == dialog;
      if (match) {
        *link = record->next;
        record->next = removed;
        removed = record;
      } else {
        link = &record->next;
      }
    }
  }
  FreeRegistryLock();
  while (removed) {
    WindowRecord* next = removed->next;
    delete removed;
    removed = next;
  }
}

int WindowRecordCount() {
  int count = 0;
  TakeRegistryLock();
  for (WindowRecord* record = newestRecord; record; record = record->next) ++count;
  FreeRegistryLock();
  return count;
}
