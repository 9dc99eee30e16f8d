// Text from outside the program (a command-line argument, a display's name, a
// resource's value) as the program's own lines on a terminal show it: control
// bytes and bytes that are no UTF-8 are written as escapes, so that what the
// program echoes can neither move the cursor, clear the screen nor set the
// window's title, and a reader still sees which bytes were given.
//
// Relies on the code page layer's reading of UTF-8.
#pragma once

#include <string>
#include <string_view>

// `bytes` with printable ASCII and whole UTF-8 characters other than the C1
// controls (U+0080 to U+009F) as they are; a backslash as \\, a tab, line feed
// and carriage return as \t, \n and \r; every other byte as \xHH.
std::string Printable(std::string_view bytes);
