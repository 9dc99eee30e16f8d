// The FLTK display's text and fonts: code page bytes as UTF-8, the screen's
// DPI, and the faces that stand for the program's typefaces.
//
// The dialog font, "MS Sans Serif" 8 points, is drawn in the installed
// sans-serif face whose glyph widths come nearest to it: DejaVu Sans
// Condensed, else Liberation Sans (as narrow, but its accents on capitals
// vanish at 10 pixels), else whatever "sans" is; at the pixel size whose
// metrics come nearest to the classic font's at the screen's DPI, among those
// whose letters are no wider than the dialog units they give. With DejaVu
// Sans Condensed at 96 dpi that is 10 pixels, which gives the classic dialog
// base units of 6 x 13; at 120 and 144 dpi 14 pixels (8 x 17), at 192 dpi 21
// (12 x 25). At each the main dialog's sample text fits the text box's line
// as it does on Windows. Courier and fixed faces are drawn in the mono face,
// "System" in the bold face.
//
// The DPI is the X server's: the Xft.dpi resource when the user set one,
// else the screen's size in millimetres, rounded to the steps that Windows
// offers (96, 120, 144, ...); 96 when neither is known. Windows offers 96 to
// 480 dpi (100% to 500%); a value outside that range is ignored, with a line
// on standard error when the user set it.
#include <FL/x.H>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/display/fltk/fltk_display.h"

namespace fltk_display {

namespace {

constexpr Fl_Font kDialogFace = FL_FREE_FONT;
constexpr Fl_Font kDialogBoldFace = FL_FREE_FONT + 1;

bool HasFamily(const char* family) {
  int count = Fl::set_fonts(nullptr);
  for (int i = 0; i < count; ++i) {
    const char* name = Fl::get_font_name(static_cast<Fl_Font>(i));
    // FLTK names plain faces with a leading blank.
    if (name != nullptr && std::strcmp(name + (name[0] == ' ' ? 1 : 0), family) == 0) return true;
  }
  return false;
}

// Chooses the dialog face once.
void ChooseDialogFaces() {
  static bool chosen = false;
  if (chosen) return;
  chosen = true;
  static const char* const kCandidates[] = {"DejaVu Sans Condensed", "Liberation Sans"};
  const char* family = "sans";
  for (const char* candidate : kCandidates)
    if (HasFamily(candidate)) {
      family = candidate;
      break;
    }
  static std::string plain, bold;
  plain = std::string(" ") + family;
  bold = std::string("B") + family;
  Fl::set_font(kDialogFace, plain.c_str());
  Fl::set_font(kDialogBoldFace, bold.c_str());
}

// The mean width of the 52 letters of an FLTK font, in pixels.
double LetterWidth(Fl_Font face, int size) {
  fl_font(face, size);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  return fl_width(kLetters, 52) / 52;
}

// The average character width (as dialog units take it) and the height of an
// FLTK font.
DisplayFontMetrics MetricsOf(Fl_Font face, int size) {
  // The average width as Windows takes it for dialog units: the width of the
  // 52 letters over 26, plus one, halved.
  double letters = LetterWidth(face, size) * 52;
  return DisplayFontMetrics{std::max(1, static_cast<int>((letters / 26 + 1) / 2)),
                            std::max(1, fl_height())};
}

// The pixel size at which the face measures nearest to the classic dialog
// font of `pointSize` points at the screen's DPI (8 points: 6 x 13 pixels at
// 96 dpi); near 10 pixels for 8 points at 96 dpi.
int PixelSize(Fl_Font face, int pointSize) {
  if (pointSize <= 0) pointSize = 8;
  struct Known {
    Fl_Font face;
    int pointSize, dpi, size;
  };
  static std::vector<Known> known;
  int dpi = ScreenDpi();
  for (const Known& entry : known)
    if (entry.face == face && entry.pointSize == pointSize && entry.dpi == dpi) return entry.size;
  double scale = pointSize / 8.0 * dpi / 96.0;
  double wantWidth = 6 * scale, wantHeight = 13 * scale;
  int estimate = std::max(1, static_cast<int>(std::lround(10 * scale)));
  // Dialog units follow the average width rounded to whole pixels; where it
  // rounds down, the face's text runs wider than the units that lay out its
  // boxes, and a text that fits a box at one DPI overflows it at another (the
  // main dialog's sample at 120 and 144 dpi). Sizes whose letters are
  // narrower than their unit, by a tenth of a pixel at least, come first.
  int best = estimate;
  double bestError = 1e9;
  bool bestNarrow = false;
  for (int size = std::max(1, estimate - 2); size <= estimate + 2; ++size) {
    DisplayFontMetrics metrics = MetricsOf(face, size);
    bool narrow = LetterWidth(face, size) <= metrics.averageWidth - 0.1;
    double error = std::fabs(metrics.averageWidth - wantWidth) / wantWidth +
                   std::fabs(metrics.height - wantHeight) / wantHeight;
    if ((narrow && !bestNarrow) || (narrow == bestNarrow && error < bestError - 1e-9)) {
      bestError = error;
      best = size;
      bestNarrow = narrow;
    }
  }
  known.push_back({face, pointSize, dpi, best});
  return best;
}

FlFont FlFontFor(const char* face, int pointSize) {
  ChooseDialogFaces();
  FlFont font{kDialogFace, 0};
  std::string name = face ? face : "";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.find("courier") != std::string::npos || name.find("fixed") != std::string::npos)
    font.face = FL_COURIER;
  else if (name == "system")
    font.face = kDialogBoldFace;
  font.size = PixelSize(font.face, pointSize);
  return font;
}

// The fonts measured so far, so that MeasureText, which gets metrics only,
// can find the font behind them.
struct MeasuredFont {
  DisplayFontMetrics metrics;
  FlFont font;
};
std::vector<MeasuredFont> measuredFonts;

FlFont FlFontOfMetrics(const DisplayFontMetrics& metrics) {
  for (const MeasuredFont& known : measuredFonts)
    if (known.metrics.averageWidth == metrics.averageWidth &&
        known.metrics.height == metrics.height)
      return known.font;
  return FlFont{kDialogFace, std::max(1, metrics.height * 10 / 13)};
}

constexpr int kLeastDpi = 96;
constexpr int kMostDpi = 480;

int DpiFromResources() {
  const char* resources = XResourceManagerString(fl_display);
  if (resources == nullptr) return 0;
  const char* found = std::strstr(resources, "Xft.dpi:");
  if (found == nullptr) return 0;
  double dpi = std::atof(found + std::strlen("Xft.dpi:"));
  if (dpi >= kLeastDpi - 0.5 && dpi < kMostDpi + 0.5) return static_cast<int>(dpi + 0.5);
  std::fprintf(stderr, "casebench: Xft.dpi %g ignored: Windows offers %d to %d dpi\n", dpi, kLeastDpi,
               kMostDpi);
  return 0;
}

int DpiFromScreenSize() {
  int screen = DefaultScreen(fl_display);
  int millimetres = DisplayHeightMM(fl_display, screen);
  if (millimetres <= 0) return 0;
  double dpi = DisplayHeight(fl_display, screen) * 25.4 / millimetres;
  int step = static_cast<int>(std::lround(dpi / 24.0)) * 24;
  return std::clamp(step, kLeastDpi, kMostDpi);
}

}  // namespace

FlFont FlFontOf(const PaintFont& font) { return FlFontFor(font.face.c_str(), font.pointSize); }

FlFont CaptionFont() {
  FlFont font = FlFontFor("MS Sans Serif", 8);
  font.face = kDialogBoldFace;
  return font;
}

void UseFont(const FlFont& font) { fl_font(font.face, font.size); }

int TextWidth(const FlFont& font, std::string_view bytes) {
  if (bytes.empty()) return 0;
  UseFont(font);
  std::string utf8 = CodePageToUtf8(bytes);
  return static_cast<int>(fl_width(utf8.data(), static_cast<int>(utf8.size())) + 0.5);
}

RECT ScreenRect() {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return RECT{x, y, x + w, y + h};
}

RECT WorkArea() {
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, 0);
  return RECT{x, y, x + w, y + h};
}

int ScreenDpi() {
  static int dpi = 0;
  if (dpi == 0) {
    fl_open_display();
    dpi = DpiFromResources();
    if (dpi == 0) dpi = DpiFromScreenSize();
    if (dpi == 0) dpi = 96;
  }
  return dpi;
}

DisplayFontMetrics MeasureFont(const char* face, int pointSize) {
  FlFont font = FlFontFor(face, pointSize);
  DisplayFontMetrics metrics = MetricsOf(font.face, font.size);
  measuredFonts.push_back({metrics, font});
  return metrics;
}

int MeasureText(const DisplayFontMetrics& metrics, std::string_view text) {
  return TextWidth(FlFontOfMetrics(metrics), text);
}

}  // namespace fltk_display
