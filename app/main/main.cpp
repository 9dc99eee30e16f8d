// The process entry point. The program takes no arguments; it ends in
// ExitProcess with the main dialog's result, or 255 when start-up fails.
// On the stand-in it first needs a screen to show its windows on; without one
// it ends at once with exit code 1, since nobody could see or end it.
#include "app/process.h"

#if CASEBENCH_STANDIN
#include "platform/display/display.h"
#endif

int main() {
#if CASEBENCH_STANDIN
  if (!UseScreenDisplay()) return 1;
#endif
  ProcessEntry();
}
