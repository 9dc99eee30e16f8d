// Dispatch, the single run and the timed run with its report, on a small
// dialog that holds the three controls dispatch uses. The clock is set by the
// stand-in's hooks so that the report's seconds are exact, and report boxes
// are answered by the hook. The wait cursor around the run, the result shown
// before the report, the floating-point state after the box and the byte
// count past 32 bits are checked on both targets by the program's scenario
// tests (tests/app).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/operations.h"
#include "bench/report.h"
#include "bench/run_operation.h"
#include "core/case_tables.h"
#include "core/fp_mode.h"
#include "platform/testing.h"
#include "tests/bench/time_of_day.h"
#include "platform/win32.h"
#include "dialog/dialog_controls.h"
#include "dialog/dialog_layer.h"

namespace {

// The clock's readings, one per GetLocalTime, in order; the last one repeats.
std::vector<SYSTEMTIME> readings;
std::size_t nextReading = 0;
// The cursor shown at each reading, and while the report box is open.
std::vector<HCURSOR> cursorsAtReadings;
// While set, no memory can be had from the first reading of the clock to the
// second: the repetitions in between must reuse what they have.
bool noMemoryDuringTheLoop = false;
// The tick count at the last reading and when the report box opened.
DWORD tickAtLastReading = 0;
DWORD tickAtReport = 0;

void NextReading() {
  cursorsAtReadings.push_back(GetCursor());
  tickAtLastReading = GetTickCount();
  if (noMemoryDuringTheLoop) {
    testing_hooks::FailNextOleAllocations(nextReading == 0 ? 1000000 : 0);
  }
  if (readings.empty()) return;
  testing_hooks::SetLocalTime(readings[nextReading < readings.size() ? nextReading
                                                                     : readings.size() - 1]);
  ++nextReading;
}

class Dispatch : public testing::Test {
 protected:
  void SetUp() override {
    BuildCaseTables();
    dialog = NewDialog(nullptr, ByteString("Dispatch"), 0, 0, 200, 100, 0, 0);
    ASSERT_NE(dialog, nullptr);
    AddControl(TextBox, dialog, kOperationInputId, ByteString(), 0, 0, 100, 20,
               ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, WS_EX_CLIENTEDGE);
    AddControl(TextBox, dialog, kOperationOutputId, ByteString(), 0, 30, 100, 20,
               ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, WS_EX_CLIENTEDGE);
    AddControl(CheckBox, dialog, kRepeatId, ByteString("100,000 times "), 0, 60, 60, 14, 0, 0);
    readings.clear();
    nextReading = 0;
    cursorsAtReadings.clear();
    noMemoryDuringTheLoop = false;
    testing_hooks::OnGetLocalTime(NextReading);
    testing_hooks::ClearMessageBoxCalls();
    testing_hooks::AnswerMessageBoxes([](HWND) { tickAtReport = GetTickCount(); });
  }
  void TearDown() override {
    noMemoryDuringTheLoop = false;
    testing_hooks::FailNextOleAllocations(0);
    testing_hooks::StopAnsweringMessageBoxes();
    testing_hooks::OnGetLocalTime(nullptr);
    testing_hooks::ClearLocalTime();
    DestroyWindow(dialog);
    ReleaseCaseTables();
  }
  void SetInput(const std::string& text) {
    SetControlText(dialog, kOperationInputId, ByteString(text));
  }
  std::string Output() { return std::string(GetControlText(dialog, kOperationOutputId).View()); }
  void Tick() { SendMessageA(GetDlgItem(dialog, kRepeatId), BM_SETCHECK, BST_CHECKED, 0); }
  // The report of one timed run of `id`, the clock reading `start` and
  // then `end`.
  std::string TimedReport(std::int32_t id, SYSTEMTIME start, SYSTEMTIME end) {
    Tick();
    readings = {start, end};
    RunOperation(dialog, id);
    auto calls = testing_hooks::MessageBoxCalls();
    if (calls.size() != 1) return "boxes: " + std::to_string(calls.size());
    EXPECT_EQ(calls[0].owner, nullptr);
    EXPECT_EQ(calls[0].caption, "Information");
    EXPECT_EQ(calls[0].type, 64u);
    return calls[0].text;
  }

  HWND dialog = nullptr;
};

std::string Report(const char* processed, const char* seconds) {
  return std::string("Repeated:           100,000 times.\r\nProcessed:") + processed +
         "  bytes.\r\nElapsed time:  " + seconds + "  seconds.";
}

TEST_F(Dispatch, SingleRunWritesTheOutputAndShowsNoReport) {
  SetInput("Hello, World!");
  RunOperation(dialog, kRot13Id);
  EXPECT_EQ(Output(), "Uryyb, Jbeyq!");
  EXPECT_EQ(GetControlText(dialog, kOperationInputId).View(), "Hello, World!");
  SetInput("");
  RunOperation(dialog, kUpperCaseId);
  EXPECT_EQ(Output(), "");
  EXPECT_TRUE(testing_hooks::MessageBoxCalls().empty());
  EXPECT_TRUE(cursorsAtReadings.empty());
}

TEST_F(Dispatch, NoMemoryForTheInputGivesAnEmptyResultAndLeaksNothing) {
  for (std::int32_t id : {kUpperCaseId, kRefUpperCaseId}) {
    SetInput("abc");
    SetControlText(dialog, kOperationOutputId, ByteString("stale"));
    int open = testing_hooks::OpenOleStrings();
    testing_hooks::FailNextOleAllocations(1);
    RunOperation(dialog, id);
    testing_hooks::FailNextOleAllocations(0);
    EXPECT_EQ(Output(), "") << id;
    EXPECT_EQ(GetControlText(dialog, kOperationInputId).View(), "abc") << id;
    EXPECT_EQ(testing_hooks::OpenOleStrings(), open) << id;
  }
}

TEST_F(Dispatch, ReportOfTheSampleIsExact) {
  // 41 bytes of Windows-1252 text.
  SetInput("Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6");
  // A start reading three milliseconds after the whole second: stored as a
  // 32-bit float it would have become 18:30:00.000 and added 3 ms.
  EXPECT_EQ(TimedReport(kUpperCaseId, TimeOfDay(18, 30, 0, 3), TimeOfDay(18, 30, 1, 237)),
            Report("      4,100,000", "1.2340"));
  EXPECT_EQ(Output(), "HERE'S SOME TEXT: \xD6VERS\xC4TT \xC9\xD1\xDC\xC5\xC4\xD6 \xC9\xD1\xDC\xC5\xC4 \xD6");
}

TEST_F(Dispatch, SecondsAreExactForEveryStartReading) {
  SetInput("x");
  struct Case {
    SYSTEMTIME start, end;
    const char* seconds;
  } cases[] = {
      {TimeOfDay(0, 0, 0, 0), TimeOfDay(0, 0, 0, 0), "0.0000"},
      {TimeOfDay(1, 0, 0, 1), TimeOfDay(1, 0, 0, 1), "0.0000"},
      {TimeOfDay(12, 0, 0, 1), TimeOfDay(12, 0, 0, 1), "0.0000"},
      {TimeOfDay(23, 59, 59, 990), TimeOfDay(23, 59, 59, 997), "0.0070"},
      // Across local midnight the clock restarts at 0.
      {TimeOfDay(23, 59, 59, 999), TimeOfDay(0, 0, 0, 4), "0.0050"},
      {TimeOfDay(23, 59, 58, 500), TimeOfDay(0, 0, 1, 0), "2.5000"},
      // The local time put back an hour during the run.
      {TimeOfDay(2, 30, 0, 0), TimeOfDay(1, 30, 1, 500), "-3598.5000"},
  };
  for (const Case& c : cases) {
    testing_hooks::ClearMessageBoxCalls();
    nextReading = 0;
    EXPECT_EQ(TimedReport(kLowerCaseId, c.start, c.end), Report("      100,000", c.seconds))
        << c.start.wHour << ":" << c.start.wMinute << ":" << c.start.wSecond << "."
        << c.start.wMilliseconds;
  }
}

// The repetitions of a timed run reuse the work and result strings that the
// run was given: with strings of the input's length in hand, not one of the
// 100,000 repetitions of an in-place operation needs memory.
TEST_F(Dispatch, TimedRunReusesTheWorkAndResultStrings) {
  const ByteString input("abc Def");
  SYSTEMTIME noon = TimeOfDay(12, 0, 0, 0);
  for (std::int32_t id = kUpperCaseId; id <= kRot13Id; ++id) {
    ByteString work, result;
    ApplyOperation(id, input, work, result);
    const std::string expected(result.View());
    SetControlText(dialog, kOperationOutputId, ByteString("stale"));
    testing_hooks::ClearMessageBoxCalls();
    readings = {noon, noon};
    nextReading = 0;
    noMemoryDuringTheLoop = true;
    TimedRun(dialog, id, input, work, result);
    noMemoryDuringTheLoop = false;
    EXPECT_EQ(result.View(), expected) << id;
    EXPECT_EQ(Output(), expected) << id;
    EXPECT_EQ(testing_hooks::MessageBoxCalls().size(), 1u) << id;
  }
}

// The report waits 5 ms after the run before it shows.
TEST_F(Dispatch, ReportShowsFiveMillisecondsAfterTheRun) {
  SetInput("x");
  SYSTEMTIME noon = TimeOfDay(12, 0, 0, 0);
  TimedReport(kUpperCaseId, noon, noon);
  EXPECT_GE(tickAtReport - tickAtLastReading, 5u);
}

// Any nonzero check state asks for the timed run, the indeterminate state
// of a three-state box included.
TEST_F(Dispatch, IndeterminateCheckStateIsTicked) {
  DestroyWindow(GetDlgItem(dialog, kRepeatId));
  HWND threeState = CreateWindowExA(
      0, "BUTTON", "100,000 times ", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, 0, 60, 60, 14, dialog,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRepeatId)), GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(threeState, nullptr);
  SendMessageA(threeState, BM_SETCHECK, BST_INDETERMINATE, 0);
  ASSERT_EQ(IsControlChecked(dialog, kRepeatId), BST_INDETERMINATE);
  SetInput("abc");
  SYSTEMTIME noon = TimeOfDay(12, 0, 0, 0);
  readings = {noon, noon};
  RunOperation(dialog, kUpperCaseId);
  EXPECT_EQ(testing_hooks::MessageBoxCalls().size(), 1u);
  EXPECT_EQ(Output(), "ABC");
}

}  // namespace
