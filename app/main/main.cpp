// The process entry point. The program takes no arguments; it ends in
// ExitProcess with the main dialog's result, or 255 when start-up fails.
// On the stand-in it first needs a screen to show its windows on; without one
// it ends at once with exit code 1, since nobody could see or end it.
//
// The Linux program also answers the two options that Linux programs have,
// before anything else and without a screen: --help and --version (which
// also names the transforms' kernel level on this processor and the levels
// built in), each printed to standard output with exit code 0 (1 when
// standard output cannot take it); any other argument is refused with one line on standard error
// and exit code 2. Without arguments it is the program as on Windows, which
// ignores its command line.
#include "app/process.h"

#if CASEBENCH_STANDIN
#include <cstdio>
#include <cstring>

#include "core/case_kernels.h"
#include "platform/display/display.h"
#include "platform/win32.h"

namespace {

constexpr int kBadUsageExitCode = 2;

void PrintHelp() {
  std::printf(
      "Usage: casebench [--help | --version]\n"
      "\n"
      "Shows the casebench dialog on the screen that DISPLAY names: five\n"
      "table-driven case transforms of 8-bit ANSI text and three reference\n"
      "conversions, each run once or timed 100,000 times.\n"
      "\n"
      "The text is in an ANSI code page, which follows the locale as Windows'\n"
      "system locale would: the language of LC_ALL, else LC_CTYPE, else LANG,\n"
      "picks 874 (Thai) or one of 1250 to 1258 (Central European, Cyrillic,\n"
      "Western, Greek, Turkish, Hebrew, Arabic, Baltic, Vietnamese); any other\n"
      "gives 1252. In this locale the code page is %u. To choose another, start\n"
      "the program in another locale, for instance:\n"
      "\n"
      "  LC_ALL=ru_RU casebench     code page 1251\n"
      "\n"
      "Options:\n"
      "  --help      show this text and end\n"
      "  --version   show the version and the transforms' kernel level, and end\n",
      static_cast<unsigned>(GetACP()));
}

// "transforms: <level> (built: <level>, ...)".
void PrintVersion() {
  std::printf("casebench %s\ntransforms: %s (built:", CASEBENCH_VERSION,
              KernelLevelUserName(SupportedKernelLevel()));
  const char* separator = " ";
  for (KernelLevel level : BuiltKernelLevels()) {
    std::printf("%s%s", separator, KernelLevelUserName(level));
    separator = ", ";
  }
  std::printf(")\n");
}

// The exit code when the arguments end the program before it starts, or -1
// when it is to start.
int AnswerCommandLine(int argc, char** argv) {
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      help = true;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      version = true;
    } else {
      std::fprintf(stderr, "casebench: unknown argument '%s' (casebench --help lists the options)\n",
                   argv[i]);
      return kBadUsageExitCode;
    }
  }
  if (help) {
    PrintHelp();
  } else if (version) {
    PrintVersion();
  } else {
    return -1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int answered = AnswerCommandLine(argc, argv);
  if (answered >= 0) return answered;
  if (!UseScreenDisplay()) return 1;
  ProcessEntry();
}
#else
int main() { ProcessEntry(); }
#endif
