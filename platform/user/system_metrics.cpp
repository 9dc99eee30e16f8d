// The stand-in's system metrics and parameters, as far as the program asks:
// the screen size and the work area, both from the display in use.
#include "platform/user/window_system.h"

int WINAPI GetSystemMetrics(int index) {
  RECT screen = CurrentDisplay().ScreenRect();
  switch (index) {
    case SM_CXSCREEN:
      return screen.right - screen.left;
    case SM_CYSCREEN:
      return screen.bottom - screen.top;
    default:
      return 0;
  }
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT, LPVOID pvParam, UINT) {
  if (action == SPI_GETWORKAREA && pvParam != nullptr) {
    *static_cast<RECT*>(pvParam) = CurrentDisplay().WorkArea();
    return TRUE;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return FALSE;
}
