// The ratio table; see ratio_report.h. Benchmark names are
// "<group>/<operation>/<bytes>": raw/mUCASER/65536, apply/RefUpperCase/41,
// copies/4096, peer/TableLoop/65536.
#include "perf/ratio_report.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <optional>

namespace {

constexpr const char* kTransforms[] = {"mUCASER", "mLCASER", "mTCASER", "mMCASER", "mROT13"};
constexpr const char* kTableTransforms[] = {"mUCASER", "mLCASER", "mTCASER"};
constexpr const char* kReferences[] = {"RefUpperCase", "RefLowerCase", "RefMixedCase"};

struct Peer {
  const char* name;
  const char* heading;
};
constexpr Peer kPeers[] = {
    {"memcpy", "memcpy"},         {"TableLoop", "table"},   {"TableLoopNoZeroTest", "table-0"},
    {"ctype::toupper", "ctype"},  {"absl::AsciiStrToUpper", "absl"},
    {"toupper", "toupper"},       {"Rot13Loop", "rot13"},
};

std::string Key(const std::string& group, const std::string& operation, unsigned bytes) {
  return group + "/" + operation + "/" + std::to_string(bytes);
}

std::optional<Measured> Find(const std::map<std::string, Measured>& results,
                             const std::string& key) {
  auto found = results.find(key);
  if (found == results.end()) return std::nullopt;
  return found->second;
}

// Throughput of `a` over throughput of `b` (the same bytes): b's time over a's.
std::optional<double> Ratio(const std::map<std::string, Measured>& results, const std::string& a,
                            const std::string& b) {
  auto x = Find(results, a), y = Find(results, b);
  if (!x || !y || x->nanoseconds <= 0) return std::nullopt;
  return y->nanoseconds / x->nanoseconds;
}

std::string SizeName(unsigned bytes) {
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB of mixed text";
  return std::to_string(bytes) + "-byte sample";
}

// Prints each check as it is made and counts those missed.
struct Tally {
  int checked = 0;
  int missed = 0;
  void Check(bool ok, const std::string& what) {
    ++checked;
    if (!ok) ++missed;
    std::printf("  %-7s %s\n", ok ? "ok" : "MISSED", what.c_str());
  }
};

std::string Fixed(double value, int decimals = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void RatioChecks(const std::map<std::string, Measured>& results, unsigned large,
                 unsigned sample) {
  std::printf("\nExpected ratios, from the figures above:\n");
  Tally tally;
  auto atLeast = [&](const char* op, const char* peer, double minimum, unsigned bytes) {
    auto r = Ratio(results, Key("raw", op, bytes), Key("peer", peer, bytes));
    if (!r) return;
    tally.Check(*r >= minimum, std::string(op) + " / " + peer + " on " + SizeName(bytes) + ": " +
                             Fixed(*r) + " (at least " + Fixed(minimum, 1) + ")");
  };
  for (const char* op : kTableTransforms) {
    atLeast(op, "TableLoop", 1.3, large);
    atLeast(op, "ctype::toupper", 1.5, large);
    atLeast(op, "toupper", 8, large);
  }
  atLeast("mMCASER", "TableLoop", 0.7, large);
  atLeast("mROT13", "TableLoop", 3, large);

  for (const char* op : kTransforms) {
    auto apply = Find(results, Key("apply", op, sample));
    auto raw = Find(results, Key("raw", op, sample));
    auto copies = Find(results, Key("copies", "ByteString", sample));
    if (apply && raw && copies) {
      double parts = raw->nanoseconds + copies->nanoseconds;
      tally.Check(apply->nanoseconds <= 1.5 * parts,
            std::string("ApplyOperation ") + op + " on the sample: " +
                Fixed(apply->nanoseconds, 1) + " ns, two copies and the transform " +
                Fixed(parts, 1) + " ns (" + Fixed(apply->nanoseconds / parts) +
                "x, at most 1.5x)");
    }
    atLeast(op, "TableLoop", 1.0, sample);
  }

  for (unsigned bytes : {sample, large}) {
    double fastest = 0, slowest = 0;
    bool all = true;
    for (const char* op : kTableTransforms) {
      auto m = Find(results, Key("raw", op, bytes));
      if (!m) {
        all = false;
        break;
      }
      if (fastest == 0 || m->nanoseconds < fastest) fastest = m->nanoseconds;
      if (m->nanoseconds > slowest) slowest = m->nanoseconds;
    }
    if (all && fastest > 0) {
      double spread = slowest / fastest - 1;
      tally.Check(spread <= 0.10, "mUCASER, mLCASER, mTCASER on " + SizeName(bytes) +
                                " within " + Fixed(100 * spread, 1) + "% of each other (at most 10%)");
    }
  }

  for (const char* op : kTransforms) {
    if (auto m = Find(results, Key("apply", op, sample)); m && m->allocations >= 0)
      tally.Check(m->allocations == 0, std::string("allocations per ApplyOperation ") + op + ": " +
                                     Fixed(m->allocations, 3) + " (none)");
  }
  for (const char* op : kReferences) {
    if (auto m = Find(results, Key("apply", op, sample)); m && m->allocations >= 0)
      tally.Check(m->allocations == 1, std::string("allocations per ApplyOperation ") + op + ": " +
                                     Fixed(m->allocations, 3) + " (one)");
  }
  std::printf("%d of %d expected ratios reached.\n", tally.checked - tally.missed,
              tally.checked);
}

}  // namespace

RatioReporter::RatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
    if (run.run_type == Run::RT_Aggregate && !fastest) continue;
    if (run.error_occurred) continue;
    std::string name = run.run_name.str();
    // A single run stands for itself until the fastest of several arrives.
    if (!fastest && results_.count(name)) continue;
    Measured m;
    // Processor time: the time the benchmark was on a processor, not the
    // time another process had it.
    m.nanoseconds =
        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    if (auto counter = run.counters.find("allocs"); counter != run.counters.end())
      m.allocations = counter->second.value;
    results_[name] = m;
  }
}

void PrintRatioTable(const std::map<std::string, Measured>& results,
                     const std::vector<unsigned>& sizes, const std::string& localeNote) {
  std::printf("\nThroughput ratios, operation / peer (above 1: the operation is faster),\n"
              "from the fastest run of each benchmark in processor time.\n");
  std::printf("ctype and toupper: %s.\n", localeNote.c_str());
  for (unsigned bytes : sizes) {
    std::printf("\n%s\n%-14s", SizeName(bytes).c_str(), "");
    for (const Peer& peer : kPeers) std::printf("%9s", peer.heading);
    std::printf("\n");
    for (const char* op : kTransforms) {
      std::printf("%-14s", op);
      for (const Peer& peer : kPeers) {
        auto r = Ratio(results, Key("raw", op, bytes), Key("peer", peer.name, bytes));
        if (r)
          std::printf("%9.2f", *r);
        else
          std::printf("%9s", "-");
      }
      std::printf("\n");
    }
  }
  if (!sizes.empty()) RatioChecks(results, sizes.back(), sizes.front());
}
