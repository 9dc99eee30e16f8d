// A window of every control state that the FLTK display paints, shown on the
// screen that DISPLAY names until the program is ended: push buttons normal,
// focused, default, pushed and disabled; check boxes ticked, indeterminate and
// disabled; labels enabled and disabled; text boxes with a selection, read-only
// and disabled; an inactive window's caption beside the active one's. The
// screenshot test compares what it shows with a reference image.
#include <string>

#include "platform/display/display.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

HFONT dialogFont;

HWND Add(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int w,
         int h, DWORD exStyle = 0) {
  HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w,
                                 h, parent, nullptr, nullptr, nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), TRUE);
  return control;
}

}  // namespace

int main() {
  if (!UseScreenDisplay()) return 1;
  dialogFont = FontHandleFor("MS Sans Serif", 8);
  HWND behind = CreateWindowExA(0, "#32770", "Inactive", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20,
                                20, 180, 60, nullptr, nullptr, nullptr, nullptr);
  HWND window = CreateWindowExA(0, "#32770", "Painter states", WS_CAPTION | WS_SYSMENU, 20, 100,
                                340, 240, nullptr, nullptr, nullptr, nullptr);
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), TRUE);

  HWND focused = Add(window, "BUTTON", "&Focused", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 75, 23);
  Add(window, "BUTTON", "&Default", BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 10, 75, 23);
  HWND pushed = Add(window, "BUTTON", "&Pushed", BS_PUSHBUTTON, 170, 10, 75, 23);
  Add(window, "BUTTON", "Disa&bled", BS_PUSHBUTTON | WS_DISABLED, 250, 10, 75, 23);

  HWND ticked = Add(window, "BUTTON", "&Ticked", BS_AUTOCHECKBOX, 10, 42, 100, 16);
  HWND middle = Add(window, "BUTTON", "&Indeterminate", BS_AUTO3STATE, 110, 42, 110, 16);
  HWND grayed = Add(window, "BUTTON", "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 225, 42, 100, 16);

  Add(window, "STATIC", "A &label", 0, 10, 66, 100, 13);
  Add(window, "STATIC", "A disabled label", WS_DISABLED, 110, 66, 120, 13);

  DWORD box = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  HWND selected = Add(window, "EDIT", "Selected text\r\nand a second line", box | ES_NOHIDESEL, 10,
                      86, 150, 44, WS_EX_CLIENTEDGE);
  Add(window, "EDIT", "Read-only text", box | ES_READONLY, 170, 86, 150, 44, WS_EX_CLIENTEDGE);
  std::string lines;
  for (int line = 1; line <= 8; ++line) lines += "Line " + std::to_string(line) + "\r\n";
  HWND scrolled = Add(window, "EDIT", lines.c_str(), box, 10, 136, 150, 70, WS_EX_CLIENTEDGE);
  Add(window, "EDIT", "Disabled text", box | WS_DISABLED, 170, 136, 150, 70, WS_EX_CLIENTEDGE);

  SendMessageA(ticked, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(middle, BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(grayed, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(selected, EM_SETSEL, 0, 8);
  SendMessageA(scrolled, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageA(scrolled, WM_VSCROLL, SB_LINEDOWN, 0);
  ShowWindow(window, SW_SHOW);
  SetFocus(focused);
  SendMessageA(pushed, BM_SETSTATE, TRUE, 0);

  MSG msg;
  while (IsWindow(window) && IsWindow(behind)) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
