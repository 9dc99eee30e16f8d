// Which display the window system talks to: the headless one unless the
// program has chosen another (a real screen).
#include "platform/display/display.h"

namespace {

const DisplayBackend* currentDisplay = nullptr;

}  // namespace

const DisplayBackend& CurrentDisplay() {
  return currentDisplay ? *currentDisplay : kHeadlessDisplay;
}

void UseDisplay(const DisplayBackend* display) { currentDisplay = display; }
