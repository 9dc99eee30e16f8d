// The whole program at message level: the main dialog as defined, run with a
// recording callback around MainDialogCallback and driven by posted input
// (clicks, keys, the close box). Only the Win32 API and the program's own
// code are used, so the same scenarios run against a real Win32
// implementation.
#include "ui/main_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/operations.h"
#include "core/case_tables.h"
#include "platform/win32.h"
#include "dialog/dialog_layer.h"

namespace {

// The ANSI bytes of text whose characters all lie below U+0100 (which
// code page 1252 holds at the same values).
std::string Ansi(std::u8string_view text) {
  // Decodes UTF-8 of one or two bytes a character into one byte each. A lead below 0x80 is copied;
  // otherwise the low five bits of the lead and six of the next byte are joined: Ö arrives as C3
  // 96 and becomes (3 << 6) | 0x16 = 0xD6.
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else {
      // The increment consumes the second byte, so text must not end on a lead byte, and a longer
      // sequence would come out as wrong bytes.
      unsigned char next = static_cast<unsigned char>(text[++i]);
      bytes += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
  }
  return bytes;
}

const std::string kSample = Ansi(u8"Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö");

std::string TextOf(HWND window) {
  // Text beyond 511 bytes would be cut off here; a window without text, or a failed read, gives an
  // empty string.
  char buffer[512];
  int length = GetWindowTextA(window, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? length : 0);
}

// --- the recording callback ------------------------------------------------

struct Seen {
  UINT message;
  WPARAM wParam;
  // Taken as the message arrives, before MainDialogCallback can change it.
  bool visible;
};

// A command as the callback saw it, with both boxes read after
// MainDialogCallback handled it.
struct Command {
  WORD id;
  WORD code;
  std::string input;
  std::string output;
};

// The callback is a plain function without a context argument, so the recording lives in these
// globals. RunScenario clears them at the start of a run, which leaves the last run readable by
// the test.
std::vector<Seen> seen;
std::vector<Command> commands;
bool tablesBuiltOnInit = false;
// Posts the scenario's input once the dialog has initialised.
void (*script)(HWND dialog) = nullptr;

// Stands in for MainDialogCallback and passes its answer on unchanged, so the dialog behaves as it
// would without the recording.
INT Recording(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the call: if handling this message sends another, the cause still stands
  // before its effect in the list, which Ending relies on.
  seen.push_back({message, wParam, IsWindowVisible(dialog) != 0});
  INT answer = MainDialogCallback(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) {
    // Checked after MainDialogCallback has handled the message, so a full table of 256 entries
    // shows that initialising builds it.
    tablesBuiltOnInit = upperTable.Length() == 256;
    // The script posts its input rather than sending it, so the messages wait in the queue until
    // initialising is over and the loop fetches them in posting order.
    if (script) script(dialog);
  }
  if (message == WM_COMMAND) {
    // After a command that ends the dialog the controls may be gone; both texts are then empty, so
    // tests compare the boxes for other commands.
    commands.push_back({LOWORD(wParam), HIWORD(wParam),
                        TextOf(GetDlgItem(dialog, kOperationInputId)),
                        TextOf(GetDlgItem(dialog, kOperationOutputId))});
  }
  return answer;
}

// Runs one dialog from definition to end and returns its exit code. The script must make the
// dialog end, or the call does not come back.
std::int32_t RunScenario(void (*scenario)(HWND)) {
  seen.clear();
  commands.clear();
  tablesBuiltOnInit = false;
  script = scenario;
  std::int32_t exitCode = RunMainDialog(DefineMainDialog(), Recording);
  script = nullptr;
  return exitCode;
}

// The ending of a dialog and what led to it.
std::vector<UINT> Ending() {
  // Filters the recording down to commands and closing messages, in order of arrival. Every
  // WM_COMMAND is kept, text box notifications too, so an unexpected one makes the comparison
  // fail.
  std::vector<UINT> messages;
  for (const Seen& s : seen) {
    switch (s.message) {
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case WM_CLOSE:
      case WM_DESTROY:
      case WM_NCDESTROY:
        messages.push_back(s.message);
        break;
      default:
        break;
    }
  }
  return messages;
}

void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  PostMessageA(window, message, wParam, lParam);
}
// The button itself turns BM_CLICK into the WM_COMMAND with BN_CLICKED that the callback sees, so
// the whole path of a click is exercised.
void Click(HWND dialog, int id) { Post(GetDlgItem(dialog, id), BM_CLICK); }
void CloseBox(HWND dialog) { Post(dialog, WM_SYSCOMMAND, SC_CLOSE); }
// Alt+key as the keyboard delivers it: the context bit says Alt is down.
void Alt(HWND dialog, char key) { Post(dialog, WM_SYSCHAR, key, 1 << 29); }

class MainDialog : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running. Under another code page the
    // accented bytes would stand for other characters and the expected cases would not apply.
    if (GetACP() != 1252) GTEST_SKIP() << "the sample text and results are Windows-1252";
  }
};

// --- the definition ----------------------------------------------------------

TEST_F(MainDialog, DefinitionCaptionControlsAndTabOrder) {
  HWND dialog = DefineMainDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(TextOf(dialog), "Vantrel asm ANSI String handling routines");
  DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(style & (WS_POPUP | DS_MODALFRAME | WS_VISIBLE), 0u);

  struct Expected {
    int id;
    std::string text;
    // In dialog units, which MapDialogRect turns into pixels for the dialog's font.
    LONG x, y, width, height;
    // Compared as a whole, so an extra style bit fails as surely as a missing one.
    DWORD style;
    bool clientEdge;
  } controls[] = {
      {kUpperCaseId, "m&UCASER", 174, 14, 60, 14, 0x50010000, false},
      {kLowerCaseId, "m&LCASER", 174, 28, 60, 14, 0x50010000, false},
      {kMixedCaseId, "m&MCASER", 174, 42, 60, 14, 0x50010000, false},
      {kToggleCaseId, "m&TCASER", 174, 62, 60, 14, 0x50010000, false},
      {kRot13Id, "m&ROT13", 174, 76, 60, 14, 0x50010000, false},
      {kRefUpperCaseId, "Tesk's UCASE", 242, 14, 60, 14, 0x50010000, false},
      {kRefLowerCaseId, "Tesk's LCASE", 242, 28, 60, 14, 0x50010000, false},
      {kRefMixedCaseId, "Tesk's MCASE", 242, 42, 60, 14, 0x50010000, false},
      {kRepeatId, "100,000 times ", 242, 60, 65, 14, 0x50010003, false},
      {kExitButtonId, "E&xit", 242, 76, 60, 14, 0x50010000, false},
      {-1, "Original text", 6, 5, 60, 9, 0x50000000, false},
      {kOperationInputId, kSample, 5, 14, 160, 30, 0x50201044, true},
      {kOperationOutputId, "", 5, 59, 160, 30, 0x50201044, true},
  };
  // The first button's box, 174 + 60 and 14 + 14, serves as the origin. Subtracting it from both
  // the expected and the measured positions cancels the dialog's place on the screen and its
  // frame.
  RECT first{174, 14, 234, 28};
  MapDialogRect(dialog, &first);
  RECT firstOnScreen;
  GetWindowRect(GetDlgItem(dialog, kUpperCaseId), &firstOnScreen);
  for (const Expected& c : controls) {
    HWND control = GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(TextOf(control), c.text) << c.id;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), c.style) << c.id;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE)),
              c.clientEdge ? static_cast<DWORD>(WS_EX_CLIENTEDGE) : 0u)
        << c.id;
    // Positions relative to the first button, sizes from the whole
    // rectangle's conversion.
    RECT box{c.x, c.y, c.x + c.width, c.y + c.height};
    // Each edge is rounded separately, so converting a bare width can be a pixel off. With a base
    // width of 7, the check box runs from 242 to 307, which gives 424 to 537, or 113 pixels, while
    // 65 alone gives 114.
    MapDialogRect(dialog, &box);
    RECT onScreen;
    GetWindowRect(control, &onScreen);
    EXPECT_EQ(onScreen.left - firstOnScreen.left, box.left - first.left) << c.id;
    EXPECT_EQ(onScreen.top - firstOnScreen.top, box.top - first.top) << c.id;
    EXPECT_EQ(onScreen.right - onScreen.left, box.right - box.left) << c.id;
    EXPECT_EQ(onScreen.bottom - onScreen.top, box.bottom - box.top) << c.id;
  }
  // One byte per character: the same text left in UTF-8 would be 55 bytes, as 14 of its letters
  // take two.
  EXPECT_EQ(TextOf(GetDlgItem(dialog, kOperationInputId)).size(), 41u);

  // The tab stops: the nine push buttons and the check box, in creation
  // order; the text boxes are not among them.
  std::vector<int> tabOrder;
  HWND control = GetDlgItem(dialog, kUpperCaseId);
  // Ten stops and one step more, so the last entry shows that the order wraps round to the first
  // button.
  for (int i = 0; i < 11; ++i) {
    tabOrder.push_back(GetDlgCtrlID(control));
    control = GetNextDlgTabItem(dialog, control, FALSE);
  }
  EXPECT_EQ(tabOrder, (std::vector<int>{kUpperCaseId, kLowerCaseId, kMixedCaseId, kToggleCaseId,
                                        kRot13Id, kRefUpperCaseId, kRefLowerCaseId, kRefMixedCaseId,
                                        kRepeatId, kExitButtonId, kUpperCaseId}));
  // The dialog was not run here, so nothing else takes it down.
  DestroyWindow(dialog);
}

TEST_F(MainDialog, DefinitionSizeAndCentredPosition) {
  HWND dialog = DefineMainDialog();
  ASSERT_NE(dialog, nullptr);
  RECT size{0, 0, 307, 95};
  MapDialogRect(dialog, &size);
  RECT client, window, work;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &window);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  // Centred in the work area, whatever the template's coordinates.
  LONG width = window.right - window.left, height = window.bottom - window.top;
  // The outer window is centred, frame and caption included, and the division drops a half pixel:
  // 475 wide in a work area of 1920 from 0 gives 1445 / 2 = 722.
  EXPECT_EQ(window.left, work.left + (work.right - work.left - width) / 2);
  EXPECT_EQ(window.top, work.top + (work.bottom - work.top - height) / 2);
  DestroyWindow(dialog);
}

// The class of each control, told by its window procedure: every window of a
// class shares the class's procedure.
TEST_F(MainDialog, DefinitionWindowClassesAndBothLabels) {
  HWND dialog = DefineMainDialog();
  ASSERT_NE(dialog, nullptr);
  auto procedureOf = [](HWND window) { return GetWindowLongPtrA(window, GWLP_WNDPROC); };
  // Makes a short-lived child of the class and reads its procedure. A control of another class, or
  // one with its procedure replaced, would differ from it.
  auto classProcedure = [&](const char* className) {
    HWND sample = CreateWindowExA(0, className, "", WS_CHILD, 0, 0, 10, 10, dialog, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    LONG_PTR procedure = procedureOf(sample);
    DestroyWindow(sample);
    return procedure;
  };
  const LONG_PTR button = classProcedure("BUTTON"), edit = classProcedure("EDIT"),
                 label = classProcedure("STATIC");
  // If these were equal, the comparisons below could not tell a button from a text box or a label.
  ASSERT_NE(button, edit);
  ASSERT_NE(button, label);
  for (int id : {kUpperCaseId, kLowerCaseId, kMixedCaseId, kToggleCaseId, kRot13Id,
                 kRefUpperCaseId, kRefLowerCaseId, kRefMixedCaseId, kRepeatId, kExitButtonId}) {
    EXPECT_EQ(procedureOf(GetDlgItem(dialog, id)), button) << id;
  }
  EXPECT_EQ(procedureOf(GetDlgItem(dialog, kOperationInputId)), edit);
  EXPECT_EQ(procedureOf(GetDlgItem(dialog, kOperationOutputId)), edit);

  // Both labels have the id -1; GetDlgItem finds the first, so the first is
  // given another id to find the second.
  HWND first = GetDlgItem(dialog, -1);
  ASSERT_NE(first, nullptr);
  SetWindowLongA(first, GWL_ID, 999);
  HWND second = GetDlgItem(dialog, -1);
  // The id is put back once the second label is found; both windows are reached by handle from
  // here on.
  SetWindowLongA(first, GWL_ID, -1);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  struct Label {
    HWND window;
    const char* text;
    LONG x, y;
  } labels[] = {{first, "Original text", 6, 5}, {second, "Result", 6, 50}};
  for (const Label& l : labels) {
    EXPECT_EQ(TextOf(l.window), l.text);
    EXPECT_EQ(procedureOf(l.window), label) << l.text;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(l.window, GWL_STYLE)), 0x50000000u) << l.text;
    RECT box{l.x, l.y, l.x + 60, l.y + 9};
    MapDialogRect(dialog, &box);
    RECT onScreen;
    GetWindowRect(l.window, &onScreen);
    EXPECT_EQ(onScreen.right - onScreen.left, box.right - box.left) << l.text;
    EXPECT_EQ(onScreen.bottom - onScreen.top, box.bottom - box.top) << l.text;
  }
  // The second label stands below the first by the converted distance.
  RECT a, b, firstBox{6, 5, 6, 5}, secondBox{6, 50, 6, 50};
  GetWindowRect(first, &a);
  GetWindowRect(second, &b);
  // The boxes have no extent because just their corners matter. The 45 units between 5 and 50 are
  // measured as the difference of two converted corners, which keeps the rounding the same as in
  // the dialog.
  MapDialogRect(dialog, &firstBox);
  MapDialogRect(dialog, &secondBox);
  EXPECT_EQ(b.top - a.top, secondBox.top - firstBox.top);
  EXPECT_EQ(b.left - a.left, secondBox.left - firstBox.left);
  DestroyWindow(dialog);
}

// --- scenarios ---------------------------------------------------------------

TEST_F(MainDialog, InitialisesOnceBeforeItIsShown) {
  EXPECT_EQ(RunScenario(CloseBox), 0);
  ASSERT_GE(seen.size(), 3u);
  // The dialog's window exists before RunMainDialog receives the callback, so messages of its
  // creation are not in the recording and this comes first.
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_INITDIALOG));
  EXPECT_FALSE(seen[0].visible);
  EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_SIZE));
  EXPECT_FALSE(seen[1].visible);
  EXPECT_TRUE(tablesBuiltOnInit);
  int inits = 0;
  for (const Seen& s : seen) inits += s.message == WM_INITDIALOG;
  EXPECT_EQ(inits, 1);
}

struct OperationResult {
  WORD id;
  std::string output;
};

// Every result starts from the sample, not from the result before. The first four change accented
// letters too; ROT13 and the last three change A to Z and a to z alone. In mixed case the
// apostrophe begins a new word (Here'S), and for the last entry an accented letter does as well
// (ÖVersäTt).
const OperationResult kSampleResults[] = {
    {kUpperCaseId, Ansi(u8"HERE'S SOME TEXT: ÖVERSÄTT ÉÑÜÅÄÖ ÉÑÜÅÄ Ö")},
    {kLowerCaseId, Ansi(u8"here's some text: översätt éñüåäö éñüåä ö")},
    {kToggleCaseId, Ansi(u8"hERE'S SOME TEXT: öVERSÄTT éñüåäö ÉÑÜÅÄ Ö")},
    {kMixedCaseId, Ansi(u8"Here'S Some Text: Översätt Éñüåäö Éñüåä Ö")},
    {kRot13Id, Ansi(u8"Urer'f fbzr grkg: Öirefägg ÉÑÜÅÄÖ éñüåä ö")},
    {kRefUpperCaseId, Ansi(u8"HERE'S SOME TEXT: ÖVERSäTT ÉÑÜÅÄÖ éñüåä ö")},
    {kRefLowerCaseId, Ansi(u8"here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö")},
    {kRefMixedCaseId, Ansi(u8"Here'S Some Text: ÖVersäTt ÉÑÜÅÄÖ éñüåä ö")},
};

const OperationResult& ResultFor(WORD id) {
  for (const OperationResult& r : kSampleResults) {
    if (r.id == id) return r;
  }
  // An unknown id yields a text that matches no expected result, so the comparison fails visibly.
  // It is static because a reference to it is returned.
  static const OperationResult none{0, "?"};
  return none;
}

TEST_F(MainDialog, EachButtonPutsItsResultInTheLowerBox) {
  EXPECT_EQ(RunScenario([](HWND dialog) {
              // The clicks are queued together ahead of the close, so they are handled one by one
              // in table order before the dialog ends.
              for (const OperationResult& r : kSampleResults) Click(dialog, r.id);
              CloseBox(dialog);
            }),
            0);
  // The exact count also shows that filling the lower box and using the close box bring no further
  // commands.
  ASSERT_EQ(commands.size(), std::size(kSampleResults));
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(commands[i].id, kSampleResults[i].id);
    EXPECT_EQ(commands[i].code, BN_CLICKED);
    EXPECT_EQ(commands[i].output, kSampleResults[i].output) << commands[i].id;
    EXPECT_EQ(commands[i].input, kSample) << commands[i].id;
  }
}

TEST_F(MainDialog, MnemonicsRunTheirButtonsAndAltXEnds) {
  EXPECT_EQ(RunScenario([](HWND dialog) {
              // The keys match the letters after the & marks without regard to case; x belongs to
              // Exit and must be last, since it ends the dialog.
              for (char key : {'u', 'l', 'm', 't', 'r', 'x'}) Alt(dialog, key);
            }),
            0);
  std::vector<WORD> ids;
  for (const Command& c : commands) {
    ids.push_back(c.id);
    // Exit has no result, and the boxes may already be destroyed when its command is recorded.
    if (c.id != kExitButtonId) {
      EXPECT_EQ(c.output, ResultFor(c.id).output) << c.id;
    }
  }
  EXPECT_EQ(ids, (std::vector<WORD>{kUpperCaseId, kLowerCaseId, kMixedCaseId, kToggleCaseId,
                                    kRot13Id, kExitButtonId}));
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(MainDialog, TextBoxNotificationsNeverRunAnOperation) {
  EXPECT_EQ(RunScenario([](HWND dialog) {
              HWND input = GetDlgItem(dialog, kOperationInputId);
              SetFocus(input);
              Post(input, WM_CHAR, 'z', 1);
              // A notification code other than click or accelerator, even
              // with an operation's id, is not a command.
              for (WORD code : {EN_SETFOCUS, EN_CHANGE, EN_UPDATE, EN_KILLFOCUS}) {
                Post(dialog, WM_COMMAND, MAKEWPARAM(kUpperCaseId, code),
                     reinterpret_cast<LPARAM>(input));
              }
              // An accelerator (code 1) is.
              Post(dialog, WM_COMMAND, MAKEWPARAM(kLowerCaseId, 1), 0);
              CloseBox(dialog);
            }),
            0);
  std::size_t accelerator = 0;
  // Finds where the accelerator was recorded, which splits the commands into notifications before
  // it and the one real operation.
  while (accelerator < commands.size() &&
         !(commands[accelerator].id == kLowerCaseId && commands[accelerator].code == 1)) {
    ++accelerator;
  }
  ASSERT_LT(accelerator, commands.size());
  bool typed = false;
  for (std::size_t i = 0; i < accelerator; ++i) {
    // Code 0 is BN_CLICKED, so nothing before the accelerator may count as a click, and the lower
    // box must still be empty.
    EXPECT_NE(commands[i].code, 0) << i;
    EXPECT_EQ(commands[i].output, "") << commands[i].id << " " << commands[i].code;
    // Some notification must have seen the typed letter, which proves that real typing
    // notifications reached the callback too.
    typed = typed || commands[i].input.find('z') != std::string::npos;
  }
  EXPECT_TRUE(typed);
  // Where the 'z' went is the text box's matter; the rest is lowered.
  std::string lowered = commands[accelerator].input;
  for (char& c : lowered) {
    unsigned char b = static_cast<unsigned char>(c);
    // Capitals lie 0x20 below their small letters in both ranges: Ö at 0xD6 becomes 0xF6. 0xD7 is
    // the multiplication sign and has no small form.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) c = static_cast<char>(b + 0x20);
  }
  EXPECT_EQ(commands[accelerator].output, lowered);
  // The 41 bytes of the sample and the typed z.
  EXPECT_EQ(lowered.size(), 42u);
}

TEST_F(MainDialog, ExitEscAndCloseBoxEachEndIt) {
  struct Way {
    const char* name;
    void (*script)(HWND);
    std::vector<UINT> ending;
  } ways[] = {
      {"Exit",
       [](HWND d) { Click(d, kExitButtonId); },
       {WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}},
      {"Esc",
       [](HWND d) { Post(d, WM_KEYDOWN, VK_ESCAPE, 1); },
       {WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}},
      {"close box", CloseBox, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}},
  };
  // RunScenario clears the recording at each turn, so an ending holds nothing of the way before
  // it.
  for (const Way& way : ways) {
    EXPECT_EQ(RunScenario(way.script), 0) << way.name;
    EXPECT_EQ(Ending(), way.ending) << way.name;
    // Esc must arrive as the Exit button's command. The close box produces no command, as its
    // expected ending shows, so the loop has nothing to check there.
    for (const Command& c : commands) EXPECT_EQ(c.id, kExitButtonId) << way.name;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().message, static_cast<UINT>(WM_NCDESTROY)) << way.name;
  }
}

}  // namespace
