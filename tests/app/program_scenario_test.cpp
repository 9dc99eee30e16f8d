// The whole program in use: start-up, the main dialog as defined, timed runs
// with their report boxes, and shutdown. Only the Win32 API and the program's
// own code are used, so the same scenarios run against the stand-in and
// against the real Win32.
//
// Clicks are posted to the controls, and behind each the test posts its next
// step: a message of the program's own range that reaches the dialog's
// callback. The report box has no owner, so while it runs its own loop the
// dialog's messages keep coming: a step taken there finds the box as the
// active window, reads its text from the box's static control and closes it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/process.h"
#include "bench/operations.h"
#include "core/case_tables.h"
#include "core/fp_mode.h"
#include "platform/win32.h"
#include "tests/app/clock_watch.h"
#include "tests/support/floating_point_test_support.h"
#include "dialog/dialog_registry.h"
#include "ui/main_dialog.h"

namespace {

constexpr UINT kStep = WM_APP + 20;  // wParam: the step's index; lParam: attempts so far
constexpr int kBoxTextId = 0xFFFF;   // a message box's static control with the text
constexpr int kAttempts = 100000;    // steps that wait for a box give up after these

const char kSample[] =
    "Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6";

std::string TextOf(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A system cursor loaded as the dialog layer loads it (LR_DEFAULTSIZE: Windows
// gives a cursor of another size another handle).
HCURSOR SystemCursor(WORD id) {
  return static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(id), IMAGE_CURSOR, 0, 0,
                                         LR_SHARED | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE));
}

// A report box as a step found it open.
struct Report {
  HWND box;
  HWND owner;
  std::string caption;
  std::string text;
  bool ok;
  bool cancel;
  bool dialogEnabled;  // the main dialog still takes input
  std::string output;  // the main dialog's result box meanwhile
  HCURSOR cursor;
};

// A step gets the dialog and answers false while what it waits for is not
// there yet; it is then posted again.
using Step = bool (*)(HWND dialog);

std::vector<Step> steps;
std::vector<Report> reports;
std::vector<WORD> commands;  // ids of the clicks and keys the callback saw as WM_COMMAND
bool gaveUp = false;

void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  PostMessageA(window, message, wParam, lParam);
}
void Click(HWND dialog, int id) { Post(GetDlgItem(dialog, id), BM_CLICK); }

// The active window when it is a report box not read before.
HWND NewReportBox(HWND dialog) {
  HWND active = GetActiveWindow();
  if (active == nullptr || active == dialog || !IsWindowVisible(active)) return nullptr;
  for (const Report& report : reports)
    if (report.box == active) return nullptr;
  return active;
}

bool ReadReport(HWND dialog) {
  HWND box = NewReportBox(dialog);
  if (box == nullptr) return false;
  reports.push_back({box, reinterpret_cast<HWND>(GetWindowLongPtrA(box, GWLP_HWNDPARENT)),
                     TextOf(box), TextOf(GetDlgItem(box, kBoxTextId)),
                     GetDlgItem(box, IDOK) != nullptr, GetDlgItem(box, IDCANCEL) != nullptr,
                     IsWindowEnabled(dialog) != FALSE, TextOf(GetDlgItem(dialog, kOperationOutputId)),
                     GetCursor()});
  return true;
}

// Presses OK on the report read last that is still open.
bool CloseReport(HWND) {
  for (auto report = reports.rbegin(); report != reports.rend(); ++report) {
    if (IsWindow(report->box)) {
      Post(report->box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
           reinterpret_cast<LPARAM>(GetDlgItem(report->box, IDOK)));
      return true;
    }
  }
  return false;
}

INT Recording(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
  INT answer = MainDialogCallback(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG && !steps.empty()) Post(dialog, kStep, 0, 0);
  if (message == kStep && wParam < steps.size()) {
    if (steps[wParam](dialog)) {
      if (wParam + 1 < steps.size()) Post(dialog, kStep, wParam + 1, 0);
    } else if (lParam < kAttempts) {
      Post(dialog, kStep, wParam, lParam + 1);
    } else {
      gaveUp = true;
      if (wParam + 1 < steps.size()) Post(dialog, kStep, wParam + 1, 0);
    }
  }
  return answer;
}

// Runs the program, start-up to shutdown, through the steps; its exit code.
std::int32_t RunProgram(std::vector<Step> scenario) {
  steps = std::move(scenario);
  reports.clear();
  commands.clear();
  gaveUp = false;
  std::int32_t exitCode =
      RunProcess([] { return RunMainDialog(DefineMainDialog(), Recording); });
  steps.clear();
  return exitCode;
}

// The report of a timed run, with any elapsed time written as FormatNumber
// writes it with "0.0000": digits, the point and four decimals.
std::string WithSeconds(const std::string& report, std::string* seconds) {
  const std::string before = "\r\nElapsed time:  ";
  const std::string after = "  seconds.";
  std::size_t start = report.find(before);
  if (start == std::string::npos || report.size() < start + before.size() + after.size() ||
      report.compare(report.size() - after.size(), after.size(), after) != 0)
    return report;
  start += before.size();
  *seconds = report.substr(start, report.size() - after.size() - start);
  return report.substr(0, start) + "<seconds>" + after;
}

bool IsSecondsField(const std::string& field) {
  std::size_t point = field.find('.');
  if (point == std::string::npos || point == 0 || field.size() - point != 5) return false;
  for (std::size_t i = 0; i < field.size(); ++i)
    if (i != point && !std::isdigit(static_cast<unsigned char>(field[i]))) return false;
  return true;
}

constexpr char kSampleReport[] =
    "Repeated:           100,000 times.\r\nProcessed:      4,100,000  bytes.\r\n"
    "Elapsed time:  <seconds>  seconds.";

class ProgramScenario : public testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "the sample text and results are Windows-1252";
  }
  void TearDown() override { WatchClockReadings(false); }
};

void ExpectSampleReport(const Report& report, const char* what) {
  std::string seconds;
  EXPECT_EQ(WithSeconds(report.text, &seconds), kSampleReport) << what;
  EXPECT_TRUE(IsSecondsField(seconds)) << what << ": '" << seconds << "'";
  EXPECT_EQ(report.caption, "Information") << what;
  EXPECT_EQ(report.owner, nullptr) << what;
  EXPECT_TRUE(report.ok && !report.cancel) << what;
  EXPECT_TRUE(report.dialogEnabled) << what;
}

// Where the controls stand in the dialog's client area, in pixels, with the
// dialog font at 96 dpi (dialog base units 6 x 13): the same on both targets.
struct Placed {
  int id;
  RECT rect;
};
std::vector<Placed> placed;
RECT clientRect{};

bool MeasureControls(HWND dialog) {
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  clientRect = client;
  // A dialog frame is as wide on every side; the caption sits above.
  int frame = (window.right - window.left - client.right) / 2;
  POINT origin{window.left + frame, window.bottom - frame - client.bottom};
  for (int id : {kUpperCaseId, kLowerCaseId, kMixedCaseId, kToggleCaseId, kRot13Id,
                 kRefUpperCaseId, kRefLowerCaseId, kRefMixedCaseId, kRepeatId, kExitButtonId,
                 kOperationInputId, kOperationOutputId}) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    placed.push_back({id, {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x,
                           rect.bottom - origin.y}});
  }
  return true;
}

TEST_F(ProgramScenario, ControlsStandAtTheSamePixelsOnEveryTarget) {
  placed.clear();
  EXPECT_EQ(RunProgram({MeasureControls,
                        [](HWND d) { return Post(d, WM_KEYDOWN, VK_ESCAPE, 1), true; }}),
            0);
  EXPECT_EQ(clientRect.right, 461);
  EXPECT_EQ(clientRect.bottom, 154);
  const Placed expected[] = {
      {kUpperCaseId, {261, 23, 351, 46}},      {kLowerCaseId, {261, 46, 351, 68}},
      {kMixedCaseId, {261, 68, 351, 91}},      {kToggleCaseId, {261, 101, 351, 124}},
      {kRot13Id, {261, 124, 351, 146}},        {kRefUpperCaseId, {363, 23, 453, 46}},
      {kRefLowerCaseId, {363, 46, 453, 68}},   {kRefMixedCaseId, {363, 68, 453, 91}},
      {kRepeatId, {363, 98, 461, 120}},        {kExitButtonId, {363, 124, 453, 146}},
      {kOperationInputId, {8, 23, 248, 72}},   {kOperationOutputId, {8, 96, 248, 145}},
  };
  ASSERT_EQ(placed.size(), std::size(expected));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const RECT& a = placed[i].rect;
    const RECT& b = expected[i].rect;
    EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        << expected[i].id << ": " << a.left << "," << a.top << " " << a.right << "," << a.bottom;
  }
}

// A click on another operation while the first report is open runs it
// nested, with its own report; the first report closes after the second.
TEST_F(ProgramScenario, TimedRunReportsAndAClickWhileItIsOpenRunsANestedOne) {
  static bool modeAfterTheRun;
  modeAfterTheRun = false;
  EXPECT_EQ(RunProgram({
                [](HWND d) { return Click(d, kRepeatId), true; },
                [](HWND d) { return Click(d, kUpperCaseId), true; },
                [](HWND d) {
                  if (!ReadReport(d)) return false;
                  // What a careless platform function could leave behind
                  // in the box.
                  DisturbFloatingPointMode();
                  return true;
                },
                [](HWND d) { return Click(d, kRefLowerCaseId), true; },
                ReadReport,
                CloseReport,
                CloseReport,
                [](HWND d) {
                  modeAfterTheRun = ProcessModeInForce();
                  return Post(d, WM_KEYDOWN, VK_ESCAPE, 1), true;
                },
            }),
            0);
  EXPECT_FALSE(gaveUp);
  ASSERT_EQ(reports.size(), 2u);
  ExpectSampleReport(reports[0], "first report");
  ExpectSampleReport(reports[1], "nested report");
  EXPECT_NE(reports[0].box, reports[1].box);
  // Each run wrote its result before its report showed.
  EXPECT_EQ(reports[0].output,
            "HERE'S SOME TEXT: \xD6VERS\xC4TT \xC9\xD1\xDC\xC5\xC4\xD6 \xC9\xD1\xDC\xC5\xC4 \xD6");
  EXPECT_EQ(reports[1].output,
            "here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6");
  EXPECT_EQ(commands, (std::vector<WORD>{kRepeatId, kUpperCaseId, kRefLowerCaseId, kExitButtonId}));
  EXPECT_TRUE(modeAfterTheRun);
}

// The byte count of a timed run is the input's length times 100,000, exact
// past 32 bits.
struct CountCase {
  std::size_t length;
  const char* processed;
};
const CountCase kCountCases[] = {
    {41, "      4,100,000"},
    {1, "      100,000"},
    {0, "          0"},
    // Just past the largest count that 32 bits with a sign hold.
    {21475, "      2,147,500,000"},
};
std::size_t countCase = 0;

TEST_F(ProgramScenario, ReportCountsEveryByteInSixtyFourBits) {
  std::vector<Step> scenario{[](HWND d) {
    countCase = 0;
    return Click(d, kRepeatId), true;
  }};
  for (std::size_t i = 0; i < std::size(kCountCases); ++i) {
    scenario.push_back([](HWND d) {
      std::string input(kCountCases[countCase].length, 'a');
      SetWindowTextA(GetDlgItem(d, kOperationInputId), input.c_str());
      return Click(d, kUpperCaseId), true;
    });
    scenario.push_back(ReadReport);
    scenario.push_back([](HWND d) { return ++countCase, CloseReport(d); });
  }
  scenario.push_back([](HWND d) { return Post(d, WM_KEYDOWN, VK_ESCAPE, 1), true; });
  EXPECT_EQ(RunProgram(scenario), 0);
  EXPECT_FALSE(gaveUp);
  ASSERT_EQ(reports.size(), std::size(kCountCases));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const CountCase& c = kCountCases[i];
    std::string line = std::string("\r\nProcessed:") + c.processed + "  bytes.\r\n";
    EXPECT_NE(reports[i].text.find(line), std::string::npos) << c.length << ": " << reports[i].text;
    EXPECT_TRUE(reports[i].output == std::string(c.length, 'A')) << c.length;
  }
}

TEST_F(ProgramScenario, WaitCursorFromTheFirstClockReadingToTheLast) {
  EXPECT_EQ(RunProgram({
                [](HWND d) { return Click(d, kRepeatId), true; },
                [](HWND d) {
                  SetCursor(SystemCursor(32512));
                  WatchClockReadings(true);
                  return Click(d, kMixedCaseId), true;
                },
                [](HWND d) {
                  if (!ReadReport(d)) return false;
                  WatchClockReadings(false);
                  return true;
                },
                CloseReport,
                [](HWND d) { return Click(d, kExitButtonId), true; },
            }),
            0);
  EXPECT_FALSE(gaveUp);
  HCURSOR wait = SystemCursor(32514);
  EXPECT_EQ(CursorsAtClockReadings(), (std::vector<HCURSOR>{wait, wait}));
  ASSERT_EQ(reports.size(), 1u);
  // Gone before the report shows (the box may show the cursor of whatever
  // window is under the mouse).
  EXPECT_NE(reports[0].cursor, wait);
  EXPECT_NE(reports[0].cursor, nullptr);
}

// The exit button, Esc and the close box, each after a timed run whose
// report was closed, end the program with 0, with its tables and windows
// gone.
TEST_F(ProgramScenario, EachEndingAfterATimedRunExitsWithZero) {
  struct Way {
    const char* name;
    Step ending;
    std::vector<WORD> commands;
  } ways[] = {
      {"the exit button",
       [](HWND d) { return Click(d, kExitButtonId), true; },
       {kRepeatId, kRot13Id, kExitButtonId}},
      {"Esc",
       [](HWND d) { return Post(d, WM_KEYDOWN, VK_ESCAPE, 1), true; },
       {kRepeatId, kRot13Id, kExitButtonId}},
      {"the close box",
       [](HWND d) { return Post(d, WM_SYSCOMMAND, SC_CLOSE, 0), true; },
       {kRepeatId, kRot13Id}},
  };
  for (const Way& way : ways) {
    EXPECT_EQ(RunProgram({
                  [](HWND d) { return Click(d, kRepeatId), true; },
                  [](HWND d) { return Click(d, kRot13Id), true; },
                  ReadReport,
                  CloseReport,
                  way.ending,
              }),
              0)
        << way.name;
    EXPECT_FALSE(gaveUp) << way.name;
    ASSERT_EQ(reports.size(), 1u) << way.name;
    ExpectSampleReport(reports[0], way.name);
    EXPECT_FALSE(IsWindow(reports[0].box)) << way.name;
    EXPECT_EQ(commands, way.commands) << way.name;
    EXPECT_TRUE(upperTable.Empty() && lowerTable.Empty() && toggleTable.Empty() &&
                classTable.Empty())
        << way.name;
    EXPECT_EQ(WindowRecordCount(), 0) << way.name;
  }
}

}  // namespace
