// The keyboard layout of the stand-in: the US layout, kept here once for
// TranslateMessage (which character a virtual key makes) and for the displays
// (which virtual key a typed character comes from).
#include "platform/user/window_system.h"

namespace {

// The keys that make printable characters besides the letters and digits:
// the virtual key, unshifted and shifted.
struct CharacterKey {
  int virtualKey;
  char plain;
  char shifted;
};
constexpr CharacterKey kCharacterKeys[] = {
    {VK_SPACE, ' ', ' '}, {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'},
    {0xBD, '-', '_'},     {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'},
    {0xDB, '[', '{'},     {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

int CharacterOfKey(WPARAM key, bool shift, bool control) {
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<int>(key - 'A' + 1);
    return shift ? static_cast<int>(key) : static_cast<int>(key - 'A' + 'a');
  }
  if (control) return key == VK_RETURN ? '\n' : 0;  // Ctrl+Enter is a line feed
  if (key >= '0' && key <= '9') return shift ? kShiftedDigits[key - '0'] : static_cast<int>(key);
  switch (key) {
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return '\b';
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 0x1B;
    default:
      break;
  }
  for (const CharacterKey& entry : kCharacterKeys)
    if (key == static_cast<WPARAM>(entry.virtualKey)) return shift ? entry.shifted : entry.plain;
  return 0;
}

int VirtualKeyOfCharacter(char32_t character) {
  if (character >= 'a' && character <= 'z') return static_cast<int>(character - 'a' + 'A');
  if (character >= 'A' && character <= 'Z') return static_cast<int>(character);
  if (character >= '0' && character <= '9') return static_cast<int>(character);
  for (int digit = 0; digit < 10; ++digit)
    if (character == static_cast<unsigned char>(kShiftedDigits[digit])) return '0' + digit;
  for (const CharacterKey& entry : kCharacterKeys)
    if (character == static_cast<unsigned char>(entry.plain) ||
        character == static_cast<unsigned char>(entry.shifted))
      return entry.virtualKey;
  return 0;
}
