// Collects what the benchmarks measured and, after the run, prints the tables
// of throughput ratios (program's operation ÷ peer) and the checks of the
// ratios the program's transforms are expected to reach.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/case_kernels.h"

struct Measured {
  double nanoseconds = 0;  // processor time per iteration, of the fastest run
  double allocations = -1;  // OLE strings made per iteration; -1 when not counted
};

// Passes every run on to the console as usual and keeps the figures of each
// benchmark by name (a repeated benchmark by its fastest run, the "min"
// statistic that each benchmark is registered with).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // In colour when standard output is a terminal.
  RatioReporter();
  void ReportRuns(const std::vector<Run>& runs) override;
  const std::map<std::string, Measured>& Results() const { return results_; }

 private:
  std::map<std::string, Measured> results_;
};

// A level the benchmarks were run at (its name in the benchmarks' names), and
// the level that mUCASER, mLCASER, mTCASER, mMCASER and mROT13 each ran at
// then.
struct LevelRow {
  std::string level;
  KernelLevel used[5];
};

// The length of the text of the codepage/ benchmarks.
inline constexpr unsigned kCodePageBytes = 65536;

// A code page whose tables the codepage/ benchmarks ran with, and for each
// level of the LevelRows (in their order) the level that mUCASER, mLCASER,
// mTCASER and mMCASER each ran at then.
struct CodePageRow {
  unsigned codePage;
  std::vector<std::array<KernelLevel, 4>> used;
};

// Writes the throughput of the chart/ benchmarks, in GB/s, for perf/chart.gp:
// a line per length, a column per transform and level (the level each ran
// at in its heading), and memcpy. False when the file cannot be written.
bool WriteChartData(const std::map<std::string, Measured>& results,
                    const std::vector<unsigned>& sizes, const std::vector<LevelRow>& levels,
                    const std::string& path);

// The sizes the tables show, in bytes; the first is the sample's. The table
// of code pages follows the others.
void PrintRatioTable(const std::map<std::string, Measured>& results,
                     const std::vector<unsigned>& sizes, const std::vector<LevelRow>& levels,
                     const std::vector<CodePageRow>& codePages, const std::string& localeNote);
