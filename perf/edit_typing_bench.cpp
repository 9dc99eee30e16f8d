// The cost of a key in the main dialog's upper text box (multiline, word
// wrapped, scrolling down as it grows): one WM_CHAR of a letter and one of
// Backspace, with 100 bytes or 100 KiB of text already in the box, typed at
// its end or in its middle. A key should cost about what its line costs,
// whatever the size of the rest of the text; the query benchmark is what a
// repaint asks of the box (its first visible line and the lines it shows).
//
// Text is measured by the display in use: the headless one, whose glyphs are
// all as wide, so the figures are the text box's own work.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win32.h"

namespace {

// The upper box's styles and about its size on a 96-dpi screen.
constexpr DWORD kTextBoxStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
constexpr int kBoxWidth = 330;
constexpr int kBoxHeight = 90;

// Words in lines of about 60 bytes, the breaks CR LF, `size` bytes in all.
std::string SampleText(std::size_t size) {
  static const char* const kWords[] = {"Here's", "some", "text:", "\xD6vers\xE4tt", "\xC9\xD1\xDC\xC5\xC4\xD6",
                                       "and",    "more", "words", "to",                 "wrap"};
  std::string text;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; text.size() < size; ++i) {
    text += kWords[i % (sizeof kWords / sizeof *kWords)];
    if (text.size() - lineStart > 60) {
      text += "\r\n";
      lineStart = text.size();
    } else {
      text += ' ';
    }
  }
  text.resize(size);
  return text;
}

struct Box {
  HWND parent;
  HWND edit;
  explicit Box(std::size_t size) {
    parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | kTextBoxStyle, 0, 0, kBoxWidth,
                           kBoxHeight, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);  // beyond the 30,000 bytes of the default
    SetWindowTextA(edit, SampleText(size).c_str());
  }
  ~Box() { DestroyWindow(parent); }
};

// range(0): bytes in the box; range(1): 1 types at the end, 0 in the middle.
void TypeAKey(benchmark::State& state) {
  std::size_t size = static_cast<std::size_t>(state.range(0));
  Box box(size);
  int at = state.range(1) ? static_cast<int>(size) : static_cast<int>(size / 2);
  SendMessageA(box.edit, EM_SETSEL, at, at);
  for (auto _ : state) {
    SendMessageA(box.edit, WM_CHAR, 'a', 1);
    SendMessageA(box.edit, WM_CHAR, '\b', 1);
  }
  state.SetItemsProcessed(2 * state.iterations());  // keys
  state.SetLabel(state.range(1) ? "at the end" : "in the middle");
}
BENCHMARK(TypeAKey)->ArgsProduct({{100, 100 * 1024}, {1, 0}});

// What a repaint reads: the first visible line, then the start and length of
// each line the box shows.
void ReadTheShownLines(benchmark::State& state) {
  Box box(static_cast<std::size_t>(state.range(0)));
  SendMessageA(box.edit, EM_SETSEL, -1, -1);
  SendMessageA(box.edit, EM_SCROLLCARET, 0, 0);
  for (auto _ : state) {
    int first = static_cast<int>(SendMessageA(box.edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    int count = static_cast<int>(SendMessageA(box.edit, EM_GETLINECOUNT, 0, 0));
    long long sum = 0;
    for (int line = first; line < first + 7 && line < count; ++line) {
      LRESULT start = SendMessageA(box.edit, EM_LINEINDEX, line, 0);
      sum += start + SendMessageA(box.edit, EM_LINELENGTH, start, 0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ReadTheShownLines)->Arg(100)->Arg(100 * 1024);

}  // namespace
