// Building dialog templates in memory; see dialog_template.h.
#include "dialog/dialog_template.h"

#include <cstring>

namespace {

constexpr DWORD kDefaultDialogStyle =
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;

}  // namespace

DWORD DialogStyle(DWORD style, std::int32_t x, std::int32_t y) {
  DWORD result = style ? style : kDefaultDialogStyle;
  result |= DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;
  result &= ~static_cast<DWORD>(WS_VISIBLE | DS_SYSMODAL);
  // Either coordinate alone asks for centring; the platform then uses
  // neither of them.
  if (x == -1 || y == -1) result |= DS_CENTER;
  return result;
}

const DLGTEMPLATE* BuildDialogTemplate(DialogTemplateBuffer& buffer, DWORD style, DWORD exStyle,
                                       std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, const ByteString& caption,
                                       const ThreadSettings& font) {
  std::memset(&buffer, 0, sizeof buffer);
  DLGTEMPLATE header;
  header.style = style;
  header.dwExtendedStyle = exStyle;
  header.cdit = 0;
  header.x = static_cast<short>(x);
  header.y = static_cast<short>(y);
  header.cx = static_cast<short>(width);
  header.cy = static_cast<short>(height);
  std::memcpy(buffer.units, &header, sizeof header);

  WORD* unit = buffer.units + sizeof header / 2;
  *unit++ = 0;  // no menu
  *unit++ = 0;  // the predefined dialog class

  // A 0 byte would end the title early for the platform and leave the rest
  // of the caption where it reads the font, so the title stops there.
  const unsigned char* bytes = caption.Bytes();
  std::uint32_t length = caption.Length();
  if (length > kMaxTitleUnits) length = kMaxTitleUnits;
  const void* zero = std::memchr(bytes, 0, length);
  if (zero) length = static_cast<std::uint32_t>(static_cast<const unsigned char*>(zero) - bytes);
  if (length == 0) {
    *unit++ = ' ';
  } else {
    for (std::uint32_t i = 0; i < length; ++i) *unit++ = bytes[i];
  }
  *unit++ = 0;

  *unit++ = static_cast<WORD>(font.pointSize);
  for (std::size_t i = 0; i + 1 < sizeof font.faceName && font.faceName[i]; ++i) {
    *unit++ = static_cast<unsigned char>(font.faceName[i]);
  }
  *unit = 0;
  return reinterpret_cast<const DLGTEMPLATE*>(buffer.units);
}
