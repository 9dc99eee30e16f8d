// The dialog layer: templates, controls, the modal loop and the layer's
// dialog procedure; see dialog_layer.h.
#include "dialog/dialog_layer.h"

#include "core/fp_mode.h"
#include "dialog/dialog_settings.h"
#include "dialog/dialog_template.h"

namespace {

struct KindRule {
  std::int32_t kind;
  const char* windowClass;
  DWORD defaultStyle;
  DWORD alwaysSet;
  DWORD alwaysCleared;
};

constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;
// WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
constexpr DWORD kClipStyles = 0x06000000;
// The button type's bits above those of BS_AUTOCHECKBOX.
constexpr DWORD kButtonTypeHighBits = BS_TYPEMASK & ~BS_AUTOCHECKBOX;
// BS_ICON | BS_BITMAP.
constexpr DWORD kButtonImageStyles = 0x000000C0;
// What a check box never has: no frame, scroll bar, system menu, pop-up or
// size state of a top-level window, no image and no button type other than
// its own.
constexpr DWORD kCheckBoxCleared = WS_POPUP | WS_MINIMIZE | kClipStyles | WS_MAXIMIZE | WS_BORDER |
                                   WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL | WS_SYSMENU |
                                   WS_THICKFRAME | kButtonTypeHighBits | kButtonImageStyles;

// For the check box the set and cleared bits together force BS_AUTOCHECKBOX
// whatever style is passed.
constexpr KindRule kKindRules[] = {
    {PushButton, "BUTTON", kChildVisible | WS_TABSTOP | BS_PUSHBUTTON, kChildVisible, 0},
    {CheckBox, "BUTTON", kChildVisible | WS_TABSTOP | BS_AUTOCHECKBOX,
     kChildVisible | BS_AUTOCHECKBOX, kCheckBoxCleared},
    {Label, "STATIC", kChildVisible | SS_LEFT, kChildVisible, 0},
    {TextBox, "EDIT", kChildVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kChildVisible, 0},
};

const KindRule* RuleFor(std::int32_t kind) {
  for (const KindRule& rule : kKindRules) {
    if (rule.kind == kind) return &rule;
  }
  return nullptr;
}

constexpr WPARAM kSysCommandBits = 0xFFF0;

HWND OwnerOf(HWND dialog) {
  return reinterpret_cast<HWND>(
      static_cast<LONG_PTR>(PlatformCall(GetWindowLongA, dialog, GWL_HWNDPARENT)));
}

}  // namespace

HWND NewDialog(HWND parent, ByteString caption, std::int32_t x, std::int32_t y,
               std::int32_t width, std::int32_t height, DWORD style, DWORD exStyle) {
  ThreadSettings font = CurrentThreadSettings();
  DialogTemplateBuffer buffer;
  const DLGTEMPLATE* dialogTemplate = BuildDialogTemplate(
      buffer, DialogStyle(style, x, y), exStyle, x, y, width, height, caption, font);
  // The layer's procedure sees the first messages (WM_INITDIALOG among them)
  // already during this call; with no record yet it leaves them to the
  // dialog manager.
  HWND dialog = PlatformCall(CreateDialogIndirectParamA, ProgramInstance(), dialogTemplate, parent,
                             LayerDialogProc, 0);
  caption.Clear();
  if (!dialog) return nullptr;

  WindowRecord record{};
  record.window = dialog;
  record.parent = parent;
  record.role = WindowRole::Dialog;
  record.showCommand = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                       : (style & WS_MINIMIZE) ? SW_MINIMIZE
                                               : SW_SHOW;
  record.font = reinterpret_cast<HFONT>(PlatformCall(SendMessageA, dialog, WM_GETFONT, 0, 0));
  record.style = style;
  if (!AddWindowRecord(record)) return nullptr;
  return dialog;
}

HWND AddControl(std::int32_t kind, HWND dialog, std::int32_t id, ByteString text, std::int32_t x,
                std::int32_t y, std::int32_t width, std::int32_t height, DWORD style,
                DWORD exStyle) {
  const KindRule* rule = RuleFor(kind);
  if (!rule) return nullptr;

  // The whole rectangle is converted, so that controls which touch in dialog
  // units also touch in pixels.
  RECT box{x, y, x + width, y + height};
  PlatformCall(MapDialogRect, dialog, &box);

  if (style == 0) {
    style = rule->defaultStyle;
    if (kind == TextBox) {
      style &= ~static_cast<DWORD>(WS_BORDER);
      exStyle |= WS_EX_CLIENTEDGE;
    }
  }
  style |= rule->alwaysSet;
  style &= ~rule->alwaysCleared;

  HWND control =
      PlatformCall(CreateWindowExA, exStyle, rule->windowClass, text.Chars(), style, box.left,
                   box.top, box.right - box.left, box.bottom - box.top, dialog,
                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
  if (!control) return nullptr;
  WindowRecord dialogRecord{};
  HFONT font = FindWindowRecord(dialog, dialogRecord) ? dialogRecord.font : nullptr;
  PlatformCall(SendMessageA, control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

  WindowRecord record{};
  record.window = control;
  record.parent = dialog;
  record.role = WindowRole::Control;
  record.kind = kind;
  AddWindowRecord(record);
  if (kind == PushButton && (style & BS_DEFPUSHBUTTON)) {
    PlatformCall(SendMessageA, dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0);
  }
  return control;
}

void WaitWhileIdle(HWND dialog, HWND owner, DWORD style) {
  if (owner && !(style & DS_NOIDLEMSG)) {
    PlatformCall(SendMessageA, owner, WM_ENTERIDLE, MSGF_DIALOGBOX,
                 reinterpret_cast<LPARAM>(dialog));
  }
  PlatformCall(Sleep, 1);
}

void RunModal(HWND dialog, DialogCallback callback, std::int32_t* result) {
  WindowRecord record{};
  bool known = FindWindowRecord(dialog, record);
  if (callback) {
    callback(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(dialog), 0);
    RECT client{0, 0, 0, 0};
    PlatformCall(GetClientRect, dialog, &client);
    WPARAM sizeType = record.showCommand == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED
                      : record.showCommand == SW_MINIMIZE    ? SIZE_MINIMIZED
                                                             : SIZE_RESTORED;
    callback(dialog, WM_SIZE, sizeType,
             MAKELPARAM(client.right - client.left, client.bottom - client.top));
  }
  if (!known || !SetDialogCallback(dialog, callback, result)) return;

  HWND owner = OwnerOf(dialog);
  if (owner) {
    PlatformCall(SendMessageA, owner, WM_CANCELMODE, 0, 0);
    PlatformCall(EnableWindow, owner, FALSE);
  }
  PlatformCall(ShowWindow, dialog, record.showCommand);

  // Polling rather than waiting: an idle dialog sleeps a millisecond and
  // looks again. WM_QUIT is dispatched like any other message and does not
  // end the dialog.
  MSG msg;
  for (;;) {
    if (!PlatformCall(PeekMessageA, &msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitWhileIdle(dialog, owner, record.style);
      continue;
    }
    if (!(PlatformCall(IsWindow, dialog) && PlatformCall(IsDialogMessageA, dialog, &msg))) {
      PlatformCall(TranslateMessage, &msg);
      PlatformCall(DispatchMessageA, &msg);
    }
    if (!PlatformCall(IsWindow, dialog)) break;
  }
  if (owner) PlatformCall(SetFocus, owner);
}

void EndModal(HWND dialog, std::int32_t result) {
  PlatformCall(SendMessageA, dialog, WM_CLOSE, 0, 0);
  HWND owner = OwnerOf(dialog);
  bool ownerWasDisabled = false;
  if (owner) ownerWasDisabled = PlatformCall(EnableWindow, owner, TRUE) != 0;
  WindowRecord record{};
  if (FindWindowRecord(dialog, record) && record.resultDestination) {
    *record.resultDestination = result;
  }
  if (!PlatformCall(DestroyWindow, dialog) && ownerWasDisabled) {
    PlatformCall(EnableWindow, owner, FALSE);
  }
}

INT_PTR CALLBACK LayerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE) {
    WORD state = LOWORD(wParam);
    if (state == WA_INACTIVE || state == WA_ACTIVE || state == WA_CLICKACTIVE) return TRUE;
  }
  WindowRecord record{};
  if (FindWindowRecord(dialog, record)) {
    INT answer = 0;
    if (record.callback) {
      // The platform may have left the floating-point mode changed; the
      // callback's arithmetic runs in the process's mode.
      LoadFloatingPointMode();
      answer = record.callback(dialog, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) RemoveDialogRecords(dialog);
    if (answer != 0) {
      if (PlatformCall(GetWindowLongA, dialog, DWL_MSGRESULT) == 0) {
        PlatformCall(SetWindowLongA, dialog, DWL_MSGRESULT, answer);
      }
      return answer;
    }
  }
  // The low four bits of a system command are the platform's own.
  if (message == WM_SYSCOMMAND && (wParam & kSysCommandBits) == SC_CLOSE) {
    EndModal(dialog, 0);
    return TRUE;
  }
  return FALSE;
}
