// The program's echo of outside text: printable characters pass, control
// bytes and broken UTF-8 come out as escapes that show which bytes they were.
#include "platform/printable.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(Printable, EscapesWhatATerminalWouldActOn) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {
      {"--verbose", "--verbose"},
      {"", ""},
      {"a b~", "a b~"},
      {"back\\slash", "back\\\\slash"},
      {"tab\tline\ncr\r", "tab\\tline\\ncr\\r"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {std::string_view("nul\0byte", 8), "nul\\x00byte"},
      {"\x7f", "\\x7F"},
      // UTF-8: whole characters pass, from two to four bytes.
      {"h\xc3\xa4lp \xe2\x82\xac \xf0\x9f\x98\x80", "h\xc3\xa4lp \xe2\x82\xac \xf0\x9f\x98\x80"},
      // The C1 controls, among them the one-character CSI U+009B.
      {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},
      {"\xc2\xa0", "\xc2\xa0"},
      // Latin-1 bytes, a lone continuation, a cut character.
      {"\xe4\xf6", "\\xE4\\xF6"},
      {"\x80", "\\x80"},
      {"\xe2\x82", "\\xE2\\x82"},
      {"\xe2\x82" "x", "\\xE2\\x82x"},
      // Overlong forms, surrogates, beyond U+10FFFF.
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}

}  // namespace
