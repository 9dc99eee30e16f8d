// The message-log comparison of the window tests' support header: it passes
// only on a match, takes optional entries or leaves them out, tells sent from
// posted, and names the first entry that differs. Uses no window.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/window_test_support.h"

namespace {

class MessageLogComparison : public MessageLogTest {
 protected:
  static void Log(const char* who, UINT message, bool posted = false) {
    MessageLog().push_back({who, message, 0, 0, posted});
  }
};

TEST_F(MessageLogComparison, OptionalEntriesMayBeThereOrNot) {
  Log("a", WM_USER + 1);
  Log("a", WM_USER + 2);
  ExpectSequence({{"a", WM_USER + 1},
                  {"a", WM_USER + 9, std::nullopt, std::nullopt, kOptional},
                  {"a", WM_USER + 2}});
  ExpectSequence({{"a", WM_USER + 1, std::nullopt, std::nullopt, kOptional}, {"a", WM_USER + 2}});
  // An optional entry that matches is not taken when the rest then fails.
  MessageLog().clear();
  Log("a", WM_USER + 1);
  ExpectSequence({{"a", WM_USER + 1, std::nullopt, std::nullopt, kOptional}, {"a", WM_USER + 1}});
}

TEST_F(MessageLogComparison, SentAndPostedAreToldApart) {
  Log("a", WM_USER + 1, true);
  Log("a", WM_USER + 2, false);
  ExpectSequence({{"a", WM_USER + 1, std::nullopt, std::nullopt, kPosted},
                  {"a", WM_USER + 2, std::nullopt, std::nullopt, kSent}});
  EXPECT_NONFATAL_FAILURE(
      ExpectSequence({{"a", WM_USER + 1, std::nullopt, std::nullopt, kSent}, {"a", WM_USER + 2}}),
      "entry 0: saw a 0401 w=0 l=0 posted, expected a 0401 sent");
}

TEST_F(MessageLogComparison, TheFirstDifferenceIsNamed) {
  Log("a", WM_USER + 1);
  Log("b", WM_USER + 2);
  Log("a", WM_USER + 3);
  EXPECT_NONFATAL_FAILURE(
      ExpectSequence({{"a", WM_USER + 1}, {"b", WM_USER + 5}, {"a", WM_USER + 3}}),
      "entry 1: saw b 0402 w=0 l=0 sent, expected b 0405");
  EXPECT_NONFATAL_FAILURE(ExpectSequence({{"a", WM_USER + 1}, {"b", WM_USER + 2}}),
                          "entry 2: saw a 0403 w=0 l=0 sent, expected nothing more");
  EXPECT_NONFATAL_FAILURE(
      ExpectSequence(
          {{"a", WM_USER + 1}, {"b", WM_USER + 2}, {"a", WM_USER + 3}, {"c", WM_USER + 4}}),
      "entry 3: saw nothing more, expected c 0404");
}

}  // namespace
