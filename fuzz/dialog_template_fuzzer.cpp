// The stand-in's dialog template reader on any bytes: CreateDialogIndirectParamA
// either refuses the template or makes a dialog that behaves like one (its
// text reads back whole, dialog units convert, it can be destroyed), and it
// never reads past the template. Templates carry no size, so the reader may
// rely on what the template says of itself (see below).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/check.h"
#include "platform/win32.h"

namespace {

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Templates carry no size, and an item's creation data says how many
  // bytes to step over; the input is followed by zeros to cover what the
  // header and every item it counts may claim: two ordinals or terminators
  // per field, and for each item a DWORD boundary, the extended layout's
  // fixed part, three fields and the largest creation data. The count is cut
  // to a few items to keep that cover small.
  constexpr std::size_t kZeros = 16;
  constexpr std::size_t kMaxItems = 8;
  constexpr std::size_t kItemZeros = 36 + 0xFFFF;
  // The fixed part of the extended layout's header, the longer of the two.
  std::uint8_t header[26] = {};
  std::memcpy(header, data, std::min(size, sizeof header));
  bool extended = header[0] == 1 && header[1] == 0 && header[2] == 0xFF && header[3] == 0xFF;
  std::size_t countAt = extended ? 16 : 8;
  std::size_t items =
      std::min<std::size_t>(header[countAt] | header[countAt + 1] << 8, kMaxItems);
  std::size_t bytes = std::max(size, sizeof header) + kZeros + items * kItemZeros;
  std::vector<WORD> words((bytes + 1) / 2, 0);
  std::memcpy(words.data(), data, size);
  auto* bytesOfTemplate = reinterpret_cast<std::uint8_t*>(words.data());
  bytesOfTemplate[countAt] = static_cast<std::uint8_t>(items);
  bytesOfTemplate[countAt + 1] = 0;
  auto* dialogTemplate = reinterpret_cast<LPCDLGTEMPLATEA>(words.data());
  HWND owner = nullptr;
  if (size > 0 && (data[0] & 0x80)) {
    owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  }
  HWND dialog =
      CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner, DialogProc, 0);
  if (dialog != nullptr) {
    FUZZ_CHECK(IsWindow(dialog));
    int length = GetWindowTextLengthA(dialog);
    FUZZ_CHECK(length >= 0);
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    FUZZ_CHECK(GetWindowTextA(dialog, text.data(), length + 1) == length);
    FUZZ_CHECK(std::strlen(text.data()) == static_cast<std::size_t>(length));
    RECT units{0, 0, 4, 8};
    if (MapDialogRect(dialog, &units)) FUZZ_CHECK(units.right >= 0 && units.bottom >= 0);
    RECT client;
    FUZZ_CHECK(GetClientRect(dialog, &client));
    FUZZ_CHECK(client.right >= 0 && client.bottom >= 0);
    DestroyWindow(dialog);
    FUZZ_CHECK(!IsWindow(dialog));
  }
  if (owner != nullptr) DestroyWindow(owner);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  return 0;
}
