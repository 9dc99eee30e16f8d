// The stand-in's OLE strings and COM apartment.
//
// An OLE string is a block holding a 32-bit byte count, the bytes, and a
// terminating zero character (two zero bytes); the string's handle points at
// the first byte, just past the count. Code above relies on that layout: the
// count sits at offset -4 and the bytes are always followed by a 0 byte.
#include <cstdlib>
#include <cstring>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);
constexpr std::size_t kTerminator = sizeof(OLECHAR);

int oleAllocFailures = 0;
int openOleStrings = 0;
int comInitializations = 0;

}  // namespace

BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length) {
  if (oleAllocFailures > 0) {
    --oleAllocFailures;
    return nullptr;
  }
  if (length > 0xFFFFFFFFu - kPrefix - kTerminator) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + length + kTerminator));
  if (!block) return nullptr;
  std::uint32_t count = length;
  std::memcpy(block, &count, kPrefix);
  unsigned char* chars = block + kPrefix;
  // A NULL source asks for an uninitialised string; zeros keep it predictable.
  if (bytes)
    std::memcpy(chars, bytes, length);
  else
    std::memset(chars, 0, length);
  std::memset(chars + length, 0, kTerminator);
  ++openOleStrings;
  return reinterpret_cast<BSTR>(chars);
}

void WINAPI SysFreeString(BSTR string) {
  if (!string) return;
  std::free(reinterpret_cast<unsigned char*>(string) - kPrefix);
  --openOleStrings;
}

UINT WINAPI SysStringByteLen(BSTR string) {
  if (!string) return 0;
  std::uint32_t count;
  std::memcpy(&count, reinterpret_cast<unsigned char*>(string) - kPrefix, kPrefix);
  return count;
}

HRESULT WINAPI CoInitialize(LPVOID) {
  // The first initialisation of the thread opens the apartment; later ones
  // only count, as on Windows.
  return comInitializations++ == 0 ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize(void) {
  if (comInitializations > 0) --comInitializations;
}

namespace testing_hooks {

void FailNextOleAllocations(int count) { oleAllocFailures = count; }

int OpenOleStrings() { return openOleStrings; }

int ComInitializations() { return comInitializations; }

}  // namespace testing_hooks
