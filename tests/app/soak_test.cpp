// A soak of the whole program on the headless display: 100,000 random pieces
// of input, posted as a person's would arrive (clicks on every control but the
// exit button, keys, typing, Alt+mnemonics, cutting, copying, pasting and
// undoing in both boxes, check box toggles, and now and then a timed run whose
// report is answered, sometimes with a click on an operation while it is
// shown). Every 10,000 pieces the texts are set back to where they started and
// the program's holdings are read: the stand-in's counters (OLE strings,
// global blocks, windows, dialog records) must be the same at every reading
// from the first on, and the heap in use must not grow from the first reading
// to the last beyond what the allocator's own bookkeeping may wander by.
//
// The dialog runs in the program's own modal loop. The driver is a private
// message that the dialog posts to itself: each one makes one piece of input
// and posts the next one behind it, so the loop never waits.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator keeps its own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "app/process.h"
#include "bench/operations.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "dialog/dialog_registry.h"
#include "ui/main_dialog.h"

namespace {

constexpr long kPieces = 100000;
constexpr long kReadingEvery = 10000;
// What the allocator's bookkeeping may wander by between two readings of the
// same state (free lists, the queue's blocks, the heap's own caches).
constexpr long long kHeapSlack = 64 * 1024;
constexpr UINT kNextPiece = WM_APP + 1;
constexpr int kLongestText = 160;

constexpr std::int32_t kOperations[] = {kUpperCaseId,    kLowerCaseId,    kToggleCaseId,
                                        kMixedCaseId,    kRot13Id,        kRefUpperCaseId,
                                        kRefLowerCaseId, kRefMixedCaseId};
// The keys a person presses, less those that end the dialog (Esc, Alt+F4).
constexpr WPARAM kKeys[] = {VK_TAB,   VK_LEFT,   VK_RIGHT, VK_UP,     VK_DOWN,  VK_HOME,
                            VK_END,   VK_PRIOR,  VK_NEXT,  VK_DELETE, VK_BACK,  VK_RETURN,
                            VK_SPACE, VK_INSERT, 'A',      'B',       'C',      'E',
                            'L',      'M',       'R',      'T',       'U',      'V',
                            'Z',      '1',       '5',      0xBC,      0xBE,     0xDE};
// Mnemonics, less the exit button's "x".
constexpr char kMnemonics[] = {'u', 'l', 'm', 't', 'r', 'a', '1'};

struct Reading {
  long piece;
  int oleStrings;
  int globalBlocks;
  int windows;
  int dialogRecords;
  long long heap;
};

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Soak {
  std::mt19937 random{20260101};
  HWND dialog = nullptr;
  long pieces = 0;
  long timedRuns = 0;
  int insideOperation = 0;
  bool waiting = false;  // the next piece waits until the operation's box has closed
  bool ended = false;
  std::string sample;
  std::vector<Reading> readings;

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  HWND Control(int id) { return GetDlgItem(dialog, id); }
  bool Ticked() { return SendMessageA(Control(kRepeatId), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageA(window ? window : dialog, message, wParam, lParam);
  }
  void Click(HWND control, int x = 2, int y = 2) {
    Post(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Post(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void Key(WPARAM key, bool control = false, bool shift = false) {
    HWND target = GetFocus();
    if (control) Post(target, WM_KEYDOWN, VK_CONTROL, 1);
    if (shift) Post(target, WM_KEYDOWN, VK_SHIFT, 1);
    Post(target, WM_KEYDOWN, key, 1);
    Post(target, WM_KEYUP, key, 0xC0000001);
    if (shift) Post(target, WM_KEYUP, VK_SHIFT, 0xC0000001);
    if (control) Post(target, WM_KEYUP, VK_CONTROL, 0xC0000001);
  }
  void AltKey(char letter) {
    WPARAM key = static_cast<WPARAM>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    Post(GetFocus(), WM_SYSKEYDOWN, key, 1 << 29);
    Post(GetFocus(), WM_SYSKEYUP, key, 0xC0000001 | (1 << 29));
  }
  HWND Box() { return Control(Below(2) ? kOperationInputId : kOperationOutputId); }

  // One piece of input. While the box is ticked, only the planned timed runs
  // may press an operation: anything else unticks it first.
  void MakePiece() {
    bool onExit = GetFocus() == Control(kExitButtonId);
    // Texts stay short, so that a timed run stays short too: a long one is
    // selected whole and deleted.
    for (int id : {kOperationInputId, kOperationOutputId}) {
      if (GetWindowTextLengthA(Control(id)) > kLongestText) {
        Click(Control(id));
        Key('A', true);
        Key(VK_DELETE);
        return;
      }
    }
    if (Ticked()) {
      if (Below(64) == 0) {
        ++timedRuns;
        Click(Control(kOperations[Below(8)]));
      } else {
        Click(Control(kRepeatId));
      }
      return;
    }
    switch (Below(16)) {
      case 0:
      case 1:
        Click(Control(kOperations[Below(8)]));
        break;
      case 2:
      case 3:
        Click(Box(), Below(300), Below(60));
        break;
      case 4:
      case 5:
      case 6: {
        WPARAM key = kKeys[Below(sizeof kKeys / sizeof kKeys[0])];
        // Enter and Space press the focused button: not the exit button.
        if (onExit && (key == VK_RETURN || key == VK_SPACE)) key = VK_TAB;
        Key(key, false, Below(4) == 0);
        break;
      }
      case 7:
      case 8:
      case 9: {  // typing into a box
        HWND box = Box();
        if (GetFocus() != box) Click(box, Below(300), Below(60));
        static const char kTyped[] = "abcdefghijklmnopqrstuvwyz ABCDE'.,-0123\xD6\xE4\xE9";
        Post(box, WM_CHAR, static_cast<unsigned char>(kTyped[Below(sizeof kTyped - 1)]), 1);
        break;
      }
      case 10: {  // the clipboard and undo: Ctrl+A, C, X, V, Z in a box
        HWND box = Box();
        if (GetFocus() != box) Click(box, Below(300), Below(60));
        static constexpr WPARAM kEditing[] = {'A', 'C', 'X', 'V', 'Z'};
        Key(kEditing[Below(5)], true);
        break;
      }
      case 11:
        AltKey(kMnemonics[Below(sizeof kMnemonics)]);
        break;
      case 12:
        Click(Control(kRepeatId));
        break;
      case 13:
        Key(Below(2) ? VK_TAB : VK_BACK, false, Below(2) == 0);
        break;
      default:
        Post(Box(), WM_MOUSEMOVE, 0, MAKELPARAM(Below(300), Below(60)));
        break;
    }
  }

  void Read() {
    // The same state at every reading: the texts as they started, the box
    // unticked, the queue empty.
    SetWindowTextA(Control(kOperationInputId), sample.c_str());
    SetWindowTextA(Control(kOperationOutputId), "");
    SendMessageA(Control(kRepeatId), BM_SETCHECK, BST_UNCHECKED, 0);
    // The hooks' record of the report boxes is the test's, not the program's.
    testing_hooks::ClearMessageBoxCalls();
    readings.push_back({pieces, testing_hooks::OpenOleStrings(), testing_hooks::OpenGlobalBlocks(),
                        testing_hooks::LiveWindowCount(), WindowRecordCount(),
                        static_cast<long long>(HeapInUse())});
  }

  void NextPiece() {
    if (insideOperation > 0) {
      // Inside a report's box: let it close; the piece after the operation
      // goes on.
      waiting = true;
      return;
    }
    if (pieces > 0 && pieces % kReadingEvery == 0 &&
        (readings.empty() || readings.back().piece != pieces))
      Read();
    if (pieces == kPieces) {
      ended = true;
      Click(Control(kExitButtonId));
      return;
    }
    ++pieces;
    MakePiece();
    Post(dialog, kNextPiece, 0, 0);
  }
};

Soak* soak = nullptr;

INT Callback(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kNextPiece) {
    soak->NextPiece();
    return 1;
  }
  bool operation = message == WM_COMMAND && IsOperationId(LOWORD(wParam));
  if (message == WM_COMMAND && LOWORD(wParam) == kExitButtonId) {
    EXPECT_TRUE(soak->ended);
  }
  if (operation) ++soak->insideOperation;
  INT answer = MainDialogCallback(dialog, message, wParam, lParam);
  if (operation && --soak->insideOperation == 0 && soak->waiting) {
    soak->waiting = false;
    PostMessageA(dialog, kNextPiece, 0, 0);
  }
  if (message == WM_INITDIALOG) {
    soak->dialog = dialog;
    char text[256] = "";
    GetWindowTextA(GetDlgItem(dialog, kOperationInputId), text, sizeof text);
    soak->sample = text;
    PostMessageA(dialog, kNextPiece, 0, 0);
  }
  return answer;
}

std::int32_t Main() { return RunMainDialog(DefineMainDialog(), Callback); }

// A click on an operation while a report is shown, now and then.
void WhileReportIsOpen(HWND) {
  if (soak->Below(4) == 0 && soak->insideOperation < 2)
    soak->Click(soak->Control(kOperations[soak->Below(8)]));
}

TEST(Soak, HundredThousandPiecesOfInputLeaveTheProgramAsItWas) {
  Soak state;
  state.readings.reserve(kPieces / kReadingEvery);
  soak = &state;
  testing_hooks::AnswerMessageBoxes(WhileReportIsOpen);
  int oleStrings = testing_hooks::OpenOleStrings();
  int windows = testing_hooks::LiveWindowCount();
  EXPECT_EQ(RunProcess(Main), 0);
  testing_hooks::StopAnsweringMessageBoxes();
  testing_hooks::ClearMessageBoxCalls();
  soak = nullptr;

  EXPECT_EQ(state.pieces, kPieces);
  ASSERT_EQ(state.readings.size(), static_cast<std::size_t>(kPieces / kReadingEvery));
  const Reading& first = state.readings.front();
  for (const Reading& reading : state.readings) {
    SCOPED_TRACE("at piece " + std::to_string(reading.piece));
    EXPECT_EQ(reading.oleStrings, first.oleStrings);
    EXPECT_EQ(reading.globalBlocks, first.globalBlocks);
    EXPECT_EQ(reading.windows, first.windows);
    EXPECT_EQ(reading.dialogRecords, first.dialogRecords);
  }
  for (const Reading& reading : state.readings)
    std::printf("soak: at piece %ld the heap holds %lld bytes\n", reading.piece, reading.heap);
  const Reading& last = state.readings.back();
  EXPECT_LE(last.heap - first.heap, kHeapSlack);
  EXPECT_GT(state.timedRuns, 0);
  std::printf("soak: %ld pieces of input, %ld timed runs; heap in use %lld bytes at piece %ld, "
              "%lld at piece %ld; %d windows, %d OLE strings at each reading\n",
              state.pieces, state.timedRuns, first.heap, first.piece, last.heap, last.piece,
              first.windows, first.oleStrings);
  // After the program: all given back.
  EXPECT_EQ(testing_hooks::OpenOleStrings(), oleStrings);
  EXPECT_EQ(testing_hooks::LiveWindowCount(), windows);
}

}  // namespace
