// The peer loops; see peers.h. The two table loops are kept out of line and
// aligned like the program's own, so that their speed, too, does not depend
// on where the linker puts them.
#include "perf/peers.h"

#include <cctype>
#include <clocale>
#include <stdexcept>

[[gnu::noinline, gnu::aligned(64)]] void TableLoop(unsigned char* p, std::uint32_t length,
                                                   const unsigned char* table) {
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    // Since zero bytes are skipped, entry 0 of the table is never read and may hold anything.
    if (b != 0) p[i] = table[b];
  }
}

[[gnu::noinline, gnu::aligned(64)]] void TableLoopNoZeroTest(unsigned char* p,
                                                             std::uint32_t length,
                                                             const unsigned char* table) {
  for (std::uint32_t i = 0; i < length; ++i) p[i] = table[p[i]];
}

void CtypeToUpper(unsigned char* p, std::uint32_t length, const std::ctype<char>& facet) {
  char* chars = reinterpret_cast<char*>(p);
  facet.toupper(chars, chars + length);
}

void CToUpperLoop(unsigned char* p, std::uint32_t length) {
  // p[i] is unsigned, so toupper gets a value from 0 to 255; a negative one other than EOF would
  // be undefined.
  for (std::uint32_t i = 0; i < length; ++i) p[i] = static_cast<unsigned char>(std::toupper(p[i]));
}

void Rot13Loop(unsigned char* p, std::uint32_t length) {
  for (std::uint32_t i = 0; i < length; ++i) {
    unsigned char b = p[i];
    // Setting bit 5 merges the two cases: 'A' (0x41) becomes 'a' (0x61), while '@' becomes 0x60
    // and '[' 0x7B, both just outside the range tested.
    unsigned char folded = b | 0x20;
    bool letter = folded >= 'a' && folded <= 'z';
    // -13 becomes 243 as a byte, and the cast below wraps the sum: 'N' is 78, 78 + 243 = 321, less
    // 256 is 65, 'A'.
    unsigned char shift = folded <= 'm' ? 13 : static_cast<unsigned char>(-13);
    p[i] = letter ? static_cast<unsigned char>(b + shift) : b;
  }
}

std::locale Latin1Locale(std::string& name) {
  for (const char* candidate :
       {"en_US.ISO-8859-1", "en_US.iso88591", "en_US.ISO8859-1", "de_DE.ISO-8859-1", "C.ISO-8859-1"}) {
    // The constructor throws runtime_error for a name the system lacks; the handler is empty so
    // that the next candidate gets its turn.
    try {
      std::locale locale(candidate);
      name = candidate;
      return locale;
    } catch (const std::runtime_error&) {
    }
  }
  name.clear();
  return std::locale::classic();
}
