// Timings of the eight text operations side by side with memcpy and the
// loops a user might pick instead, on text (the program's 41-byte sample, 64
// KiB of mixed text) and on uniformly random bytes of the same sizes, with
// the five transforms at every kernel level the processor supports; the run
// ends with tables of throughput ratios and the checks of the ratios the
// transforms are meant to reach.
//
// Names are <group>/<operation>/<level>/<text|random>/<bytes>:
// - raw/<operation>/<level>: the operation alone. A transform rewrites one
//   string in place again and again; a reference conversion (level "-")
//   makes its new string each time, as it always does.
// - apply/<operation>/<level>: ApplyOperation as one repetition of a timed
//   run does it, with the work and result strings kept from one repetition
//   to the next; its counter "allocs" is the OLE strings made per repetition
//   after the first.
// - copies/ByteString/-: the two copies alone that ApplyOperation makes
//   around an in-place transform.
// - alloc/OleString/-, alloc/malloc/-: an OLE string of the text made and
//   freed (SysAllocStringByteLen, SysFreeString), and the same block made,
//   filled and freed by malloc and free.
// - peer/<loop>/-: memcpy, by which every operation is divided, and the peers
//   of peers.h on a string of the same bytes. Each peer's output is checked
//   against the program's before it is timed.
//
// - codepage/<operation>/<level>/cp<number>/65536: upper, lower, toggle and
//   mixed case in place with the tables that Windows' own character
//   functions give for each of its ten ANSI code pages
//   (tests/core/windows_case_tables.h), on 64 KiB of mixed text whose letters
//   from 128 up are that code page's (CodePageText). --benchmark_filter=
//   -codepage/ leaves them out.
//
// - chart/<operation>/<level>, chart/memcpy/-: with --chart=<file>, the
//   transforms at every level and memcpy on text of 16 bytes to 64 KiB,
//   whose throughput is written to <file> for the chart (perf/chart.gp).
//
// The program's own tables are built for code page 1252. --kernel-level=
// <level> (portable, sse2, ssse3, avx2, avx512) runs the transforms at that
// level and those below it only; every other argument goes to Google
// Benchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/operations.h"
#include "core/byte_string.h"
#include "core/case_tables.h"
#include "core/reference_case.h"
#include "perf/bench_text.h"
#include "perf/peers.h"
#include "perf/ratio_report.h"
#include "platform/testing.h"
#include "platform/win32.h"
#include "tests/core/windows_case_tables.h"

namespace {

const std::vector<unsigned> kSizes = {static_cast<unsigned>(kSampleText.size()), 65536};
// The lengths of the chart (--chart): the transforms at every level and
// memcpy, on text.
const std::vector<unsigned> kChartSizes = {16,  24,  32,   41,   48,   64,    96,    128,
                                           256, 512, 1024, 4096, 16384, 65536};

struct Operation {
  const char* name;
  std::int32_t id;
  void (*inPlace)(ByteString&);
  ByteString (*convert)(const ByteString&);
};
constexpr Operation kOperations[] = {
    {"mUCASER", kUpperCaseId, mUCASER, nullptr},
    {"mLCASER", kLowerCaseId, mLCASER, nullptr},
    {"mTCASER", kToggleCaseId, mTCASER, nullptr},
    {"mMCASER", kMixedCaseId, mMCASER, nullptr},
    {"mROT13", kRot13Id, mROT13, nullptr},
    {"RefUpperCase", kRefUpperCaseId, nullptr, RefUpperCase},
    {"RefLowerCase", kRefLowerCaseId, nullptr, RefLowerCase},
    {"RefMixedCase", kRefMixedCaseId, nullptr, RefMixedCase},
};

std::string Name(const char* group, const char* operation, const char* level, const char* kind,
                 unsigned bytes) {
  return std::string(group) + "/" + operation + "/" + level + "/" + kind + "/" +
         std::to_string(bytes);
}

// The level names of the benchmarks: KernelLevelName without capitals or
// dashes (avx512).
std::string LevelKey(KernelLevel level) {
  std::string key;
  for (const char* c = KernelLevelName(level); *c; ++c) {
    if (*c == '-') continue;
    key += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
  }
  return key;
}

// Registers a benchmark with the statistic the ratio table uses: the fastest
// of its runs, since whatever else the machine does only ever adds time.
template <class... Args>
benchmark::internal::Benchmark* Register(const std::string& name, Args&&... args) {
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

void Finish(benchmark::State& state, std::uint32_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}

// OLE strings made per iteration since `before`.
void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(testing_hooks::OleStringsAllocated() - before),
      benchmark::Counter::kAvgIterations);
}

void Raw(benchmark::State& state, const Operation& op, KernelLevel level,
         const std::string& text) {
  LimitCaseKernels(level);
  ByteString input(text);
  if (op.inPlace) {
    for (auto _ : state) {
      op.inPlace(input);
      benchmark::DoNotOptimize(input.Bytes());
      benchmark::ClobberMemory();
    }
  } else {
    ByteString result;
    long before = testing_hooks::OleStringsAllocated();
    for (auto _ : state) {
      result = op.convert(input);
      benchmark::DoNotOptimize(result.Bytes());
      benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
  }
  Finish(state, input.Length());
}

void Apply(benchmark::State& state, const Operation& op, KernelLevel level,
           const std::string& text) {
  LimitCaseKernels(level);
  const ByteString input(text);
  ByteString work, result;
  // The first repetition of a timed run makes the work and result strings.
  ApplyOperation(op.id, input, work, result);
  long before = testing_hooks::OleStringsAllocated();
  for (auto _ : state) {
    ApplyOperation(op.id, input, work, result);
    benchmark::DoNotOptimize(result.Bytes());
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  Finish(state, input.Length());
}

void Copies(benchmark::State& state, const std::string& text) {
  const ByteString input(text);
  ByteString work = input, result = input;
  for (auto _ : state) {
    work = input;
    benchmark::DoNotOptimize(work.Bytes());
    result = work;
    benchmark::DoNotOptimize(result.Bytes());
    benchmark::ClobberMemory();
  }
  Finish(state, input.Length());
}

// The stand-in's OLE string of the text's bytes made and freed, as a
// reference conversion makes its result, and the same by malloc and free: a
// block of the bytes, the count and the terminator, the bytes copied in.
void OleString(benchmark::State& state, const std::string& text) {
  const auto length = static_cast<UINT>(text.size());
  for (auto _ : state) {
    BSTR string = SysAllocStringByteLen(text.data(), length);
    benchmark::DoNotOptimize(string);
    SysFreeString(string);
  }
  Finish(state, length);
}

void MallocFree(benchmark::State& state, const std::string& text) {
  const std::size_t length = text.size();
  for (auto _ : state) {
    auto* block = static_cast<char*>(std::malloc(sizeof(std::uint32_t) + length + 2));
    benchmark::DoNotOptimize(block);
    std::memcpy(block + sizeof(std::uint32_t), text.data(), length);
    benchmark::ClobberMemory();
    std::free(block);
  }
  Finish(state, static_cast<std::uint32_t>(length));
}

// The plans of upper, lower, toggle and mixed case for one code page's
// tables, their kernels chosen for one level.
struct CodePagePlans {
  TranslatePlan translate[3];
  MixedPlan mixed;

  CodePagePlans(const WindowsCaseTables& tables, KernelLevel level) {
    const unsigned char* maps[] = {tables.upper, tables.lower, tables.toggle};
    for (int i = 0; i < 3; ++i) {
      PrepareTranslate(translate[i], maps[i]);
      ChooseTranslateKernel(translate[i], level);
    }
    PrepareMixed(mixed, tables.classes, tables.upper, tables.lower);
    ChooseMixedKernel(mixed, level);
  }
  // The level that operation `op` (the first four of kOperations) runs at.
  KernelLevel Level(int op) const { return op < 3 ? translate[op].level : mixed.level; }
};

void CodePage(benchmark::State& state, std::shared_ptr<const CodePagePlans> plans, int op,
              const std::string& text) {
  ByteString bytes(text);
  for (auto _ : state) {
    if (op < 3)
      RunTranslate(plans->translate[op], bytes.Bytes(), bytes.Length());
    else
      RunMixed(plans->mixed, bytes.Bytes(), bytes.Length());
    benchmark::DoNotOptimize(bytes.Bytes());
    benchmark::ClobberMemory();
  }
  Finish(state, bytes.Length());
}

// A peer that rewrites `length` bytes in place.
using PeerLoop = std::function<void(unsigned char*, std::uint32_t)>;

void Peer(benchmark::State& state, const PeerLoop& loop, const std::string& text) {
  ByteString bytes(text);
  for (auto _ : state) {
    loop(bytes.Bytes(), bytes.Length());
    benchmark::DoNotOptimize(bytes.Bytes());
    benchmark::ClobberMemory();
  }
  Finish(state, bytes.Length());
}

void Memcpy(benchmark::State& state, const std::string& text) {
  const ByteString input(text);
  ByteString copy = input;
  for (auto _ : state) {
    std::memcpy(copy.Bytes(), input.Bytes(), input.Length());
    benchmark::DoNotOptimize(copy.Bytes());
    benchmark::ClobberMemory();
  }
  Finish(state, input.Length());
}

void Abseil(benchmark::State& state, const std::string& text) {
  std::string copy = text;
  for (auto _ : state) {
    AbslToUpper(copy);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  Finish(state, static_cast<std::uint32_t>(text.size()));
}

// A peer's output agrees with the program's where both map a byte; a peer
// that knows fewer letters (ASCII only, or Latin-1 where code page 1252 has
// more) may leave a byte from 0x80 up as it was.
bool Agrees(const std::string& input, const std::string& peer, const std::string& ours) {
  if (peer.size() != ours.size()) return false;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (peer[i] == ours[i]) continue;
    if (static_cast<unsigned char>(input[i]) >= 0x80 && peer[i] == input[i]) continue;
    return false;
  }
  return true;
}

std::string Ours(void (*transform)(ByteString&), const std::string& text) {
  ByteString s(text);
  transform(s);
  return std::string(s.View());
}

std::string Run(const PeerLoop& loop, const std::string& text) {
  ByteString s(text);
  loop(s.Bytes(), s.Length());
  return std::string(s.View());
}

// Exits when a peer does not do the job it is measured on.
void CheckPeer(const char* name, const std::string& text, const std::string& peer,
               void (*transform)(ByteString&), bool exact) {
  std::string ours = Ours(transform, text);
  bool ok = exact ? peer == ours : Agrees(text, peer, ours);
  if (!ok) {
    std::fprintf(stderr, "peer %s does not agree with the program's output on %zu bytes\n", name,
                 text.size());
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing_hooks::SetCodePage(1252);
  BuildCaseTables();

  // The levels side by side: every one the processor supports, up to the one
  // that --kernel-level names.
  KernelLevel top = SupportedKernelLevel();
  std::string chartPath;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--chart=", 0) == 0) {
      chartPath = arg.substr(8);
      continue;
    }
    if (arg.rfind("--kernel-level=", 0) != 0) {
      rest.push_back(argv[i]);
      continue;
    }
    std::string wanted = arg.substr(15);
    bool known = false;
    for (int k = 0; k <= static_cast<int>(kTopKernelLevel); ++k) {
      if (LevelKey(static_cast<KernelLevel>(k)) == wanted) {
        top = std::min(top, static_cast<KernelLevel>(k));
        known = true;
      }
    }
    if (!known) {
      std::string names;
      for (int k = 0; k <= static_cast<int>(kTopKernelLevel); ++k)
        names += (k ? ", " : "") + LevelKey(static_cast<KernelLevel>(k));
      std::fprintf(stderr, "unknown kernel level %s (%s)\n", wanted.c_str(), names.c_str());
      return 2;
    }
  }
  std::vector<KernelLevel> levels;
  for (int k = 0; k <= static_cast<int>(top); ++k) levels.push_back(static_cast<KernelLevel>(k));

  std::string localeName;
  std::locale latin1 = Latin1Locale(localeName);
  if (!localeName.empty()) std::setlocale(LC_CTYPE, localeName.c_str());
  std::string localeNote = localeName.empty() ? "ASCII only (no Latin-1 locale could be made)"
                                              : "Latin-1 locale " + localeName;
  const std::ctype<char>& facet = std::use_facet<std::ctype<char>>(latin1);

  // The obvious loops' tables: the program's upper-case table itself for the
  // loop with the zero test, and a copy with entry 0 set to 0 for the one
  // without; both are OLE strings like the program's, so that they lie in
  // memory as the program's tables do.
  static const unsigned char* upper = upperTable.Bytes();
  static ByteString upperZeroTable = upperTable;
  upperZeroTable.Bytes()[0] = 0;
  static const unsigned char* upperZero = upperZeroTable.Bytes();

  struct NamedPeer {
    const char* name;
    PeerLoop loop;
    void (*checkedAgainst)(ByteString&);
    bool exact;
  };
  const NamedPeer peers[] = {
      {"TableLoop", [](unsigned char* p, std::uint32_t n) { TableLoop(p, n, upper); }, mUCASER,
       true},
      {"TableLoopNoZeroTest",
       [](unsigned char* p, std::uint32_t n) { TableLoopNoZeroTest(p, n, upperZero); }, mUCASER,
       true},
      {"ctype::toupper",
       [&facet](unsigned char* p, std::uint32_t n) { CtypeToUpper(p, n, facet); }, mUCASER,
       false},
      {"toupper", CToUpperLoop, mUCASER, false},
      {"Rot13Loop", Rot13Loop, mROT13, true},
  };

  const std::string none = "-";
  for (const char* kind : {"text", "random"}) {
    for (unsigned bytes : kSizes) {
      const std::string text =
          std::string(kind) == "text" ? BenchText(bytes) : RandomBytes(bytes);
      LimitCaseKernels(top);
      for (const NamedPeer& peer : peers)
        CheckPeer(peer.name, text, Run(peer.loop, text), peer.checkedAgainst, peer.exact);
      std::string abseil = text;
      AbslToUpper(abseil);
      CheckPeer("absl::AsciiStrToUpper", text, abseil, mUCASER, false);

      for (const Operation& op : kOperations) {
        if (!op.inPlace) {
          Register(Name("raw", op.name, "-", kind, bytes), Raw, op, top, text);
          continue;
        }
        for (KernelLevel level : levels)
          Register(Name("raw", op.name, LevelKey(level).c_str(), kind, bytes), Raw, op, level,
                   text);
      }
      // ApplyOperation on the short texts, where its copies weigh.
      if (bytes == kSizes.front()) {
        for (const Operation& op : kOperations) {
          if (!op.inPlace) {
            Register(Name("apply", op.name, "-", kind, bytes), Apply, op, top, text);
            continue;
          }
          for (KernelLevel level : levels)
            Register(Name("apply", op.name, LevelKey(level).c_str(), kind, bytes), Apply, op,
                     level, text);
        }
        Register(Name("copies", "ByteString", "-", kind, bytes), Copies, text);
        Register(Name("alloc", "OleString", "-", kind, bytes), OleString, text);
        Register(Name("alloc", "malloc", "-", kind, bytes), MallocFree, text);
      }
      Register(Name("peer", "memcpy", "-", kind, bytes), Memcpy, text);
      for (const NamedPeer& peer : peers)
        Register(Name("peer", peer.name, "-", kind, bytes), Peer, peer.loop, text);
      Register(Name("peer", "absl::AsciiStrToUpper", "-", kind, bytes), Abseil, text);
    }
  }

  // Every code page's tables at every level, five runs of each; the level
  // each operation ran at goes to the table of code pages.
  std::vector<CodePageRow> codePages;
  for (const WindowsCaseTables& tables : kWindowsCaseTables) {
    const std::string text = CodePageText(kCodePageBytes, tables.classes);
    const std::string kind = "cp" + std::to_string(tables.codePage);
    CodePageRow row{tables.codePage, {}};
    for (KernelLevel level : levels) {
      auto plans = std::make_shared<const CodePagePlans>(tables, level);
      row.used.push_back({plans->Level(0), plans->Level(1), plans->Level(2), plans->Level(3)});
      for (int op = 0; op < 4; ++op)
        Register(Name("codepage", kOperations[op].name, LevelKey(level).c_str(), kind.c_str(),
                      kCodePageBytes),
                 CodePage, plans, op, text)
            ->Repetitions(5);
    }
    codePages.push_back(row);
  }

  // The chart's figures: three runs of each, enough for a line.
  if (!chartPath.empty()) {
    for (unsigned bytes : kChartSizes) {
      const std::string text = BenchText(bytes);
      for (const Operation& op : kOperations) {
        if (!op.inPlace) continue;
        for (KernelLevel level : levels)
          Register(Name("chart", op.name, LevelKey(level).c_str(), "text", bytes), Raw, op, level,
                   text)
              ->Repetitions(3);
      }
      Register(Name("chart", "memcpy", "-", "text", bytes), Memcpy, text)->Repetitions(3);
    }
  }

  // Unless the command line says otherwise: nine short runs of each
  // benchmark, the runs of all benchmarks interleaved in random order, so that
  // a stretch of time in which the machine is busier with other work does not
  // fall on a few benchmarks only.
  std::vector<char*> args = {rest[0]};
  static char repetitions[] = "--benchmark_repetitions=9";
  static char minTime[] = "--benchmark_min_time=0.05";
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.end(), {repetitions, minTime, interleaved, aggregatesOnly});
  args.insert(args.end(), rest.begin() + 1, rest.end());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // The level each transform actually ran at, for each level asked for (a
  // table that lacks a kernel's shape runs one level down).
  std::vector<LevelRow> used;
  for (KernelLevel level : levels) {
    LimitCaseKernels(level);
    CaseKernelLevels got = CaseTransformLevels();
    used.push_back({LevelKey(level), {got.upper, got.lower, got.toggle, got.mixed, got.rot13}});
  }
  LimitCaseKernels(kTopKernelLevel);
  PrintRatioTable(reporter.Results(), kSizes, used, codePages, localeNote);
  if (!chartPath.empty() && !WriteChartData(reporter.Results(), kChartSizes, used, chartPath))
    std::fprintf(stderr, "could not write %s\n", chartPath.c_str());
  benchmark::Shutdown();
  return 0;
}
