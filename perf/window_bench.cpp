// Timings of the window system where a window has many children: destroying
// a window with n children (each one leaves its parent's list), and a message
// box of n lines, one label each, from MessageBoxA to its end. Both should
// grow linearly with n; the benchmark fits the growth and reports it.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win32.h"

#if defined(CASEBENCH_STANDIN)
#include "platform/testing.h"
#endif

namespace {

void DestroyWithChildren(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    for (int i = 0; i < count; ++i)
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, i, 10, 1, top, nullptr,
                      GetModuleHandleA(nullptr), nullptr);
    state.ResumeTiming();
    DestroyWindow(top);
  }
  state.SetComplexityN(count);
}
BENCHMARK(DestroyWithChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

#if defined(CASEBENCH_STANDIN)
// The box is answered at once through the stand-in's test hooks.
void MessageBoxOfManyLines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < count; ++i) text += "line\r\n";
  testing_hooks::AnswerMessageBoxes(nullptr);
  for (auto _ : state) MessageBoxA(nullptr, text.c_str(), "Lines", MB_OK);
  testing_hooks::StopAnsweringMessageBoxes();
  testing_hooks::ClearMessageBoxCalls();
  state.SetComplexityN(count);
}
BENCHMARK(MessageBoxOfManyLines)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();
#endif

}  // namespace
