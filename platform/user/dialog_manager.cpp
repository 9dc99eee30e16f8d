// The stand-in's dialog manager: dialogs from in-memory templates, dialog base
// units and MapDialogRect, the default dialog procedure, the tab order and the
// keyboard interface of IsDialogMessageA (Tab, Shift+Tab, arrows, Esc, Enter,
// mnemonics). Relies on the window registry and message queue of the window
// system and on the fonts' metrics from the display.
#include <unordered_map>

#include "platform/codepage.h"
#include "platform/user/window_system.h"

namespace {

// What the dialog manager keeps for each dialog beyond its window longs.
struct DialogInfo {
  HFONT font;
  int baseX;  // average character width of the dialog font, in pixels
  int baseY;  // character height of the dialog font, in pixels
  HWND savedFocus;
  WORD defaultId;
  bool hasDefaultId;
};

std::unordered_map<std::uintptr_t, DialogInfo> dialogs;

std::uintptr_t Key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

DialogInfo MakeDialogInfo(HFONT font) {
  DialogInfo info{};
  info.font = font;
  // A dialog's default command is IDOK until DM_SETDEFID says otherwise.
  info.defaultId = IDOK;
  info.hasDefaultId = true;
  const FontInfo* fontInfo = FindFont(font);
  if (fontInfo == nullptr) fontInfo = FindFont(SystemFontHandle());
  info.baseX = fontInfo->metrics.averageWidth;
  info.baseY = fontInfo->metrics.height;
  return info;
}

// The dialog's data; a window of the dialog class that was made with
// CreateWindowExA gets the system font's.
DialogInfo* FindDialog(HWND dialog) {
  auto found = dialogs.find(Key(dialog));
  if (found != dialogs.end()) return &found->second;
  WindowInfo* window = FindWindowInfo(dialog);
  if (window == nullptr || window->windowClass->procedure != DefDlgProcA) return nullptr;
  return &dialogs.emplace(Key(dialog), MakeDialogInfo(SystemFontHandle())).first->second;
}

bool IsTabCandidate(HWND control) {
  WindowInfo* info = FindWindowInfo(control);
  return info != nullptr && (info->style & WS_TABSTOP) && (info->style & WS_VISIBLE) &&
         !(info->style & WS_DISABLED);
}

UINT DialogCodeOf(HWND control, const MSG* msg) {
  WPARAM wParam = msg ? msg->wParam : 0;
  return static_cast<UINT>(
      SendMessageA(control, WM_GETDLGCODE, wParam, reinterpret_cast<LPARAM>(msg)));
}

bool IsPushButtonCode(UINT code) {
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The direct child of `dialog` that holds `window`, or null.
HWND ChildOfDialog(HWND dialog, HWND window) {
  for (WindowInfo* info = FindWindowInfo(window); info != nullptr;
       info = FindWindowInfo(info->parent)) {
    if (info->parent == dialog) return info->handle;
  }
  return nullptr;
}

// While a push button has the focus it is the default button; when the focus
// goes elsewhere the dialog's own default button is the default again.
void UpdateDefaultButton(HWND dialog, HWND focus) {
  if (FindWindowInfo(dialog) == nullptr || FindDialog(dialog) == nullptr) return;
  HWND chosen = nullptr;
  bool focusIsPushButton = focus != nullptr && IsPushButtonCode(DialogCodeOf(focus, nullptr));
  // The control may have destroyed the dialog in answer.
  WindowInfo* dialogInfo = FindWindowInfo(dialog);
  DialogInfo* info = FindDialog(dialog);
  if (dialogInfo == nullptr || info == nullptr) return;
  if (focusIsPushButton)
    chosen = focus;
  else if (info->hasDefaultId)
    chosen = GetDlgItem(dialog, info->defaultId);
  std::vector<HWND> children = dialogInfo->children;
  for (HWND child : children) {
    if (child == chosen) continue;
    if (DialogCodeOf(child, nullptr) & DLGC_DEFPUSHBUTTON)
      SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  if (chosen != nullptr && (DialogCodeOf(chosen, nullptr) & DLGC_UNDEFPUSHBUTTON))
    SendMessageA(chosen, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The focus as the dialog manager moves it. Only moves by WM_NEXTDLGCTL (Tab,
// Shift+Tab, a label's mnemonic) carry the default-button look along; giving
// back the focus on activation does not (as Wine showed).
void FocusControl(HWND dialog, HWND control, bool moveDefault) {
  if (control == nullptr) return;
  UINT code = DialogCodeOf(control, nullptr);
  SetFocus(control);
  if (GetFocus() != control) return;
  // Tabbing into an edit control selects its whole text.
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  if (DialogInfo* info = FindDialog(dialog)) info->savedFocus = control;
  if (moveDefault) UpdateDefaultButton(dialog, control);
}

// WM_COMMAND as a click on the control `id` would send it.
void SendCommand(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The character after the single '&' of a control text, or 0 ("&&" is a
// literal ampersand).
char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return LowerAscii(text[i + 1]);
  }
  return 0;
}

HWND FindMnemonicControl(HWND dialog, char key, HWND start) {
  WindowInfo* dialogInfo = FindWindowInfo(dialog);
  if (dialogInfo == nullptr || key == 0) return nullptr;
  // The controls asked below may change the list or destroy the dialog, so
  // the search goes over a copy and ends when the dialog is gone.
  const std::vector<HWND> children = dialogInfo->children;
  std::size_t count = children.size();
  // The search starts at the focused control itself and goes round once;
  // only buttons and labels carry mnemonics (as Wine showed).
  std::size_t begin = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (children[i] == start) begin = i;
  for (std::size_t step = 0; step < count && IsWindow(dialog); ++step) {
    HWND control = children[(begin + step) % count];
    WindowInfo* info = FindWindowInfo(control);
    if (info == nullptr || !(info->style & WS_VISIBLE) || (info->style & WS_DISABLED)) continue;
    UINT code = DialogCodeOf(control, nullptr);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC)) && !IsPushButtonCode(code)) continue;
    if ((info = FindWindowInfo(control)) == nullptr) continue;
    if ((code & DLGC_STATIC) && (info->style & SS_NOPREFIX)) continue;
    char text[256];
    GetWindowTextA(control, text, sizeof text);
    if (MnemonicOf(text) == LowerAscii(key) && IsWindow(control)) return control;
  }
  return nullptr;
}

// What a mnemonic does: a button is clicked (and takes the focus itself, as a
// mouse click would), a label hands the focus to the next control that takes
// it, anything else takes the focus.
void ActivateMnemonic(HWND dialog, HWND control) {
  UINT code = DialogCodeOf(control, nullptr);
  if (code & DLGC_STATIC) {
    HWND next = GetNextDlgTabItem(dialog, control, FALSE);
    if (next != nullptr && next != control) FocusControl(dialog, next, true);
    return;
  }
  if (code & DLGC_BUTTON || IsPushButtonCode(code)) {
    SendMessageA(control, BM_CLICK, 0, 0);
    return;
  }
  FocusControl(dialog, control, true);
}

// The next (or previous) control of `control`'s group that can take the
// focus, wrapping inside the group. A group starts at a WS_GROUP control (or
// the first control) and ends before the next one; labels and text boxes
// count like any other control, as Wine showed.
HWND NextGroupItem(HWND dialog, HWND control, bool previous) {
  WindowInfo* dialogInfo = FindWindowInfo(dialog);
  if (dialogInfo == nullptr || dialogInfo->children.empty()) return nullptr;
  const std::vector<HWND>& children = dialogInfo->children;
  std::size_t count = children.size();
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (children[i] == control) at = i;
  auto startsGroup = [&](std::size_t i) {
    WindowInfo* info = FindWindowInfo(children[i]);
    return i == 0 || (info != nullptr && (info->style & WS_GROUP));
  };
  std::size_t first = at;
  while (!startsGroup(first)) --first;
  std::size_t end = at + 1;
  while (end < count && !startsGroup(end)) ++end;
  std::size_t size = end - first;
  for (std::size_t step = 1; step <= size; ++step) {
    std::size_t offset = at - first;
    std::size_t index = first + (previous ? (offset + size - step) % size : (offset + step) % size);
    WindowInfo* info = FindWindowInfo(children[index]);
    if (info != nullptr && (info->style & WS_VISIBLE) && !(info->style & WS_DISABLED))
      return children[index];
  }
  return nullptr;
}

void HandleEnter(HWND dialog) {
  // The focused push button is the default one only while it looks so (the
  // dialog manager made it so when it moved the focus there).
  HWND focus = ChildOfDialog(dialog, GetFocus());
  int id;
  if (focus != nullptr && (DialogCodeOf(focus, nullptr) & DLGC_DEFPUSHBUTTON)) {
    id = GetDlgCtrlID(focus);
  } else {
    LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
  }
  // A disabled default button makes Enter do nothing.
  HWND control = GetDlgItem(dialog, id);
  if (control != nullptr && !IsWindowEnabled(control)) return;
  SendCommand(dialog, id);
}

// Template texts are UTF-16; the window system keeps texts in the code page,
// as an ANSI program reads them back ('?' for a character the code page lacks).
std::string NarrowTemplateText(const WORD*& cursor) {
  std::string text;
  while (*cursor != 0) {
    char32_t character = *cursor++;
    if (character >= 0xD800 && character < 0xDC00 && *cursor >= 0xDC00 && *cursor < 0xE000)
      character = 0x10000 + ((character - 0xD800) << 10) + (*cursor++ - 0xDC00);
    text.push_back(static_cast<char>(UnicodeToCodePage(character)));
  }
  ++cursor;
  return text;
}

// A menu or class field: 0 for none, 0xFFFF and an ordinal, or a string.
bool SkipOrdinalOrString(const WORD*& cursor, std::string* text, WORD* ordinal) {
  if (*cursor == 0) {
    ++cursor;
    return false;
  }
  if (*cursor == 0xFFFF) {
    if (ordinal) *ordinal = cursor[1];
    cursor += 2;
    return true;
  }
  std::string value = NarrowTemplateText(cursor);
  if (text) *text = value;
  return true;
}

}  // namespace

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam) {
  if (dialogTemplate == nullptr) return nullptr;
  const auto* words = reinterpret_cast<const WORD*>(dialogTemplate);
  // The extended layout starts with version 1 and signature 0xFFFF; only the
  // plain layout is understood here.
  if (words[0] == 1 && words[1] == 0xFFFF) return nullptr;
  // Controls come from CreateWindowExA after creation; a template that lists
  // items is not understood.
  if (dialogTemplate->cdit != 0) return nullptr;

  DWORD style = dialogTemplate->style;
  const WORD* cursor = reinterpret_cast<const WORD*>(dialogTemplate + 1);
  std::string menuName;
  SkipOrdinalOrString(cursor, &menuName, nullptr);
  std::string className;
  WORD classAtom = 0;
  bool hasClass = SkipOrdinalOrString(cursor, &className, &classAtom);
  std::string title = NarrowTemplateText(cursor);
  HFONT font = SystemFontHandle();
  if (style & DS_SETFONT) {
    int pointSize = static_cast<short>(*cursor++);
    std::string face = NarrowTemplateText(cursor);
    font = FontHandleFor(face, pointSize);
  }

  DialogInfo info = MakeDialogInfo(font);
  RECT client{0, 0, MultiplyDivide(dialogTemplate->cx, info.baseX, 4),
              MultiplyDivide(dialogTemplate->cy, info.baseY, 8)};
  RECT insets = NonClientInsets(style, dialogTemplate->dwExtendedStyle);
  int width = client.right + insets.left + insets.right;
  int height = client.bottom + insets.top + insets.bottom;
  int x = MultiplyDivide(dialogTemplate->x, info.baseX, 4);
  int y = MultiplyDivide(dialogTemplate->y, info.baseY, 8);
  if (style & DS_CENTER) {
    RECT work = CurrentDisplay().WorkArea();
    x = work.left + (work.right - work.left - width) / 2;
    y = work.top + (work.bottom - work.top - height) / 2;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
  } else if (owner != nullptr && !(style & DS_ABSALIGN) && !(style & WS_CHILD)) {
    // Template positions of owned dialogs count from the owner's client area.
    POINT origin = ClientOriginOnScreen(owner);
    x += origin.x;
    y += origin.y;
  }

  LPCSTR windowClass = "#32770";
  if (hasClass) {
    windowClass = classAtom != 0 ? MAKEINTRESOURCEA(classAtom) : className.c_str();
  }
  HWND dialog = CreateWindowExA(dialogTemplate->dwExtendedStyle, windowClass, title.c_str(),
                                style & ~static_cast<DWORD>(WS_VISIBLE), x, y, width, height, owner,
                                nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  dialogs[Key(dialog)] = info;
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));

  // The dialog procedure learns its font before anything else.
  if (style & DS_SETFONT) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!IsWindow(dialog)) return nullptr;

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) &&
      IsWindow(dialog) && first != nullptr) {
    // The focus goes to the first tab stop now if the dialog can take it,
    // otherwise when the dialog is activated.
    if (DialogInfo* data = FindDialog(dialog)) data->savedFocus = first;
    if (IsWindowVisible(dialog)) FocusControl(dialog, first, false);
  }
  if (!IsWindow(dialog)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (FindWindowInfo(dialog) == nullptr) return 0;
  auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
  if (procedure != nullptr) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = procedure(dialog, message, wParam, lParam);
    if (message != WM_NCDESTROY && handled != 0) {
      switch (message) {
        // These answer with the procedure's own result, not DWLP_MSGRESULT.
        case WM_INITDIALOG:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
          return handled;
        default: {
          if (!IsWindow(dialog)) return 0;
          LONG_PTR result = GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
          // A 32-bit result stored with SetWindowLongA(DWL_MSGRESULT) keeps its
          // sign, as it would for the 32-bit program.
          if ((static_cast<std::uint64_t>(result) >> 32) == 0)
            result = static_cast<LONG>(static_cast<std::uint32_t>(result));
          return result;
        }
      }
    }
    if (!IsWindow(dialog)) return 0;
  }

  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_CLOSE: {
      // Closing a dialog is the same as its Cancel command, which comes
      // through the queue; a disabled Cancel button refuses it.
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == nullptr || IsWindowEnabled(cancel))
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_SETFONT:
      if (DialogInfo* info = FindDialog(dialog)) info->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: {
      DialogInfo* info = FindDialog(dialog);
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    }
    case WM_ACTIVATE: {
      DialogInfo* info = FindDialog(dialog);
      if (info == nullptr) return 0;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && ChildOfDialog(dialog, focus) != nullptr) info->savedFocus = focus;
      } else if (IsWindow(info->savedFocus) && ChildOfDialog(dialog, info->savedFocus) != nullptr) {
        FocusControl(dialog, info->savedFocus, false);
      } else {
        // The dialog takes the focus and hands it on (WM_SETFOCUS below).
        SetFocus(dialog);
      }
      return 0;
    }
    case WM_SETFOCUS: {
      DialogInfo* info = FindDialog(dialog);
      if (info == nullptr) return 0;
      HWND target = info->savedFocus;
      if (!IsWindow(target) || ChildOfDialog(dialog, target) == nullptr)
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target != nullptr) FocusControl(dialog, target, false);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lParam) != 0) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        HWND focus = ChildOfDialog(dialog, GetFocus());
        target = GetNextDlgTabItem(dialog, focus, wParam != 0 ? TRUE : FALSE);
      }
      if (target != nullptr && IsWindow(target)) FocusControl(dialog, target, true);
      return 0;
    }
    case DM_GETDEFID: {
      DialogInfo* info = FindDialog(dialog);
      if (info == nullptr || !info->hasDefaultId) return 0;
      return MAKELRESULT(info->defaultId, DC_HASDEFID);
    }
    case DM_SETDEFID: {
      DialogInfo* info = FindDialog(dialog);
      if (info == nullptr) return FALSE;
      info->defaultId = static_cast<WORD>(wParam);
      info->hasDefaultId = true;
      // The new default button gets the heavy frame unless a focused push
      // button holds it for now.
      UpdateDefaultButton(dialog, ChildOfDialog(dialog, GetFocus()));
      return TRUE;
    }
    case WM_NCDESTROY:
      dialogs.erase(Key(dialog));
      return DefWindowProcA(dialog, message, wParam, lParam);
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (msg == nullptr || FindWindowInfo(dialog) == nullptr) return FALSE;
  if (msg->hwnd != dialog && !IsSelfOrDescendant(dialog, msg->hwnd)) return FALSE;

  // Only a key press or a character is offered to the control first (with
  // WM_GETDLGCODE); an Alt+letter is a mnemonic whatever the control wants,
  // so that it works from a multiline text box too (as Wine showed).
  switch (msg->message) {
    case WM_KEYDOWN: {
      UINT code = DialogCodeOf(msg->hwnd, msg);
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessageA(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return TRUE;
        case VK_ESCAPE:
          SendCommand(dialog, IDCANCEL);
          return TRUE;
        case VK_RETURN:
          HandleEnter(dialog);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          HWND focus = ChildOfDialog(dialog, GetFocus());
          bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = focus ? NextGroupItem(dialog, focus, previous)
                            : GetNextDlgTabItem(dialog, nullptr, FALSE);
          if (next != nullptr)
            SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
          return TRUE;
        }
        default:
          break;
      }
      break;
    }
    case WM_CHAR:
      // A plain letter is a mnemonic where the control takes no characters.
      if (DialogCodeOf(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      [[fallthrough]];
    case WM_SYSCHAR:
      if (HWND control = FindMnemonicControl(dialog, static_cast<char>(msg->wParam),
                                             ChildOfDialog(dialog, GetFocus()))) {
        ActivateMnemonic(dialog, control);
        return TRUE;
      }
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
  DialogInfo* info = FindDialog(dialog);
  if (info == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  rect->left = MultiplyDivide(rect->left, info->baseX, 4);
  rect->right = MultiplyDivide(rect->right, info->baseX, 4);
  rect->top = MultiplyDivide(rect->top, info->baseY, 8);
  rect->bottom = MultiplyDivide(rect->bottom, info->baseY, 8);
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  WindowInfo* info = FindWindowInfo(dialog);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND child : info->children) {
    WindowInfo* childInfo = FindWindowInfo(child);
    if (childInfo != nullptr && static_cast<int>(childInfo->id) == id) return child;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return (info->style & WS_CHILD) ? static_cast<int>(info->id) : 0;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  WindowInfo* info = FindWindowInfo(dialog);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<HWND>& children = info->children;
  std::size_t count = children.size();
  if (count == 0) return nullptr;
  // Without a starting control the search starts past the end (forward) or
  // before the start (backward), so it finds the first or the last tab stop.
  std::size_t start = previous ? 0 : count - 1;
  for (std::size_t i = 0; i < count; ++i)
    if (children[i] == control) start = i;
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t index = previous ? (start + count - step) % count : (start + step) % count;
    if (IsTabCandidate(children[index])) return children[index];
  }
  return control;
}

LONG WINAPI GetDialogBaseUnits(void) {
  const FontInfo* system = FindFont(SystemFontHandle());
  return MAKELONG(system->metrics.averageWidth, system->metrics.height);
}
