// Another program on the desktop that owns the X CLIPBOARD selection and
// answers requests for it in one of the ways that a paste must survive:
//
//   refuse        refuses every request (the answer's property is None)
//   image         offers only image/png: TARGETS lists it, text is refused
//   stall BYTES   answers UTF8_STRING with an incremental (INCR) transfer
//                 that announces 50 MB, sends BYTES bytes of 'x' in its
//                 first part and then never sends another
//   latin1        refuses UTF8_STRING and answers STRING (Latin-1) with
//                 "na\xEFve caf\xE9", as an older program that has no UTF-8
//
// It prints "owner" once it owns the selection and "request TARGET" for each
// request it answers, and runs until it loses the selection or is ended.
//
// Usage: clipboard_owner refuse|image|stall BYTES|latin1
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Display* display;
Atom AtomOf(const char* name) { return XInternAtom(display, name, False); }

void Answer(const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, 0, &reply);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  long stallBytes = argc > 2 ? std::atol(argv[2]) : 4096;
  display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  // A requestor that went away meanwhile ends nothing.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = AtomOf("CLIPBOARD");
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != window) return 2;
  std::printf("owner\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) return 0;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    char* target = XGetAtomName(display, request.target);
    std::printf("request %s\n", target);
    std::fflush(stdout);
    XFree(target);
    Atom property = request.property != None ? request.property : request.target;
    if (mode == "image" && request.target == AtomOf("TARGETS")) {
      Atom targets[] = {AtomOf("TARGETS"), AtomOf("image/png")};
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(targets), 2);
      Answer(request, property);
    } else if (mode == "stall" && request.target == AtomOf("UTF8_STRING")) {
      // The announcement; the requestor deletes it to ask for the first part.
      long announced = 50L * 1000 * 1000;
      XSelectInput(display, request.requestor, PropertyChangeMask);
      XChangeProperty(display, request.requestor, property, AtomOf("INCR"), 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&announced), 1);
      Answer(request, property);
      for (;;) {
        XEvent next;
        XNextEvent(display, &next);
        if (next.type == PropertyNotify && next.xproperty.window == request.requestor &&
            next.xproperty.atom == property && next.xproperty.state == PropertyDelete)
          break;
      }
      std::string part(static_cast<std::size_t>(stallBytes), 'x');
      XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(part.data()),
                      static_cast<int>(part.size()));
      XFlush(display);
      // And nothing more.
    } else if (mode == "latin1" && request.target == XA_STRING) {
      const char latin1[] = "na\xEFve caf\xE9";
      XChangeProperty(display, request.requestor, property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1),
                      static_cast<int>(sizeof latin1 - 1));
      Answer(request, property);
    } else {
      Answer(request, None);
    }
  }
}
