// The stand-in's MessageBoxA: a dialog of its own with the icon, the text in
// one label, an OK button (and Cancel for MB_OKCANCEL), and its own
// modal loop. The loop serves every window of the thread, so windows that the
// box does not own keep working while it is open; only the owner, if any, is
// disabled. Relies on the dialog manager, the message queue and the display's
// font metrics; the test hooks that answer boxes live here too.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/testing.h"
#include "platform/user/control_text.h"
#include "platform/user/window_system.h"

namespace {

constexpr int kMarginAt96Dpi = 10;    // pixels around and between the parts
constexpr int kIconSizeAt96Dpi = 32;  // the icon's square, in pixels; both scale with the DPI
constexpr int kButtonWidth = 50;   // dialog units
constexpr int kButtonHeight = 14;  // dialog units
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

// Per box, reached from its dialog procedure through DWLP_USER.
struct BoxState {
  bool done;
  int result;
};

bool answering = false;
void (*answerAction)(HWND) = nullptr;
std::vector<testing_hooks::MessageBoxCall> recordedCalls;

const char* IconClassName() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hCursor =
        static_cast<HCURSOR>(LoadImageA(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED));
    windowClass.lpszClassName = "MessageBoxIcon";
    RegisterClassA(&windowClass);
    registered = true;
  }
  return "MessageBoxIcon";
}

INT_PTR CALLBACK MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(box, DWLP_USER, lParam);
      return FALSE;
    case WM_COMMAND: {
      auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(box, DWLP_USER));
      int id = LOWORD(wParam);
      if (state == nullptr || HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (id != IDOK && id != IDCANCEL) return FALSE;
      // A box without a Cancel button answers Esc and the close box with OK,
      // as Windows documents it.
      bool hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
      state->result = (id == IDCANCEL && !hasCancel) ? IDOK : id;
      state->done = true;
      // Answered, the box goes from the screen at once, even when its loop
      // resumes only later (a box answered while a nested one is open), as
      // Windows hides it.
      ShowWindow(box, SW_HIDE);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

HWND CreateBox(HWND owner, const char* text, const char* caption, UINT type, BoxState* state) {
  // The template: a captioned, centred dialog in the default dialog font.
  alignas(4) WORD buffer[512] = {};
  auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer);
  dialogTemplate->style =
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  WORD* cursor = reinterpret_cast<WORD*>(dialogTemplate + 1);
  *cursor++ = 0;  // no menu
  *cursor++ = 0;  // the dialog class
  // The caption goes into the template as Unicode and comes back unchanged.
  for (const char* p = caption; *p != '\0' && cursor < buffer + 400; ++p) {
    char32_t character = CodePageToUnicode(static_cast<unsigned char>(*p));
    *cursor++ = static_cast<WORD>(character);
  }
  *cursor++ = 0;
  *cursor++ = 8;
  for (const char* p = "MS Sans Serif"; *p != '\0'; ++p) *cursor++ = static_cast<unsigned char>(*p);
  *cursor++ = 0;

  HWND box = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner,
                                        MessageBoxProc, reinterpret_cast<LPARAM>(state));
  if (box == nullptr) return nullptr;

  const FontInfo* font = FindFont(reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
  DisplayFontMetrics metrics = font ? font->metrics : DisplayFontMetrics{6, 13};
  std::vector<std::string_view> lines = SplitLines(text);
  int textWidth = 0;
  for (std::string_view line : lines)
    textWidth = std::max(textWidth, CurrentDisplay().MeasureText(metrics, line));
  int textHeight = static_cast<int>(lines.size()) * metrics.height;

  const int kMargin = ScaleToDpi(kMarginAt96Dpi);
  const int kIconSize = ScaleToDpi(kIconSizeAt96Dpi);
  UINT icon = type & MB_ICONMASK;
  int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  int bodyHeight = std::max(textHeight, icon ? kIconSize : 0);
  RECT button{0, 0, kButtonWidth, kButtonHeight};
  MapDialogRect(box, &button);
  int buttonWidth = button.right;
  int buttonHeight = button.bottom;
  bool okCancel = (type & MB_TYPEMASK) == MB_OKCANCEL;
  int buttonsWidth = okCancel ? 2 * buttonWidth + kMargin : buttonWidth;
  int clientWidth = std::max(textLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin);
  int clientHeight = kMargin + bodyHeight + kMargin + buttonHeight + kMargin;

  HINSTANCE instance = GetModuleHandleA(nullptr);
  HFONT boxFont = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
  if (icon) {
    HWND iconWindow =
        CreateWindowExA(0, IconClassName(), "", WS_CHILD | WS_VISIBLE, kMargin, kMargin, kIconSize,
                        kIconSize, box, reinterpret_cast<HMENU>(kIconId), instance, nullptr);
    // The display draws the icon that the user data names (an MB_ICON value).
    SetWindowLongPtrA(iconWindow, GWL_USERDATA, static_cast<LONG_PTR>(icon));
  }
  // The whole text in one static control, as Windows has it; the control
  // breaks its lines at CR LF.
  HWND label = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                               textLeft, kMargin + (bodyHeight - textHeight) / 2, textWidth,
                               textHeight, box,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), instance,
                               nullptr);
  SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont), FALSE);
  int buttonLeft = (clientWidth - buttonsWidth) / 2;
  int buttonTop = clientHeight - kMargin - buttonHeight;
  HWND ok = CreateWindowExA(0, "BUTTON", "OK",
                            WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON,
                            buttonLeft, buttonTop, buttonWidth, buttonHeight, box,
                            reinterpret_cast<HMENU>(IDOK), instance, nullptr);
  SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont), FALSE);
  if (okCancel) {
    HWND cancel =
        CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        buttonLeft + buttonWidth + kMargin, buttonTop, buttonWidth, buttonHeight,
                        box, reinterpret_cast<HMENU>(IDCANCEL), instance, nullptr);
    SendMessageA(cancel, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont), FALSE);
  }
  SendMessageA(box, DM_SETDEFID, IDOK, 0);

  // Size the box around its contents and centre it again.
  WindowInfo* info = FindWindowInfo(box);
  if (info == nullptr) return nullptr;
  RECT insets = NonClientInsets(info->style, info->exStyle);
  int width = clientWidth + insets.left + insets.right;
  int height = clientHeight + insets.top + insets.bottom;
  RECT work = CurrentDisplay().WorkArea();
  MoveWindow(box, std::max(work.left, work.left + (work.right - work.left - width) / 2),
             std::max(work.top, work.top + (work.bottom - work.top - height) / 2), width, height,
             FALSE);
  return box;
}

// Ctrl+C (or Ctrl+Insert) in a box puts its caption, text and buttons on the
// clipboard as text, in the layout that Windows has given it since Windows
// 2000 and that its developers describe ("The Old New Thing", Raymond Chen):
// lines of 27 dashes around the caption, the text and the buttons' names,
// each name followed by three spaces, every line ending in CR LF.
std::string BoxAsText(HWND box) {
  const std::string dashes = "---------------------------\r\n";
  char caption[1024] = "";
  GetWindowTextA(box, caption, sizeof caption);
  std::string text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthA(GetDlgItem(box, kTextId)))), '\0');
  if (!text.empty()) {
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(GetDlgItem(box, kTextId), text.data(), static_cast<int>(text.size()) + 1)));
  }
  std::string buttons;
  for (int id : {IDOK, IDCANCEL}) {
    HWND button = GetDlgItem(box, id);
    if (button == nullptr) continue;
    char name[64] = "";
    GetWindowTextA(button, name, sizeof name);
    for (const char* p = name; *p != '\0'; ++p)
      if (*p != '&' || p[1] == '&') buttons.push_back(*p == '&' ? *++p : *p);
    buttons += "   ";
  }
  return dashes + caption + "\r\n" + dashes + text + "\r\n" + dashes + buttons + "\r\n" + dashes;
}

void CopyBoxToClipboard(HWND box) {
  std::string text = BoxAsText(box);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return;
  if (char* bytes = static_cast<char*>(GlobalLock(block))) {
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = '\0';
    GlobalUnlock(block);
  }
  if (!OpenClipboard(box)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  CloseClipboard();
}

bool IsCopyKey(HWND box, const MSG& msg) {
  return msg.message == WM_KEYDOWN && (msg.wParam == 'C' || msg.wParam == VK_INSERT) &&
         GetKeyState(VK_CONTROL) < 0 && IsWindow(box) && IsSelfOrDescendant(box, msg.hwnd);
}

// How many messages an answered box serves before it is answered. Input can
// post itself again without end (a dialog whose default id names a multiline
// box without ES_WANTRETURN passes Enter on to that box, which passes it on
// again), so the queue need not ever be empty.
constexpr int kMostServedBeforeAnswer = 10000;

// One turn of the box's loop; false when the queue was empty.
bool ServeOneMessage(HWND box, BoxState& state) {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // The box ends and leaves the quit for the loop it was called from.
    PostQuitMessage(static_cast<int>(msg.wParam));
    state.done = true;
    state.result = GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDOK;
    return true;
  }
  if (IsCopyKey(box, msg)) {
    CopyBoxToClipboard(box);
    return true;
  }
  if (!IsWindow(box) || !IsDialogMessageA(box, &msg)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return true;
}

// The owner disabled while its box is open, as a modal box has it: enabled
// again when the guard ends, unless it was disabled already.
class DisabledOwner {
 public:
  explicit DisabledOwner(HWND owner)
      : owner_(owner), wasDisabled_(owner != nullptr && EnableWindow(owner, FALSE) != FALSE) {}
  ~DisabledOwner() {
    if (owner_ != nullptr && !wasDisabled_) EnableWindow(owner_, TRUE);
  }
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

 private:
  HWND owner_;
  bool wasDisabled_;
};

}  // namespace

bool IsMessageBox(HWND window) {
  WindowInfo* info = FindWindowInfo(window);
  return info != nullptr && info->extra.size() >= DWLP_DLGPROC + sizeof(DLGPROC) &&
         reinterpret_cast<DLGPROC>(GetWindowLongPtrA(window, DWLP_DLGPROC)) == MessageBoxProc;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "Error";
  if (owner != nullptr && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  HWND previousActive = GetActiveWindow();
  BoxState state{false, 0};
  HWND box = CreateBox(owner, text, caption, type, &state);
  if (box == nullptr) return 0;

  std::size_t record = recordedCalls.size();
  {
    // The owner comes back before the box goes, so that activation can
    // return to it.
    DisabledOwner disabled(owner);
    ShowWindow(box, SW_SHOW);

    if (answering) {
      recordedCalls.push_back({owner, text, caption, type, 0});
      if (answerAction) answerAction(box);
      auto serveQueue = [&] {
        for (int served = 0; served < kMostServedBeforeAnswer && !state.done && IsWindow(box) &&
                             ServeOneMessage(box, state);
             ++served) {
        }
      };
      serveQueue();
      if (!state.done && IsWindow(box)) {
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        serveQueue();
      }
      if (!state.done) {
        state.done = true;
        state.result = IDOK;
      }
    } else {
      while (!state.done && IsWindow(box)) {
        if (!ServeOneMessage(box, state)) Sleep(1);
      }
    }
    if (!state.done) state.result = IDOK;  // destroyed from outside
  }
  if (IsWindow(box)) DestroyWindow(box);
  // Activation goes back to where it was before the box.
  if (GetActiveWindow() == nullptr && previousActive != nullptr && IsWindowVisible(previousActive))
    ActivateWindow(previousActive);
  if (record < recordedCalls.size()) recordedCalls[record].result = state.result;
  return state.result;
}

namespace testing_hooks {

void AnswerMessageBoxes(void (*whileOpen)(HWND box)) {
  answering = true;
  answerAction = whileOpen;
}

void StopAnsweringMessageBoxes() {
  answering = false;
  answerAction = nullptr;
}

std::vector<MessageBoxCall> MessageBoxCalls() { return recordedCalls; }

void ClearMessageBoxCalls() { recordedCalls.clear(); }

}  // namespace testing_hooks
