// The in-memory dialog template from which the dialog layer creates every
// dialog: the platform's DLGTEMPLATE layout (not the extended one), with no
// items, no menu, the predefined dialog class, the caption as title and the
// thread's dialog font.
//
// Relies on ByteString for the caption and on ThreadSettings for the font.
#pragma once

#include <cstdint>

#include "core/byte_string.h"
#include "platform/win32.h"
#include "dialog/dialog_settings.h"

// The longest title a template holds, in 16-bit units (without its 0).
inline constexpr std::uint32_t kMaxTitleUnits = 256;

// Room for the fixed header, the longest title and the longest face name,
// on a 4-byte boundary as the platform requires.
struct DialogTemplateBuffer {
  alignas(4) WORD units[(sizeof(DLGTEMPLATE) + 1) / 2 + 2 + (kMaxTitleUnits + 1) + 1 +
                        sizeof(ThreadSettings::faceName)];
};

// The style a dialog is created with: the default dialog style for 0, the
// font and 3D bits always added, never visible or system modal, and centred
// when x or y is -1.
DWORD DialogStyle(DWORD style, std::int32_t x, std::int32_t y);

// Fills `buffer` with the template and returns it. The title is the
// caption's bytes widened one by one to 16-bit units (no code-page
// conversion), cut at its first 0 byte and after 256 bytes; an empty title
// becomes a single space.
const DLGTEMPLATE* BuildDialogTemplate(DialogTemplateBuffer& buffer, DWORD style, DWORD exStyle,
                                       std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, const ByteString& caption,
                                       const ThreadSettings& font);
