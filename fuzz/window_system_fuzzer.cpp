// The window system under any sequence of creating, destroying, showing,
// enabling, moving, focusing, capturing, posted input and dialog keys, where
// window procedures are hostile: a window may be armed to destroy, hide,
// disable, focus, capture, move, close or create a window, when
// it receives a given message. After each step the focus, the capture and the
// active window are live windows or none, every live child has a live parent,
// and every window that went away got WM_DESTROY and then WM_NCDESTROY, once;
// at the end, destroying the top-level windows leaves none behind.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace {

// Only the step that creates child windows tests this limit. A kCreateChild trap does not, so
// nesting can go deeper.
constexpr int kDeepest = 6;

// With FUZZ_TRACE set, each step is written out, for reading a failing input.
void Trace(const char* format, ...) {
  static const bool tracing = std::getenv("FUZZ_TRACE") != nullptr;
  if (!tracing) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

// kActionCount stays last: an input byte modulo it gives one of the actions before it.
enum Action { kDestroy, kHide, kDisable, kFocus, kCapture, kRelease, kMove, kCreateChild, kClose,
              kActionCount };

// A trap works once. Its target may be null, or may have been destroyed between arming and
// springing.
struct Trap {
  UINT message;
  Action action;
  HWND target;
};

// Spring checks the order of the two messages as they arrive, and CheckInvariants checks the
// totals between steps.
struct Ending {
  int destroys = 0;
  int nonClientDestroys = 0;
};

// Handles stay here after their windows die so that later steps can pass dead ones to the window
// system. The checks rely on a handle not being given out again within one input.
std::vector<HWND> pool;  // every window made, gone ones too
// A window can hold several traps, even for the same message; each message that matches uses up
// one.
std::multimap<HWND, Trap> traps;
// Spring adds the entry when the first destroy message arrives.
std::map<HWND, Ending> endings;  // every window whose messages pass through us
// Holds what HostileSubclass must call on to. Entries have to outlive their windows, because
// WM_NCDESTROY still needs the lookup.
std::map<HWND, WNDPROC> originals;

constexpr UINT kTrapMessages[] = {
    WM_DESTROY,    WM_NCDESTROY,   WM_KILLFOCUS, WM_SETFOCUS,      WM_CAPTURECHANGED,
    WM_ACTIVATE,   WM_NCACTIVATE,  WM_SHOWWINDOW, WM_ENABLE,       WM_CANCELMODE,
    WM_SIZE,       WM_MOVE,        WM_GETDLGCODE, WM_GETTEXT,      WM_PARENTNOTIFY,
    WM_COMMAND,    WM_SETCURSOR,   WM_NCHITTEST,  WM_CLOSE,        BM_SETSTATE,
    WM_SETFONT,    WM_LBUTTONDOWN, WM_KEYDOWN,    WM_CHAR,         WM_SYSCOMMAND,
    WM_NEXTDLGCTL, DM_GETDEFID,    BM_CLICK,      WM_GETTEXTLENGTH, WM_INITDIALOG};

// Declared early because the calls form a circle: Spring can create a control, whose subclass
// procedure calls Spring.
HWND Create(DWORD exStyle, const char* className, DWORD style, HWND parent, int id);

// Counts the destroy messages, then springs at most one trap for this message. It can be
// re-entered, since the action may send further messages to any window before it returns.
void Spring(HWND window, UINT message) {
  if (message == WM_DESTROY || message == WM_NCDESTROY) {
    Ending& ending = endings[window];
    if (message == WM_DESTROY) {
      FUZZ_CHECK(ending.destroys == 0 && ending.nonClientDestroys == 0);
      ++ending.destroys;
    } else {
      FUZZ_CHECK(ending.destroys == 1 && ending.nonClientDestroys == 0);
      ++ending.nonClientDestroys;
    }
  }
  // Traps of one window lie next to each other in the multimap, so the walk stops at the first
  // entry of another window.
  auto found = traps.find(window);
  while (found != traps.end() && found->first == window && found->second.message != message)
    ++found;
  if (found == traps.end() || found->first != window) return;
  // The trap is copied out and erased before it acts. The action may re-enter Spring and change
  // the map, and a trap still armed could repeat without end: kClose on WM_CLOSE with the window
  // itself as target would send WM_CLOSE again and again.
  Trap trap = found->second;
  traps.erase(found);
  Trace("  trap %p on %04x: action %d on %p\n", static_cast<void*>(window), message, trap.action,
        static_cast<void*>(trap.target));
  switch (trap.action) {
    // Apart from kCreateChild, targets are passed on unchecked, so null and dead handles reach
    // these calls too.
    case kDestroy: DestroyWindow(trap.target); break;
    case kHide: ShowWindow(trap.target, SW_HIDE); break;
    case kDisable: EnableWindow(trap.target, FALSE); break;
    case kFocus: SetFocus(trap.target); break;
    case kCapture: SetCapture(trap.target); break;
    case kRelease: ReleaseCapture(); break;
    case kMove: MoveWindow(trap.target, 3, 3, 7, 7, TRUE); break;
    case kCreateChild:
      // A child needs a live parent. The id 9 lies outside the 0 to 3 that the steps use, and the
      // new button joins the pool and can be armed in turn.
      if (IsWindow(trap.target)) Create(0, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP, trap.target, 9);
      break;
    case kClose: SendMessageA(trap.target, WM_CLOSE, 0, 0); break;
    default: break;
  }
}

LRESULT CALLBACK HostileProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The trap goes first, so the default handling may run for a window that the trap has just
  // destroyed, hidden or moved.
  Spring(window, message);
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK HostileSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Fetched before the trap runs, because the trap may create controls and so add to the map. The
  // message goes on to this procedure even if the window is gone by then.
  WNDPROC original = originals[window];
  Spring(window, message);
  return CallWindowProcA(original, window, message, wParam, lParam);
}

INT_PTR CALLBACK HostileDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  Spring(dialog, message);
  // FALSE leaves the message to the dialog manager's own handling, so a dialog behaves normally
  // except for its traps.
  return FALSE;
}

// Registers the class on first use, once per process. Callers must pass on the pointer returned
// here, since Create compares pointers, not text, to recognise the class.
const char* HostileClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HostileProc;
    windowClass.lpszClassName = "FuzzHostile";
    RegisterClassA(&windowClass);
    registered = true;
  }
  return "FuzzHostile";
}

// GetParent gives the owner of an owned popup, so owners count as levels too. The limit of 100
// bounds the walk whatever the chain looks like.
int Depth(HWND window) {
  int depth = 0;
  for (HWND parent = GetParent(window); parent != nullptr && depth < 100; parent = GetParent(parent))
    ++depth;
  return depth;
}

void Remember(HWND window) {
  Trace("  made %p\n", static_cast<void*>(window));
  if (window != nullptr) pool.push_back(window);
}

HWND Create(DWORD exStyle, const char* className, DWORD style, HWND parent, int id) {
  // For a child the menu argument carries the control id; other windows get no menu. The & signs
  // in the title mark characters that the dialog manager can match against WM_SYSCHAR.
  HWND window = CreateWindowExA(exStyle, className, "&a&b", style, 10, 10, 80, 30, parent,
                                (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))
                                                   : nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  // Creating a window sends messages to others, and their traps may destroy the new one before the
  // call returns, hence the IsWindow test. Windows of the hostile class need no subclassing, as
  // HostileProc already calls Spring.
  if (window != nullptr && IsWindow(window) && className != HostileClass()) {
    // Predefined controls get the traps in front of their own procedure.
    originals[window] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostileSubclass)));
  }
  Remember(window);
  return window;
}

HWND CreateDialog(HWND owner, DWORD style) {
  // The template must be aligned to four bytes. Zero filling supplies the control count of none
  // and the end of the font name: 9 header words, 3 empty fields, the point size and 13 letters
  // fill 26 words, and word 26 remains zero.
  alignas(4) WORD words[64] = {};
  auto* header = reinterpret_cast<DLGTEMPLATE*>(words);
  header->style = style | WS_POPUP | WS_CAPTION | DS_SETFONT;
  header->cx = 150;
  header->cy = 80;
  WORD* cursor = reinterpret_cast<WORD*>(header + 1);
  cursor += 3;  // no menu, the dialog class, no title
  *cursor++ = 8;
  // DS_SETFONT makes the dialog manager expect a point size and then a face name in 16-bit
  // characters, so each letter is widened.
  for (const char* p = "MS Sans Serif"; *p != '\0'; ++p) *cursor++ = static_cast<WORD>(*p);
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEA>(words), owner,
                                           HostileDialogProc, 0);
  // A dialog is not subclassed; its messages reach Spring through HostileDialogProc.
  Remember(dialog);
  return dialog;
}

// A window of the pool (perhaps gone), or none.
HWND PickWindow(FuzzInput& in) {
  // The byte is used up even when the pool is empty. With three windows, 7 picks index 1; 0xFF
  // means none, so only the first 255 windows can be picked.
  std::uint8_t index = in.Byte();
  if (pool.empty() || index == 0xFF) return nullptr;
  return pool[index % pool.size()];
}

// Runs the queue as a modal loop of the first live dialog would; a bounded
// number of messages, since traps may keep posting.
void Pump() {
  MSG msg;
  for (int i = 0; i < 64 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    // Looked up afresh for each message, since handling the previous one may have destroyed the
    // dialog. The last live dialog in the pool is the one used.
    HWND dialog = nullptr;
    for (HWND window : pool)
      if (IsWindow(window) && GetWindowLongPtrA(window, DWLP_DLGPROC) != 0) dialog = window;
    // A message that IsDialogMessageA has handled must not be dispatched as well, or it would act
    // twice.
    if (dialog == nullptr || !IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// Valid only between steps: inside a trap a window may have had WM_DESTROY but not yet
// WM_NCDESTROY, which is normal there and would fail here.
void CheckInvariants() {
  Trace("  now focus %p capture %p active %p\n", static_cast<void*>(GetFocus()),
        static_cast<void*>(GetCapture()), static_cast<void*>(GetActiveWindow()));
  for (HWND window : {GetFocus(), GetCapture(), GetActiveWindow()})
    FUZZ_CHECK(window == nullptr || IsWindow(window));
  for (HWND window : pool) {
    if (IsWindow(window)) {
      if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) FUZZ_CHECK(IsWindow(GetParent(window)));
    }
  }
  // An entry means that destroying has begun, so by the end of a step its window must be gone with
  // both messages counted.
  for (const auto& [window, ending] : endings) {
    if (IsWindow(window)) {
      FUZZ_CHECK(ending.destroys == 0 && ending.nonClientDestroys == 0);
    } else {
      FUZZ_CHECK(ending.destroys == 1 && ending.nonClientDestroys == 1);
    }
  }
}

constexpr int kShowCommands[] = {SW_HIDE, SW_SHOWNORMAL, SW_SHOW, SW_SHOWNA, SW_MINIMIZE,
                                 SW_SHOWMAXIMIZED, SW_RESTORE, SW_SHOWMINNOACTIVE};
constexpr WPARAM kKeys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_DOWN, 'A', 'B', VK_F4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in{data, size};
  testing_hooks::AnswerMessageBoxes(nullptr);
  // Keys are all set to up, so that a Shift or Ctrl state left from before cannot change what Tab
  // or a letter does.
  BYTE keys[256] = {};
  SetKeyboardState(keys);

  // A step starts only while input remains, but its own parameters may run past the end and read
  // as 0. The limit of 200 bounds the time one input can take.
  for (int step = 0; step < 200 && in.More(); ++step) {
    std::uint8_t operation = in.Byte() % 16;
    Trace("step %d: operation %d (focus %p capture %p active %p)\n", step, operation,
          static_cast<void*>(GetFocus()), static_cast<void*>(GetCapture()),
          static_cast<void*>(GetActiveWindow()));
    switch (operation) {
      case 0: {
        std::uint8_t bits = in.Byte();
        DWORD style = (bits & 1 ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION) |
                      (bits & 2 ? WS_VISIBLE : 0) | (bits & 4 ? WS_DISABLED : 0);
        // The owner's byte is read only when bit 8 is set. The owner picked may be null or dead.
        Create(0, HostileClass(), style, bits & 8 ? PickWindow(in) : nullptr, 0);
        break;
      }
      case 1: {
        std::uint8_t bits = in.Byte();
        HWND parent = PickWindow(in);
        // Leaving here still runs the checks after the switch, but reads no more bytes for this
        // step.
        if (!IsWindow(parent) || Depth(parent) >= kDeepest) break;
        static const char* const kClasses[] = {nullptr, "BUTTON", "EDIT", "STATIC"};
        const char* className = kClasses[bits % 4];
        // The name has to come from HostileClass, which registers the class and returns the
        // pointer Create looks for.
        if (className == nullptr) className = HostileClass();
        // The low style bits go to whichever class was picked and mean different things there: 4
        // is ES_MULTILINE to an EDIT but BS_RADIOBUTTON to a BUTTON.
        DWORD style = WS_CHILD | (bits & 4 ? WS_VISIBLE : 0) | (bits & 8 ? WS_TABSTOP : 0) |
                      (bits & 16 ? WS_DISABLED : 0) | (bits & 32 ? WS_GROUP : 0) |
                      (bits & 64 ? ES_MULTILINE : 0) | (bits & 128 ? BS_DEFPUSHBUTTON : 0);
        // Ids run from 0 to 3, the range that GetDlgItem and DM_SETDEFID use below, and siblings
        // may share one.
        Create(0, className, style, parent, in.Byte() % 4);
        break;
      }
      case 2: {
        std::uint8_t bits = in.Byte();
        CreateDialog(bits & 1 ? PickWindow(in) : nullptr, bits & 2 ? WS_VISIBLE : 0);
        break;
      }
      case 3: DestroyWindow(PickWindow(in)); break;
      case 4: SetFocus(PickWindow(in)); break;
      case 5:
        if (in.Byte() & 1)
          SetCapture(PickWindow(in));
        else
          ReleaseCapture();
        break;
      case 6: {
        // Reading the command in its own statement fixes its byte ahead of the window's.
        int command = kShowCommands[in.Byte() % (sizeof kShowCommands / sizeof kShowCommands[0])];
        ShowWindow(PickWindow(in), command);
        break;
      }
      case 7: {
        std::uint8_t enable = in.Byte() & 1;
        EnableWindow(PickWindow(in), enable);
        break;
      }
      case 8: {
        HWND window = PickWindow(in);
        // Coordinates and sizes run from -32768 to 32767, so negative widths are tried as well:
        // bytes 0xFF 0xFF give -1.
        int x = in.Short(), y = in.Short(), width = in.Short(), height = in.Short();
        MoveWindow(window, x, y, width, height, TRUE);
        break;
      }
      case 9: {
        HWND window = PickWindow(in);
        UINT message = kTrapMessages[in.Byte() % (sizeof kTrapMessages / sizeof kTrapMessages[0])];
        auto action = static_cast<Action>(in.Byte() % kActionCount);
        HWND target = PickWindow(in);
        // A null window receives no messages, so nothing is armed for it. A null target is kept,
        // since the actions accept it.
        if (window != nullptr) traps.insert({window, Trap{message, action, target}});
        break;
      }
      case 10: {  // posted input
        HWND window = PickWindow(in);
        std::uint8_t what = in.Byte();
        // Read even for messages that carry no key, so this step takes the same number of bytes
        // whichever message it posts.
        WPARAM key = kKeys[in.Byte() % (sizeof kKeys / sizeof kKeys[0])];
        switch (what % 6) {
          case 0: PostMessageA(window, WM_KEYDOWN, key, 1); break;
          // Bit 29 of lParam says that Alt is held down, as it is for a real WM_SYSCHAR.
          case 1: PostMessageA(window, WM_SYSCHAR, 'a' + what % 3, 1 << 29); break;
          case 2: PostMessageA(window, WM_LBUTTONDOWN, 0, 0); break;
          case 3: PostMessageA(window, WM_LBUTTONUP, 0, 0); break;
          case 4: PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
          case 5: PostMessageA(window, WM_CHAR, 'a' + what % 3, 1); break;
        }
        break;
      }
      case 11: Pump(); break;
      case 12: {  // sent messages
        HWND window = PickWindow(in);
        std::uint8_t what = in.Byte();
        // These run at once, inside the step, where posted input waits for Pump.
        switch (what % 7) {
          case 0: SendMessageA(window, BM_CLICK, 0, 0); break;
          // With lParam 0, a nonzero wParam asks for the previous control and zero for the next.
          case 1: SendMessageA(window, WM_NEXTDLGCTL, what & 8, 0); break;
          case 2: SendMessageA(window, DM_SETDEFID, what % 4, 0); break;
          case 3: SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("&b")); break;
          case 4: SendMessageA(window, WM_CLOSE, 0, 0); break;
          case 5: SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
          case 6: SendMessageA(window, WM_CANCELMODE, 0, 0); break;
        }
        break;
      }
      case 13: {  // the dialog manager's keys, straight in
        // Any window of the pool may stand in as the dialog, including plain controls and dead
        // handles.
        HWND dialog = PickWindow(in);
        MSG msg{};
        msg.hwnd = PickWindow(in);
        std::uint8_t what = in.Byte();
        static constexpr UINT kMessages[] = {WM_KEYDOWN, WM_CHAR, WM_SYSCHAR};
        msg.message = kMessages[what % 3];
        // One byte picks both message and key: 9 % 3 is 0 for WM_KEYDOWN, and 9 >> 2 is 2 for
        // VK_ESCAPE.
        msg.wParam = msg.message == WM_KEYDOWN ? kKeys[(what >> 2) % (sizeof kKeys / sizeof kKeys[0])]
                                               : static_cast<WPARAM>('a' + (what >> 2) % 3);
        if (msg.hwnd == nullptr) msg.hwnd = dialog;
        IsDialogMessageA(dialog, &msg);
        break;
      }
      case 14: {
        // The results are dropped; what counts is that the searches come back, even from a window
        // that is no dialog.
        HWND dialog = PickWindow(in);
        GetNextDlgTabItem(dialog, PickWindow(in), in.Byte() & 1);
        GetDlgItem(dialog, in.Byte() % 4);
        break;
      }
      case 15: {  // a message box, answered once the queue is empty
        HWND owner = PickWindow(in);
        // A dead owner is replaced by none, since MessageBoxA fails for an invalid owner instead
        // of showing a box.
        MessageBoxA(IsWindow(owner) ? owner : nullptr, "box", "box", MB_OKCANCEL);
        break;
      }
    }
    CheckInvariants();
  }

  // Destroying every top-level window leaves none behind.
  traps.clear();
  // The traps have to be cleared before this loop, as a kCreateChild trap would add to the pool
  // while it is being walked. Destroying a window takes its children and owned windows along, so
  // each handle is tested just before use.
  for (HWND window : pool)
    if (IsWindow(window) && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) DestroyWindow(window);
  for (HWND window : pool) FUZZ_CHECK(!IsWindow(window));
  CheckInvariants();
  MSG msg;
  // Left-over messages are thrown away without dispatch, so that none reaches the next input,
  // which runs in the same process.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  ReleaseCapture();
  // The maps and the pool are emptied only now that the windows are gone: destroying a subclassed
  // control looks up originals, and the last check needs endings.
  pool.clear();
  endings.clear();
  originals.clear();
  testing_hooks::StopAnsweringMessageBoxes();
  testing_hooks::ClearMessageBoxCalls();
  return 0;
}
