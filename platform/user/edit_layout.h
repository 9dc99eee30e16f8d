// The multiline edit control's visual lines: how a text breaks into lines
// at its hard breaks (CR LF) and, in a box that wraps, at word boundaries
// that keep each line within the box's width, and how the lines are kept up
// to date after a change by laying out again only the lines it touches.
//
// Relies on: the display's text measurement (window_system.h) in the box's
// font. A tab is a blank that reaches to the next tab stop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/user/window_system.h"

inline bool IsEditBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsEditBreak(char c) { return c == '\r' || c == '\n'; }
inline bool IsEditWordChar(char c) { return !IsEditBlank(c) && !IsEditBreak(c); }

// One visual line: [start, end) is shown, next is where the following line
// starts (after the CR LF of a hard break; equal to end for a wrapped line).
struct EditLine {
  int start;
  int end;
  int next;
};

// Where a multiline box's tabs stop, in pixels from the text's left edge:
// at each of `stops` (ascending), and past the last of them at each multiple
// of `every`.
struct EditTabs {
  std::vector<int> stops;
  int every = 0;
  // The first stop right of x.
  int Next(int x) const;
};

// The tab stops of EM_SETTABSTOPS, given in dialog units of a font whose
// average character width is `baseX`: none given, every 32 units; one, every
// that many units; more, at each of them and past the last every 32 units.
EditTabs TabsFor(const std::vector<int>& units, int baseX);

// Widths of parts of `text` in the font of `metrics`, as the display measures
// them; with `tabs`, a tab reaches to the next tab stop.
struct EditMeasure {
  DisplayFontMetrics metrics;
  const std::string* text;
  const EditTabs* tabs = nullptr;
  // The width of [start, start + count), where `start` is the start of a line
  // (which the tab stops count from).
  int Width(int start, int count) const;
};

// How lines are made: hard breaks in a multiline box, and with `wrap` the
// breaks at word boundaries that keep each line within `width`.
struct EditLineMaker {
  EditMeasure measure;
  bool multiline;
  bool wrap;
  int width;

  // The hard line that holds `start`: where it ends and where the next begins.
  void HardLine(int start, int* end, int* next) const;

  // The visual line that starts at `start`, inside the hard line that ends at
  // `end`: broken after the blanks that follow the last word that fits; a
  // word wider than the box is cut where it overflows.
  EditLine LineAt(int start, int end, int next) const;

  // Appends the lines from `start` on to `lines`. Given the `old` lines,
  // stops as soon as the next line would start, at `settled` or later, where
  // one of them (from `from` on) starts once moved by `shift`: from there on
  // the old lines hold as they are, moved. Returns the index of that old
  // line (the count of old lines when none was reached).
  std::size_t Lay(int start, std::vector<EditLine>& lines, const std::vector<EditLine>* old = nullptr,
                  std::size_t from = 0, int shift = 0, int settled = 0) const;
};

// The visual lines and what they were laid out for.
struct EditLayout {
  std::vector<EditLine> lines;
  bool valid = false;
  bool multiline = false;
  bool wrap = false;
  int width = 0;
  DisplayFontMetrics metrics{0, 0};
};

// The lines `maker` makes of its text, laid out again only when the text was
// set anew (the layout made invalid) or the width, font or line style changed
// since.
const std::vector<EditLine>& CurrentLines(EditLayout& layout, const EditLineMaker& maker);

// Brings the lines up to date after [start, oldEnd) of the text became
// [start, newEnd): from the line before the change on, until the old lines
// fit on again. Without memory for it the layout is left invalid.
void UpdateLayout(EditLayout& layout, const EditLineMaker& maker, int start, int oldEnd, int newEnd);

// The visual line that shows `position`: at a wrap point, the later line.
int LineOf(const std::vector<EditLine>& lines, int position);

// The position in `line` whose distance from the line start is nearest to x
// pixels; the left one on a tie.
int PositionAtX(const EditMeasure& measure, const EditLine& line, int x);
