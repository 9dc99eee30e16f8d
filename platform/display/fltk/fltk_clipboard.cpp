// The FLTK display's clipboard: the X CLIPBOARD selection, as UTF-8 text.
//
// Setting it makes the program the selection's owner through FLTK, which then
// answers the requests of other programs from the event loop that the display
// polls. While the program still owns the selection, reading gives back what
// it set, without asking the X server.
//
// Reading another program's selection is done here with Xlib, as the ICCCM
// describes it, not with FLTK's Fl::paste: FLTK's reading of an incremental
// (INCR) transfer crashes the program on large answers, cannot be abandoned
// and hands a failed transfer on as an empty paste, so that a paste could not
// tell "no text" from "empty text" (docs/desktop-window.md says more). The
// request goes to a window made for it alone and destroyed afterwards, so
// that an owner that answers late writes to no window of the program; only
// that window's events are taken from the queue while the read waits, the
// others stay there for FLTK.
//
// A read gives text only when the whole of it arrived: the owner's answer
// within half a second, each part of an incremental transfer within half a
// second of the one before, all of it within ten seconds and no more than
// kMostBytes. Otherwise (no owner, an owner that refuses the request or
// offers no text, a transfer that stalls or grows too large) the read gives
// none, and nothing is pasted.
//
// Relies on FLTK 1.3 (Fl::copy) and Xlib.
#include "platform/display/fltk/fltk_clipboard.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/codepage.h"
#include "platform/display/fltk/fltk_display.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClipboardSelection = 1;  // FLTK's number for CLIPBOARD
constexpr auto kAnswerTimeout = std::chrono::milliseconds(500);
constexpr auto kTransferTimeout = std::chrono::seconds(10);
// Far beyond what a text box takes, and still a size the program can hold.
constexpr std::size_t kMostBytes = 64u << 20;

// What the program last set, and the window through which FLTK owns the
// selection for it (None once another program took it).
std::string ownText;
Window ownWindow = None;

Atom AtomOf(const char* name) { return XInternAtom(fl_display, name, False); }

struct EventOf {
  Window window;
  int type;
};

Bool MatchesEvent(Display*, XEvent* event, XPointer wanted) {
  const auto* of = reinterpret_cast<const EventOf*>(wanted);
  return event->type == of->type && event->xany.window == of->window;
}

// Waits until `deadline` for an event of `type` on `window`, taking only that
// one from the queue.
bool AwaitEvent(Window window, int type, Clock::time_point deadline, XEvent* event) {
  EventOf wanted{window, type};
  for (;;) {
    if (XCheckIfEvent(fl_display, event, MatchesEvent, reinterpret_cast<XPointer>(&wanted)))
      return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
  }
}

// Waits until `deadline` for `property` of `window` to change to `state`
// (PropertyNewValue or PropertyDelete), passing over its other changes.
bool AwaitProperty(Window window, Atom property, int state, Clock::time_point deadline) {
  XEvent event;
  do {
    if (!AwaitEvent(window, PropertyNotify, deadline, &event)) return false;
  } while (event.xproperty.atom != property || event.xproperty.state != state);
  return true;
}

// The property's whole value, deleting it (which asks an incremental owner
// for the next part). False when it is not there or not 8-bit data.
bool TakeProperty(Window window, Atom property, Atom* type, std::string* bytes) {
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  *type = None;
  bool read = XGetWindowProperty(fl_display, window, property, 0, LONG_MAX / 4, True,
                                 AnyPropertyType, type, &format, &count, &remaining,
                                 &data) == Success &&
              *type != None;
  if (read && format == 8 && data != nullptr)
    bytes->assign(reinterpret_cast<const char*>(data), count);
  else
    bytes->clear();
  if (data != nullptr) XFree(data);
  return read && (format == 8 || *type == AtomOf("INCR"));
}

// The rest of an incremental transfer, part after part, until the empty part
// that ends it. The announcement has just been read and deleted.
bool ReadIncrementally(Window window, Atom property, Atom target, std::string* text,
                       Clock::time_point end) {
  text->clear();
  // The announcement's own change may still wait in the queue: what counts
  // is what comes after its deletion.
  if (!AwaitProperty(window, property, PropertyDelete, std::min(end, Clock::now() + kAnswerTimeout)))
    return false;
  for (;;) {
    if (!AwaitProperty(window, property, PropertyNewValue, std::min(end, Clock::now() + kAnswerTimeout)))
      return false;
    Atom type;
    std::string part;
    if (!TakeProperty(window, property, &type, &part) || type != target) return false;
    if (part.empty()) return true;
    if (part.size() > kMostBytes - text->size()) return false;
    text->append(part);
  }
}

enum class Answer { kText, kRefused, kFailed };

// Asks the owner for the selection as `target` on a window of the read's own.
Answer Convert(Window window, Atom target, std::string* text) {
  Atom property = AtomOf("CASEBENCH_CLIPBOARD");
  Clock::time_point start = Clock::now();
  XConvertSelection(fl_display, AtomOf("CLIPBOARD"), target, property, window, CurrentTime);
  XEvent event;
  if (!AwaitEvent(window, SelectionNotify, start + kAnswerTimeout, &event)) return Answer::kFailed;
  if (event.xselection.property == None) return Answer::kRefused;
  Atom type;
  if (!TakeProperty(window, property, &type, text)) return Answer::kFailed;
  bool whole = type == AtomOf("INCR")
                   ? ReadIncrementally(window, property, target, text, start + kTransferTimeout)
                   : type == target && text->size() <= kMostBytes;
  return whole ? Answer::kText : Answer::kFailed;
}

// The window that a read asks the owner to answer on: made for the one read
// and destroyed when it ends, however it ends.
class ReadWindow {
 public:
  ReadWindow()
      : window_(XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 1, 1, 0,
                                    0, 0)) {
    XSelectInput(fl_display, window_, PropertyChangeMask);
  }
  ~ReadWindow() {
    XDestroyWindow(fl_display, window_);
    XFlush(fl_display);
  }
  ReadWindow(const ReadWindow&) = delete;
  ReadWindow& operator=(const ReadWindow&) = delete;
  Window get() const { return window_; }

 private:
  Window window_;
};

// Latin-1 (the ICCCM's STRING) as UTF-8.
std::string Utf8OfLatin1(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) AppendUtf8(out, c);
  return out;
}

}  // namespace

void FltkSetClipboardText(const std::string& utf8) {
  Fl::copy(utf8.data(), static_cast<int>(utf8.size()), kClipboardSelection);
  ownText = utf8;
  ownWindow = XGetSelectionOwner(fl_display, AtomOf("CLIPBOARD"));
}

bool FltkGetClipboardText(std::string& utf8) {
  Window owner = XGetSelectionOwner(fl_display, AtomOf("CLIPBOARD"));
  if (owner == None) return false;
  if (owner == ownWindow) {
    utf8 = ownText;
    return true;
  }
  ownWindow = None;
  ReadWindow window;
  std::string text;
  // Text as UTF-8, or else as Latin-1 from an owner that has only that.
  Answer answer = Convert(window.get(), AtomOf("UTF8_STRING"), &text);
  if (answer == Answer::kRefused) {
    answer = Convert(window.get(), XA_STRING, &text);
    if (answer == Answer::kText) text = Utf8OfLatin1(text);
  }
  if (answer != Answer::kText) return false;
  utf8 = std::move(text);
  return true;
}
