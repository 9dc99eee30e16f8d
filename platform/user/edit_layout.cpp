// The edit control's line layout; see edit_layout.h.
#include "platform/user/edit_layout.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace {

// The end of the longest part of [start, end) that fits in `width`: found
// by doubling and then halving its length, so that no more than about the
// line itself is ever measured, however long the rest of the text.
int LongestFit(const EditMeasure& measure, int start, int end, int width) {
  // Characters up to fits are known to fit, and those up to overflows, once a probe has failed,
  // are known not to. If 11 characters fit, the probes 1, 2, 4 and 8 pass and 16 fails, then
  // halving tries 12, 10 and 11 and leaves 11.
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

bool SameMetrics(const DisplayFontMetrics& a, const DisplayFontMetrics& b) {
  return a.averageWidth == b.averageWidth && a.height == b.height;
}

}  // namespace

int EditTabs::Next(int x) const {
  // Strictly right of x, so a tab that begins exactly on a stop still moves to the following one.
  auto after = std::upper_bound(stops.begin(), stops.end(), x);
  if (after != stops.end()) return *after;
  // Without a positive interval a tab past the last stop has no width; this also keeps zero out of
  // the division below.
  if (every <= 0) return x;
  // With every at 32, x = 70 gives (2 + 1) * 32 = 96. The sum is done in 64 bits and capped so
  // that it fits an int.
  return static_cast<int>(std::min<long long>((static_cast<long long>(x) / every + 1) * every, 1LL << 30));
}

EditTabs TabsFor(const std::vector<int>& units, int baseX) {
  constexpr int kDefaultUnits = 32;
  // Pixels of `unit` dialog units, kept within a range where lines cannot
  // overflow whatever a program asks for.
  auto pixels = [baseX](int unit) {
    // A unit is a quarter of baseX: 32 units at a baseX of 8 make 64 pixels.
    return static_cast<int>(std::clamp(static_cast<long long>(unit) * baseX / 4, -(1LL << 24), 1LL << 24));
  };
  EditTabs tabs;
  tabs.every = pixels(kDefaultUnits);
  if (units.size() == 1) {
    tabs.every = pixels(units[0]);
  } else {
    for (int unit : units) {
      int x = pixels(unit);
      // A stop that is not right of the one before is dropped, because the binary search in Next
      // needs ascending stops: 10, 5, 20 keeps 10 and 20.
      if (tabs.stops.empty() || x > tabs.stops.back()) tabs.stops.push_back(x);
    }
  }
  return tabs;
}

int EditMeasure::Width(int start, int count) const {
  if (count <= 0) return 0;
  assert(start >= 0 && static_cast<std::size_t>(start) + static_cast<std::size_t>(count) <= text->size());
  const char* at = text->data() + start;
  const char* end = at + count;
  if (tabs == nullptr) return CurrentDisplay().MeasureText(metrics, std::string_view(at, count));
  int x = 0;
  while (at < end) {
    const char* tab = std::find(at, end, '\t');
    if (tab > at) x += CurrentDisplay().MeasureText(metrics, std::string_view(at, tab - at));
    if (tab == end) break;
    x = tabs->Next(x);
    at = tab + 1;
  }
  return x;
}

void EditLineMaker::HardLine(int start, int* end, int* next) const {
  const std::string& text = *measure.text;
  int length = static_cast<int>(text.size());
  // Only the full CR LF pair breaks a line; a lone CR or LF stays within it.
  std::size_t found = multiline ? text.find("\r\n", static_cast<std::size_t>(start)) : std::string::npos;
  *end = found == std::string::npos ? length : static_cast<int>(found);
  *next = found == std::string::npos ? length : *end + 2;
}

EditLine EditLineMaker::LineAt(int start, int end, int next) const {
  if (!wrap) return {start, end, next};
  const std::string& text = *measure.text;
  int fit = LongestFit(measure, start, end, width);
  if (fit >= end) return {start, end, next};
  // In "one two", if six characters fit, the cut falls inside "two" and moves back to 4, giving
  // {0, 4, 4}. If only three fit, the cut is already at the blank, which is then taken into the
  // line, with the same result.
  int cut = fit;
  if (!IsEditBlank(text[fit])) {
    while (cut > start && !IsEditBlank(text[cut - 1])) --cut;
    // At least one character is taken even when none fits; otherwise next would equal start and
    // Lay would never finish.
    if (cut == start) cut = std::max(fit, start + 1);  // one long word
  }
  while (cut < end && IsEditBlank(text[cut])) ++cut;  // blanks hang at the line end
  // When the hanging blanks reach the hard end, the line takes the hard break's next, so no empty
  // line appears before the CR LF.
  if (cut >= end) return {start, end, next};
  return {start, cut, cut};
}

std::size_t EditLineMaker::Lay(int start, std::vector<EditLine>& lines, const std::vector<EditLine>* old,
                              std::size_t from, int shift, int settled) const {
  int length = static_cast<int>(measure.text->size());
  int hardEnd = -1, hardNext = -1;
  for (;;) {
    // Before settled the text is still the changed part, where a matching old start proves
    // nothing. Both sets of starts ascend, so from only moves forward.
    if (old != nullptr && start >= settled) {
      while (from < old->size() && (*old)[from].start + shift < start) ++from;
      if (from < old->size() && (*old)[from].start + shift == start) return from;
    }
    // Wrapped lines of one hard line share its end, so the search for CR LF runs once per hard
    // line.
    if (start > hardEnd) HardLine(start, &hardEnd, &hardNext);
    EditLine line = LineAt(start, hardEnd, hardNext);
    lines.push_back(line);
    // Both must reach the end: "ab" with a final CR LF gives {0, 2, 4}, and then the empty line
    // {4, 4, 4} on which the caret can stand.
    if (line.end == length && line.next == length) return old ? old->size() : 0;
    start = line.next;
  }
}

const std::vector<EditLine>& CurrentLines(EditLayout& cache, const EditLineMaker& maker) {
  if (!cache.valid || cache.multiline != maker.multiline || cache.wrap != maker.wrap ||
      (maker.wrap && cache.width != maker.width) || !SameMetrics(cache.metrics, maker.measure.metrics)) {
    // Cleared first, so that an exception from Lay cannot leave partial lines marked as valid.
    cache.valid = false;
    cache.lines.clear();
    maker.Lay(0, cache.lines);
    cache.multiline = maker.multiline;
    cache.wrap = maker.wrap;
    cache.width = maker.width;
    cache.metrics = maker.measure.metrics;
    cache.valid = true;
  }
  return cache.lines;
}

int LineOf(const std::vector<EditLine>& lines, int position) {
  auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                [](int value, const EditLine& line) { return value < line.start; });
  return std::max(0, static_cast<int>(after - lines.begin()) - 1);
}

void UpdateLayout(EditLayout& cache, const EditLineMaker& maker, int start, int oldEnd, int newEnd) {
  if (!cache.valid) return;
  try {
    std::vector<EditLine>& lines = cache.lines;
    std::size_t first = static_cast<std::size_t>(LineOf(lines, start));
    // The line before may take up a word that the change shortened.
    if (first > 0 && lines[first - 1].next == lines[first - 1].end) --first;
    int shift = newEnd - oldEnd;
    std::vector<EditLine> fresh;
    // The maker must already measure the changed text, while lines still holds the old positions
    // that Lay compares against.
    std::size_t kept = maker.Lay(lines[first].start, fresh, &lines, first, shift, newEnd);
    for (std::size_t i = kept; i < lines.size(); ++i) {
      lines[i].start += shift;
      lines[i].end += shift;
      lines[i].next += shift;
    }
    // Lines [first, kept) give way to the fresh ones.
    std::size_t common = std::min(kept - first, fresh.size());
    std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(common),
              lines.begin() + static_cast<std::ptrdiff_t>(first));
    auto at = lines.begin() + static_cast<std::ptrdiff_t>(first + common);
    if (fresh.size() > common)
      lines.insert(at, fresh.begin() + static_cast<std::ptrdiff_t>(common), fresh.end());
    else
      lines.erase(at, lines.begin() + static_cast<std::ptrdiff_t>(kept));
  } catch (const std::bad_alloc&) {
    // The lines may be half moved by now; marking them invalid makes the next CurrentLines lay out
    // everything again.
    cache.valid = false;
  }
}

int PositionAtX(const EditMeasure& measure, const EditLine& line, int x) {
  int low = line.start, high = line.end;
  while (low < high) {  // the first position at or right of x
    int middle = low + (high - low) / 2;
    if (measure.Width(line.start, middle - line.start) < x)
      low = middle + 1;
    else
      high = middle;
  }
  // With positions at 0, 10 and 20 pixels, x = 14 finds the one at 20, but the one at 10 is nearer
  // (4 against 6) and wins. For x beyond the line, right is negative and the line's end is
  // returned.
  if (low > line.start) {
    int right = measure.Width(line.start, low - line.start) - x;
    int left = x - measure.Width(line.start, low - 1 - line.start);
    if (left <= right) return low - 1;
  }
  return low;
}
