// The main dialog's layout and event routing; see main_dialog.h.
#include "ui/main_dialog.h"

#include "bench/operations.h"
#include "bench/run_operation.h"
#include "core/byte_string.h"
#include "core/case_tables.h"
#include "dialog/dialog_layer.h"

namespace {

// The dialog layer adds its fixed bits.
constexpr DWORD kMainDialogStyle = WS_CAPTION | WS_SYSMENU;

// Being explicit, these replace the text box defaults, so the boxes are no
// tab stops and take the focus by mouse click.
constexpr DWORD kTextBoxStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
constexpr DWORD kTextBoxExStyle = WS_EX_CLIENTEDGE;

// Windows-1252 text, 41 bytes.
constexpr char kSampleText[] =
    "Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6";

struct ControlDefinition {
  std::int32_t kind;
  std::int32_t id;
  const char* text;
  std::int32_t x, y, width, height;
  DWORD style, exStyle;
};

// In the order of creation, which is also the tab and z order. The ids are
// not in screen order: mixed case (kMixedCaseId) stands third, toggle case
// (kToggleCaseId) fourth.
constexpr ControlDefinition kMainDialogControls[] = {
    {PushButton, kUpperCaseId, "m&UCASER", 174, 14, 60, 14, 0, 0},
    {PushButton, kLowerCaseId, "m&LCASER", 174, 28, 60, 14, 0, 0},
    {PushButton, kMixedCaseId, "m&MCASER", 174, 42, 60, 14, 0, 0},
    {PushButton, kToggleCaseId, "m&TCASER", 174, 62, 60, 14, 0, 0},
    {PushButton, kRot13Id, "m&ROT13", 174, 76, 60, 14, 0, 0},
    {PushButton, kRefUpperCaseId, "Tesk's UCASE", 242, 14, 60, 14, 0, 0},
    {PushButton, kRefLowerCaseId, "Tesk's LCASE", 242, 28, 60, 14, 0, 0},
    {PushButton, kRefMixedCaseId, "Tesk's MCASE", 242, 42, 60, 14, 0, 0},
    {CheckBox, kRepeatId, "100,000 times ", 242, 60, 65, 14, 0, 0},
    {PushButton, kExitButtonId, "E&xit", 242, 76, 60, 14, 0, 0},
    {Label, -1, "Original text", 6, 5, 60, 9, 0, 0},
    {TextBox, kOperationInputId, kSampleText, 5, 14, 160, 30, kTextBoxStyle, kTextBoxExStyle},
    {Label, -1, "Result", 6, 50, 60, 9, 0, 0},
    {TextBox, kOperationOutputId, "", 5, 59, 160, 30, kTextBoxStyle, kTextBoxExStyle},
};

}  // namespace

HWND DefineMainDialog() {
  HWND dialog = NewDialog(nullptr, ByteString("Vantrel asm ANSI String handling routines"), -1,
                          -1, 307, 95, kMainDialogStyle, 0);
  for (const ControlDefinition& control : kMainDialogControls) {
    AddControl(control.kind, dialog, control.id, ByteString(control.text), control.x, control.y,
               control.width, control.height, control.style, control.exStyle);
  }
  return dialog;
}

std::int32_t RunMainDialog(HWND dialog, DialogCallback callback) {
  RunModal(dialog, callback, nullptr);
  return 0;
}

INT MainDialogCallback(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Delivered once, before the dialog is shown, so the tables exist
      // before any command can arrive.
      BuildCaseTables();
      break;
    case WM_COMMAND: {
      // Only clicks (0) and accelerators (1): the text boxes' notifications
      // must never start an operation.
      WORD code = HIWORD(wParam);
      if (code != 0 && code != 1) break;
      std::int32_t id = LOWORD(wParam);
      if (IsOperationId(id)) {
        RunOperation(dialog, id);
      } else if (id == kExitButtonId) {
        EndModal(dialog, 0);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

std::int32_t ProgramMain() { return RunMainDialog(DefineMainDialog(), MainDialogCallback); }
