// The "STATIC" class of the stand-in: a text label, as a window procedure
// written against the Win32 API.
//
// A label holds its text in the window (DefWindowProcA) and its font in the
// control-data slot. It never takes the keyboard: the dialog manager skips it
// in the tab order (DLGC_STATIC) and uses its '&' letter only to move the
// focus to the next control. Without SS_NOTIFY it is transparent to the mouse,
// so clicks on it belong to the window beneath.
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
// WM_NCDESTROY; DefWindowProcA for the text; the display's text measurement.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

struct StaticState {
  HFONT font;
};

// The lines of a label's text: broken at CR LF and at a lone LF.
std::vector<std::string> HardLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.emplace_back();
      ++i;
    } else if (text[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(text[i]);
    }
  }
  return lines;
}

// The text as shown: each '&' takes the character after it literally (a
// doubled one shows one '&'), and a last one shows nothing.
std::string WithoutPrefixes(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i >= text.size()) break;
    shown.push_back(text[i]);
  }
  return shown;
}

struct LabelMeasure {
  DisplayFontMetrics metrics;
  bool prefix;
  int Width(const std::string& text) const {
    std::string shown = prefix ? WithoutPrefixes(text) : text;
    return CurrentDisplay().MeasureText(metrics, shown.data(), static_cast<int>(shown.size()));
  }
};

// A line broken into pieces no wider than `width`, after the blanks that
// follow a word; a word wider than the label stands alone.
std::vector<std::string> WrapLine(const std::string& line, int width, const LabelMeasure& measure) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t fits = start;
    for (std::size_t end = start; end < line.size();) {
      std::size_t next = end;
      while (next < line.size() && line[next] != ' ') ++next;  // the word
      while (next < line.size() && line[next] == ' ') ++next;  // its blanks
      std::string candidate = line.substr(start, next - start);
      while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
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
  label.prefix = measure.prefix;
  label.lineHeight = std::max(1, measure.metrics.height);
  int width = static_cast<int>(client.right - client.left);
  UINT alignment = info->style & 3;
  for (const std::string& line : HardLines(info->text)) {
    for (std::string& piece : WrapLine(line, width, measure)) {
      int x = 0;
      if (alignment == SS_CENTER) x = (width - measure.Width(piece)) / 2;
      if (alignment == SS_RIGHT) x = width - measure.Width(piece);
      label.lines.push_back(LabelLine{x, std::move(piece)});
    }
  }
}

LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A live label is created already: it keeps its state.
  if (message == WM_NCCREATE && GetControlData(window) == nullptr) {
    auto* state = new (std::nothrow) StaticState{nullptr};
    if (state == nullptr) return FALSE;
    SetControlData(window, state);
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
