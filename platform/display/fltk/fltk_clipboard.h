// The FLTK display's clipboard: the X CLIPBOARD selection. See display.h for
// what the display's clipboard functions promise.
#pragma once

#include <cstddef>
#include <string>

void FltkSetClipboardText(const std::string& utf8);
bool FltkGetClipboardText(std::string& utf8, std::size_t mostBytes);
