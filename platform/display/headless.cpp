// The headless display: windows exist only as the window system's records, so
// tests and machines without a screen run the same window code as a real one.
//
// Its metrics are fixed so that every pixel figure is predictable:
// - the screen is 1024 x 768 pixels; the work area is the screen minus a task
//   bar of 30 pixels at the bottom (0, 0, 1024, 738);
// - it has 96 dots per inch unless a test sets another DPI;
// - every typeface measures like MS Sans Serif at 96 dots per inch: 8 points
//   are 6 pixels of average character width and 13 pixels of height, other
//   sizes (and other DPIs) scale from these with rounding (at least 1 pixel);
// - text is as wide as its byte count times the average character width.
// It paints nothing and produces no input; the cursor it "shows" is kept so
// that tests can ask for it. Its clipboard lives in the process: what the
// program sets is there to read back, and tests may play another program
// that puts text on it.
#include "platform/display/display.h"
#include "platform/testing.h"

namespace {

int shownCursorId = system_cursor::kArrow;  // as on a fresh screen
int headlessDpi = 96;

RECT HeadlessScreen() { return RECT{0, 0, 1024, 768}; }
RECT HeadlessWorkArea() { return RECT{0, 0, 1024, 738}; }

DisplayFontMetrics HeadlessMeasureFont(const char*, int pointSize) {
  if (pointSize <= 0) pointSize = 8;
  // At another DPI a font measures as the 96-dpi one of as many pixels.
  pointSize = MulDiv(pointSize, headlessDpi, 96);
  DisplayFontMetrics metrics;
  metrics.averageWidth = MulDiv(pointSize, 6, 8);
  metrics.height = MulDiv(pointSize, 13, 8);
  if (metrics.averageWidth < 1) metrics.averageWidth = 1;
  if (metrics.height < 1) metrics.height = 1;
  return metrics;
}

int HeadlessMeasureText(const DisplayFontMetrics& font, std::string_view text) {
  return static_cast<int>(text.size()) * font.averageWidth;
}

void HeadlessWindowEvent(HWND) {}
void HeadlessWindowShown(HWND, bool) {}
void HeadlessShowCursor(int systemCursorId) { shownCursorId = systemCursorId; }
void HeadlessPollInput() {}
int HeadlessDpi() { return headlessDpi; }

bool clipboardHasText = false;
std::string clipboardText;

void HeadlessSetClipboardText(const std::string& utf8) {
  clipboardText = utf8;
  clipboardHasText = true;
}

bool HeadlessGetClipboardText(std::string& utf8) {
  if (clipboardHasText) utf8 = clipboardText;
  return clipboardHasText;
}

}  // namespace

const DisplayBackend kHeadlessDisplay = {
    .name = "headless",
    .ScreenRect = HeadlessScreen,
    .WorkArea = HeadlessWorkArea,
    .MeasureFont = HeadlessMeasureFont,
    .MeasureText = HeadlessMeasureText,
    .WindowCreated = HeadlessWindowEvent,
    .WindowDestroyed = HeadlessWindowEvent,
    .WindowShown = HeadlessWindowShown,
    .WindowMoved = HeadlessWindowEvent,
    .Invalidate = HeadlessWindowEvent,
    .ShowCursor = HeadlessShowCursor,
    .PollInput = HeadlessPollInput,
    .Dpi = HeadlessDpi,
    .SetClipboardText = HeadlessSetClipboardText,
    .GetClipboardText = HeadlessGetClipboardText,
};

namespace testing_hooks {

int HeadlessShownCursor() { return shownCursorId; }

void SetHeadlessDpi(int dpi) { headlessDpi = dpi > 0 ? dpi : 96; }
void SetHeadlessClipboard(const char* utf8) {
  clipboardHasText = utf8 != nullptr;
  clipboardText = utf8 ? utf8 : "";
}

bool HeadlessClipboard(std::string* utf8) {
  if (clipboardHasText && utf8 != nullptr) *utf8 = clipboardText;
  return clipboardHasText;
}

}  // namespace testing_hooks
