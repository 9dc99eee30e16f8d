// Printable text for the program's lines on a terminal; see printable.h.
#include "platform/printable.h"

#include <cstdio>

#include "platform/codepage.h"

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
  }
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", c);
  out += escape;
}

}  // namespace

std::string Printable(std::string_view bytes) {
  constexpr char32_t kNotWellFormed = 0xFFFD;  // NextUtf8's answer, and a character too
  constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t start = at;
    char32_t c = NextUtf8(bytes, &at);
    std::string_view piece = bytes.substr(start, at - start);
    bool character = c != kNotWellFormed || piece == kReplacementCharacter;
    // The C0 and C1 controls and DEL act on a terminal; a backslash would
    // make the escapes ambiguous.
    bool printable = character && c >= 0x20 && c != '\\' && !(c >= 0x7F && c <= 0x9F);
    if (printable) {
      out += piece;
    } else {
      for (char byte : piece) AppendEscaped(out, static_cast<unsigned char>(byte));
    }
  }
  return out;
}
