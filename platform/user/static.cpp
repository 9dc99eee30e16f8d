// The "STATIC" class of the stand-in: a text label, as a window procedure
// written against the Win32 API.
//
// A label holds its text in the window (DefWindowProcA) and its font in the
// control-data slot. It never takes the keyboard: the dialog manager skips it
// in the tab order (DLGC_STATIC) and uses its mnemonic (control_text.h) only
// to move the focus to the next control. Without SS_NOTIFY it is transparent
// to the mouse, so clicks on it belong to the window beneath.
//
// Its look (DescribeLabel): the text broken at CR LF and at a lone LF, and
// each line broken again after the blanks that follow the last word that fits
// the label's width, in its font as the display measures it; a word wider
// than the label stands alone and is cut off. Lines are left-aligned, or
// centred or right-aligned by SS_CENTER and SS_RIGHT.
//
// Not implemented: icons, bitmaps, frames and rectangles, SS_SIMPLE,
// SS_LEFTNOWORDWRAP and the ellipsis styles.
//
// Relies on: the window system's control-data slot (controls.h), freed on
// WM_NCDESTROY; DefWindowProcA for the text; the readings of control_text.h;
// the display's text measurement.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/control_text.h"
#include "platform/user/controls.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

struct StaticState {
  HFONT font;
};

struct LabelMeasure {
  DisplayFontMetrics metrics;
  bool prefix;
  // The line as it shows: without its mnemonic marks, unless SS_NOPREFIX.
  MnemonicText Shown(std::string_view line) const {
    return prefix ? ReadMnemonic(line) : MnemonicText{std::string(line), -1, 0};
  }
  int Width(std::string_view line) const {
    return CurrentDisplay().MeasureText(metrics, Shown(line).text);
  }
};

// A line broken into pieces no wider than `width`, after the blanks that
// follow a word; a word wider than the label stands alone.
std::vector<std::string_view> WrapLine(std::string_view line, int width,
                                       const LabelMeasure& measure) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t fits = start;
    for (std::size_t end = start; end < line.size();) {
      std::size_t next = end;
      while (next < line.size() && line[next] != ' ') ++next;  // the word
      while (next < line.size() && line[next] == ' ') ++next;  // its blanks
      std::string_view candidate = line.substr(start, next - start);
      while (!candidate.empty() && candidate.back() == ' ') candidate.remove_suffix(1);
      if (fits > start && measure.Width(candidate) > width) break;
      fits = next;
      end = next;
    }
    pieces.push_back(line.substr(start, fits - start));
    start = fits;
  }
  if (pieces.empty()) pieces.emplace_back();
  return pieces;
}

}  // namespace

void DescribeLabel(HWND window, const RECT& client, WindowPaint* paint) {
  auto* state = static_cast<StaticState*>(GetControlData(window));
  const WindowInfo* info = FindWindowInfo(window);
  if (state == nullptr || info == nullptr) return;
  LabelMeasure measure{{0, 0}, !(info->style & SS_NOPREFIX)};
  paint->kind = PaintKind::kLabel;
  paint->font = PaintFontOf(state->font, &measure.metrics);
  LabelPaint& label = paint->label;
  label.enabled = IsWindowEnabled(window) != FALSE;
  label.lineHeight = std::max(1, measure.metrics.height);
  int width = static_cast<int>(client.right - client.left);
  UINT alignment = info->style & 3;
  for (std::string_view line : SplitLines(info->text)) {
    for (std::string_view piece : WrapLine(line, width, measure)) {
      int x = 0;
      if (alignment == SS_CENTER) x = (width - measure.Width(piece)) / 2;
      if (alignment == SS_RIGHT) x = width - measure.Width(piece);
      MnemonicText shown = measure.Shown(piece);
      label.lines.push_back(LabelLine{x, std::move(shown.text), shown.position});
    }
  }
}

LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A live label is created already: it keeps its state.
  if (message == WM_NCCREATE && GetControlData(window) == nullptr) {
    if (!CreateControlState<StaticState>(window)) return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto* state = ControlState<StaticState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);

  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;

    case WM_NCHITTEST:
      if (GetWindowLongA(window, GWL_STYLE) & SS_NOTIFY) return HTCLIENT;
      return HTTRANSPARENT;

    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(window, nullptr, TRUE);
      return 0;

    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);

    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }

    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;

    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
