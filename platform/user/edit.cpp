// The "EDIT" class of the stand-in: single-line and multiline text boxes, as
// a window procedure written against the Win32 API.
//
// The text is held as code page bytes; in a multiline box a line break is the
// pair CR LF, which typing Enter inserts and which the caret and Backspace and
// Delete treat as one character. A multiline box without ES_AUTOHSCROLL breaks
// its lines at word boundaries to fit its width, measured in the box's font by
// the display; the caret moves over these visual lines (Home, End, Up, Down),
// and the box scrolls vertically to keep the caret in view. The selection runs
// from an anchor to the caret: EM_SETSEL sets both, Shift with a movement key
// moves the caret only, EM_GETSEL reports them in order.
//
// Typing, deleting and EM_REPLACESEL notify the parent with EN_UPDATE and then
// EN_CHANGE; WM_SETTEXT does so only for single-line boxes. The text limit
// (EM_LIMITTEXT) and, without ES_AUTOHSCROLL / ES_AUTOVSCROLL, the room in
// the box bound what the user can enter; the excess is dropped and the parent
// gets EN_MAXTEXT. Memory that cannot be had ends the operation with
// EN_ERRSPACE and the text unchanged.
//
// Inside a dialog (the box learns of it from WM_GETDLGCODE, which only the
// dialog manager sends) a multiline box, which asks for all keys, passes Tab
// back to the dialog as WM_NEXTDLGCTL, closes the dialog on Esc by posting it
// WM_CLOSE, and, without ES_WANTRETURN, hands Enter to the default push
// button. The message order follows what Wine shows.
//
// There is no clipboard and no undo: WM_CUT, WM_COPY, WM_PASTE and WM_UNDO do
// nothing.
//
// Relies on: the window system's control-data slot (controls.h), freed on
// WM_NCDESTROY; its fonts and the display's text measurement
// (window_system.h) for line breaking and caret placement.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

// What the user may enter before EM_LIMITTEXT is called, as Windows documents.
constexpr long long kDefaultLimit = 32767;
// Used when no font is known at all.
constexpr DisplayFontMetrics kFallbackMetrics = {8, 16};

struct EditState {
  std::string text;
  int anchor;  // where the selection started
  int caret;   // where it ends; the caret blinks here
  long long limit;
  bool modified;
  bool focused;
  bool dragging;  // a mouse selection is under way; we hold the capture
  bool inDialog;  // a dialog manager has asked WM_GETDLGCODE
  int firstVisibleLine;
  HFONT font;
};

// One visual line: [start, end) is shown, next is where the following line
// starts (after the CR LF of a hard break; equal to end for a wrapped line).
struct Line {
  int start;
  int end;
  int next;
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
bool IsMultiline(HWND window) { return (Style(window) & ES_MULTILINE) != 0; }

int Length(const EditState* state) { return static_cast<int>(state->text.size()); }
int SelectionStart(const EditState* state) { return std::min(state->anchor, state->caret); }
int SelectionEnd(const EditState* state) { return std::max(state->anchor, state->caret); }

DisplayFontMetrics Metrics(const EditState* state) {
  const FontInfo* font = FindFont(state->font);
  if (font == nullptr) font = FindFont(SystemFontHandle());
  return font ? font->metrics : kFallbackMetrics;
}

struct Measure {
  DisplayFontMetrics metrics;
  const std::string* text;
  int Width(int start, int count) const {
    if (count <= 0) return 0;
    return CurrentDisplay().MeasureText(metrics, text->data() + start, count);
  }
};

RECT Client(HWND window) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  return client;
}

int VisibleLines(HWND window, const EditState* state) {
  RECT client = Client(window);
  int height = std::max(1, Metrics(state).height);
  return std::max(1, static_cast<int>(client.bottom - client.top) / height);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsWordChar(char c) { return !IsBlank(c) && !IsBreak(c); }

// The end of the longest part of [start, end) that fits in `width`: found
// by doubling and then halving its length, so that no more than about the
// line itself is ever measured, however long the rest of the text.
int LongestFit(const Measure& measure, int start, int end, int width) {
  int fits = start;
  int overflows = end + 1;
  for (int step = 1;; step *= 2) {
    int probe = std::min(end, start + step);
    if (measure.Width(start, probe - start) > width) {
      overflows = probe;
      break;
    }
    fits = probe;
    if (probe == end) return end;
  }
  while (overflows - fits > 1) {
    int middle = fits + (overflows - fits) / 2;
    if (measure.Width(start, middle - start) <= width)
      fits = middle;
    else
      overflows = middle;
  }
  return fits;
}

// Breaks [start, end) of one hard line into lines no wider than `width`,
// after the blanks that follow the last word that fits; a word wider than the
// box is cut where it overflows.
void WrapHardLine(const Measure& measure, int start, int end, int next, int width,
                  std::vector<Line>& lines) {
  const std::string& text = *measure.text;
  for (;;) {
    int fit = LongestFit(measure, start, end, width);
    if (fit >= end) break;
    int cut = fit;
    if (!IsBlank(text[fit])) {
      while (cut > start && !IsBlank(text[cut - 1])) --cut;
      if (cut == start) cut = std::max(fit, start + 1);  // one long word
    }
    while (cut < end && IsBlank(text[cut])) ++cut;  // blanks hang at the line end
    if (cut >= end) break;
    lines.push_back({start, cut, cut});
    start = cut;
  }
  lines.push_back({start, end, next});
}

std::vector<Line> Layout(HWND window, const EditState* state, const std::string& text) {
  std::vector<Line> lines;
  int length = static_cast<int>(text.size());
  DWORD style = Style(window);
  if (!(style & ES_MULTILINE)) {
    lines.push_back({0, length, length});
    return lines;
  }
  Measure measure{Metrics(state), &text};
  RECT client = Client(window);
  int width = static_cast<int>(client.right - client.left);
  bool wrap = !(style & ES_AUTOHSCROLL) && width > 0;
  int start = 0;
  for (;;) {
    std::size_t found = text.find("\r\n", static_cast<std::size_t>(start));
    int end = found == std::string::npos ? length : static_cast<int>(found);
    int next = found == std::string::npos ? length : end + 2;
    if (wrap)
      WrapHardLine(measure, start, end, next, width, lines);
    else
      lines.push_back({start, end, next});
    if (found == std::string::npos) break;
    start = next;
  }
  return lines;
}

// The visual line that shows `position`: at a wrap point, the later line.
int LineOf(const std::vector<Line>& lines, int position) {
  int index = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i].start <= position) index = i;
  }
  return index;
}

// The position in `line` whose distance from the line start is nearest to x
// pixels; the left one on a tie.
int PositionAtX(const Measure& measure, const Line& line, int x) {
  int low = line.start, high = line.end;
  while (low < high) {  // the first position at or right of x
    int middle = low + (high - low) / 2;
    if (measure.Width(line.start, middle - line.start) < x)
      low = middle + 1;
    else
      high = middle;
  }
  if (low > line.start) {
    int right = measure.Width(line.start, low - line.start) - x;
    int left = x - measure.Width(line.start, low - 1 - line.start);
    if (left <= right) return low - 1;
  }
  return low;
}

int PreviousPosition(const EditState* state, int position) {
  if (position <= 0) return 0;
  const std::string& text = state->text;
  if (position >= 2 && text[position - 2] == '\r' && text[position - 1] == '\n') return position - 2;
  return position - 1;
}

int NextPosition(const EditState* state, int position) {
  int length = Length(state);
  if (position >= length) return length;
  const std::string& text = state->text;
  if (text[position] == '\r' && position + 1 < length && text[position + 1] == '\n')
    return position + 2;
  return position + 1;
}

int WordRight(const EditState* state, int position) {
  const std::string& text = state->text;
  int length = Length(state);
  if (position < length && IsBreak(text[position])) return NextPosition(state, position);
  while (position < length && IsWordChar(text[position])) ++position;
  while (position < length && IsBlank(text[position])) ++position;
  return position;
}

int WordLeft(const EditState* state, int position) {
  const std::string& text = state->text;
  if (position > 0 && IsBreak(text[position - 1])) return PreviousPosition(state, position);
  while (position > 0 && IsBlank(text[position - 1])) --position;
  while (position > 0 && IsWordChar(text[position - 1])) --position;
  return position;
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

int MaxFirstLine(HWND window, const EditState* state, int lineCount) {
  return std::max(0, lineCount - VisibleLines(window, state));
}

void ScrollTo(HWND window, EditState* state, int firstLine) {
  if (!IsMultiline(window)) return;
  int lineCount = static_cast<int>(Layout(window, state, state->text).size());
  firstLine = std::clamp(firstLine, 0, MaxFirstLine(window, state, lineCount));
  if (firstLine != state->firstVisibleLine) {
    state->firstVisibleLine = firstLine;
    Repaint(window);
  }
}

void ScrollCaretIntoView(HWND window, EditState* state) {
  if (!IsMultiline(window)) return;
  std::vector<Line> lines = Layout(window, state, state->text);
  int line = LineOf(lines, state->caret);
  int visible = VisibleLines(window, state);
  int first = state->firstVisibleLine;
  if (line < first) first = line;
  if (line >= first + visible) first = line - visible + 1;
  first = std::clamp(first, 0, MaxFirstLine(window, state, static_cast<int>(lines.size())));
  state->firstVisibleLine = first;
}

void SetSelection(HWND window, EditState* state, int anchor, int caret) {
  state->anchor = anchor;
  state->caret = caret;
  Repaint(window);
}

void MoveCaret(HWND window, EditState* state, int position, bool extend) {
  state->caret = std::clamp(position, 0, Length(state));
  if (!extend) state->anchor = state->caret;
  ScrollCaretIntoView(window, state);
  Repaint(window);
}

// Sends a notification; false when the box did not survive it.
bool Notify(HWND window, EditState* state, WORD code) {
  HWND parent = GetParent(window);
  if (parent != nullptr) {
    WORD id = static_cast<WORD>(GetWindowLongA(window, GWL_ID));
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window));
  }
  return IsWindow(window) && GetControlData(window) == state;
}

// EN_UPDATE before the box shows the new text, EN_CHANGE after.
void NotifyChanged(HWND window, EditState* state) {
  if (!Notify(window, state, EN_UPDATE)) return;
  Repaint(window);
  Notify(window, state, EN_CHANGE);
}

// Whether the text would still fit a box that does not scroll.
bool Fits(HWND window, const EditState* state, const std::string& text) {
  DWORD style = Style(window);
  if (style & ES_MULTILINE) {
    if (style & ES_AUTOVSCROLL) return true;
    return static_cast<int>(Layout(window, state, text).size()) <= VisibleLines(window, state);
  }
  if (style & ES_AUTOHSCROLL) return true;
  RECT client = Client(window);
  Measure measure{Metrics(state), &text};
  return measure.Width(0, static_cast<int>(text.size())) <= client.right - client.left;
}

std::string Spliced(const EditState* state, int start, int end, const std::string& insert,
                    std::size_t insertLength) {
  std::string result;
  result.reserve(state->text.size() - static_cast<std::size_t>(end - start) + insertLength);
  result.append(state->text, 0, static_cast<std::size_t>(start));
  result.append(insert, 0, insertLength);
  result.append(state->text, static_cast<std::size_t>(end), std::string::npos);
  return result;
}

// Replaces the selection with `insert` as far as the limit and the room in
// the box allow, puts the caret after it and notifies the parent.
void ReplaceSelection(HWND window, EditState* state, const std::string& insert) {
  int start = SelectionStart(state);
  int end = SelectionEnd(state);
  long long kept = static_cast<long long>(state->text.size()) - (end - start);
  std::size_t count = insert.size();
  bool overflow = false;
  long long room = std::max(0LL, state->limit - kept);
  if (static_cast<long long>(count) > room) {
    count = static_cast<std::size_t>(room);
    overflow = true;
  }
  std::string next = Spliced(state, start, end, insert, count);
  if (!Fits(window, state, next)) {
    overflow = true;
    std::size_t low = 0, high = count;  // the longest part of the insertion that fits
    while (low < high) {
      std::size_t middle = low + (high - low + 1) / 2;
      if (Fits(window, state, Spliced(state, start, end, insert, middle)))
        low = middle;
      else
        high = middle - 1;
    }
    count = low;
  }
  // A cut never leaves half a line break behind.
  if (count < insert.size() && count > 0 && insert[count - 1] == '\r' && insert[count] == '\n')
    --count;
  next = Spliced(state, start, end, insert, count);

  state->text.swap(next);
  state->anchor = state->caret = start + static_cast<int>(count);
  state->modified = true;
  ScrollCaretIntoView(window, state);
  if (overflow && !Notify(window, state, EN_MAXTEXT)) return;
  NotifyChanged(window, state);
}

void DeleteRange(HWND window, EditState* state, int start, int end) {
  if (start == end) return;
  state->anchor = start;
  state->caret = end;
  ReplaceSelection(window, state, std::string());
}

void DeleteSelectionOr(HWND window, EditState* state, bool backward) {
  int start = SelectionStart(state);
  int end = SelectionEnd(state);
  if (start == end) {
    if (backward)
      start = PreviousPosition(state, start);
    else
      end = NextPosition(state, end);
  }
  DeleteRange(window, state, start, end);
}

bool IsReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }

// Enter in a multiline box of a dialog without ES_WANTRETURN: the dialog's
// default push button takes the focus and the key.
void PassEnterToDefaultButton(HWND window) {
  HWND dialog = GetParent(window);
  if (dialog == nullptr) return;
  LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(defId) != DC_HASDEFID) return;
  HWND button = GetDlgItem(dialog, LOWORD(defId));
  if (button == nullptr) return;
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
  PostMessageA(button, WM_KEYDOWN, VK_RETURN, 0);
}

void MoveLines(HWND window, EditState* state, int delta, bool extend) {
  std::vector<Line> lines = Layout(window, state, state->text);
  Measure measure{Metrics(state), &state->text};
  int current = LineOf(lines, state->caret);
  int x = measure.Width(lines[current].start, state->caret - lines[current].start);
  int target = std::clamp(current + delta, 0, static_cast<int>(lines.size()) - 1);
  MoveCaret(window, state, PositionAtX(measure, lines[target], x), extend);
}

void KeyDown(HWND window, EditState* state, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  bool multiline = IsMultiline(window);
  switch (key) {
    case VK_LEFT:
      MoveCaret(window, state, control ? WordLeft(state, state->caret) : PreviousPosition(state, state->caret),
                shift);
      break;
    case VK_RIGHT:
      MoveCaret(window, state, control ? WordRight(state, state->caret) : NextPosition(state, state->caret),
                shift);
      break;
    case VK_UP:
    case VK_DOWN:
      if (multiline)
        MoveLines(window, state, key == VK_UP ? -1 : 1, shift);
      else  // a single line has no lines to move over: Up and Down act as Left and Right
        MoveCaret(window, state,
                  key == VK_UP ? PreviousPosition(state, state->caret) : NextPosition(state, state->caret),
                  shift);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      if (multiline) {
        int page = VisibleLines(window, state);
        MoveLines(window, state, key == VK_PRIOR ? -page : page, shift);
      }
      break;
    case VK_HOME:
    case VK_END: {
      int position;
      if (control || !multiline) {
        position = key == VK_HOME ? 0 : Length(state);
      } else {
        std::vector<Line> lines = Layout(window, state, state->text);
        const Line& line = lines[LineOf(lines, state->caret)];
        position = key == VK_HOME ? line.start : line.end;
      }
      MoveCaret(window, state, position, shift);
      break;
    }
    case VK_DELETE:
      if (!IsReadOnly(window)) DeleteSelectionOr(window, state, false);
      break;
    case VK_TAB:
      // The dialog manager hands a multiline box every key; the box gives
      // Tab back as a move to the next or, with Shift, previous control.
      if (multiline && state->inDialog && !control && GetParent(window) != nullptr)
        SendMessageA(GetParent(window), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
      break;
    case VK_ESCAPE:
      if (multiline && state->inDialog && GetParent(window) != nullptr)
        PostMessageA(GetParent(window), WM_CLOSE, 0, 0);
      break;
    case VK_RETURN:
      if (multiline && state->inDialog && !control && !(Style(window) & ES_WANTRETURN))
        PassEnterToDefaultButton(window);
      break;
    default:
      break;
  }
}

void Character(HWND window, EditState* state, BYTE character) {
  DWORD style = Style(window);
  bool multiline = (style & ES_MULTILINE) != 0;
  if (character == 0x01) {  // Ctrl+A
    SetSelection(window, state, 0, Length(state));
    return;
  }
  if (style & ES_READONLY) return;
  switch (character) {
    case '\b':
      DeleteSelectionOr(window, state, true);
      return;
    case '\r':
      // Without ES_WANTRETURN, Enter in a dialog belongs to the default button.
      if (multiline && (!state->inDialog || (style & ES_WANTRETURN)))
        ReplaceSelection(window, state, "\r\n");
      return;
    case '\n':  // Ctrl+Enter
      if (multiline) ReplaceSelection(window, state, "\r\n");
      return;
    case '\t':
      if (multiline && !state->inDialog) ReplaceSelection(window, state, "\t");
      return;
    default:
      if (character < 0x20 || character == 0x7F) return;  // other control characters
      ReplaceSelection(window, state, std::string(1, static_cast<char>(character)));
      return;
  }
}

int PositionFromPoint(HWND window, EditState* state, LPARAM point) {
  std::vector<Line> lines = Layout(window, state, state->text);
  Measure measure{Metrics(state), &state->text};
  int line = 0;
  if (IsMultiline(window)) {
    int y = GET_Y_LPARAM(point);
    int height = std::max(1, measure.metrics.height);
    int row = y >= 0 ? y / height : -1 - (-1 - y) / height;
    line = std::clamp(state->firstVisibleLine + row, 0, static_cast<int>(lines.size()) - 1);
  }
  return PositionAtX(measure, lines[line], GET_X_LPARAM(point));
}

// A double click selects the word under the caret with the blanks after it,
// as Wine does.
void SelectWordAt(HWND window, EditState* state, int position) {
  const std::string& text = state->text;
  int start = position, end = position;
  while (start > 0 && IsWordChar(text[start - 1])) --start;
  while (end < Length(state) && IsWordChar(text[end])) ++end;
  while (end < Length(state) && IsBlank(text[end])) ++end;
  SetSelection(window, state, start, end);
}

LRESULT LineLength(HWND window, EditState* state, WPARAM wParam) {
  std::vector<Line> lines = Layout(window, state, state->text);
  int position = static_cast<int>(wParam);
  if (position == -1) {
    // The unselected characters on the lines that hold the selection.
    const Line& first = lines[LineOf(lines, SelectionStart(state))];
    const Line& last = lines[LineOf(lines, SelectionEnd(state))];
    return (SelectionStart(state) - first.start) + std::max(0, last.end - SelectionEnd(state));
  }
  if (position < 0 || position > Length(state)) return 0;
  const Line& line = lines[LineOf(lines, position)];
  return line.end - line.start;
}

LRESULT GetLine(HWND window, EditState* state, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return 0;
  std::vector<Line> lines = Layout(window, state, state->text);
  int index = IsMultiline(window) ? static_cast<int>(wParam) : 0;
  if (index < 0 || index >= static_cast<int>(lines.size())) return 0;
  char* buffer = reinterpret_cast<char*>(lParam);
  WORD size;
  std::memcpy(&size, buffer, sizeof size);
  int count = std::min<int>(size, lines[index].end - lines[index].start);
  std::memcpy(buffer, state->text.data() + lines[index].start, static_cast<std::size_t>(count));
  return count;
}

LRESULT Scroll(HWND window, EditState* state, WORD request, int thumb) {
  int before = state->firstVisibleLine;
  int page = VisibleLines(window, state);
  int lineCount = static_cast<int>(Layout(window, state, state->text).size());
  switch (request) {
    case SB_LINEUP: ScrollTo(window, state, before - 1); break;
    case SB_LINEDOWN: ScrollTo(window, state, before + 1); break;
    case SB_PAGEUP: ScrollTo(window, state, before - page); break;
    case SB_PAGEDOWN: ScrollTo(window, state, before + page); break;
    case SB_TOP: ScrollTo(window, state, 0); break;
    case SB_BOTTOM: ScrollTo(window, state, lineCount); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(window, state, thumb); break;
    default: break;
  }
  return state->firstVisibleLine - before;
}

LRESULT SetText(HWND window, EditState* state, LPARAM lParam) {
  const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  std::string next(text);
  state->text.swap(next);
  state->anchor = state->caret = 0;
  state->firstVisibleLine = 0;
  state->modified = false;
  if (IsMultiline(window))
    Repaint(window);
  else
    NotifyChanged(window, state);
  return TRUE;
}

LRESULT EditMessage(HWND window, EditState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      state->inDialog = true;
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (IsMultiline(window)) code |= DLGC_WANTALLKEYS;
      return code;
    }

    case WM_SETTEXT:
      return SetText(window, state, lParam);

    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      std::size_t count = std::min<std::size_t>(state->text.size(), wParam - 1);
      char* buffer = reinterpret_cast<char*>(lParam);
      std::memcpy(buffer, state->text.data(), count);
      buffer[count] = '\0';
      return static_cast<LRESULT>(count);
    }

    case WM_GETTEXTLENGTH:
      return Length(state);

    case WM_CHAR:
      Character(window, state, static_cast<BYTE>(wParam));
      return 0;

    case WM_KEYDOWN:
      KeyDown(window, state, wParam);
      return 0;

    case WM_LBUTTONDOWN: {
      SetFocus(window);
      if (GetControlData(window) != state) return 0;
      int position = PositionFromPoint(window, state, lParam);
      MoveCaret(window, state, position, (wParam & MK_SHIFT) != 0);
      state->dragging = true;
      SetCapture(window);
      return 0;
    }

    case WM_LBUTTONDBLCLK:
      SelectWordAt(window, state, PositionFromPoint(window, state, lParam));
      return 0;

    case WM_MOUSEMOVE:
      if (state->dragging && GetCapture() == window)
        MoveCaret(window, state, PositionFromPoint(window, state, lParam), true);
      return 0;

    case WM_LBUTTONUP:
      if (state->dragging) {
        state->dragging = false;
        if (GetCapture() == window) ReleaseCapture();
      }
      return 0;

    case WM_CAPTURECHANGED:
      state->dragging = false;
      return 0;

    case WM_SETFOCUS:
      state->focused = true;
      Repaint(window);
      Notify(window, state, EN_SETFOCUS);
      return 0;

    case WM_KILLFOCUS:
      state->focused = false;
      if (state->dragging && GetCapture() == window) ReleaseCapture();
      Repaint(window);
      Notify(window, state, EN_KILLFOCUS);
      return 0;

    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      ScrollCaretIntoView(window, state);
      if (lParam) Repaint(window);
      return 0;

    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);

    case WM_ENABLE:
      Repaint(window);
      return 0;

    case WM_SIZE:
      // A new width wraps the text anew: the first visible line stays within it.
      ScrollTo(window, state, state->firstVisibleLine);
      return 0;

    case WM_VSCROLL:
      if (IsMultiline(window)) Scroll(window, state, LOWORD(wParam), HIWORD(wParam));
      return 0;

    case EM_SCROLL: {
      if (!IsMultiline(window)) return FALSE;
      LRESULT moved = Scroll(window, state, static_cast<WORD>(wParam), state->firstVisibleLine);
      return MAKELRESULT(static_cast<WORD>(moved), TRUE);
    }

    case EM_LINESCROLL:
      if (!IsMultiline(window)) return FALSE;
      ScrollTo(window, state,
               ClampToLong(static_cast<long long>(state->firstVisibleLine) +
                           static_cast<int>(lParam)));
      return TRUE;

    case EM_SCROLLCARET:
      ScrollCaretIntoView(window, state);
      Repaint(window);
      return TRUE;

    case EM_GETFIRSTVISIBLELINE:
      return IsMultiline(window) ? state->firstVisibleLine : 0;

    case EM_GETSEL: {
      DWORD start = static_cast<DWORD>(SelectionStart(state));
      DWORD end = static_cast<DWORD>(SelectionEnd(state));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      if (start > 0xFFFF || end > 0xFFFF) return -1;
      return MAKELRESULT(start, end);
    }

    case EM_SETSEL: {
      int start = static_cast<int>(wParam);
      int end = static_cast<int>(lParam);
      int length = Length(state);
      if (start == -1) {  // drop the selection, keep the caret
        SetSelection(window, state, state->caret, state->caret);
        return 0;
      }
      // Other negative values count as beyond the end, as they would unsigned.
      if (start < 0 || start > length) start = length;
      if (end < 0 || end > length) end = length;
      SetSelection(window, state, start, end);
      return 0;
    }

    case EM_REPLACESEL: {
      const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      ReplaceSelection(window, state, std::string(text));
      return 0;
    }

    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;

    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;

    case EM_LIMITTEXT: {
      long long limit = static_cast<long long>(static_cast<DWORD>(wParam));
      if (limit == 0) limit = IsMultiline(window) ? 0xFFFFFFFFLL : 0x7FFFFFFELL;
      state->limit = limit;
      return 0;
    }

    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(state->limit);

    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(Layout(window, state, state->text).size());

    case EM_LINEINDEX: {
      std::vector<Line> lines = Layout(window, state, state->text);
      int line = static_cast<int>(wParam);
      if (line == -1) line = LineOf(lines, state->caret);
      if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
      return lines[line].start;
    }

    case EM_LINEFROMCHAR: {
      std::vector<Line> lines = Layout(window, state, state->text);
      int position = static_cast<int>(wParam);
      if (position == -1) position = SelectionStart(state);
      if (position < 0 || position > Length(state)) position = Length(state);
      return LineOf(lines, position);
    }

    case EM_LINELENGTH:
      return LineLength(window, state, wParam);

    case EM_GETLINE:
      return GetLine(window, state, wParam, lParam);

    case EM_SETREADONLY: {
      DWORD style = Style(window);
      style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
      SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
      Repaint(window);
      return TRUE;
    }

    case EM_CANUNDO:
    case WM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
      return 0;

    case WM_CLEAR:
      if (!IsReadOnly(window) && SelectionStart(state) != SelectionEnd(state))
        DeleteRange(window, state, SelectionStart(state), SelectionEnd(state));
      return 0;

    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

LRESULT CALLBACK EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A live box is created already: it keeps its state.
  if (message == WM_NCCREATE && GetControlData(window) != nullptr) return TRUE;
  if (message == WM_NCCREATE) {
    auto* state = new (std::nothrow) EditState{};
    if (state == nullptr) return FALSE;
    state->limit = kDefaultLimit;
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    try {
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        state->text = create->lpszName;
    } catch (const std::bad_alloc&) {
      delete state;
      return FALSE;
    }
    SetControlData(window, state);
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto* state = ControlState<EditState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return EditMessage(window, state, message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    // Every change is built aside and swapped in, so the text is as it was.
    if (IsWindow(window) && GetControlData(window) == state) Notify(window, state, EN_ERRSPACE);
    return message == WM_SETTEXT ? FALSE : 0;
  }
}
