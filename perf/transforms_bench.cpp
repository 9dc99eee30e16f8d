// Timings of the eight text operations: the five table-driven transforms and
// the three reference conversions, on the program's sample text (41 bytes)
// and on longer texts made of it.
//
// Each iteration does what one repetition of a timed run does with the
// operation: a transform copies the input into a work string, rewrites it in
// place and copies it into the result (both of the same length, so the
// buffers are reused and nothing is allocated); a reference conversion makes
// its new string and releases the previous result. The
// tables are built once, for code page 1252 where the stand-in lets us choose.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/byte_string.h"
#include "core/case_tables.h"
#include "core/reference_case.h"

#if defined(CASEBENCH_STANDIN)
#include "platform/testing.h"
#endif

namespace {

using namespace std::string_view_literals;

// "Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö" in code page 1252.
constexpr std::string_view kSample =
    "Here's some text: \xD6vers\xE4tt \xC9\xD1\xDC\xC5\xC4\xD6 \xE9\xF1\xFC\xE5\xE4 \xF6"sv;

// The sample `copies` times over, separated by spaces.
ByteString Text(long copies) {
  std::string text;
  for (long i = 0; i < copies; ++i) {
    if (i) text += ' ';
    text += kSample;
  }
  return ByteString(text);
}

void EnsureTables() {
  static bool built = [] {
#if defined(CASEBENCH_STANDIN)
    testing_hooks::SetCodePage(1252);
#endif
    BuildCaseTables();
    return true;
  }();
  (void)built;
}

template <void (*Transform)(ByteString&)>
void InPlace(benchmark::State& state) {
  EnsureTables();
  const ByteString input = Text(state.range(0));
  ByteString work = input;
  ByteString result = input;
  for (auto _ : state) {
    work = input;
    Transform(work);
    result = work;
    benchmark::DoNotOptimize(result.Bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * input.Length());
}

template <ByteString (*Convert)(const ByteString&)>
void Reference(benchmark::State& state) {
  const ByteString input = Text(state.range(0));
  ByteString result;
  for (auto _ : state) {
    result = Convert(input);
    benchmark::DoNotOptimize(result.Bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * input.Length());
}

// The two copies alone: what every transform's figure includes.
void CopyOnly(benchmark::State& state) {
  const ByteString input = Text(state.range(0));
  ByteString work = input;
  ByteString result = input;
  for (auto _ : state) {
    work = input;
    benchmark::DoNotOptimize(work.Bytes());
    result = work;
    benchmark::DoNotOptimize(result.Bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * input.Length());
}

// 1 copy: the 41-byte sample; 100: about 4 KB; 25000: about 1 MB.
#define CASEBENCH_SIZES Arg(1)->Arg(100)->Arg(25000)

BENCHMARK(CopyOnly)->CASEBENCH_SIZES;
BENCHMARK(InPlace<mUCASER>)->Name("mUCASER")->CASEBENCH_SIZES;
BENCHMARK(InPlace<mLCASER>)->Name("mLCASER")->CASEBENCH_SIZES;
BENCHMARK(InPlace<mMCASER>)->Name("mMCASER")->CASEBENCH_SIZES;
BENCHMARK(InPlace<mTCASER>)->Name("mTCASER")->CASEBENCH_SIZES;
BENCHMARK(InPlace<mROT13>)->Name("mROT13")->CASEBENCH_SIZES;
BENCHMARK(Reference<RefUpperCase>)->Name("RefUpperCase")->CASEBENCH_SIZES;
BENCHMARK(Reference<RefLowerCase>)->Name("RefLowerCase")->CASEBENCH_SIZES;
BENCHMARK(Reference<RefMixedCase>)->Name("RefMixedCase")->CASEBENCH_SIZES;

}  // namespace
