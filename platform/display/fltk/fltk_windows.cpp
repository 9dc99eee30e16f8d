// The FLTK display's top-level windows: each visible top-level window of the
// window system is an FLTK window placed on its window rectangle, painted
// whole by the display, frame and caption included, in the classic look.
//
// To the desktop each one is an ordinary top-level window: WM_CLASS
// "casebench", a task bar entry, the window manager's focus and Alt+Tab. A
// window manager is asked not to decorate it, since it has its caption
// already; the caption moves it (the window system's SC_MOVE), and so does the
// window manager if the user asks it to. Whichever moves it, the window
// system follows where the screen puts it (FollowScreenMove), and it follows
// which of its windows the screen gives the keyboard (FollowScreenActivation);
// when the window system activates a window itself (a window shown, one
// closed), the display asks the screen to give that window the keyboard:
// the window manager, when one runs, or the X server directly.
//
// Linked only into the program, which chooses this display through
// UseScreenDisplay before any window exists (fonts keep the metrics of the
// display that measured them). A display that does not answer within a few
// seconds of the connection ends the program with a line that says so.
//
// Relies on FLTK 1.3 and Xlib and what the window system offers a display
// (display.h).
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/codepage.h"
#include "platform/display/fltk/fltk_clipboard.h"
#include "platform/display/fltk/fltk_display.h"
#include "platform/printable.h"

namespace fltk_display {

namespace {

// The FLTK shape of each system cursor; the others show as the arrow.
struct FlCursorOfId {
  int systemCursorId;
  Fl_Cursor shape;
};
constexpr FlCursorOfId kCursorShapes[] = {
    {system_cursor::kHidden, FL_CURSOR_NONE},     {system_cursor::kIBeam, FL_CURSOR_INSERT},
    {system_cursor::kWait, FL_CURSOR_WAIT},       {system_cursor::kAppStarting, FL_CURSOR_WAIT},
    {system_cursor::kCross, FL_CURSOR_CROSS},     {system_cursor::kSizeNWSE, FL_CURSOR_NWSE},
    {system_cursor::kSizeNESW, FL_CURSOR_NESW},   {system_cursor::kSizeWE, FL_CURSOR_WE},
    {system_cursor::kSizeNS, FL_CURSOR_NS},       {system_cursor::kSizeAll, FL_CURSOR_MOVE},
};

Fl_Cursor FlCursorOf(int systemCursorId) {
  for (const FlCursorOfId& cursor : kCursorShapes)
    if (cursor.systemCursorId == systemCursorId) return cursor.shape;
  return FL_CURSOR_DEFAULT;
}

int shownCursorId = system_cursor::kArrow;

class TopWindow;
std::map<HWND, TopWindow*> topWindows;
TopWindow* TopWindowOf(const Fl_Widget* widget);

// The window that the screen last said has the keyboard, and the active
// window that the display last saw in the window system.
HWND screenFocus = nullptr;
bool screenFocusChanged = false;
HWND lastActive = nullptr;
// When the display last asked the screen to give a window the keyboard:
// reports about other windows that come before the screen has done it are
// stale.
HWND requestedFocus = nullptr;
std::chrono::steady_clock::time_point requestedAt;

Atom AtomOf(const char* name) { return XInternAtom(fl_display, name, False); }

// The window that a property of type WINDOW names, or None.
Window WindowProperty(Window of, Atom property) {
  Atom type;
  int format;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(fl_display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &remaining, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return named;
}

// Asked whenever it matters, so that a window manager that leaves or arrives
// while the program runs is noticed. One that ended leaves the root's
// _NET_SUPPORTING_WM_CHECK behind, naming a window that is gone (asking about
// it raises an X error, which the program's handler lets pass); while its
// manager runs, the check window names itself.
bool WindowManagerRuns() {
  Atom check = AtomOf("_NET_SUPPORTING_WM_CHECK");
  Window named = WindowProperty(RootWindow(fl_display, fl_screen), check);
  return named != None && WindowProperty(named, check) == named;
}

void SendToWindowManager(Window window, const char* messageName, long a, long b, long c) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomOf(messageName);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

class TopWindow : public Fl_Double_Window {
 public:
  TopWindow(HWND window, int x, int y, int w, int h)
      : Fl_Double_Window(x, y, std::max(w, 1), std::max(h, 1)),
        window_(window),
        menu_(IsMenuWindow(window)) {
    clear_border();
    xclass("casebench");
    size_range(this->w(), this->h(), this->w(), this->h());
    end();
    // A window manager's close request is the close box.
    callback([](Fl_Widget* widget, void*) {
      HWND target = static_cast<TopWindow*>(widget)->window_;
      if (target != nullptr && IsWindowEnabled(target))
        PostMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
  }

  HWND Handle() const { return window_; }
  bool IsMenu() const { return menu_; }
  void Forget() { window_ = nullptr; }

  // Key events reach the FLTK focus only; which of the program's windows
  // has it does not matter, the window system decides where keys go.
  void TakeKeyboard() {
    Fl_Widget* focus = Fl::focus();
    if (focus == nullptr || TopWindowOf(focus) == nullptr) Fl::focus(this);
  }

  void ShowOnScreen() {
    bool first = !shown();
    FollowRecord();
    if (menu_) {
      // A menu is the screen's own popup: no window manager places or
      // focuses it, and it holds the pointer and keyboard while it shows.
      if (first) set_override();
      show();
      Fl::grab(this);
      return;
    }
    show();
    if (first) {
      // FLTK keeps undecorated windows out of the task bar; these are the
      // program's main windows and belong there. A window manager takes the
      // change as a request; without one the state is the window's own.
      if (WindowManagerRuns())
        SendToWindowManager(fl_xid(this), "_NET_WM_STATE", 0 /* remove */,
                            static_cast<long>(AtomOf("_NET_WM_STATE_SKIP_TASKBAR")), 0);
      else
        XDeleteProperty(fl_display, fl_xid(this), AtomOf("_NET_WM_STATE"));
    }
  }

  // Where the window system keeps this window; FLTK follows it.
  void FollowRecord() {
    RECT rect;
    std::string text;
    if (!DescribeTopLevel(window_, &rect, &text)) return;
    int x = rect.left, y = rect.top;
    int w = std::max<int>(1, rect.right - rect.left);
    int h = std::max<int>(1, rect.bottom - rect.top);
    if (x != this->x() || y != this->y() || w != this->w() || h != this->h()) {
      following_ = true;
      size_range(w, h, w, h);
      resize(x, y, w, h);
      following_ = false;
    }
    std::string title = CodePageToUtf8(text);
    if (label() == nullptr || title != label()) copy_label(title.c_str());
  }

  // FLTK calls this for its own changes and for where the X server (a window
  // manager) put the window.
  void resize(int x, int y, int w, int h) override {
    bool moved = x != this->x() || y != this->y();
    Fl_Double_Window::resize(x, y, w, h);
    if (moved && !following_ && shown() && window_ != nullptr) FollowScreenMove(window_, x, y);
  }

  void draw() override {
    if (window_ == nullptr || !IsWindow(window_)) {
      fl_color(kFace);
      fl_rectf(0, 0, w(), h());
      return;
    }
    PaintWindow(window_, Area{0, 0, w(), h()});
  }

  int handle(int event) override {
    if (window_ == nullptr) return Fl_Double_Window::handle(event);
    switch (event) {
      case FL_PUSH:
        TakeKeyboard();
        HandleMouse(event, window_);
        return 1;
      case FL_MOVE:
        HandleMouse(event, window_);
        return 1;
      case FL_RELEASE:
      case FL_DRAG:
        // Reported to the window that took the press, wherever the mouse is:
        // it is under the mouse only while the mouse is inside it.
        HandleMouse(event, Fl::event_x() >= 0 && Fl::event_x() < w() && Fl::event_y() >= 0 &&
                                   Fl::event_y() < h()
                               ? window_
                               : nullptr);
        return 1;
      case FL_MOUSEWHEEL:
        HandleWheel();
        return 1;
      case FL_ENTER:
        TakeKeyboard();
        return 1;
      case FL_LEAVE:
      case FL_FOCUS:
        return 1;
      case FL_UNFOCUS:
        ReleaseHeldKeys();
        return 1;
      case FL_KEYDOWN:
      case FL_KEYUP:
        HandleKey(event);
        return 1;
      case FL_SHORTCUT:
        // A key that found no FLTK focus: it is the window system's all the same.
        HandleKey(FL_KEYDOWN);
        return 1;
      default:
        return Fl_Double_Window::handle(event);
    }
  }

 private:
  HWND window_;
  bool menu_;
  bool following_ = false;
};

// A menu that leaves the screen gives the pointer and keyboard back.
void ReleaseGrabOf(TopWindow* top) {
  if (Fl::grab() == top) Fl::grab(nullptr);
}

TopWindow* TopWindowOf(const Fl_Widget* widget) {
  for (auto& entry : topWindows)
    if (entry.second == widget) return entry.second;
  return nullptr;
}

TopWindow* TopWindowOf(HWND window) {
  auto found = topWindows.find(window);
  return found == topWindows.end() ? nullptr : found->second;
}

TopWindow* TopWindowOfXid(Window xid) {
  for (auto& entry : topWindows)
    if (entry.second->shown() && fl_xid(entry.second) == xid) return entry.second;
  return nullptr;
}

// Which of the program's windows the X server gives the keyboard. Focus that
// merely follows the pointer (no window manager, no focus set) is none.
int WatchFocus(void* event, void*) {
  const XEvent* x = static_cast<const XEvent*>(event);
  if (x->type != FocusIn && x->type != FocusOut) return 0;
  if (x->xfocus.mode != NotifyNormal && x->xfocus.mode != NotifyWhileGrabbed) return 0;
  if (x->xfocus.detail == NotifyPointer || x->xfocus.detail == NotifyInferior) return 0;
  TopWindow* top = TopWindowOfXid(x->xfocus.window);
  if (top == nullptr) return 0;
  if (x->type == FocusIn) {
    screenFocus = top->Handle();
    screenFocusChanged = true;
  } else if (screenFocus == top->Handle()) {
    screenFocus = nullptr;
    screenFocusChanged = true;
  }
  return 0;
}

// Key releases reach the FLTK focus only: when the window that holds it goes,
// another of the program's windows takes it, so that the releases of keys
// held meanwhile (the Enter that closed a message box) still arrive.
void KeepKeyboardFrom(TopWindow* leaving) {
  Fl_Widget* focus = Fl::focus();
  if (focus != nullptr && focus != leaving && TopWindowOf(focus) != nullptr) return;
  for (auto& entry : topWindows) {
    if (entry.second != leaving && entry.second->shown() && entry.second->visible()) {
      Fl::focus(entry.second);
      return;
    }
  }
}

// A window that leaves the screen takes the keyboard with it, whether it had
// it or had only been asked for: the X server then hands the keyboard to no
// window of the program (it reverts to the pointer's root), and what it
// reports of the window gone is never read. Until the display asks for
// another window, the screen's focus is no one's, so the window that the
// window system activates next is asked for again even if it had the
// keyboard before the one that left.
void ForgetScreenFocus(HWND window) {
  if (screenFocus != window && requestedFocus != window) return;
  screenFocus = nullptr;
  requestedFocus = nullptr;
}

// A child's change shows in its top-level window.
void RedrawTopOf(HWND window) {
  if (TopWindow* top = TopWindowOf(TopLevelOf(window))) top->redraw();
}

void FltkWindowCreated(HWND window) {
  if (!IsWindow(window) || TopWindowOf(window) != nullptr) return;
  RECT rect;
  if (!DescribeTopLevel(window, &rect, nullptr)) {
    AccessibleChanged(window);
    RedrawTopOf(window);
    return;
  }
  AccessibleChanged(window);
  auto* top = new TopWindow(window, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top);
  top->cursor(FlCursorOf(shownCursorId));
  topWindows[window] = top;
}

void FltkWindowDestroyed(HWND window) {
  AccessibleDestroyed(window);
  TopWindow* top = TopWindowOf(window);
  if (top == nullptr) {
    RedrawTopOf(window);
    return;
  }
  topWindows.erase(window);
  ReleaseGrabOf(top);
  if (lastActive == window) lastActive = nullptr;
  ForgetScreenFocus(window);
  top->Forget();
  top->hide();
  KeepKeyboardFrom(top);
  Fl::delete_widget(top);
}

void FltkWindowShown(HWND window, bool visible) {
  HWND topLevel = TopLevelOf(window);
  TopWindow* top = TopWindowOf(topLevel);
  if (top == nullptr) return;
  AccessibleChanged(window);
  if (topLevel != window) {
    top->redraw();
    return;
  }
  if (visible && top->IsMenu()) {
    top->ShowOnScreen();
    top->redraw();
    AccessibleTopShown(window, true);
  } else if (visible) {
    top->ShowOnScreen();
    top->TakeKeyboard();
    top->cursor(FlCursorOf(shownCursorId));
    top->redraw();
    AccessibleTopShown(window, true);
  } else {
    AccessibleTopShown(window, false);
    ReleaseGrabOf(top);
    top->hide();
    ForgetScreenFocus(window);
    KeepKeyboardFrom(top);
  }
}

void FltkWindowMoved(HWND window) {
  HWND topLevel = TopLevelOf(window);
  TopWindow* top = TopWindowOf(topLevel);
  if (top == nullptr) return;
  AccessibleChanged(window);
  if (topLevel == window) top->FollowRecord();
  top->redraw();
}

// A child is painted again within its own rectangle only (with whatever lies
// above it there); a top-level window whole.
void FltkInvalidate(HWND window) {
  HWND topLevel = TopLevelOf(window);
  TopWindow* top = TopWindowOf(topLevel);
  if (top == nullptr) return;
  AccessibleChanged(window);
  RECT outer, inner;
  if (topLevel == window || !GetWindowRect(topLevel, &outer) || !GetWindowRect(window, &inner)) {
    if (topLevel == window) top->FollowRecord();
    top->redraw();
    return;
  }
  top->damage(FL_DAMAGE_ALL, inner.left - outer.left, inner.top - outer.top, inner.right - inner.left,
              inner.bottom - inner.top);
}

void FltkShowCursor(int systemCursorId) {
  shownCursorId = systemCursorId;
  for (auto& entry : topWindows)
    if (entry.second->shown()) entry.second->cursor(FlCursorOf(systemCursorId));
  // Shown now, even in the middle of a long run that reads no messages.
  Fl::flush();
  static bool waiting = false;
  if ((systemCursorId == system_cursor::kWait) != waiting) {
    waiting = !waiting;
    AccessibleBusyChanged();
  }
}

// Asks the screen to give `window` the keyboard and bring it to the front.
void RequestFocus(TopWindow* top) {
  if (top == nullptr || !top->shown() || !top->visible()) return;
  requestedFocus = top->Handle();
  requestedAt = std::chrono::steady_clock::now();
  if (WindowManagerRuns()) {
    // Source 1: a request from an application.
    SendToWindowManager(fl_xid(top), "_NET_ACTIVE_WINDOW", 1, CurrentTime, 0);
  } else {
    XRaiseWindow(fl_display, fl_xid(top));
    XSetInputFocus(fl_display, fl_xid(top), RevertToPointerRoot, CurrentTime);
  }
}

// The window system follows the screen's focus; the screen follows the
// window system's own activations. The caption shows which is active.
void FollowActivation() {
  if (screenFocusChanged) {
    screenFocusChanged = false;
    bool stale = requestedFocus != nullptr && screenFocus != requestedFocus &&
                 std::chrono::steady_clock::now() - requestedAt < std::chrono::milliseconds(500);
    if (screenFocus == requestedFocus) requestedFocus = nullptr;
    if (!stale && screenFocus != GetActiveWindow()) {
      // Another program's window took the keyboard: none of ours is active.
      if (screenFocus != nullptr || TopWindowOf(GetActiveWindow()) != nullptr)
        FollowScreenActivation(screenFocus);
      lastActive = GetActiveWindow();
      for (auto& entry : topWindows) entry.second->redraw();
    }
  }
  HWND active = GetActiveWindow();
  if (active == lastActive) return;
  AccessibleChanged(active);
  if (TopWindow* previous = TopWindowOf(lastActive)) previous->redraw();
  lastActive = active;
  if (TopWindow* top = TopWindowOf(active)) {
    if (active != screenFocus) RequestFocus(top);
    top->redraw();
  }
}

void FltkPollInput() {
  FollowActivation();
  Fl::check();
  FollowActivation();
  ServeAccessibility();
}

// Errors that a desktop raises while the program runs end nothing, and pass
// unsaid: a request about a window of another client that was destroyed
// meanwhile (a window manager's check window left behind, a selection owner
// gone) fails, and so does giving the keyboard to a window that is not
// viewable at that moment (a window manager that takes it over unmaps it for
// a while). Other errors are said in one line each; the program goes on.
constexpr int kSetInputFocusRequest = 42;  // X_SetInputFocus of the X protocol (Xproto.h)
int LetErrorPass(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  if (error->error_code == BadMatch && error->request_code == kSetInputFocusRequest) return 0;
  char text[160];
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "casebench: X error (request %d): %s\n", error->request_code, text);
  return 0;
}

// The X server went away: the program cannot go on without its screen, and
// nothing of its state can be shown or released through it any more.
int LoseDisplay(::Display* display) {
  std::fprintf(stderr, "casebench: lost the connection to display %s\n",
               Printable(DisplayString(display)).c_str());
  std::fflush(stderr);
  // The bus is another connection: the program leaves it as it would at exit.
  StopAccessibility();
  std::_Exit(1);
}

// A server that takes the connection and never answers (a machine that
// hangs, a forwarded display whose far end is gone) would hold the program
// for ever before any window exists: connecting and the first round trip get
// kAnswerSeconds, after which the program says so and ends. The line is made
// beforehand, since the alarm's handler may only write it out.
constexpr unsigned kAnswerSeconds = 5;
std::string silentDisplayLine;

void DisplayDoesNotAnswer(int) {
  ssize_t written = write(STDERR_FILENO, silentDisplayLine.data(), silentDisplayLine.size());
  (void)written;
  _exit(1);
}

// Opens the display, or says why not; within kAnswerSeconds either way.
::Display* ConnectWithinTimeLimit(const char* name) {
  silentDisplayLine = "casebench: display " + Printable(name) + " does not answer\n";
  struct sigaction alarmAction {}, previous {};
  alarmAction.sa_handler = DisplayDoesNotAnswer;
  sigemptyset(&alarmAction.sa_mask);
  sigaction(SIGALRM, &alarmAction, &previous);
  alarm(kAnswerSeconds);
  ::Display* connection = XOpenDisplay(nullptr);
  if (connection != nullptr) XSync(connection, False);
  alarm(0);
  sigaction(SIGALRM, &previous, nullptr);
  return connection;
}

RECT FltkScreenRect() { return ScreenRect(); }
RECT FltkWorkArea() { return WorkArea(); }
int FltkDpi() { return ScreenDpi(); }
DisplayFontMetrics FltkMeasureFont(const char* face, int pointSize) {
  return MeasureFont(face, pointSize);
}
int FltkMeasureText(const DisplayFontMetrics& metrics, std::string_view text) {
  return MeasureText(metrics, text);
}

}  // namespace

}  // namespace fltk_display

namespace {

using namespace fltk_display;

const DisplayBackend kFltkDisplay = {
    .name = "fltk",
    .ScreenRect = FltkScreenRect,
    .WorkArea = FltkWorkArea,
    .MeasureFont = FltkMeasureFont,
    .MeasureText = FltkMeasureText,
    .WindowCreated = FltkWindowCreated,
    .WindowDestroyed = FltkWindowDestroyed,
    .WindowShown = FltkWindowShown,
    .WindowMoved = FltkWindowMoved,
    .Invalidate = FltkInvalidate,
    .ShowCursor = FltkShowCursor,
    .PollInput = FltkPollInput,
    .Dpi = FltkDpi,
    .SetClipboardText = FltkSetClipboardText,
    .GetClipboardText = FltkGetClipboardText,
};

}  // namespace

bool UseScreenDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    std::fprintf(stderr, "casebench: cannot open a display: DISPLAY is not set\n");
    return false;
  }
  // Before the first request of the program's own, and again once FLTK has
  // made its own.
  XSetErrorHandler(LetErrorPass);
  XSetIOErrorHandler(LoseDisplay);
  ::Display* connection = ConnectWithinTimeLimit(name);
  if (connection == nullptr) {
    std::fprintf(stderr, "casebench: cannot open display \"%s\"\n", Printable(name).c_str());
    return false;
  }
  fl_open_display(connection);
  UseProgramIcon();
  XSetErrorHandler(LetErrorPass);
  XSetIOErrorHandler(LoseDisplay);
  Fl::add_system_handler(WatchFocus, nullptr);
  UseDisplay(&kFltkDisplay);
  StartAccessibility();
  return true;
}
