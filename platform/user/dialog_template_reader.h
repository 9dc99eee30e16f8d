// Dialog templates as they lie in memory (DLGTEMPLATE and DLGITEMTEMPLATE,
// and their extended layouts), read field by field for the dialog manager.
// The reader trusts the template as CreateDialogIndirectParamA does: it reads
// what the header and each item say is there.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32.h"

// A dialog template as it lies in memory: WORDs and DWORDs in the machine's
// order, texts in UTF-16, each item starting on a DWORD boundary.
struct TemplateReader {
  const BYTE* at;

  WORD Peek(std::size_t index = 0) const {
    WORD value;
    std::memcpy(&value, at + index * sizeof value, sizeof value);
    return value;
  }
  WORD Word() {
    WORD value = Peek();
    at += sizeof value;
    return value;
  }
  short Short() { return static_cast<short>(Word()); }
  DWORD DoubleWord() {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
  }
  void AlignToDoubleWord() {
    at += (4 - reinterpret_cast<std::uintptr_t>(at) % 4) % 4;
  }
  // Template texts are UTF-16; the window system keeps texts in the code
  // page, as an ANSI program reads them back ('?' for a character the code
  // page lacks).
  std::string Text();
};

// A menu, class or title field: nothing, 0xFFFF and a number, or a text.
struct TemplateField {
  bool present = false;
  WORD ordinal = 0;  // nonzero when the field is a number
  std::string text;
};

// What both layouts say about the dialog. The extended one starts with
// version 1 and the signature 0xFFFF, carries help ids, 32-bit control ids
// and the font's weight, italic flag and character set.
struct DialogHeader {
  bool extended;
  DWORD style;
  DWORD exStyle;
  WORD count;
  short x, y, cx, cy;
  TemplateField windowClass;
  std::string title;
  int pointSize;
  std::string face;
};

struct ItemTemplate {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  DWORD id;
  TemplateField windowClass;
  TemplateField title;
  const void* creationData;  // the data's size WORD, or null without data
};

// A menu, class or title field.
TemplateField ReadField(TemplateReader& reader);
DialogHeader ReadDialogHeader(TemplateReader& reader);
// The next item; `extended` as the header says.
ItemTemplate ReadItem(TemplateReader& reader, bool extended);
