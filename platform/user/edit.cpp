// The "EDIT" class of the stand-in: single-line and multiline text boxes, as
// a window procedure written against the Win32 API.
//
// The text is held as code page bytes; in a multiline box a line break is the
// pair CR LF, which typing Enter inserts and which the caret and Backspace and
// Delete treat as one character. A multiline box without ES_AUTOHSCROLL breaks
// its lines at word boundaries to fit its width, measured in the box's font by
// the display; the caret moves over these visual lines (Home, End, Up, Down),
// and the box scrolls vertically to keep the caret in view. Where a line
// wraps, its end and the next line's start are one position: End, a click
// past the line's end and Up or Down to its end put the caret at the end of
// the wrapped line, anything else at the start of the next. The selection runs
// from an anchor to the caret: EM_SETSEL sets both, Shift with a movement key
// moves the caret only, EM_GETSEL reports them in order.
//
// The box keeps its visual lines and, after each change, lays out again only
// from the line before the change until the old lines fit on again, so a key
// costs time in proportion to the line it changes, not to the whole text.
//
// Typing, deleting, cutting, pasting, undoing and EM_REPLACESEL notify the
// window the box was created with (its parent, or the owner of a box without
// WS_CHILD) with EN_UPDATE and then EN_CHANGE; WM_SETTEXT does so only for
// single-line boxes. The text limit (EM_LIMITTEXT, 30,000 bytes at first)
// and, without ES_AUTOHSCROLL / ES_AUTOVSCROLL, the room in the box bound
// what the user can enter; the excess is dropped and the parent gets
// EN_MAXTEXT. Memory that cannot be had ends the operation with EN_ERRSPACE
// and the text unchanged.
//
// The clipboard: WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR, also as Ctrl+C,
// Ctrl+X, Ctrl+V (the characters 0x03, 0x18, 0x16), Ctrl+Insert,
// Shift+Delete and Shift+Insert. A read-only box copies, and cuts only by
// copying; a password box (ES_PASSWORD) neither copies nor cuts. A
// single-line box pastes the clipboard's text up to its first line break.
// Without a selection Shift+Delete deletes backwards and Ctrl+Delete deletes
// to the end of the line.
//
// The context menu (WM_CONTEXTMENU: a right click, Shift+F10, the Menu key)
// has Undo, Cut, Copy, Paste, Delete and Select All, each enabled as the
// box's state allows.
//
// One level of undo, as Windows keeps it: the last run of typing (or the text
// a paste put in) together with the text it replaced, and runs of Backspace or
// Delete grow it. EM_UNDO, WM_UNDO, Ctrl+Z (0x1A) and Alt+Backspace swap the
// two back, so a second undo redoes; EM_CANUNDO tells whether there is
// anything to undo, EM_EMPTYUNDOBUFFER forgets it, and WM_SETTEXT and
// EM_REPLACESEL with FALSE do as well.
//
// Inside a dialog (the box learns of it from WM_GETDLGCODE with a message,
// which the dialog manager sends) a multiline box, which asks for all keys,
// passes Tab back to the dialog as WM_NEXTDLGCTL, closes the dialog on Esc by
// posting it WM_CLOSE, and, without ES_WANTRETURN, hands Enter to the default
// push button, in the order of messages that Windows keeps.
//
// The mouse: a click places the caret, a drag selects, a double click selects
// the word with the blanks after it (a third click is a click again), and the
// wheel scrolls a multiline box by the system's wheel lines per notch (with
// Ctrl or Shift held it goes to the default handling).
//
// The text stands a pixel inside a border or a sunken edge and inside the
// margins (EM_SETMARGINS; a new font sets them as EC_USEFONTINFO does);
// EM_GETRECT, EM_POSFROMCHAR and EM_CHARFROMPOS report where. A multiline box
// expands its tabs to its tab stops (EM_SETTABSTOPS, every 32 dialog units of
// its font unless it says otherwise) when it breaks, draws and measures its
// lines, for the caret's moves and for clicks alike.
//
// Not implemented: EM_SETPASSWORDCHAR (a password box is masked by the
// display and kept off the clipboard, nothing more), ES_UPPERCASE, ES_LOWERCASE, ES_NUMBER, ES_CENTER, ES_RIGHT, horizontal
// scrolling, EM_SETRECT, EM_SETHANDLE/EM_GETHANDLE.
//
// Relies on: the window system's control-data slot (controls.h), freed on
// WM_NCDESTROY; its line layout (edit_layout.h), the fonts and the display's text measurement
// (window_system.h) for line breaking and caret placement; the clipboard.
#include <algorithm>
#include <strings.h>

#include <cassert>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/user/controls.h"
#include "platform/user/edit_layout.h"
#include "platform/user/window_system.h"
#include "platform/win32.h"

namespace {

// What the user may enter before EM_LIMITTEXT is called, as Windows has it.
constexpr long long kDefaultLimit = 30000;
// Alt held with a key: the context code of the key message's lParam.
constexpr LPARAM kAltDown = 0x20000000;

// The one level of undo: the `inserted` bytes at `position` replaced
// `removed`. Undoing puts `removed` back in their place.
struct UndoRecord {
  int position = 0;
  int inserted = 0;
  std::string removed;
  bool Empty() const { return inserted == 0 && removed.empty(); }
};

struct EditState {
  std::string text;
  int anchor;  // where the selection started
  int caret;   // where it ends; the caret blinks here
  // Where the caret stands at the end of a wrapped line rather than at the
  // start of the line after it (the same position): -1, or the caret's
  // position when End, a click past the line's end or Up and Down put it there.
  int caretAtLineEnd = -1;
  long long limit;
  bool modified;
  bool focused;
  bool dragging;  // a mouse selection is under way; we hold the capture
  bool inDialog;  // a dialog manager has asked WM_GETDLGCODE with a message
  int firstVisibleLine;
  int wheelDelta;  // wheel turns not yet scrolled by
  HFONT font;
  // The room left free inside the box's edge, in pixels: no font set, none;
  // then what EM_SETMARGINS or the font (EC_USEFONTINFO) says.
  int leftMargin;
  int rightMargin;
  std::vector<int> tabStopUnits;  // EM_SETTABSTOPS, in dialog units
  EditTabs tabs;                  // the same in pixels of the box's font
  HWND notifyTarget;  // the window the box was created with
  UndoRecord undo;
  EditLayout layout;
};

DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
bool IsMultiline(HWND window) { return (Style(window) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND window) { return (Style(window) & ES_READONLY) != 0; }

int Length(const EditState* state) { return static_cast<int>(state->text.size()); }
int SelectionStart(const EditState* state) { return std::min(state->anchor, state->caret); }
int SelectionEnd(const EditState* state) { return std::max(state->anchor, state->caret); }
// A position between two bytes of the text, or at either end.
[[maybe_unused]] bool InText(const EditState* state, int position) {
  return position >= 0 && position <= Length(state);
}

DisplayFontMetrics Metrics(const EditState* state) { return FontOrSystemFont(state->font).metrics; }

RECT Client(HWND window) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  return client;
}

// A box with a border or a sunken edge keeps its text a pixel inside it.
int Inset(HWND window) {
  bool edged = (Style(window) & WS_BORDER) ||
               (static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE);
  return edged ? 1 : 0;
}

// Where the text starts in the client area: its left edge after the inset
// and the left margin, and the top of the first line.
int TextLeft(HWND window, const EditState* state) { return Inset(window) + state->leftMargin; }
int TextTop(HWND window) { return Inset(window); }

// The width the lines have room for.
int TextWidth(HWND window, const EditState* state) {
  RECT client = Client(window);
  return static_cast<int>(client.right - client.left) - 2 * Inset(window) - state->leftMargin -
         state->rightMargin;
}

// The margin that EC_USEFONTINFO gives for the box's font. Windows' raster
// faces, among them the dialog font MS Sans Serif and the system font, give
// none; an outline face a narrow room that Windows takes from its glyphs,
// which the stand-in's fonts do not describe: a quarter of the height stands
// for it (3 pixels for 8-point Tahoma at 96 dpi, as on Windows).
int FontMargin(const EditState* state) {
  const FontInfo* font = FindFont(state->font);
  if (font == nullptr) return 0;
  static const char* const kRasterFaces[] = {"MS Sans Serif", "MS Serif", "System", "Courier",
                                             "Small Fonts", "Terminal", "Fixedsys"};
  for (const char* raster : kRasterFaces)
    if (strcasecmp(font->face.c_str(), raster) == 0) return 0;
  return (font->metrics.height + 2) / 4;
}

void UpdateTabs(EditState* state) { state->tabs = TabsFor(state->tabStopUnits, Metrics(state).averageWidth); }

// How parts of `text` measure in the box: a multiline box expands its tabs.
EditMeasure MeasureFor(HWND window, const EditState* state, const std::string& text) {
  return EditMeasure{Metrics(state), &text, IsMultiline(window) ? &state->tabs : nullptr};
}

int VisibleLines(HWND window, const EditState* state) {
  RECT client = Client(window);
  int height = std::max(1, Metrics(state).height);
  return std::max(1, static_cast<int>(client.bottom - client.top) / height);
}

EditLineMaker MakerFor(HWND window, const EditState* state, const std::string& text) {
  DWORD style = Style(window);
  int width = TextWidth(window, state);
  bool multiline = (style & ES_MULTILINE) != 0;
  return EditLineMaker{MeasureFor(window, state, text), multiline,
                       multiline && !(style & ES_AUTOHSCROLL) && width > 0, width};
}

// The lines of any text as the box would show them.
std::vector<EditLine> Layout(HWND window, const EditState* state, const std::string& text) {
  std::vector<EditLine> lines;
  MakerFor(window, state, text).Lay(0, lines);
  return lines;
}

// The box's own lines, laid out again only when the text was set anew or the
// box's width, font or line style changed since.
const std::vector<EditLine>& Lines(HWND window, EditState* state) {
  return CurrentLines(state->layout, MakerFor(window, state, state->text));
}

// Brings the lines up to date after [start, oldEnd) of the text became
// [start, newEnd).
void UpdateLines(HWND window, EditState* state, int start, int oldEnd, int newEnd) {
  UpdateLayout(state->layout, MakerFor(window, state, state->text), start, oldEnd, newEnd);
}

void InvalidateLines(EditState* state) { state->layout.valid = false; }

// Whether `position` is where `line` wraps onto the line after it.
bool IsWrapPoint(const std::vector<EditLine>& lines, std::size_t line, int position) {
  return line + 1 < lines.size() && lines[line].end == position && lines[line].next == position;
}

// The visual line the caret stands on: at a wrap point the later line, unless
// the caret was put at the end of the earlier one.
int CaretLine(const std::vector<EditLine>& lines, const EditState* state) {
  int line = LineOf(lines, state->caret);
  if (state->caretAtLineEnd == state->caret && line > 0 &&
      IsWrapPoint(lines, static_cast<std::size_t>(line - 1), state->caret))
    return line - 1;
  return line;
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
  if (position < length && IsEditBreak(text[position])) return NextPosition(state, position);
  while (position < length && IsEditWordChar(text[position])) ++position;
  while (position < length && IsEditBlank(text[position])) ++position;
  return position;
}

int WordLeft(const EditState* state, int position) {
  const std::string& text = state->text;
  if (position > 0 && IsEditBreak(text[position - 1])) return PreviousPosition(state, position);
  while (position > 0 && IsEditBlank(text[position - 1])) --position;
  while (position > 0 && IsEditWordChar(text[position - 1])) --position;
  return position;
}

void Repaint(HWND window) { InvalidateRect(window, nullptr, TRUE); }

int MaxFirstLine(HWND window, const EditState* state, int lineCount) {
  return std::max(0, lineCount - VisibleLines(window, state));
}

void ScrollTo(HWND window, EditState* state, long long firstLine) {
  if (!IsMultiline(window)) return;
  int lineCount = static_cast<int>(Lines(window, state).size());
  int first = static_cast<int>(std::clamp<long long>(firstLine, 0, MaxFirstLine(window, state, lineCount)));
  if (first != state->firstVisibleLine) {
    state->firstVisibleLine = first;
    Repaint(window);
  }
}

void ScrollCaretIntoView(HWND window, EditState* state) {
  if (!IsMultiline(window)) return;
  const std::vector<EditLine>& lines = Lines(window, state);
  int line = CaretLine(lines, state);
  int visible = VisibleLines(window, state);
  int first = state->firstVisibleLine;
  if (line < first) first = line;
  if (line >= first + visible) first = line - visible + 1;
  first = std::clamp(first, 0, MaxFirstLine(window, state, static_cast<int>(lines.size())));
  state->firstVisibleLine = first;
}

void SetSelection(HWND window, EditState* state, int anchor, int caret) {
  assert(InText(state, anchor) && InText(state, caret));
  state->caretAtLineEnd = -1;
  if (state->anchor == anchor && state->caret == caret) return;
  state->anchor = anchor;
  state->caret = caret;
  Repaint(window);
}

// Moves the caret (and with it the anchor, unless `extend`) and scrolls it
// into view; the box is painted again only when that changed anything. With
// `atLineEnd`, a caret at a wrap point stands at the end of the earlier line.
void MoveCaret(HWND window, EditState* state, int position, bool extend, bool atLineEnd = false) {
  int caret = std::clamp(position, 0, Length(state));
  int anchor = extend ? state->anchor : caret;
  assert(InText(state, anchor));
  int first = state->firstVisibleLine;
  int lineEnd = atLineEnd ? caret : -1;
  bool moved = caret != state->caret || anchor != state->anchor || lineEnd != state->caretAtLineEnd;
  state->caret = caret;
  state->anchor = anchor;
  state->caretAtLineEnd = lineEnd;
  ScrollCaretIntoView(window, state);
  if (moved || first != state->firstVisibleLine) Repaint(window);
}

// Sends a notification; false when the box did not survive it.
bool Notify(HWND window, EditState* state, WORD code) {
  if (state->notifyTarget != nullptr && IsWindow(state->notifyTarget)) {
    WORD id = static_cast<WORD>(GetWindowLongA(window, GWL_ID));
    SendMessageA(state->notifyTarget, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window));
  }
  return IsWindow(window) && GetControlData(window) == state;
}

// EN_UPDATE before the box shows the new text, EN_CHANGE after.
void NotifyChanged(HWND window, EditState* state) {
  if (!Notify(window, state, EN_UPDATE)) return;
  Repaint(window);
  Notify(window, state, EN_CHANGE);
}

// A box that does not scroll: its room bounds the text.
bool IsBounded(HWND window) {
  DWORD style = Style(window);
  return (style & ES_MULTILINE) ? !(style & ES_AUTOVSCROLL) : !(style & ES_AUTOHSCROLL);
}

// Whether the text would still fit a box that does not scroll.
bool Fits(HWND window, const EditState* state, const std::string& text) {
  if (IsMultiline(window))
    return static_cast<int>(Layout(window, state, text).size()) <= VisibleLines(window, state);
  return MeasureFor(window, state, text).Width(0, static_cast<int>(text.size())) <=
         TextWidth(window, state);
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

// How many bytes the limit lets replace [start, end).
long long RoomUnderLimit(const EditState* state, int start, int end) {
  long long kept = static_cast<long long>(state->text.size()) - (end - start);
  return std::max(0LL, state->limit - kept);
}

// How many bytes of `insert` may replace [start, end): as far as the limit
// and, in a box that does not scroll, the room allow. Sets *overflow when
// that is not all of them.
std::size_t RoomFor(HWND window, const EditState* state, int start, int end, const std::string& insert,
                    bool* overflow) {
  std::size_t count = insert.size();
  *overflow = false;
  long long room = RoomUnderLimit(state, start, end);
  if (static_cast<long long>(count) > room) {
    count = static_cast<std::size_t>(room);
    *overflow = true;
  }
  if (IsBounded(window) && !Fits(window, state, Spliced(state, start, end, insert, count))) {
    *overflow = true;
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
  if (count < insert.size() && count > 0 && insert[count - 1] == '\r' && insert[count] == '\n') --count;
  return count;
}

void EmptyUndo(EditState* state) {
  state->undo.position = 0;
  state->undo.inserted = 0;
  state->undo.removed.clear();
}

// Keeps the undo record up to date with [start, end) (which held `removed`)
// now holding `inserted` bytes. A deletion right before or after the deletion
// that the record holds grows it; any other deletion starts a new record. An
// insertion where the record's insertion or deletion ends grows it; any other
// starts a new one.
void RecordUndo(EditState* state, int start, int end, const std::string& removed, int inserted) {
  UndoRecord& undo = state->undo;
  if (start != end) {
    if (undo.inserted == 0 && !undo.removed.empty() && start == undo.position) {
      undo.removed += removed;
    } else if (undo.inserted == 0 && !undo.removed.empty() && end == undo.position) {
      undo.removed.insert(0, removed);
      undo.position = start;
    } else {
      undo.removed = removed;
      undo.position = start;
    }
    undo.inserted = 0;
  }
  if (inserted > 0) {
    if (start == undo.position || (undo.inserted != 0 && start == undo.position + undo.inserted)) {
      undo.inserted += inserted;
    } else {
      undo.position = start;
      undo.inserted = inserted;
      undo.removed.clear();
    }
  }
}

// Replaces [start, end) with the first `count` bytes of `insert` and keeps
// the lines, the undo record (when `canUndo`; else it is emptied) and the
// modified flag up to date. The text is changed in place, which leaves it as
// it was when memory runs out.
void Splice(HWND window, EditState* state, int start, int end, const std::string& insert, std::size_t count,
            bool canUndo) {
  assert(InText(state, start) && start <= end && InText(state, end) && count <= insert.size());
  std::string removed = canUndo ? state->text.substr(static_cast<std::size_t>(start),
                                                     static_cast<std::size_t>(end - start))
                                : std::string();
  state->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert, 0, count);
  state->modified = true;
  UpdateLines(window, state, start, end, start + static_cast<int>(count));
  try {
    if (canUndo)
      RecordUndo(state, start, end, removed, static_cast<int>(count));
    else
      EmptyUndo(state);
  } catch (const std::bad_alloc&) {
    EmptyUndo(state);  // better no undo than a wrong one
  }
}

// Replaces the selection with `insert` as far as the limit and the room in
// the box allow, puts the caret after it and notifies the parent.
void ReplaceSelection(HWND window, EditState* state, const std::string& insert, bool canUndo = true) {
  int start = SelectionStart(state);
  int end = SelectionEnd(state);
  bool overflow = false;
  std::size_t count = RoomFor(window, state, start, end, insert, &overflow);
  Splice(window, state, start, end, insert, count, canUndo);
  state->anchor = state->caret = start + static_cast<int>(count);
  state->caretAtLineEnd = -1;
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

// --- clipboard and undo --------------------------------------------------------

// The clipboard, opened for as long as the object lives.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND window) : opened_(OpenClipboard(window) != FALSE) {}
  ~OpenedClipboard() {
    if (opened_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool Opened() const { return opened_; }

 private:
  bool opened_;
};

// A global memory block, locked for as long as the object lives; Bytes() is
// null when it could not be locked.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL block) : block_(block), bytes_(static_cast<char*>(GlobalLock(block))) {}
  ~LockedBlock() {
    if (bytes_ != nullptr) GlobalUnlock(block_);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  char* Bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  char* bytes_;
};

// A password box keeps its text off the clipboard.
void Copy(HWND window, EditState* state) {
  int start = SelectionStart(state);
  int end = SelectionEnd(state);
  if (start == end || (Style(window) & ES_PASSWORD)) return;
  std::size_t length = static_cast<std::size_t>(end - start);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
  if (block == nullptr) return;
  {
    LockedBlock locked(block);
    if (locked.Bytes() == nullptr) {
      GlobalFree(block);
      return;
    }
    std::memcpy(locked.Bytes(), state->text.data() + start, length);
    locked.Bytes()[length] = '\0';
  }
  OpenedClipboard clipboard(window);
  if (!clipboard.Opened()) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
}

void Clear(HWND window, EditState* state) {
  if (IsReadOnly(window)) return;
  DeleteRange(window, state, SelectionStart(state), SelectionEnd(state));
}

// The clipboard's text replaces the selection; with no text there (nothing
// on the clipboard, or text that could not be read), nothing happens. Of a
// long text no more is read than the limit leaves room for.
void Paste(HWND window, EditState* state) {
  if (IsReadOnly(window)) return;
  std::string text;
  {
    OpenedClipboard clipboard(window);
    if (!clipboard.Opened()) return;
    long long room = RoomUnderLimit(state, SelectionStart(state), SelectionEnd(state));
    HANDLE block = ClipboardTextUpTo(static_cast<std::size_t>(room));
    if (block == nullptr) return;
    LockedBlock locked(block);
    const char* bytes = locked.Bytes();
    if (bytes == nullptr) return;
    std::size_t size = GlobalSize(block);
    const void* end = std::memchr(bytes, '\0', size);
    text.assign(bytes, end ? static_cast<const char*>(end) - bytes : static_cast<std::ptrdiff_t>(size));
  }
  if (!IsMultiline(window)) {
    std::size_t lineBreak = text.find_first_of("\r\n");
    if (lineBreak != std::string::npos) text.resize(lineBreak);
  }
  ReplaceSelection(window, state, text);
}

// Takes back the last change, which makes the change itself the one to take
// back next; selects what it put back.
void Undo(HWND window, EditState* state) {
  UndoRecord record = state->undo;
  EmptyUndo(state);
  state->anchor = record.position;
  state->caret = record.position + record.inserted;
  if (!record.Empty()) {
    ReplaceSelection(window, state, record.removed);
    if (GetControlData(window) != state) return;
  }
  SetSelection(window, state, state->undo.position, state->undo.position + state->undo.inserted);
  // Windows tells of a change once more when the undo is done, whatever it did.
  Notify(window, state, EN_CHANGE);
}

// --- the context menu --------------------------------------------------------------

// The box's context menu, as Windows' edit control has it: each item's id is
// the message that carries it out, sent to the box itself.
struct ContextItem {
  UINT id;
  const char* text;  // null: a separator
};
constexpr ContextItem kContextMenu[] = {
    {EM_UNDO, "&Undo"}, {0, nullptr},         {WM_CUT, "Cu&t"},   {WM_COPY, "&Copy"},
    {WM_PASTE, "&Paste"}, {WM_CLEAR, "&Delete"}, {0, nullptr}, {EM_SETSEL, "Select &All"},
};

// Which items the box's state leaves enabled: Undo when there is something
// to undo; Cut, Copy and Delete with a selection; Paste with text on the
// clipboard; Select All unless the selection holds the whole text. A
// read-only box only copies and selects; a password box copies nothing.
bool ContextItemEnabled(HWND window, const EditState* state, UINT id) {
  bool selected = SelectionStart(state) != SelectionEnd(state);
  bool writable = !IsReadOnly(window);
  bool secret = (Style(window) & ES_PASSWORD) != 0;
  switch (id) {
    case EM_UNDO: return writable && !state->undo.Empty();
    case WM_CUT: return writable && selected && !secret;
    case WM_COPY: return selected && !secret;
    case WM_PASTE: return writable && IsClipboardFormatAvailable(CF_TEXT);
    case WM_CLEAR: return writable && selected;
    default: return SelectionStart(state) != 0 || SelectionEnd(state) != Length(state);
  }
}

// From the keyboard (lParam -1) the menu stands at the middle of the box.
void ContextMenu(HWND window, EditState* state, LPARAM lParam) {
  if (GetFocus() != window) SetFocus(window);
  if (GetControlData(window) != state) return;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (lParam == -1) {
    RECT client = Client(window);
    POINT origin = ClientOriginOnScreen(window);
    at = POINT{origin.x + client.right / 2, origin.y + client.bottom / 2};
  }
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return;
  for (const ContextItem& item : kContextMenu) {
    if (item.text == nullptr) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT enabled = ContextItemEnabled(window, state, item.id) ? MF_ENABLED : MF_GRAYED;
    AppendMenuA(menu, MF_STRING | enabled, item.id, item.text);
  }
  UINT command = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window,
      nullptr));
  DestroyMenu(menu);
  if (command == 0 || !IsWindow(window)) return;
  if (command == EM_SETSEL)
    SendMessageA(window, EM_SETSEL, 0, -1);
  else
    SendMessageA(window, command, 0, 0);
}

// --- keys ------------------------------------------------------------------------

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

// Up and Down go to the position of the target line nearest the caret's
// own x; nearest its end, a wrapped line keeps the caret at its end.
void MoveLines(HWND window, EditState* state, int delta, bool extend) {
  const std::vector<EditLine>& lines = Lines(window, state);
  EditMeasure measure = MeasureFor(window, state, state->text);
  int current = CaretLine(lines, state);
  int x = measure.Width(lines[current].start, state->caret - lines[current].start);
  int target = std::clamp(current + delta, 0, static_cast<int>(lines.size()) - 1);
  int position = PositionAtX(measure, lines[target], x);
  MoveCaret(window, state, position, extend,
            IsWrapPoint(lines, static_cast<std::size_t>(target), position));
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
      bool atLineEnd = false;
      if (control || !multiline) {
        position = key == VK_HOME ? 0 : Length(state);
      } else {
        // End on a wrapped line leaves the caret at the end of that line.
        const std::vector<EditLine>& lines = Lines(window, state);
        int line = CaretLine(lines, state);
        position = key == VK_HOME ? lines[line].start : lines[line].end;
        atLineEnd = key == VK_END && IsWrapPoint(lines, static_cast<std::size_t>(line), position);
      }
      MoveCaret(window, state, position, shift, atLineEnd);
      break;
    }
    case VK_INSERT:
      if (control && !shift)
        SendMessageA(window, WM_COPY, 0, 0);
      else if (shift && !control)
        SendMessageA(window, WM_PASTE, 0, 0);
      break;
    case VK_DELETE: {
      bool selected = SelectionStart(state) != SelectionEnd(state);
      if (shift && !control && selected) {
        SendMessageA(window, WM_CUT, 0, 0);
      } else if (IsReadOnly(window)) {
      } else if (control && !shift && !selected) {
        // Ctrl+Delete takes the rest of the line.
        const std::vector<EditLine>& lines = Lines(window, state);
        DeleteRange(window, state, state->caret, std::max(state->caret, lines[LineOf(lines, state->caret)].end));
      } else {
        // Shift+Delete without a selection deletes backwards, as Backspace does.
        DeleteSelectionOr(window, state, shift && !control);
      }
      break;
    }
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
  switch (character) {
    case 0x01:  // Ctrl+A
      SetSelection(window, state, 0, Length(state));
      return;
    case 0x03:  // Ctrl+C
      SendMessageA(window, WM_COPY, 0, 0);
      return;
    case 0x16:  // Ctrl+V
      SendMessageA(window, WM_PASTE, 0, 0);
      return;
    case 0x18:  // Ctrl+X
      SendMessageA(window, WM_CUT, 0, 0);
      return;
    default:
      break;
  }
  if (style & ES_READONLY) return;
  switch (character) {
    case 0x1A:  // Ctrl+Z
      SendMessageA(window, WM_UNDO, 0, 0);
      return;
    case '\b':
      DeleteSelectionOr(window, state, true);
      return;
    case '\r':
      // Without ES_WANTRETURN, Enter in a dialog belongs to the default button.
      if (multiline && (!state->inDialog || (style & ES_WANTRETURN))) ReplaceSelection(window, state, "\r\n");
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

// --- mouse -------------------------------------------------------------------------

// The position nearest a point of the client area; *atLineEnd tells whether
// it is the end of the wrapped line that the point lies on.
int PositionFromPoint(HWND window, EditState* state, LPARAM point, bool* atLineEnd = nullptr) {
  const std::vector<EditLine>& lines = Lines(window, state);
  EditMeasure measure = MeasureFor(window, state, state->text);
  int line = 0;
  if (IsMultiline(window)) {
    int y = GET_Y_LPARAM(point) - TextTop(window);
    int height = std::max(1, measure.metrics.height);
    int row = y >= 0 ? y / height : -1 - (-1 - y) / height;
    line = std::clamp(state->firstVisibleLine + row, 0, static_cast<int>(lines.size()) - 1);
  }
  int position = PositionAtX(measure, lines[line], GET_X_LPARAM(point) - TextLeft(window, state));
  if (atLineEnd != nullptr) *atLineEnd = IsWrapPoint(lines, static_cast<std::size_t>(line), position);
  return position;
}

// A double click selects the word under the caret with the blanks after it;
// a word ends only at a blank or a line break, so punctuation belongs to it.
void SelectWordAt(HWND window, EditState* state, int position) {
  const std::string& text = state->text;
  int start = position, end = position;
  while (start > 0 && IsEditWordChar(text[start - 1])) --start;
  while (end < Length(state) && IsEditWordChar(text[end])) ++end;
  while (end < Length(state) && IsEditBlank(text[end])) ++end;
  SetSelection(window, state, start, end);
}

// The wheel scrolls by whole lines, SPI_GETWHEELSCROLLLINES of them for each
// WHEEL_DELTA; what a finer wheel turns by less is kept for the next turn in
// the same direction.
void Wheel(HWND window, EditState* state, int delta) {
  UINT linesPerNotch = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
  if ((state->wheelDelta < 0) != (delta < 0)) state->wheelDelta = 0;
  state->wheelDelta += delta;
  long long lines = static_cast<long long>(state->wheelDelta) * linesPerNotch / WHEEL_DELTA;
  if (lines == 0 || linesPerNotch == 0) return;
  state->wheelDelta -= static_cast<int>(lines * WHEEL_DELTA / linesPerNotch);
  ScrollTo(window, state, static_cast<long long>(state->firstVisibleLine) - lines);
}

// --- queries -------------------------------------------------------------------------

LRESULT LineLength(HWND window, EditState* state, WPARAM wParam) {
  const std::vector<EditLine>& lines = Lines(window, state);
  int position = static_cast<int>(wParam);
  if (position == -1) {
    // The unselected characters on the lines that hold the selection.
    const EditLine& first = lines[LineOf(lines, SelectionStart(state))];
    const EditLine& last = lines[LineOf(lines, SelectionEnd(state))];
    return (SelectionStart(state) - first.start) + std::max(0, last.end - SelectionEnd(state));
  }
  if (position < 0 || position > Length(state)) return 0;
  const EditLine& line = lines[LineOf(lines, position)];
  return line.end - line.start;
}

LRESULT GetLine(HWND window, EditState* state, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return 0;
  const std::vector<EditLine>& lines = Lines(window, state);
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
  int lineCount = static_cast<int>(Lines(window, state).size());
  switch (request) {
    case SB_LINEUP: ScrollTo(window, state, before - 1LL); break;
    case SB_LINEDOWN: ScrollTo(window, state, before + 1LL); break;
    case SB_PAGEUP: ScrollTo(window, state, static_cast<long long>(before) - page); break;
    case SB_PAGEDOWN: ScrollTo(window, state, static_cast<long long>(before) + page); break;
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
  InvalidateLines(state);
  EmptyUndo(state);
  state->anchor = state->caret = 0;
  state->caretAtLineEnd = -1;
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
      // Only the dialog manager asks with the message it is about to hand on.
      if (lParam != 0) state->inDialog = true;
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

    // The box answers 1 for every key and character, whatever it did with it.
    case WM_CHAR:
      Character(window, state, static_cast<BYTE>(wParam));
      return 1;

    case WM_KEYDOWN:
      KeyDown(window, state, wParam);
      return 1;

    case WM_SYSKEYDOWN:
      // Alt+Backspace undoes.
      if (wParam == VK_BACK && (lParam & kAltDown) && !IsReadOnly(window)) {
        SendMessageA(window, WM_UNDO, 0, 0);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);

    case WM_LBUTTONDOWN: {
      SetFocus(window);
      if (GetControlData(window) != state) return 0;
      bool atLineEnd = false;
      int position = PositionFromPoint(window, state, lParam, &atLineEnd);
      MoveCaret(window, state, position, (wParam & MK_SHIFT) != 0, atLineEnd);
      state->dragging = true;
      SetCapture(window);
      return 0;
    }

    case WM_LBUTTONDBLCLK:
      SelectWordAt(window, state, PositionFromPoint(window, state, lParam));
      return 0;

    case WM_MOUSEMOVE:
      if (state->dragging && GetCapture() == window) {
        bool atLineEnd = false;
        int position = PositionFromPoint(window, state, lParam, &atLineEnd);
        MoveCaret(window, state, position, true, atLineEnd);
      }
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

    case WM_CONTEXTMENU:
      ContextMenu(window, state, lParam);
      return 0;

    case WM_MOUSEWHEEL:
      if (!IsMultiline(window)) return 0;
      if (LOWORD(wParam) & (MK_SHIFT | MK_CONTROL)) return DefWindowProcA(window, message, wParam, lParam);
      Wheel(window, state, GET_WHEEL_DELTA_WPARAM(wParam));
      return 1;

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
      // A new font sets the margins from its own metrics.
      state->font = reinterpret_cast<HFONT>(wParam);
      state->leftMargin = state->rightMargin = FontMargin(state);
      UpdateTabs(state);
      InvalidateLines(state);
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
      ScrollTo(window, state, static_cast<long long>(state->firstVisibleLine) + static_cast<int>(lParam));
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
      ReplaceSelection(window, state, std::string(text), wParam != FALSE);
      return 0;
    }

    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;

    case EM_SETTABSTOPS: {
      // Only a multiline box has tab stops.
      if (!IsMultiline(window)) return FALSE;
      const int* units = reinterpret_cast<const int*>(lParam);
      std::size_t count = units != nullptr ? static_cast<std::size_t>(wParam) : 0;
      state->tabStopUnits.assign(units, units + count);
      UpdateTabs(state);
      InvalidateLines(state);
      return TRUE;
    }

    case EM_SETMARGINS: {
      // EC_USEFONTINFO as the width of a margin sets it from the font; an
      // edit control takes no EC_USEFONTINFO in wParam, where its bits are
      // EC_LEFTMARGIN and EC_RIGHTMARGIN like any others.
      int left = LOWORD(lParam), right = HIWORD(lParam);
      if (wParam & EC_LEFTMARGIN) state->leftMargin = left == EC_USEFONTINFO ? FontMargin(state) : left;
      if (wParam & EC_RIGHTMARGIN)
        state->rightMargin = right == EC_USEFONTINFO ? FontMargin(state) : right;
      InvalidateLines(state);
      ScrollCaretIntoView(window, state);
      Repaint(window);
      return 0;
    }

    case EM_GETMARGINS:
      return MAKELONG(state->leftMargin, state->rightMargin);

    case EM_GETRECT: {
      // The formatting rectangle: the room for the text, as many whole lines
      // tall as the box shows.
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (rect == nullptr) return 0;
      RECT client = Client(window);
      int top = TextTop(window);
      int lines = IsMultiline(window) ? VisibleLines(window, state) : 1;
      *rect = RECT{TextLeft(window, state), top,
                   client.right - Inset(window) - state->rightMargin,
                   top + lines * std::max(1, Metrics(state).height)};
      return 0;
    }

    case EM_POSFROMCHAR: {
      // The top left of a character, in client coordinates; a position past
      // the last character has none.
      int position = static_cast<int>(wParam);
      if (position < 0 || position >= Length(state)) return -1;
      const std::vector<EditLine>& lines = Lines(window, state);
      int line = LineOf(lines, position);
      EditMeasure measure = MeasureFor(window, state, state->text);
      int x = TextLeft(window, state) + measure.Width(lines[line].start, position - lines[line].start);
      int row = IsMultiline(window) ? line - state->firstVisibleLine : 0;
      int y = TextTop(window) + row * std::max(1, Metrics(state).height);
      return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
    }

    case EM_CHARFROMPOS: {
      // The position nearest a point, in the low word, and its line in the
      // high word.
      int position = PositionFromPoint(window, state, lParam);
      int line = IsMultiline(window) ? LineOf(Lines(window, state), position) : 0;
      return MAKELONG(static_cast<WORD>(position), static_cast<WORD>(line));
    }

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
      return static_cast<LRESULT>(Lines(window, state).size());

    case EM_LINEINDEX: {
      const std::vector<EditLine>& lines = Lines(window, state);
      int line = static_cast<int>(wParam);
      if (line == -1) line = LineOf(lines, state->caret);
      if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
      return lines[line].start;
    }

    case EM_LINEFROMCHAR: {
      const std::vector<EditLine>& lines = Lines(window, state);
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

    case WM_COPY:
      Copy(window, state);
      return 0;

    case WM_CUT:
      Copy(window, state);
      if (GetControlData(window) == state) Clear(window, state);
      return 0;

    case WM_PASTE:
      Paste(window, state);
      return 0;

    case WM_CLEAR:
      Clear(window, state);
      return 0;

    case EM_CANUNDO:
      return state->undo.Empty() ? FALSE : TRUE;

    case EM_UNDO:
    case WM_UNDO:
      if (IsReadOnly(window)) return FALSE;
      Undo(window, state);
      return TRUE;

    case EM_EMPTYUNDOBUFFER:
      EmptyUndo(state);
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
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    bool made = CreateControlState<EditState>(window, [create](EditState& state) {
      state.limit = kDefaultLimit;
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        state.text = create->lpszName;
      // Notifications go to the window the box was created with, even when
      // that is the owner of a box that is no child.
      if (create != nullptr) state.notifyTarget = create->hwndParent;
      UpdateTabs(&state);
    });
    if (!made) return FALSE;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  auto* state = ControlState<EditState>(window, message);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  try {
    return EditMessage(window, state, message, wParam, lParam);
  } catch (const std::bad_alloc&) {
    // Every change is made in place by operations that leave the text as it
    // was when they fail; the lines are laid out anew.
    InvalidateLines(state);
    if (IsWindow(window) && GetControlData(window) == state) Notify(window, state, EN_ERRSPACE);
    return message == WM_SETTEXT ? FALSE : 0;
  }
}

// The box's look: the visible lines (in a multiline box the whole ones) as runs of text (the selection's run
// apart, while the box has the focus or ES_NOHIDESEL), inside the box's
// margins, each tab a run of no text that reaches to its tab stop; and the
// caret where it is, which after Shift+Left is the selection's start, not its
// end; at a wrap point on the later line unless it was put at the end of the
// earlier one. A password box shows a '*' for every byte.
void DescribeEdit(HWND window, const RECT& client, WindowPaint* paint) {
  auto* state = static_cast<EditState*>(GetControlData(window));
  if (state == nullptr) return;
  DWORD style = Style(window);
  DisplayFontMetrics metrics = Metrics(state);
  paint->kind = PaintKind::kEdit;
  paint->font = PaintFontOf(state->font);
  EditPaint& edit = paint->edit;
  edit.enabled = IsWindowEnabled(window) != FALSE;
  edit.editable = edit.enabled && !(style & ES_READONLY);
  edit.lineHeight = std::max(1, metrics.height);
  std::string masked;
  if (style & ES_PASSWORD) masked.assign(state->text.size(), '*');
  const std::string& shown = (style & ES_PASSWORD) ? masked : state->text;
  EditMeasure measure = MeasureFor(window, state, shown);
  const std::vector<EditLine>& lines = Lines(window, state);
  int left = TextLeft(window, state);
  edit.top = TextTop(window);
  bool showSelection = state->focused || (style & ES_NOHIDESEL);
  int selectionStart = SelectionStart(state), selectionEnd = SelectionEnd(state);
  int first = (style & ES_MULTILINE) ? std::max(state->firstVisibleLine, 0) : 0;
  // A multiline box shows whole lines only: its formatting rectangle is a
  // whole number of lines tall (EM_GETRECT), as Windows makes it.
  int rows = (style & ES_MULTILINE)
                 ? VisibleLines(window, state)
                 : (static_cast<int>(client.bottom - client.top) + edit.lineHeight - 1) / edit.lineHeight;
  edit.caretShown = false;
  int caretLine = CaretLine(lines, state);
  for (int line = first, row = 0; line < static_cast<int>(lines.size()) && row < rows; ++line, ++row) {
    const EditLine& shownLine = lines[line];
    std::vector<TextRun>& runs = edit.lines.emplace_back();
    auto isTab = [&](int at) { return measure.tabs != nullptr && shown[static_cast<std::size_t>(at)] == '\t'; };
    auto addRun = [&](int from, int to, bool selected) {
      while (from < to) {
        // A tab stands alone, as the room up to its stop.
        bool tab = isTab(from);
        int end = from + 1;
        while (!tab && end < to && !isTab(end)) ++end;
        int x = measure.Width(shownLine.start, from - shownLine.start);
        int right = measure.Width(shownLine.start, end - shownLine.start);
        runs.push_back(TextRun{left + x, right - x,
                               tab ? std::string()
                                   : shown.substr(static_cast<std::size_t>(from),
                                                  static_cast<std::size_t>(end - from)),
                               selected});
        from = end;
      }
    };
    int from = std::max(selectionStart, shownLine.start);
    int to = std::min(selectionEnd, shownLine.end);
    if (showSelection && from < to) {
      addRun(shownLine.start, from, false);
      addRun(from, to, true);
      addRun(to, shownLine.end, false);
    } else {
      addRun(shownLine.start, shownLine.end, false);
    }
    if (state->focused && line == caretLine) {
      edit.caretShown = true;
      edit.caretLine = row;
      edit.caretX = left + measure.Width(shownLine.start,
                                         std::min(state->caret, shownLine.end) - shownLine.start);
    }
  }
}

// What a reader of the box sees: the text as shown (a password box's masked),
// the caret where it blinks and the lines as the box breaks them.
bool DescribeEditText(HWND window, AccessibleText* text) {
  const WindowInfo* info = FindWindowInfo(window);
  if (info == nullptr || info->windowClass == nullptr || info->windowClass->name != "EDIT") return false;
  auto* state = static_cast<EditState*>(GetControlData(window));
  if (state == nullptr) return false;
  if (Style(window) & ES_PASSWORD)
    text->text.assign(state->text.size(), '*');
  else
    text->text = state->text;
  text->caret = state->caret;
  text->selectionStart = SelectionStart(state);
  text->selectionEnd = SelectionEnd(state);
  text->lineStarts.clear();
  for (const EditLine& line : Lines(window, state)) text->lineStarts.push_back(line.start);
  return true;
}
