// The program's icon on its windows. A window that sets no icon of its own
// shows the program's icon in the task bar and in the window switcher, as
// the Windows shell shows the executable's; the caption keeps its small
// generic icon. Given to FLTK before any window exists, so every window
// carries it (_NET_WM_ICON) from the moment it is mapped.
//
// Relies on FLTK 1.3's default window icons and the pixels generated from
// the icon's drawing (fltk_icon_pixels.h).
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

#include "platform/display/fltk/fltk_display.h"
#include "platform/display/fltk/fltk_icon_pixels.h"

namespace fltk_display {

void UseProgramIcon() {
  std::vector<std::unique_ptr<Fl_RGB_Image>> images;
  std::vector<const Fl_RGB_Image*> icons;
  for (const ProgramIconImage& image : kProgramIconImages) {
    images.push_back(std::make_unique<Fl_RGB_Image>(image.rgba, image.size, image.size, 4));
    icons.push_back(images.back().get());
  }
  // FLTK keeps copies of the images.
  Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
}

}  // namespace fltk_display
