// The window system's readings of a control text: the mnemonic (the text as
// shown, the underlined character and the key that chooses the control) and
// the lines.
#include "platform/user/control_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ControlTextTest, MnemonicIsTheFirstMarkedCharacterOtherThanAnAmpersand) {
  struct Case {
    const char* marked;
    const char* shown;
    int position;
    char key;
  } const cases[] = {
      {"&Go", "Go", 0, 'g'},
      {"Sa&ve", "Save", 2, 'v'},
      {"plain", "plain", -1, 0},
      {"", "", -1, 0},
      // Two marks show one ampersand and mark nothing.
      {"R&&D", "R&D", -1, 0},
      {"&&&x", "&x", 1, 'x'},
      // Only the first mark underlines; later ones only vanish.
      {"&a&b", "ab", 0, 'a'},
      // A last mark shows nothing.
      {"end&", "end", -1, 0},
      {"&", "", -1, 0},
      // Any character can be marked; only ASCII letters change case.
      {"& x", " x", 0, ' '},
      {"&1", "1", 0, '1'},
      {"\xC9&\xC9", "\xC9\xC9", 1, '\xC9'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    MnemonicText read = ReadMnemonic(c.marked);
    EXPECT_EQ(read.text, c.shown);
    EXPECT_EQ(read.position, c.position);
    EXPECT_EQ(read.key, c.key);
  }
}

TEST(ControlTextTest, LinesBreakAtCarriageReturnLineFeedAndAtALoneLineFeed) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } const cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\ntwo\n", {"one", "two", ""}},
      {"\none", {"", "one"}},
      {"\r\n\r\n", {"", "", ""}},
      // A lone CR stays in its line, also just before a break.
      {"a\rb\r\r\nc", {"a\rb\r", "c"}},
      {"\r", {"\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(c.text)) lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
