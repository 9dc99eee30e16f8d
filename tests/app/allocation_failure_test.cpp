// Memory that cannot be had, at every place the program asks for it: the whole
// program (start-up, the main dialog, shutdown) runs once per failure point,
// and for each point N, first allocation N alone fails and then every
// allocation from N on. Each run must end normally with exit code 0, give back
// everything it held (OLE strings, global blocks, TLS slots, COM, dialog
// records), record error 7 exactly when an allocation failed, and show texts
// that are right or, where memory was missing, as the failure rules make
// them: an empty result, an empty control text, a report missing the parts
// that could not be made.
//
// The points are counted from the moment of interest to the end of the run:
// from start-up on, from one operation of each id on, and from a timed run of
// each id on. A timed run of a reference conversion makes a new string in
// each of its 100,000 repetitions; there the points are those of the first
// repetitions, of the last ones with the report and shutdown, and a seeded
// sample between (CASEBENCH_ALLOCATION_SAMPLE sets its size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/process.h"
#include "bench/operations.h"
#include "core/error_state.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "dialog/dialog_registry.h"
#include "ui/main_dialog.h"

namespace {

enum class Phase { kStartUp, kOperation, kTimedRun };

// Where the failures start and how many there are (-1: all from there on; 0:
// none).
struct Plan {
  long first;
  long count;
};

struct Outcome {
  std::int32_t exitCode = -1;
  long allocations = 0;  // OLE allocations asked for from the plan's start on
  long failed = 0;
  int error = 0;
  std::vector<std::string> texts;  // the dialog's and its controls' texts at the end
  std::vector<testing_hooks::MessageBoxCall> boxes;
};

constexpr std::int32_t kControlIds[] = {kUpperCaseId,      kLowerCaseId,    kToggleCaseId,
                                        kMixedCaseId,      kRot13Id,        kRefUpperCaseId,
                                        kRefLowerCaseId,   kRefMixedCaseId, kOperationInputId,
                                        kOperationOutputId, kRepeatId,      kExitButtonId};

// Where Outcome::texts holds the title and the two boxes.
constexpr std::size_t kTitle = 0;
constexpr std::size_t kInput = 9;
constexpr std::size_t kOutput = 10;
static_assert(kControlIds[kInput - 1] == kOperationInputId &&
              kControlIds[kOutput - 1] == kOperationOutputId);

// The state of the run in progress.
Phase phase;
std::int32_t operationId;
Plan plan;
long allocatedAtStart;
Outcome* outcome;

std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

void Arm() {
  allocatedAtStart = testing_hooks::OleStringsAllocated();
  testing_hooks::FailOleAllocationsAt(plan.first, plan.count);
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

INT Callback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kExitButtonId) {
    outcome->texts.push_back(TextOf(dialog));
    for (std::int32_t id : kControlIds) outcome->texts.push_back(TextOf(GetDlgItem(dialog, id)));
  }
  INT answer = MainDialogCallback(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    if (phase == Phase::kTimedRun)
      SendMessageA(GetDlgItem(dialog, kRepeatId), BM_SETCHECK, BST_CHECKED, 0);
    if (phase != Phase::kStartUp) {
      Arm();
      Click(dialog, operationId);
    }
    Click(dialog, kExitButtonId);
  }
  return answer;
}

std::int32_t Main() { return RunMainDialog(DefineMainDialog(), Callback); }

class AllocationFailure : public testing::Test {
 protected:
  void SetUp() override {
    // A fixed time of day makes every report read the same.
    SYSTEMTIME noon{};
    noon.wHour = 12;
    testing_hooks::SetLocalTime(noon);
    testing_hooks::AnswerMessageBoxes(nullptr);
  }
  void TearDown() override {
    testing_hooks::FailOleAllocationsAt(0, 0);
    testing_hooks::StopAnsweringMessageBoxes();
    testing_hooks::ClearMessageBoxCalls();
    testing_hooks::ClearLocalTime();
  }

  // One whole run of the program with the plan, checked for what it gave back.
  Outcome Run(Phase runPhase, std::int32_t id, Plan runPlan) {
    Outcome result;
    phase = runPhase;
    operationId = id;
    plan = runPlan;
    outcome = &result;
    int oleStrings = testing_hooks::OpenOleStrings();
    int globalBlocks = testing_hooks::OpenGlobalBlocks();
    int tlsSlots = testing_hooks::TlsSlotsInUse();
    testing_hooks::ClearMessageBoxCalls();
    ClearRecordedError();
    if (phase == Phase::kStartUp) Arm();
    result.exitCode = RunProcess(Main);
    result.failed = testing_hooks::FailedOleAllocations();
    result.allocations = testing_hooks::OleStringsAllocated() - allocatedAtStart + result.failed;
    testing_hooks::FailOleAllocationsAt(0, 0);
    result.error = RecordedError();
    result.boxes = testing_hooks::MessageBoxCalls();
    EXPECT_EQ(testing_hooks::OpenOleStrings(), oleStrings);
    EXPECT_EQ(testing_hooks::OpenGlobalBlocks(), globalBlocks);
    EXPECT_EQ(testing_hooks::TlsSlotsInUse(), tlsSlots);
    EXPECT_EQ(testing_hooks::ComInitializations(), 0);
    EXPECT_EQ(WindowRecordCount(), 0);
    return result;
  }

  // Runs the phase at each point and both ways; returns how many points ran.
  long RunEveryPoint(Phase runPhase, std::int32_t id, bool sampled) {
    Outcome clean = Run(runPhase, id, {0, 0});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(clean.error, 0);
    EXPECT_EQ(clean.boxes.size(), runPhase == Phase::kTimedRun ? 1u : 0u);
    std::vector<long> points;
    if (sampled) {
      constexpr long kHead = 12, kTail = 40;
      for (long n = 1; n <= kHead; ++n) points.push_back(n);
      std::mt19937 random(static_cast<unsigned>(id));
      std::uniform_int_distribution<long> between(kHead + 1, clean.allocations - kTail);
      for (long i = 0; i < SampleSize(); ++i) points.push_back(between(random));
      for (long n = clean.allocations - kTail + 1; n <= clean.allocations; ++n) points.push_back(n);
      std::sort(points.begin(), points.end());
      points.erase(std::unique(points.begin(), points.end()), points.end());
    } else {
      for (long n = 1; n <= clean.allocations; ++n) points.push_back(n);
    }
    // Past the last point a run completes without a failure.
    points.push_back(clean.allocations + 1);
    for (long n : points) {
      for (long count : {1L, -1L}) {
        SCOPED_TRACE("id " + std::to_string(id) + ", allocation " + std::to_string(n) +
                     (count == 1 ? " alone" : " and all after it"));
        Outcome failing = Run(runPhase, id, {n, count});
        ExpectWithin(failing, clean, n > clean.allocations);
        if (testing::Test::HasFailure()) return 0;
      }
    }
    return static_cast<long>(points.size()) - 1;
  }

  static long SampleSize() {
    const char* size = std::getenv("CASEBENCH_ALLOCATION_SAMPLE");
    return size ? std::atol(size) : 8;
  }

  // What a run with failures may show, next to the clean run.
  static void ExpectWithin(const Outcome& failing, const Outcome& clean, bool pastTheEnd) {
    EXPECT_EQ(failing.exitCode, 0);
    if (pastTheEnd) {
      EXPECT_EQ(failing.failed, 0);
    } else {
      EXPECT_GT(failing.failed, 0);
    }
    EXPECT_EQ(failing.error, failing.failed > 0 ? kErrorOutOfMemory : 0);
    if (failing.failed == 0) {
      EXPECT_EQ(failing.texts, clean.texts);
    } else {
      // A text that could not be had is empty; an empty caption is the
      // title " "; a reference conversion without memory for its result
      // gives back its input.
      ASSERT_EQ(failing.texts.size(), clean.texts.size());
      for (std::size_t i = 0; i < clean.texts.size(); ++i)
        EXPECT_TRUE(failing.texts[i] == clean.texts[i] || failing.texts[i].empty() ||
                    (i == kTitle && failing.texts[i] == " ") ||
                    (i == kOutput && failing.texts[i] == clean.texts[kInput]))
            << "'" << failing.texts[i] << "' for '" << clean.texts[i] << "'";
    }
    ASSERT_EQ(failing.boxes.size(), clean.boxes.size());
    for (std::size_t i = 0; i < clean.boxes.size(); ++i) {
      EXPECT_EQ(failing.boxes[i].caption, "Information");
      EXPECT_EQ(failing.boxes[i].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
      if (failing.failed == 0) {
        EXPECT_EQ(failing.boxes[i].text, clean.boxes[i].text);
      } else {
        EXPECT_TRUE(IsReportWithPartsMissing(failing.boxes[i].text, clean.boxes[i].text))
            << failing.boxes[i].text;
      }
    }
  }

  // The report is made of seven parts joined in order; a part that could not
  // be made is missing, and a join that could not be made leaves only what is
  // joined after it. An input that could not be read is empty, and its count
  // is 0; a mask that could not be made is empty, and a figure without its
  // mask is written plain (the seconds, always 0 here, as "0").
  static bool IsReportWithPartsMissing(const std::string& text, const std::string& full) {
    const char* const fixed[] = {"Repeated:           100,000 times.\r\n", "Processed:      ",
                                 "  bytes.\r\n", "Elapsed time:  ", "  seconds."};
    // The two figures are what stands between the fixed parts in the full text.
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 5; ++i) {
      std::size_t found = full.find(fixed[i], at);
      if (found == std::string::npos) return false;
      if (found > at) parts.push_back(full.substr(at, found - at));
      parts.push_back(fixed[i]);
      at = found + std::string(fixed[i]).size();
    }
    if (parts.size() != 7) return false;
    std::vector<std::vector<std::string>> forms;
    for (const std::string& part : parts) forms.push_back({part, ""});
    std::string plain;
    for (char c : parts[2])
      if (c >= '0' && c <= '9') plain += c;
    forms[2].insert(forms[2].end(), {"    0", plain, "0"});
    forms[5].push_back("0");
    return MatchesForms(text, 0, forms, 0);
  }

  // Whether text[at...] is one form of each part from `part` on, in order.
  static bool MatchesForms(const std::string& text, std::size_t at,
                           const std::vector<std::vector<std::string>>& forms, std::size_t part) {
    if (part == forms.size()) return at == text.size();
    for (const std::string& form : forms[part])
      if (text.compare(at, form.size(), form) == 0 &&
          MatchesForms(text, at + form.size(), forms, part + 1))
        return true;
    return false;
  }
};

TEST_F(AllocationFailure, StartUpAndShutdown) {
  long points = RunEveryPoint(Phase::kStartUp, 0, false);
  EXPECT_GT(points, 0);
  std::printf("start-up and shutdown: %ld allocation failure points\n", points);
}

TEST_F(AllocationFailure, OneOperationOfEachId) {
  long points = 0;
  for (std::int32_t id = kUpperCaseId; id <= kRefMixedCaseId; ++id)
    points += RunEveryPoint(Phase::kOperation, id, false);
  std::printf("one operation of each id: %ld allocation failure points\n", points);
}

// One id per case, so that the runs of 100,000 repetitions share the cores.
class TimedRunFailure : public AllocationFailure,
                        public testing::WithParamInterface<std::int32_t> {};

TEST_P(TimedRunFailure, EveryPoint) {
  std::int32_t id = GetParam();
  long points = RunEveryPoint(Phase::kTimedRun, id, id >= kRefUpperCaseId);
  EXPECT_GT(points, 0);
  std::printf("a timed run of id %d: %ld allocation failure points\n", id, points);
}

INSTANTIATE_TEST_SUITE_P(EachId, TimedRunFailure,
                         testing::Range(kUpperCaseId, kRefMixedCaseId + 1));

}  // namespace
