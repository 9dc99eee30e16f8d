// ASCII letter case for the stand-in's names: only 'A'..'Z' and 'a'..'z' meet
// their other case; their neighbours and bytes above 127 stay as they are.
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(Ascii, LowerFoldsOnlyTheLetters) {
  struct Case {
    char in, out;
  };
  const Case cases[] = {
      {'A', 'a'}, {'Z', 'z'}, {'M', 'm'}, {'a', 'a'},       {'z', 'z'},
      {'@', '@'}, {'[', '['}, {'`', '`'}, {'{', '{'},       {'0', '0'},
      {'\0', '\0'}, {'\xC9', '\xC9'}, {'\xE9', '\xE9'},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiLower(c.in), c.out) << int(c.in);
}

TEST(Ascii, EqualsIgnoringCase) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"EDIT", "edit", true},
      {"Edit", "eDIT", true},
      {"", "", true},
      {"EDIT", "EDI", false},
      {"EDI", "EDIT", false},
      {"EDIT", "EDIS", false},
      // The other case of a letter is 32 away; so are these neighbours.
      {"[", "{", false},
      {"@", "`", false},
      {"\xC9", "\xE9", false},
      // Lengths count, not terminators.
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
      {std::string_view("a\0b", 3), "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

}  // namespace
