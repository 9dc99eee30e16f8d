// The Abseil peer; see peers.h. Apart from the other peers, since only the
// Linux benchmarks have Abseil.
#include <absl/strings/ascii.h>

#include "perf/peers.h"

void AbslToUpper(std::string& text) { absl::AsciiStrToUpper(&text); }
