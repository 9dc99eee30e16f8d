// The stand-in's dialog manager: dialogs from in-memory templates, dialog base
// units and MapDialogRect, the default dialog procedure, the tab order and the
// keyboard interface of IsDialogMessageA (Tab, Shift+Tab, arrows, Esc, Enter,
// mnemonics). Relies on the window registry and message queue of the window
// system and on the fonts' metrics from the display; templates are read by
// dialog_template_reader.h.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/user/control_text.h"
#include "platform/user/dialog_template_reader.h"
#include "platform/user/window_system.h"

namespace {

// What the dialog manager keeps for each dialog beyond its window longs.
struct DialogInfo {
  HFONT font;
  int baseX;  // average character width of the dialog font, in pixels
  int baseY;  // character height of the dialog font, in pixels
  // The control that had the focus when the dialog was last deactivated;
  // giving it back (on activation or when the dialog is given the focus)
  // forgets it.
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
  const DisplayFontMetrics& metrics = FontOrSystemFont(font).metrics;
  info.baseX = metrics.averageWidth;
  info.baseY = metrics.height;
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

// The data of a window that DefDlgProcA serves: any window whose procedure
// hands its messages to DefDlgProcA is a dialog, whatever its class.
DialogInfo* DialogOf(HWND dialog) {
  if (DialogInfo* info = FindDialog(dialog)) return info;
  if (FindWindowInfo(dialog) == nullptr) return nullptr;
  return &dialogs.emplace(Key(dialog), MakeDialogInfo(SystemFontHandle())).first->second;
}

bool IsInside(HWND dialog, HWND window) {
  return window != nullptr && window != dialog && IsSelfOrDescendant(dialog, window);
}

bool CanTakeFocus(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

// The saved control, if it can take the focus back; either way it is
// forgotten.
HWND TakeSavedFocus(HWND dialog, DialogInfo* info) {
  HWND saved = info->savedFocus;
  info->savedFocus = nullptr;
  return IsInside(dialog, saved) && CanTakeFocus(saved) ? saved : nullptr;
}

bool IsControlParent(const WindowInfo* info) { return (info->exStyle & WS_EX_CONTROLPARENT) != 0; }

bool IsTabCandidate(HWND control) {
  WindowInfo* info = FindWindowInfo(control);
  return info != nullptr && !IsControlParent(info) && (info->style & WS_TABSTOP) &&
         (info->style & WS_VISIBLE) && !(info->style & WS_DISABLED);
}

// The controls of `parent` in tab order: its children in creation order, each
// WS_EX_CONTROLPARENT child followed by its own controls (those of a hidden or
// disabled one are out of reach). `ends[i]` is one past the last control that
// lies inside item i.
void CollectTabOrder(HWND parent, std::vector<HWND>& items, std::vector<std::size_t>& ends) {
  WindowInfo* parentInfo = FindWindowInfo(parent);
  if (parentInfo == nullptr) return;
  for (HWND child : parentInfo->children) {
    WindowInfo* info = FindWindowInfo(child);
    if (info == nullptr) continue;
    std::size_t at = items.size();
    items.push_back(child);
    ends.push_back(at + 1);
    if (IsControlParent(info) && (info->style & WS_VISIBLE) && !(info->style & WS_DISABLED))
      CollectTabOrder(child, items, ends);
    ends[at] = items.size();
  }
}

// The first control with WS_VISIBLE and without WS_DISABLED, a label as well
// as any other: where the focus goes in a dialog without tab stops, even
// while the dialog itself is still hidden.
HWND FirstEnabledControl(HWND dialog) {
  WindowInfo* info = FindWindowInfo(dialog);
  if (info == nullptr) return nullptr;
  for (HWND child : info->children) {
    WindowInfo* childInfo = FindWindowInfo(child);
    if (childInfo != nullptr && (childInfo->style & WS_VISIBLE) &&
        !(childInfo->style & WS_DISABLED))
      return child;
  }
  return nullptr;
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
// back the focus on activation does not, as on Windows.
void FocusControl(HWND dialog, HWND control, bool moveDefault) {
  if (control == nullptr) return;
  UINT code = DialogCodeOf(control, nullptr);
  SetFocus(control);
  if (GetFocus() != control) return;
  // Tabbing into an edit control selects its whole text.
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  if (moveDefault) UpdateDefaultButton(dialog, control);
}

// WM_COMMAND as a click on the control `id` would send it.
void SendCommand(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

HWND FindMnemonicControl(HWND dialog, char key, HWND start) {
  WindowInfo* dialogInfo = FindWindowInfo(dialog);
  if (dialogInfo == nullptr || key == 0) return nullptr;
  // The controls asked below may change the list or destroy the dialog, so
  // the search goes over a copy and ends when the dialog is gone.
  const std::vector<HWND> children = dialogInfo->children;
  std::size_t count = children.size();
  // The search starts at the focused control itself and goes round once;
  // only buttons and labels carry mnemonics, as on Windows.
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
    if (ReadMnemonic(text).key == AsciiLower(key) && IsWindow(control)) return control;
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
// count like any other control, as on Windows.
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

// The predefined classes that templates name by number.
LPCSTR PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x80:
      return "BUTTON";
    case 0x81:
      return "EDIT";
    case 0x82:
      return "STATIC";
    case 0x83:
      return "LISTBOX";
    case 0x84:
      return "SCROLLBAR";
    case 0x85:
      return "COMBOBOX";
    default:
      return MAKEINTRESOURCEA(ordinal);
  }
}

bool IsEditClass(LPCSTR className) {
  return !IS_INTRESOURCE(className) && EqualsIgnoringAsciiCase(className, "EDIT");
}

// Creates one control of a template, placed by converting each of its
// coordinates on its own. Controls of a dialog tell their parent nothing of
// their creation, and an edit's plain border becomes the sunken client edge.
HWND CreateItem(HWND dialog, const ItemTemplate& item, bool extended, const DialogInfo& info,
                HINSTANCE instance) {
  LPCSTR className = item.windowClass.ordinal != 0 ? PredefinedClassName(item.windowClass.ordinal)
                                                   : item.windowClass.text.c_str();
  DWORD style = item.style | WS_CHILD;
  DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
  if (IsEditClass(className) && (style & WS_BORDER)) {
    style &= ~static_cast<DWORD>(WS_BORDER);
    exStyle |= WS_EX_CLIENTEDGE;
  }
  // A title given by number names a resource; the stand-in has none.
  const char* title = item.title.ordinal != 0 ? "" : item.title.text.c_str();
  // 64-bit Windows widens a 16-bit template id with its sign (0xFFFF is -1);
  // 32-bit Windows keeps it as it is (65535).
  UINT_PTR id = item.id;
  if (!extended && sizeof(UINT_PTR) == 8)
    id = static_cast<UINT_PTR>(static_cast<INT_PTR>(static_cast<std::int16_t>(item.id)));
  return CreateWindowExA(exStyle, className, title, style, MulDiv(item.x, info.baseX, 4),
                         MulDiv(item.y, info.baseY, 8), MulDiv(item.cx, info.baseX, 4),
                         MulDiv(item.cy, info.baseY, 8), dialog, reinterpret_cast<HMENU>(id),
                         instance,
                         const_cast<void*>(item.creationData));
}

}  // namespace

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam) {
  if (dialogTemplate == nullptr) return nullptr;
  TemplateReader reader{reinterpret_cast<const BYTE*>(dialogTemplate)};
  DialogHeader header = ReadDialogHeader(reader);
  DWORD style = header.style;
  HFONT font = SystemFontHandle();
  if (style & DS_SETFONT) font = FontHandleFor(header.face, header.pointSize);

  DialogInfo info = MakeDialogInfo(font);
  RECT client{0, 0, MulDiv(header.cx, info.baseX, 4),
              MulDiv(header.cy, info.baseY, 8)};
  RECT insets = NonClientInsets(style, header.exStyle);
  int width = client.right + insets.left + insets.right;
  int height = client.bottom + insets.top + insets.bottom;
  // The template places the client area; the frame lies around it.
  int x = MulDiv(header.x, info.baseX, 4) - insets.left;
  int y = MulDiv(header.y, info.baseY, 8) - insets.top;
  if (style & DS_CENTER) {
    RECT work = CurrentDisplay().WorkArea();
    x = work.left + (work.right - work.left - width) / 2;
    y = work.top + (work.bottom - work.top - height) / 2;
  } else if (owner != nullptr && !(style & DS_ABSALIGN) && !(style & WS_CHILD)) {
    // Template positions of owned dialogs count from the owner's client area.
    POINT origin = ClientOriginOnScreen(owner);
    x += origin.x;
    y += origin.y;
  }
  if (!(style & WS_CHILD)) {
    // A top-level dialog is moved into the work area, never made smaller;
    // one larger than the work area starts at its left and top.
    RECT work = CurrentDisplay().WorkArea();
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  }

  LPCSTR windowClass = "#32770";
  if (header.windowClass.present) {
    windowClass = header.windowClass.ordinal != 0 ? MAKEINTRESOURCEA(header.windowClass.ordinal)
                                                  : header.windowClass.text.c_str();
  }
  HWND dialog = CreateWindowExA(header.exStyle, windowClass, header.title.c_str(),
                                style & ~static_cast<DWORD>(WS_VISIBLE), x, y, width, height, owner,
                                nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  dialogs[Key(dialog)] = info;
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));

  // The dialog procedure learns its font before anything else; then the
  // controls are made, each told the dialog's font.
  if (style & DS_SETFONT) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!IsWindow(dialog)) return nullptr;
  for (WORD i = 0; i < header.count; ++i) {
    ItemTemplate item = ReadItem(reader, header.extended);
    HWND control = CreateItem(dialog, item, header.extended, info, instance);
    if (!IsWindow(dialog)) return nullptr;
    if (control == nullptr) {
      if (style & DS_NOFAILCREATE) continue;
      DestroyWindow(dialog);
      return nullptr;
    }
    if (style & DS_SETFONT)
      SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!IsWindow(dialog)) return nullptr;
  }

  // TRUE from WM_INITDIALOG gives the first tab stop the focus at once, even
  // while the dialog is hidden.
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) &&
      IsWindow(dialog) && IsWindow(first))
    FocusControl(dialog, first, false);
  if (!IsWindow(dialog)) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
  return IsWindow(dialog) ? dialog : nullptr;
}

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowInfo* window = FindWindowInfo(dialog);
  if (window == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A window of a private class may lack the dialog's extra bytes; it then
  // has no dialog procedure, and its messages get the default processing.
  DLGPROC procedure = nullptr;
  if (window->extra.size() >= DWLP_DLGPROC + sizeof(DLGPROC))
    procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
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
      if (DialogInfo* info = DialogOf(dialog)) info->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT: {
      DialogInfo* info = DialogOf(dialog);
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    }
    case WM_ACTIVATE: {
      DialogInfo* info = DialogOf(dialog);
      if (info == nullptr) return 0;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (IsInside(dialog, focus)) info->savedFocus = focus;
      } else if (HWND saved = TakeSavedFocus(dialog, info)) {
        // The control gets the focus back as it was: an edit keeps its
        // selection. Without a saved control the focus stays where it is
        // (activation by the window system then gives the dialog the focus,
        // and WM_SETFOCUS below hands it on).
        SetFocus(saved);
      }
      return 0;
    }
    case WM_SHOWWINDOW: {
      // Hiding saves the focus as deactivation does, before the focus leaves.
      DialogInfo* info = DialogOf(dialog);
      HWND focus = GetFocus();
      if (info != nullptr && !wParam && IsInside(dialog, focus)) info->savedFocus = focus;
      return DefWindowProcA(dialog, message, wParam, lParam);
    }
    case WM_SETFOCUS: {
      DialogInfo* info = DialogOf(dialog);
      if (info == nullptr) return 0;
      HWND target = TakeSavedFocus(dialog, info);
      if (target == nullptr) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target == nullptr) target = FirstEnabledControl(dialog);
      if (target != nullptr) FocusControl(dialog, target, false);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      if (LOWORD(lParam) != 0) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        HWND focus = GetFocus();
        target = GetNextDlgTabItem(dialog, IsInside(dialog, focus) ? focus : nullptr,
                                   wParam != 0 ? TRUE : FALSE);
      }
      if (target != nullptr && IsWindow(target)) FocusControl(dialog, target, true);
      return 0;
    }
    case DM_GETDEFID: {
      DialogInfo* info = DialogOf(dialog);
      if (info == nullptr || !info->hasDefaultId) return 0;
      return MAKELRESULT(info->defaultId, DC_HASDEFID);
    }
    case DM_SETDEFID: {
      DialogInfo* info = DialogOf(dialog);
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
  // so that it works from a multiline text box too, as on Windows.
  switch (msg->message) {
    case WM_KEYDOWN: {
      UINT code = DialogCodeOf(msg->hwnd, msg);
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_TAB: {
          if (code & DLGC_WANTTAB) break;
          bool previous = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
          // A dialog is asked with WM_NEXTDLGCTL, which also moves the default
          // button; a window that is no dialog knows no such message, and Tab
          // moves its focus directly.
          if (FindDialog(dialog) != nullptr) {
            SendMessageA(dialog, WM_NEXTDLGCTL, previous ? 1 : 0, 0);
          } else {
            HWND focus = GetFocus();
            HWND next = GetNextDlgTabItem(dialog, IsInside(dialog, focus) ? focus : nullptr,
                                          previous ? TRUE : FALSE);
            if (next != nullptr) FocusControl(dialog, next, false);
          }
          return TRUE;
        }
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
          // Arrows always ask with WM_NEXTDLGCTL, so they move nothing in a
          // window that is no dialog.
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
  rect->left = MulDiv(rect->left, info->baseX, 4);
  rect->right = MulDiv(rect->right, info->baseX, 4);
  rect->top = MulDiv(rect->top, info->baseY, 8);
  rect->bottom = MulDiv(rect->bottom, info->baseY, 8);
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
  std::vector<HWND> items;
  std::vector<std::size_t> ends;
  CollectTabOrder(dialog, items, ends);
  std::size_t count = items.size();
  // Without a starting control the first tab stop is found going forward,
  // nothing going backward.
  if (control == nullptr) {
    if (previous) return nullptr;
    for (HWND item : items)
      if (IsTabCandidate(item)) return item;
    return nullptr;
  }
  // A control inside another control (an edit in a combo box) counts as the
  // item that holds it; a control parent is left past its own controls.
  std::size_t start = count;
  for (HWND at = control; at != nullptr && at != dialog && start == count;
       at = FindWindowInfo(at) ? FindWindowInfo(at)->parent : nullptr) {
    for (std::size_t i = 0; i < count; ++i)
      if (items[i] == at) start = i;
  }
  if (start == count) {
    start = previous ? 0 : count - 1;
  } else if (!previous) {
    start = ends[start] - 1;
  }
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t index = previous ? (start + count - step) % count : (start + step) % count;
    if (IsTabCandidate(items[index])) return items[index];
  }
  // With no tab stop at all, the control is its own next one.
  return control;
}

LONG WINAPI GetDialogBaseUnits(void) {
  const DisplayFontMetrics& metrics = SystemFont().metrics;
  return MAKELONG(metrics.averageWidth, metrics.height);
}
