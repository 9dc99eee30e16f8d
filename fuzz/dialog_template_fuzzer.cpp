// The stand-in's dialog template reader on any bytes: CreateDialogIndirectParamA
// either refuses the template or makes a dialog that behaves like one (its
// text reads back whole, dialog units convert, it can be destroyed), and it
// never reads past the template. Templates carry no size, so the reader may
// rely on their terminating zeros: the input is followed by enough of them
// to end every field.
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
  // The fixed header, then room for two ordinals or terminators per field.
  constexpr std::size_t kZeros = 16;
  std::size_t bytes = std::max(size, sizeof(DLGTEMPLATE)) + kZeros;
  std::vector<WORD> words((bytes + 1) / 2, 0);
  std::memcpy(words.data(), data, size);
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
