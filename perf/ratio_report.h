// Collects what the benchmarks measured and, after the run, prints the table
// of throughput ratios (program's operation ÷ peer) and the checks of the
// ratios the program's transforms are expected to reach.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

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

// The sizes the ratio table shows, in bytes.
void PrintRatioTable(const std::map<std::string, Measured>& results,
                     const std::vector<unsigned>& sizes, const std::string& localeNote);
