// The process entry point. The program takes no arguments; it ends in
// ExitProcess with the main dialog's result, or 255 when start-up fails.
#include "app/process.h"

int main() { ProcessEntry(); }
