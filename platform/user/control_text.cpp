// The readings of control_text.h. Relies on nothing but the ASCII helpers.
#include "platform/user/control_text.h"

#include "platform/ascii.h"

MnemonicText ReadMnemonic(std::string_view marked) {
  MnemonicText read{std::string(), -1, 0};
  read.text.reserve(marked.size());
  for (std::size_t i = 0; i < marked.size(); ++i) {
    if (marked[i] == '&') {
      if (++i >= marked.size()) break;
      if (marked[i] != '&' && read.position < 0) {
        read.position = static_cast<int>(read.text.size());
        read.key = AsciiLower(marked[i]);
      }
    }
    read.text.push_back(marked[i]);
  }
  return read;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    std::size_t end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
    lines.push_back(text.substr(start, end - start));
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}
