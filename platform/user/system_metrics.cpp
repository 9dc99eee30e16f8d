// The stand-in's system metrics and parameters, as far as the program and the
// display ask: the screen and the work area from the display in use, and the
// sizes of the classic non-client area. These sizes exist here only; the
// window system lays out frames, captions and scroll bars from them and the
// display paints from them.
//
// The classic desktop at 96 dots per inch: a caption of 18 pixels and the
// 1-pixel line below it (SM_CYCAPTION 19), caption buttons of 18 x 18 pixels
// (the close button drawn 2 pixels narrower and 4 lower inside them), a small
// icon of 16 pixels, a check box's square of 13, scroll bars 17 pixels wide,
// a dialog frame of 3 pixels, a sizing frame of 4, a border of 1 and a sunken
// client edge of 2. At another system DPI a program that knows the DPI gets
// the caption, its buttons, the icon, the check box and the scroll bars
// scaled to it; the frames and edges stay as they are.
//
// The mouse's double-click time and distance and the wheel's lines per notch
// are Windows' defaults.
#include "platform/user/window_system.h"

namespace {

struct ClassicMetric {
  int index;
  int at96Dpi;
  bool scales;
};

constexpr ClassicMetric kClassicMetrics[] = {
    {SM_CXVSCROLL, 17, true}, {SM_CYHSCROLL, 17, true},  {SM_CYVSCROLL, 17, true},
    {SM_CXHSCROLL, 17, true}, {SM_CXSIZE, 18, true},     {SM_CYSIZE, 18, true},
    {SM_CXSMICON, 16, true},  {SM_CYSMICON, 16, true},   {SM_CXBORDER, 1, false},
    {SM_CYBORDER, 1, false},  {SM_CXDLGFRAME, 3, false}, {SM_CYDLGFRAME, 3, false},
    {SM_CXFRAME, 4, false},   {SM_CYFRAME, 4, false},    {SM_CXEDGE, 2, false},
    {SM_CYEDGE, 2, false},
};

constexpr UINT kDoubleClickTime = 500;  // milliseconds
constexpr int kDoubleClickSize = 4;     // pixels, the side of the box around the first click
constexpr UINT kWheelScrollLines = 3;

}  // namespace

int SystemDpi() {
  int dpi = CurrentDisplay().Dpi();
  return dpi > 0 ? dpi : 96;
}

int ScaleToDpi(int pixelsAt96Dpi) { return MulDiv(pixelsAt96Dpi, SystemDpi(), 96); }

// The square of the check box bitmap, which no system metric names (the
// menu's check mark, SM_CXMENUCHECK, is smaller).
int CheckBoxSquare() { return ScaleToDpi(13); }

UINT WINAPI GetDoubleClickTime(void) { return kDoubleClickTime; }

int WINAPI GetSystemMetrics(int index) {
  RECT screen = CurrentDisplay().ScreenRect();
  switch (index) {
    case SM_CXSCREEN:
      return screen.right - screen.left;
    case SM_CYSCREEN:
      return screen.bottom - screen.top;
    case SM_CYCAPTION:
      // The caption bar and the line that parts it from the client area.
      return ScaleToDpi(18) + 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return kDoubleClickSize;
    default:
      break;
  }
  for (const ClassicMetric& metric : kClassicMetrics)
    if (metric.index == index) return metric.scales ? ScaleToDpi(metric.at96Dpi) : metric.at96Dpi;
  return 0;
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
  if (action == SPI_GETWORKAREA && pvParam != nullptr) {
    *static_cast<RECT*>(pvParam) = CurrentDisplay().WorkArea();
    return TRUE;
  }
  if (action == SPI_GETWHEELSCROLLLINES && pvParam != nullptr) {
    *static_cast<UINT*>(pvParam) = kWheelScrollLines;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return FALSE;
}
