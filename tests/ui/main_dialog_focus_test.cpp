// Where the keyboard focus of the main dialog is, as the platform gives it:
// after start-up, after a click on each kind of control and after the report
// box of a timed run has closed. The dialog runs as the program runs it,
// driven by posted clicks and by checkpoints: messages of the program's own
// range that the recording callback answers by noting where the focus is.
// Only the Win32 API and the program's own code are used, so the same scenario
// runs against a real Win32 implementation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "dialog/dialog_layer.h"
#include "ui/main_dialog.h"

namespace {

constexpr UINT kCheckpoint = WM_APP + 1;  // wParam: index into the expected table
constexpr UINT kCloseReport = WM_APP + 2;  // wParam: attempts so far

// How the focus is described: the id of the focused control, or one of these.
constexpr int kDialogItself = -100;
constexpr int kNoFocus = -101;
constexpr int kOtherWindow = -102;
constexpr int kLabelId = -1;

struct Seen {
  int focus;
  bool textSelected;  // the focused control is a text box with a selection
  int framed;         // the push button drawn as the default one, or 0
};

std::vector<Seen> seen;
bool reportClosed = false;

const int kButtonIds[] = {110, 111, 113, 112, 114, 115, 116, 117, 2};

int FramedButton(HWND dialog) {
  for (int id : kButtonIds)
    if ((GetWindowLongA(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) return id;
  return 0;
}

Seen FocusOf(HWND dialog) {
  int framed = FramedButton(dialog);
  HWND focus = GetFocus();
  if (focus == nullptr) return {kNoFocus, false, framed};
  if (focus == dialog) return {kDialogItself, false, framed};
  if (GetParent(focus) != dialog) return {kOtherWindow, false, framed};
  DWORD start = 0, end = 0;
  int id = GetDlgCtrlID(focus);
  if (id == 130 || id == 132)
    SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  return {id, start != end, framed};
}

void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  PostMessageA(window, message, wParam, lParam);
}

// A left click at a point near the control's top left corner.
void Click(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  Post(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  Post(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The report box has no owner, so the dialog keeps getting its messages while
// the box runs its own loop: once the box is the active window, it is told to
// close, and the checkpoint after it waits in the queue until the dialog's
// loop runs again.
void CloseReport(HWND dialog, WPARAM attempts, WPARAM checkpoint) {
  HWND active = GetActiveWindow();
  if (active != nullptr && active != dialog && IsWindowVisible(active)) {
    reportClosed = true;
    Post(active, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Post(dialog, kCheckpoint, checkpoint);
  } else if (attempts < 100000) {
    Post(dialog, kCloseReport, attempts + 1);
  } else {
    Post(dialog, kCheckpoint, checkpoint);
  }
}

struct Step {
  const char* what;
  int click;  // the control clicked before the checkpoint, or 0
  Seen expected;
};

// The scenario, in order. The check box starts clear, so the first operation
// click shows no report; ticked, the next one does.
// The dialog has no default button, and a click moves no default frame.
const Step kSteps[] = {
    {"after start-up", 0, {110, false, 0}},
    {"after a click on a push button", 114, {114, false, 0}},
    {"after a click on the upper text box", 130, {130, false, 0}},
    {"after a click on a label", kLabelId, {130, false, 0}},
    {"after a click on the lower text box", 132, {132, false, 0}},
    {"after a click on the check box", 140, {140, false, 0}},
    {"after the report box of a timed run has closed", 111, {110, false, 0}},
};
constexpr WPARAM kReportStep = 6;

INT Recording(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT answer = MainDialogCallback(dialog, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      // Posted before the dialog is shown; each click comes after the
      // checkpoint before it.
      for (WPARAM i = 0; i < std::size(kSteps); ++i) {
        if (kSteps[i].click != 0) Click(dialog, kSteps[i].click);
        if (i == kReportStep)
          Post(dialog, kCloseReport, 0);
        else
          Post(dialog, kCheckpoint, i);
      }
      break;
    case kCheckpoint:
      seen.resize(std::max<std::size_t>(seen.size(), wParam + 1), Seen{kOtherWindow, false, 0});
      seen[wParam] = FocusOf(dialog);
      // The close box only after the last one: posted earlier, it would end
      // the dialog from inside the report box's loop.
      if (wParam + 1 == std::size(kSteps)) Post(dialog, WM_SYSCOMMAND, SC_CLOSE);
      break;
    case kCloseReport:
      CloseReport(dialog, wParam, kReportStep);
      break;
    default:
      break;
  }
  return answer;
}

TEST(MainDialogFocus, AfterStartUpClicksAndTheReportBox) {
  if (GetACP() != 1252) GTEST_SKIP() << "the main dialog's texts are Windows-1252";
  seen.clear();
  reportClosed = false;
  EXPECT_EQ(RunMainDialog(DefineMainDialog(), Recording), 0);
  EXPECT_TRUE(reportClosed);
  ASSERT_EQ(seen.size(), std::size(kSteps));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].focus, kSteps[i].expected.focus) << kSteps[i].what;
    EXPECT_EQ(seen[i].textSelected, kSteps[i].expected.textSelected) << kSteps[i].what;
    EXPECT_EQ(seen[i].framed, kSteps[i].expected.framed) << kSteps[i].what;
  }
}

}  // namespace
