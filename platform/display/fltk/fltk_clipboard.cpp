// The FLTK display's clipboard: the X CLIPBOARD selection, as UTF-8 text.
//
// Setting it makes the program the selection's owner; FLTK then answers the
// requests of other programs from the event loop, which the display polls.
// Reading asks the owner and waits, for half a second at most, for its
// answer; FLTK hands text that the program itself owns back at once. A
// selection without text (or an owner that does not answer) reads as none.
//
// Relies on FLTK 1.3 (Fl::copy, Fl::paste and the FL_PASTE event) and on a
// window of the program being shown, through which X delivers the answer.
#include "platform/display/fltk/fltk_clipboard.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <chrono>

namespace {

constexpr int kClipboardSelection = 1;  // FLTK's number for CLIPBOARD
constexpr auto kAnswerTimeout = std::chrono::milliseconds(500);

// FLTK delivers pasted text as an event to a widget: this one only keeps it.
class ClipboardReceiver : public Fl_Widget {
 public:
  ClipboardReceiver() : Fl_Widget(0, 0, 0, 0) {}
  void draw() override {}
  int handle(int event) override {
    if (event != FL_PASTE) return 0;
    text.assign(Fl::event_text() ? Fl::event_text() : "", static_cast<std::size_t>(Fl::event_length()));
    arrived = true;
    return 1;
  }
  std::string text;
  bool arrived = false;
};

ClipboardReceiver& Receiver() {
  // Made outside any group, so that no window adopts it.
  Fl_Group* current = Fl_Group::current();
  Fl_Group::current(nullptr);
  static ClipboardReceiver* receiver = new ClipboardReceiver;
  Fl_Group::current(current);
  return *receiver;
}

}  // namespace

void FltkSetClipboardText(const std::string& utf8) {
  Fl::copy(utf8.data(), static_cast<int>(utf8.size()), kClipboardSelection);
}

bool FltkGetClipboardText(std::string& utf8) {
  if (Fl::first_window() == nullptr) return false;
  ClipboardReceiver& receiver = Receiver();
  receiver.arrived = false;
  receiver.text.clear();
  Fl::paste(receiver, kClipboardSelection);
  auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
  while (!receiver.arrived && std::chrono::steady_clock::now() < deadline) Fl::wait(0.02);
  if (!receiver.arrived) return false;
  utf8 = receiver.text;
  return true;
}
