// Start-up and shutdown around the real main dialog: the exit code of each
// way the dialog ends, what is held while it runs and released after it, the
// start-up failure path. Uses the stand-in's counters and hooks. (The program's
// scenario tests run timed runs and their report boxes on both targets.)
#include "app/process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/operations.h"
#include "core/case_tables.h"
#include "core/fp_mode.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/support/floating_point_test_support.h"
#include "dialog/dialog_registry.h"
#include "dialog/dialog_settings.h"
#include "ui/main_dialog.h"

namespace {

// A snapshot taken inside WM_INITDIALOG, when start-up is done and shutdown has not begun.
// RunProgram resets it to false and zero, so a run that never opens the dialog can't pass on
// values from an earlier one.
struct Held {
  bool settings;
  int comInitializations;
  bool mode;  // the process's floating-point mode in force
};

std::vector<UINT> seen;
std::vector<WORD> commands;
Held heldOnInit{};
// Called once per dialog, at the end of WM_INITDIALOG. It is a plain function pointer, so
// scenarios must be lambdas without captures; null means no scenario.
void (*script)(HWND dialog) = nullptr;
bool mainCalled = false;

// Notes each message before passing it on, so messages sent from within MainDialogCallback come
// later in the list than the one that caused them. The snapshot waits until the real callback has
// handled WM_INITDIALOG.
INT Recording(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back(message);
  if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
  INT answer = MainDialogCallback(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    auto* settings = static_cast<const ThreadSettings*>(TlsGetValue(threadSettingsSlot));
    heldOnInit.settings = settings && std::strcmp(settings->faceName, "MS Sans Serif") == 0 &&
                          settings->pointSize == 8;
    heldOnInit.comInitializations = testing_hooks::ComInitializations();
    heldOnInit.mode = ProcessModeInForce();
    if (script) script(dialog);
  }
  return answer;
}

// The program's main function with the recording callback around
// MainDialogCallback.
std::int32_t RecordingMain() {
  mainCalled = true;
  return RunMainDialog(DefineMainDialog(), Recording);
}

// Clears the records first, so what the tests read afterwards belongs to this run alone.
std::int32_t RunProgram(void (*scenario)(HWND)) {
  seen.clear();
  commands.clear();
  heldOnInit = {};
  mainCalled = false;
  script = scenario;
  std::int32_t exitCode = RunProcess(RecordingMain);
  script = nullptr;
  return exitCode;
}

// Posted rather than sent: the script runs inside WM_INITDIALOG, and the click must wait until
// that handler has returned and messages are being fetched.
void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

class Process : public testing::Test {
 protected:
  void SetUp() override {
    // Counts are compared with these baselines, not with zero, so anything already held before the
    // test doesn't count as a leak.
    oleStrings = testing_hooks::OpenOleStrings();
    tlsSlots = testing_hooks::TlsSlotsInUse();
    globalBlocks = testing_hooks::OpenGlobalBlocks();
  }
  // Runs even when an ASSERT ends a test early, so no forced failure or hook reaches the next
  // test.
  void TearDown() override {
    testing_hooks::ExhaustTlsSlots(false);
    testing_hooks::FailNextGlobalAllocs(0);
    testing_hooks::StopAnsweringMessageBoxes();
    testing_hooks::ClearMessageBoxCalls();
    testing_hooks::ClearLocalTime();
    testing_hooks::OnExitProcess(nullptr);
  }
  void ExpectAllReleased(const char* way) {
    EXPECT_EQ(testing_hooks::OpenOleStrings(), oleStrings) << way;
    EXPECT_TRUE(upperTable.Empty() && lowerTable.Empty() && toggleTable.Empty() &&
                classTable.Empty())
        << way;
    EXPECT_EQ(testing_hooks::TlsSlotsInUse(), tlsSlots) << way;
    EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), globalBlocks) << way;
    EXPECT_EQ(testing_hooks::ComInitializations(), 0) << way;
    EXPECT_EQ(WindowRecordCount(), 0) << way;
  }

  int oleStrings = 0;
  int tlsSlots = 0;
  int globalBlocks = 0;
};

TEST_F(Process, EachWayOfEndingExitsWithZeroAndReleasesEverything) {
  struct Way {
    const char* name;
    void (*script)(HWND);
  } ways[] = {
      {"Exit", [](HWND d) { Click(d, kExitButtonId); }},
      {"Esc", [](HWND d) { PostMessageA(d, WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Way& way : ways) {
    EXPECT_EQ(RunProgram(way.script), 0) << way.name;
    EXPECT_TRUE(heldOnInit.settings) << way.name;
    EXPECT_EQ(heldOnInit.comInitializations, 1) << way.name;
    EXPECT_TRUE(heldOnInit.mode) << way.name;
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty()) << way.name;
    // WM_NCDESTROY is the last message a window gets, so seeing it last shows that the window was
    // destroyed completely and the callback stayed attached until then.
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY)) << way.name;
    ExpectAllReleased(way.name);
  }
}

TEST_F(Process, StartUpFailureExitsWith255AndNeverRunsTheProgram) {
  struct Failure {
    const char* name;
    void (*arrange)();
  } failures[] = {
      {"no TLS slot", [] { testing_hooks::ExhaustTlsSlots(true); }},
      {"no memory for the settings", [] { testing_hooks::FailNextGlobalAllocs(1); }},
  };
  for (const Failure& failure : failures) {
    failure.arrange();
    EXPECT_EQ(RunProgram(nullptr), 255) << failure.name;
    EXPECT_FALSE(mainCalled) << failure.name;
    EXPECT_TRUE(seen.empty()) << failure.name;
    EXPECT_EQ(testing_hooks::ComInitializations(), 0) << failure.name;
    EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), globalBlocks) << failure.name;
    // Lifted inside the loop: with the slots still exhausted, the second case would fail for want
    // of a slot and never test the failed allocation.
    testing_hooks::ExhaustTlsSlots(false);
  }
}

// The case tables load the mode again after every character function, so
// the program's main function is the place to see that start-up loaded it.
TEST_F(Process, StartUpLoadsTheFloatingPointModeBeforeTheProgramRuns) {
  // Static, so that the lambda can set it without a capture.
  static bool modeAtMain = false;
  DisturbFloatingPointMode();
  // Proves the disturbance took effect; otherwise the test would pass even if start-up loaded
  // nothing.
  ASSERT_FALSE(ProcessModeInForce());
  EXPECT_EQ(RunProcess([]() -> std::int32_t {
              modeAtMain = ProcessModeInForce();
              return 0;
            }),
            0);
  // Leaves the mode in force for later tests, whatever the run left behind; modeAtMain is already
  // recorded by then.
  LoadFloatingPointMode();
  EXPECT_TRUE(modeAtMain);
}

// Carries the exit code out of ProcessEntry as an exception, since the hook must not return to
// code that expects the process to be over.
struct ExitCode {
  UINT value;
};

TEST_F(Process, EntryPointEndsInExitProcess) {
  // Makes start-up fail, so the entry point reaches its exit without opening a dialog. The
  // expected 255 also differs from the initial 0 of code, so an exit that never happened would
  // show.
  testing_hooks::ExhaustTlsSlots(true);
  testing_hooks::OnExitProcess([](UINT code) { throw ExitCode{code}; });
  UINT code = 0;
  try {
    ProcessEntry();
  } catch (const ExitCode& exit) {
    code = exit.value;
  }
  EXPECT_EQ(code, 255u);
  EXPECT_EQ(testing_hooks::ComInitializations(), 0);
}

}  // namespace
