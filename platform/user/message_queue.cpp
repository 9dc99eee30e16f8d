// The stand-in's message queue: sent messages go straight to the window
// procedure, posted ones wait in the thread's queue in the order they were
// posted; WM_QUIT is a flag that is read when nothing else is waiting, as on
// Windows. The key state that GetKeyState reports is the one of the last key
// message taken from the queue, or what SetKeyboardState set. Relies on the
// window registry (window.cpp) and asks the display for real input each time
// the queue is polled. Mouse messages in the queue are the displays' real
// input, so taking one out lets the window under the mouse set the cursor
// first (WM_SETCURSOR), as Windows does for mouse input.
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "platform/user/window_system.h"

namespace {

std::deque<MSG> postedMessages;
// Where the mouse was last seen, in screen coordinates: what every message
// posted since carries in its pt, as on Windows.
POINT cursorPosition{0, 0};
// The texts of messages posted by PostTextMessage: while they wait, and the
// last ones taken out, which their dispatch may still be reading.
constexpr std::size_t kRetrievedTextsKept = 16;
std::deque<std::unique_ptr<std::string>> waitingTexts;
std::deque<std::unique_ptr<std::string>> retrievedTexts;

// Moves the text that `lParam` points to, if a waiting one, to `to`.
void TakeWaitingText(LPARAM lParam, std::deque<std::unique_ptr<std::string>>* to) {
  for (auto it = waitingTexts.begin(); it != waitingTexts.end(); ++it) {
    if (reinterpret_cast<LPARAM>((*it)->c_str()) != lParam) continue;
    if (to != nullptr) to->push_back(std::move(*it));
    waitingTexts.erase(it);
    if (to != nullptr && to->size() > kRetrievedTextsKept) to->pop_front();
    return;
  }
}

bool quitPosted = false;
int quitCode = 0;

// Per virtual key: 0x80 while held down, 0x01 toggled by each press. Unlike
// Windows, where only real input moves it, posted key messages move it too,
// so that a test can post Shift and then Tab and get Shift+Tab.
BYTE keyState[256];

void NoteRetrieved(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      BYTE& state = keyState[msg.wParam & 0xFF];
      if (!(state & 0x80)) state ^= 0x01;
      state |= 0x80;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      keyState[msg.wParam & 0xFF] &= static_cast<BYTE>(~0x80);
      break;
    case WM_LBUTTONDOWN:
      keyState[VK_LBUTTON] |= 0x80;
      break;
    case WM_LBUTTONUP:
      keyState[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
      break;
    default:
      break;
  }
}

// Windows sends WM_SETCURSOR when it takes mouse input for a window, before
// the message is returned, unless a window holds the capture. The high word
// names the mouse message, in its client-area form also for the non-client
// ones, whose wParam is the hit-test code.
void SendSetCursorFor(const MSG& msg) {
  UINT mouseMessage;
  WORD hitTest;
  if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK) {
    mouseMessage = msg.message;
    hitTest = HTCLIENT;
  } else if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) {
    mouseMessage = msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    hitTest = LOWORD(msg.wParam);
  } else {
    return;
  }
  if (msg.hwnd == nullptr || GetCapture() != nullptr || FindWindowInfo(msg.hwnd) == nullptr) return;
  SendMessageA(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
               MAKELPARAM(hitTest, mouseMessage));
}

// A press of the left or the right button on a window whose top-level
// window is not the active one activates it (WM_MOUSEACTIVATE first), as
// Windows does when it takes the press from the queue.
void ActivateForButtonPress(const MSG& msg) {
  if (msg.hwnd == nullptr || !IsWindowVisible(msg.hwnd)) return;
  if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN)
    ActivateOnButtonDown(msg.hwnd, msg.message, HTCLIENT);
  else if (msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN)
    ActivateOnButtonDown(msg.hwnd, msg.message, static_cast<int>(msg.wParam));
}

// The last press of the left button that real input made.
struct LastPress {
  HWND window = nullptr;
  DWORD time = 0;
  POINT screen{0, 0};
  bool pairedAlready = false;  // it was the second of a double click
};
LastPress lastPress;

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
  if (window == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd != nullptr) return false;
  } else if (window != nullptr) {
    if (!IsSelfOrDescendant(window, msg.hwnd)) return false;
  }
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  msg.pt = cursorPosition;
  return msg;
}

}  // namespace

void DropPostedMessages(HWND window) {
  for (auto it = postedMessages.begin(); it != postedMessages.end();) {
    if (it->hwnd == window) {
      if (!waitingTexts.empty()) TakeWaitingText(it->lParam, nullptr);
      it = postedMessages.erase(it);
    } else {
      ++it;
    }
  }
}

bool ButtonReleaseWaiting() {
  for (const MSG& msg : postedMessages)
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) return true;
  return false;
}

void RetargetPostedMouseInput(HWND window) {
  // By index: routing asks windows for their hit test, which may post.
  for (std::size_t i = 0; i < postedMessages.size(); ++i) {
    MSG msg = postedMessages[i];
    if (msg.hwnd != window || msg.message < WM_MOUSEMOVE || msg.message > WM_MBUTTONDBLCLK) continue;
    MSG routed{};
    if (!RouteMouseInput(msg.message, msg.wParam, msg.pt, false, nullptr, &routed)) continue;
    if (i >= postedMessages.size() || postedMessages[i].hwnd != window) continue;
    postedMessages[i].hwnd = routed.hwnd;
    postedMessages[i].message = routed.message;
    postedMessages[i].wParam = routed.wParam;
    postedMessages[i].lParam = routed.lParam;
  }
}

BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
  cursorPosition = screen;
  WindowInfo* info = FindWindowInfo(window);
  if (info != nullptr && message == WM_LBUTTONDOWN) {
    DWORD now = GetTickCount();
    int halfWidth = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    int halfHeight = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    bool second = lastPress.window == window && !lastPress.pairedAlready &&
                  now - lastPress.time <= GetDoubleClickTime() &&
                  std::abs(screen.x - lastPress.screen.x) <= halfWidth &&
                  std::abs(screen.y - lastPress.screen.y) <= halfHeight &&
                  (info->windowClass->style & CS_DBLCLKS);
    lastPress = LastPress{window, now, screen, second};
    if (second) message = WM_LBUTTONDBLCLK;
  } else if (message == WM_NCLBUTTONDOWN) {
    lastPress = LastPress{};  // a press elsewhere starts the count again
  }
  return PostMessageA(window, message, wParam, lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  WNDPROC procedure = info->procedure;
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

void PostWheelInput(POINT screen, int delta, WPARAM keys) {
  POINT client{0, 0};
  HWND target = MouseInputTarget(screen, &client);
  if (target == nullptr) return;
  PostInputMessage(target, WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<short>(delta)),
                   MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), screen);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != nullptr && FindWindowInfo(window) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  postedMessages.push_back(MakeMessage(window, message, wParam, lParam));
  return TRUE;
}

BOOL PostTextMessage(HWND window, UINT message, WPARAM wParam, const std::string& text) {
  auto copy = std::make_unique<std::string>(text);
  LPARAM lParam = reinterpret_cast<LPARAM>(copy->c_str());
  if (!PostMessageA(window, message, wParam, lParam)) return FALSE;
  waitingTexts.push_back(std::move(copy));
  return TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  CurrentDisplay().PollInput();
  for (auto it = postedMessages.begin(); it != postedMessages.end(); ++it) {
    if (!Matches(*it, window, filterMin, filterMax)) continue;
    MSG found = *it;
    if (remove & PM_REMOVE) {
      postedMessages.erase(it);
      if (!waitingTexts.empty()) TakeWaitingText(found.lParam, &retrievedTexts);
      NoteRetrieved(found);
      ActivateForButtonPress(found);
      // Only taking the message out counts: a look with PM_NOREMOVE leaves
      // the cursor alone.
      SendSetCursorFor(found);
    }
    if (msg != nullptr) *msg = found;
    return TRUE;
  }
  // WM_QUIT comes only when nothing else waits, whatever the filter.
  if (quitPosted) {
    if (remove & PM_REMOVE) quitPosted = false;
    if (msg != nullptr) *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  }
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  int character = CharacterOfKey(msg->wParam, shift, control);
  if (character != 0) {
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Posted as any message is: behind what already waits in the queue.
    PostMessageA(msg->hwnd, charMessage, static_cast<WPARAM>(character), msg->lParam);
  }
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void WINAPI PostQuitMessage(int exitCode) {
  quitPosted = true;
  quitCode = exitCode;
}

BOOL WINAPI GetKeyboardState(BYTE* state) {
  if (state == nullptr) return FALSE;
  for (int key = 0; key < 256; ++key) state[key] = keyState[key];
  return TRUE;
}

BOOL WINAPI SetKeyboardState(BYTE* state) {
  if (state == nullptr) return FALSE;
  for (int key = 0; key < 256; ++key) keyState[key] = state[key] & 0x81;
  return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = cursorPosition;
  return TRUE;
}

SHORT WINAPI GetKeyState(int virtualKey) {
  BYTE state = keyState[virtualKey & 0xFF];
  SHORT result = static_cast<SHORT>(state & 0x01);
  if (state & 0x80) result = static_cast<SHORT>(result | static_cast<SHORT>(0x8000));
  return result;
}
