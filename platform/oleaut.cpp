// The stand-in's OLE strings and COM apartment.
//
// An OLE string is a block holding a 32-bit byte count, the bytes, and a
// terminating zero character (two zero bytes); the string's handle points at
// the first byte, just past the count. Code above relies on that layout: the
// count sits at offset -4 and the bytes are always followed by a 0 byte.
//
// The bytes of every string start on a 64-byte boundary. Copying one string
// into another then always goes between two addresses that are a multiple of
// 64 bytes apart: the processor's copy is slow when the destination lies a
// few bytes past the source modulo 4 KiB (its loads seem to wait on the
// stores just made), and with the heap's own 16-byte alignment whether two
// strings fall at such a distance would depend on where the heap put them.
// (The case kernels need no alignment: their loads and stores are unaligned,
// and they run as fast 16 bytes past a boundary as on it.)
// The boundary is found inside a block from malloc that is 63 bytes longer
// than the string needs, and the byte before the count says how far into
// the block the bytes start: the C library's aligned allocation takes a slow
// path of its own on every call, where malloc and free of a small block
// take a few nanoseconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/testing.h"
#include "platform/win32.h"

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);
constexpr std::size_t kTerminator = sizeof(OLECHAR);
constexpr std::size_t kAlignment = 64;
// Before the bytes: the byte that says how far into the block they start,
// then the count.
constexpr std::size_t kHeader = 1 + kPrefix;

int oleAllocFailures = 0;
// The plan of FailOleAllocationsAt: calls to let through, calls to fail
// (negative: all), calls failed.
long planPassing = 0;
long planFailing = 0;
long planFailed = 0;
int openOleStrings = 0;
long oleStringsAllocated = 0;
int comInitializations = 0;

}  // namespace

BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length) {
  if (oleAllocFailures > 0) {
    --oleAllocFailures;
    return nullptr;
  }
  if (planFailing != 0) {
    if (planPassing > 0) {
      --planPassing;
    } else {
      if (planFailing > 0) --planFailing;
      ++planFailed;
      return nullptr;
    }
  }
  if (length > 0xFFFFFFFFu - kHeader - (kAlignment - 1) - kTerminator) return nullptr;
  auto* block = static_cast<unsigned char*>(
      std::malloc(kHeader + (kAlignment - 1) + std::size_t{length} + kTerminator));
  if (!block) return nullptr;
  // The first boundary at least kHeader bytes in: kHeader to kHeader + 63.
  std::size_t start =
      kHeader + (-reinterpret_cast<std::uintptr_t>(block + kHeader) & (kAlignment - 1));
  unsigned char* chars = block + start;
  chars[-static_cast<std::ptrdiff_t>(kHeader)] = static_cast<unsigned char>(start);
  std::uint32_t count = length;
  std::memcpy(chars - kPrefix, &count, kPrefix);
  std::memset(chars + length, 0, kTerminator);
  ++openOleStrings;
  ++oleStringsAllocated;
  // The bytes last: memcpy and memset return `chars`, so the call that fills
  // them is the function's last and returns for it. A NULL source asks for an
  // uninitialised string; zeros keep it predictable.
  if (!bytes) return static_cast<BSTR>(std::memset(chars, 0, length));
  return static_cast<BSTR>(std::memcpy(chars, bytes, length));
}

void WINAPI SysFreeString(BSTR string) {
  if (!string) return;
  auto* chars = reinterpret_cast<unsigned char*>(string);
  // Counted before free, so that free is the last call and returns for us.
  --openOleStrings;
  std::free(chars - chars[-static_cast<std::ptrdiff_t>(kHeader)]);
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

void FailOleAllocationsAt(long first, long count) {
  planPassing = first > 1 ? first - 1 : 0;
  planFailing = count;
  planFailed = 0;
}

long FailedOleAllocations() { return planFailed; }

int OpenOleStrings() { return openOleStrings; }

long OleStringsAllocated() { return oleStringsAllocated; }

int ComInitializations() { return comInitializations; }

}  // namespace testing_hooks
