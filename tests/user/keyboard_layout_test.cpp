// The stand-in's US keyboard layout, by which its displays turn typed
// characters into key presses: every printable ASCII character has a key that
// makes it again, with or without Shift, and nothing else has one.
#include <gtest/gtest.h>

#include "platform/user/window_system.h"

namespace {

TEST(KeyboardLayout, EveryPrintableCharacterHasTheKeyThatMakesIt) {
  for (char32_t c = ' '; c < 0x7F; ++c) {
    int key = VirtualKeyOfCharacter(c);
    ASSERT_NE(key, 0) << static_cast<char>(c);
    int plain = CharacterOfKey(static_cast<WPARAM>(key), false, false);
    int shifted = CharacterOfKey(static_cast<WPARAM>(key), true, false);
    EXPECT_TRUE(plain == static_cast<int>(c) || shifted == static_cast<int>(c))
        << static_cast<char>(c) << ": key " << key << " makes " << plain << " and " << shifted;
  }
  for (char32_t c : {char32_t{0}, char32_t{'\t'}, char32_t{0x7F}, char32_t{0xE9}, char32_t{0x20AC}})
    EXPECT_EQ(VirtualKeyOfCharacter(c), 0) << static_cast<unsigned>(c);
}

}  // namespace
