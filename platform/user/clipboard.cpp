// The stand-in's clipboard: OpenClipboard, CloseClipboard, EmptyClipboard,
// SetClipboardData, GetClipboardData and IsClipboardFormatAvailable, for
// CF_TEXT in GlobalAlloc'ed memory, as Win32 documents them.
//
// The clipboard is the desktop's: what the program sets is offered to other
// programs through the display as UTF-8 with LF line breaks, and text that
// another program put there comes back in the code page ('?' for what the
// code page lacks) with CR LF line breaks. While the desktop still holds the
// program's own text, GetClipboardData returns the very block the program
// set, byte for byte. The clipboard owns every block it holds and frees it
// when the data is replaced or emptied; a reader must not free it.
//
// Text that another program put there costs memory in proportion to what the
// reader takes: a text box pastes through ClipboardTextUpTo, which keeps no
// more of the text than the box can hold, however long the text is.
//
// Not implemented: formats other than CF_TEXT (so none of the ones Windows
// synthesises from it), delayed rendering (a NULL block), clipboard viewers
// and the owner's messages (WM_RENDERFORMAT, WM_DESTROYCLIPBOARD).
//
// Relies on the display's clipboard (display.h), the code page layer
// (codepage.h) and the kernel's global memory.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/user/window_system.h"

namespace {

bool isOpen = false;
HWND openedBy = nullptr;
// While the clipboard is open its data holds still: the desktop is looked at
// once, when the data is first asked for.
bool heldStill = false;

// The CF_TEXT block the clipboard holds, or NULL.
HGLOBAL textBlock = nullptr;
// What the program last offered the desktop; while the desktop holds exactly
// this, textBlock is the program's data.
bool offered = false;
std::string offeredText;

// Code page text with CR LF breaks as the desktop's UTF-8 with LF breaks.
std::string DesktopTextOf(const char* bytes, std::size_t length) {
  std::string lines;
  lines.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') continue;
    lines += bytes[i];
  }
  return CodePageToUtf8(lines);
}

// The desktop's text in the code page, with CR LF for each LF, up to the
// first NUL and no longer than `mostBytes`.
std::string CodePageTextOf(const std::string& utf8, std::size_t mostBytes) {
  std::string bytes = Utf8ToCodePage(utf8.substr(0, utf8.find('\0')));
  std::string out;
  out.reserve(std::min(bytes.size(), mostBytes));
  for (char c : bytes) {
    if (out.size() >= mostBytes) break;
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  if (out.size() > mostBytes) out.resize(mostBytes);
  return out;
}

// Everything, for a reader that takes the text whole.
constexpr std::size_t kWholeText = static_cast<std::size_t>(-1);
// A code page character comes of one UTF-8 character of at most 4 bytes.
constexpr std::size_t kMostUtf8BytesPerCharacter = 4;

void FreeText() {
  if (textBlock != nullptr) GlobalFree(textBlock);
  textBlock = nullptr;
}

// Brings textBlock up to date with the desktop: when another program has put
// something on the clipboard since the program's own data, that replaces it,
// as far as its first `mostBytes` bytes in the code page. Not while the
// clipboard is open and its data was read or set already: a block handed out
// stays valid until the clipboard is closed.
void FollowDesktop(std::size_t mostBytes) {
  if (isOpen && heldStill) return;
  if (isOpen) heldStill = true;
  std::string desktop;
  std::size_t mostUtf8 = mostBytes < kWholeText / kMostUtf8BytesPerCharacter
                             ? mostBytes * kMostUtf8BytesPerCharacter
                             : kWholeText;
  bool hasText = CurrentDisplay().GetClipboardText(desktop, mostUtf8);
  if (offered && hasText && desktop == offeredText) return;
  offered = false;
  FreeText();
  if (!hasText) return;
  std::string text = CodePageTextOf(desktop, mostBytes);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return;
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  textBlock = block;
}

bool RequireOpen() {
  if (!isOpen) SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return isOpen;
}

}  // namespace

BOOL WINAPI OpenClipboard(HWND owner) {
  if (isOpen && openedBy != owner) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!isOpen) heldStill = false;
  isOpen = true;
  openedBy = owner;
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  if (!RequireOpen()) return FALSE;
  isOpen = false;
  openedBy = nullptr;
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  if (!RequireOpen()) return FALSE;
  FreeText();
  heldStill = true;
  offered = true;
  offeredText.clear();
  CurrentDisplay().SetClipboardText(offeredText);
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
  if (!RequireOpen()) return nullptr;
  if (format != CF_TEXT || memory == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  std::size_t size = GlobalSize(memory);
  const void* end = std::memchr(bytes, '\0', size);
  std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) : size;
  std::string text = DesktopTextOf(bytes, length);
  GlobalUnlock(memory);
  if (memory != textBlock) FreeText();
  textBlock = memory;
  heldStill = true;
  offered = true;
  offeredText = std::move(text);
  CurrentDisplay().SetClipboardText(offeredText);
  return memory;
}

HANDLE WINAPI GetClipboardData(UINT format) {
  if (!RequireOpen()) return nullptr;
  if (format != CF_TEXT) return nullptr;
  FollowDesktop(kWholeText);
  return textBlock;
}

HANDLE ClipboardTextUpTo(std::size_t mostBytes) {
  if (!RequireOpen()) return nullptr;
  FollowDesktop(mostBytes < kWholeText ? mostBytes + 1 : kWholeText);
  return textBlock;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  if (format != CF_TEXT) return FALSE;
  // Open, the clipboard holds still what this finds; closed, a look at its
  // first character is enough.
  FollowDesktop(isOpen ? kWholeText : 1);
  return textBlock != nullptr;
}
