// The ratio tables; see ratio_report.h. Benchmark names are
// "<group>/<operation>/<level>/<kind>/<bytes>": raw/mUCASER/avx2/text/65536,
// apply/RefUpperCase/-/text/41, copies/ByteString/-/random/41,
// peer/TableLoop/-/text/65536.
#include "perf/ratio_report.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <optional>

namespace {

// The order here is an index shared with LevelRow::used, and its first four entries with the
// arrays in CodePageRow::used. Reordering the names without those arrays would print one
// transform's level beside another's figures. The loops to 5 and to 4 below depend on the same
// order.
constexpr const char* kTransforms[] = {"mUCASER", "mLCASER", "mTCASER", "mMCASER", "mROT13"};
// These have no kernel level, so their keys carry "-" in the level's place. They are looked up for
// the allocation check alone.
constexpr const char* kReferences[] = {"RefUpperCase", "RefLowerCase", "RefMixedCase"};
constexpr const char* kKinds[] = {"text", "random"};

// `name` is the operation part of a peer/ key and must match the registered benchmark name
// exactly; `heading` is what the table prints, short enough for a column nine characters wide.
struct Peer {
  const char* name;
  const char* heading;
};
constexpr Peer kPeers[] = {
    {"memcpy", "memcpy"},         {"TableLoop", "table"},   {"TableLoopNoZeroTest", "table-0"},
    {"ctype::toupper", "ctype"},  {"absl::AsciiStrToUpper", "absl"},
    {"toupper", "toupper"},       {"Rot13Loop", "rot13"},
};

// The parts have to give the registered benchmark name character for character, since the results
// are found by that string. Key("raw", "mROT13", "sse2", "random", 41) gives
// raw/mROT13/sse2/random/41. A misspelt part raises no error: the figure merely counts as not
// measured.
std::string Key(const std::string& group, const std::string& operation, const std::string& level,
                const std::string& kind, unsigned bytes) {
  return group + "/" + operation + "/" + level + "/" + kind + "/" + std::to_string(bytes);
}

std::string Raw(const std::string& op, const std::string& level, const std::string& kind,
                unsigned bytes) {
  return Key("raw", op, level, kind, bytes);
}

// A peer does not depend on the kernel level, so one peer figure serves as the yardstick for the
// rows of all levels.
std::string PeerKey(const std::string& peer, const std::string& kind, unsigned bytes) {
  return Key("peer", peer, "-", kind, bytes);
}

// An absent key is an ordinary case, for instance when a filter left the benchmark out, so callers
// get nullopt and print a dash or skip the line.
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
  // Only the time of `a` is a divisor, so only it is tested for zero. With a at 2000 ns and b at
  // 1000 ns the result is 0.5: a has half the throughput of b.
  if (!x || !y || x->nanoseconds <= 0) return std::nullopt;
  return y->nanoseconds / x->nanoseconds;
}

// Whole multiples of 1024 are shown in KiB, so 65536 with "text" gives "64 KiB of mixed text",
// while 41 gives "the 41 bytes sample". Any kind other than "random" is worded as text.
std::string SizeName(const std::string& kind, unsigned bytes) {
  std::string size = bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KiB" :
                                         std::to_string(bytes) + " bytes";
  if (kind == "random") return size + " of random bytes";
  return bytes % 1024 == 0 ? size + " of mixed text" : "the " + size + " sample";
}

// Prints each check as it is made and counts those missed.
struct Tally {
  // Checks that could not be made, or that would compare a kernel with itself, are printed by the
  // callers without coming here, so they change neither count.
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

// Callers use the result directly as an index into LevelRow::used, so they must pass a name from
// kTransforms; -1 would read outside the array.
int TransformIndex(const std::string& op) {
  for (int i = 0; i < 5; ++i) {
    if (op == kTransforms[i]) return i;
  }
  return -1;
}

// The pointer leads into `levels` itself, which lets CodePageCheck work out the row's position
// from it. Null means that the benchmarks were not run at that level.
const LevelRow* FindLevel(const std::vector<LevelRow>& levels, const std::string& level) {
  for (const LevelRow& row : levels) {
    if (row.level == level) return &row;
  }
  return nullptr;
}

// The code page takes the place of the kind of text, as in codepage/mUCASER/avx2/cp1252/65536.
std::string CodePageKey(const std::string& op, const std::string& level, unsigned codePage) {
  return Key("codepage", op, level, "cp" + std::to_string(codePage), kCodePageBytes);
}

// The lowest ratio to memcpy, over every code page, of the operations `ops`
// (indexes into kTransforms) asked for at `level`, checked against `minimum`.
void CodePageCheck(const std::map<std::string, Measured>& results,
                   const std::vector<LevelRow>& levels, const std::vector<CodePageRow>& codePages,
                   const char* level, std::initializer_list<int> ops, double minimum,
                   Tally& tally) {
  std::string names;
  for (int op : ops) names += (names.empty() ? "" : ", ") + std::string(kTransforms[op]);
  const LevelRow* row = FindLevel(levels, level);
  if (!row) {
    std::printf("  %-7s %s / memcpy, every code page, asked for %s: not run\n", "skipped",
                names.c_str(), level);
    return;
  }
  // CodePageRow::used holds one entry per LevelRow in the same order, so the row's position in
  // `levels` also selects the levels recorded for each code page.
  const std::size_t index = row - levels.data();
  std::optional<double> lowest;
  std::string where;
  std::size_t found = 0;
  for (const CodePageRow& page : codePages) {
    for (int op : ops) {
      auto r = Ratio(results, CodePageKey(kTransforms[op], level, page.codePage),
                     PeerKey("memcpy", "text", kCodePageBytes));
      if (r) ++found;
      // A missing figure is passed over, and on a tie the first one found stays. The test of
      // `lowest` comes before its use because it is empty until the first ratio is found.
      if (!r || (lowest && *r >= *lowest)) continue;
      lowest = r;
      where = std::string(kTransforms[op]) + ", code page " + std::to_string(page.codePage) +
              ", ran at " + KernelLevelName(page.used[index][op]);
    }
  }
  // With no figure at all there is nothing to judge, so the check is left out of the tally instead
  // of being counted as missed.
  if (!lowest) return;
  // A filter may have left some out.
  const std::size_t all = codePages.size() * ops.size();
  // With 10 code pages and 3 operations a full run has 30 figures; if only 12 were found, the line
  // says "12 of the 30 figures", so that a partial run is not taken for a full one.
  std::string which = found == all ? "every code page" :
                                     std::to_string(found) + " of the " + std::to_string(all) +
                                         " figures of every code page";
  tally.Check(*lowest >= minimum, names + " / memcpy on " + SizeName("text", kCodePageBytes) +
                                      ", " + which + ", asked for " + level + ": lowest " +
                                      Fixed(*lowest) + " (" + where + "; at least " +
                                      Fixed(minimum) + ")");
}

void RatioChecks(const std::map<std::string, Measured>& results, unsigned large,
                 unsigned sample, const std::vector<LevelRow>& levels,
                 const std::vector<CodePageRow>& codePages) {
  std::printf("\nExpected ratios, from the figures above (text; the level each ran at):\n");
  Tally tally;
  // `op` at the level asked for (when it was run) over `peer` or over the
  // same transform at the portable level.
  auto atLeast = [&](const char* op, const char* level, const char* over, double minimum,
                     unsigned bytes) {
    // `level` is the level asked for. The transform may have run at a lower one, which is read
    // from the row further down and named in the printed line.
    const LevelRow* row = FindLevel(levels, level);
    if (!row) {
      std::printf("  %-7s %s at %s / %s on %s: not run (this processor lacks the level, or\n"
                  "          --kernel-level was lower)\n",
                  "skipped", op, level, over, SizeName("text", bytes).c_str());
      return;
    }
    // The copy into a std::string makes the comparison with "portable" one of characters, where
    // two const char* would be compared as addresses.
    std::string peer = over;
    std::optional<double> r =
        peer == "portable" ? Ratio(results, Raw(op, level, "text", bytes),
                                   Raw(op, "portable", "text", bytes))
                           : Ratio(results, Raw(op, level, "text", bytes),
                                   PeerKey(peer, "text", bytes));
    // The level was run but one of the two figures is absent, so no line is printed and nothing is
    // counted.
    if (!r) return;
    KernelLevel used = row->used[TransformIndex(op)];
    std::string ran = KernelLevelName(used);
    // Both sides of the ratio are then the same kernel, and any difference between them is noise.
    // The ratio is printed for information and kept out of the tally, where a minimum such as 1.3
    // could not be expected of it.
    if (peer == "portable" && used == KernelLevel::kPortable) {
      std::printf("  %-7s %s at %s: the table lacks the level's shape, so the transform runs\n"
                  "          the portable kernel itself (%s)\n",
                  "same", op, level, Fixed(*r).c_str());
      return;
    }
    tally.Check(*r >= minimum, std::string(op) + " at " + ran + " / " + over + " on " +
                                   SizeName("text", bytes) + ": " + Fixed(*r) + " (at least " +
                                   Fixed(minimum, 2) + ")");
  };
  // These minimums are throughput ratios: with memcpy at 1000 ns, a transform at 1250 ns reaches
  // 0.8 and passes 0.7, while one at 1600 ns reaches 0.625 and is missed.
  for (const char* op : {"mUCASER", "mLCASER", "mTCASER"}) atLeast(op, "avx512", "memcpy", 0.7, large);
  atLeast("mMCASER", "avx512", "memcpy", 0.3, large);
  atLeast("mROT13", "avx512", "memcpy", 0.7, large);
  for (const char* op : {"mUCASER", "mLCASER", "mTCASER"}) atLeast(op, "avx2", "TableLoop", 5, large);
  atLeast("mMCASER", "avx2", "TableLoop", 3, large);
  atLeast("mROT13", "avx2", "memcpy", 0.45, large);
  for (const char* op : {"mUCASER", "mLCASER", "mTCASER"}) atLeast(op, "ssse3", "TableLoop", 2.5, large);
  // The numbers index kTransforms: 0, 1 and 2 are upper, lower and toggle case, and 3 is mixed
  // case, which has a lower minimum of its own on the next line.
  CodePageCheck(results, levels, codePages, "avx2", {0, 1, 2}, 0.5, tally);
  CodePageCheck(results, levels, codePages, "avx2", {3}, 0.25, tally);
  // Not slower than the portable kernels, the loops the transforms had
  // before, where the level has a kernel of its own for the table; 0.95
  // leaves room for the noise of one run.
  for (const char* op : kTransforms) atLeast(op, "sse2", "portable", 0.95, large);

  // The last row is taken as the highest level, so `levels` has to be in ascending order.
  const std::string top = levels.empty() ? "portable" : levels.back().level;
  for (const char* op : kTransforms) {
    auto apply = Find(results, Key("apply", op, top, "text", sample));
    auto raw = Find(results, Raw(op, top, "text", sample));
    auto copies = Find(results, Key("copies", "ByteString", "-", "text", sample));
    if (apply && raw && copies) {
      double parts = raw->nanoseconds + copies->nanoseconds;
      // This one compares times, so smaller is better. With a bare transform of 10 ns and copies
      // of 30 ns, ApplyOperation may take up to 42 ns.
      tally.Check(apply->nanoseconds <= 1.05 * parts,
                  std::string("ApplyOperation ") + op + " on the sample: " +
                      Fixed(apply->nanoseconds, 1) + " ns, two copies and the transform " +
                      Fixed(parts, 1) + " ns (" + Fixed(apply->nanoseconds / parts) +
                      "x, at most 1.05x)");
    }
  }
  // On the short sample the fixed cost of a call weighs more than on the large text, yet a gain
  // over the portable kernel is still asked for here.
  for (const char* op : {"mUCASER", "mLCASER", "mTCASER", "mMCASER"})
    atLeast(op, top.c_str(), "portable", 1.3, sample);
  atLeast("mROT13", top.c_str(), "portable", 0.95, sample);

  // Time of the one over time of the other.
  if (auto r = Ratio(results, Key("alloc", "malloc", "-", "text", sample),
                     Key("alloc", "OleString", "-", "text", sample))) {
    // Ratio divides the second key's time by the first's, so with malloc named first the result is
    // the OLE string's time over malloc's: 25 ns against 20 ns gives 1.25, within the limit.
    tally.Check(*r <= 1.3, "an OLE string of the sample made and freed, over malloc and free: " +
                               Fixed(*r) + "x the time (at most 1.3x)");
  }
  for (const char* op : kTransforms) {
    // A negative count means that allocations were not counted, and such a figure must not be
    // checked. The comparison is exact, so even one allocation in a thousand iterations misses it;
    // the three decimals let that show as 0.001.
    if (auto m = Find(results, Key("apply", op, top, "text", sample)); m && m->allocations >= 0)
      tally.Check(m->allocations == 0, std::string("allocations per ApplyOperation ") + op +
                                           ": " + Fixed(m->allocations, 3) + " (none)");
  }
  // The reference operations are expected to make exactly one string per call, so an average of
  // zero is missed just as two would be.
  for (const char* op : kReferences) {
    if (auto m = Find(results, Key("apply", op, "-", "text", sample)); m && m->allocations >= 0)
      tally.Check(m->allocations == 1, std::string("allocations per ApplyOperation ") + op +
                                           ": " + Fixed(m->allocations, 3) + " (one)");
  }
  // Skipped checks are absent from both numbers, so a filtered run can reach all of its ratios
  // while having tested few of them.
  std::printf("%d of %d expected ratios reached.\n", tally.checked - tally.missed,
              tally.checked);
}

}  // namespace

// Colour is chosen only for a terminal, so that output sent to a file or a pipe holds no escape
// sequences.
RatioReporter::RatioReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

// The results gather here while the benchmarks run, so Results() is complete only after the run
// has ended.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
    // Other aggregates, such as the mean or the median, share the benchmark's function name and
    // would otherwise overwrite the fastest run's figure.
    if (run.run_type == Run::RT_Aggregate && !fastest) continue;
    if (run.error_occurred) continue;
    // The name as registered, without the "/repeats:N" of a benchmark whose
    // repetitions are its own.
    std::string name = run.run_name.function_name;
    // A single run stands for itself until the fastest of several arrives.
    if (!fastest && results_.count(name)) continue;
    // A fresh Measured starts with allocations at -1, which stays when the run has no "allocs"
    // counter.
    Measured m;
    // Processor time: the time the benchmark was on a processor, not the
    // time another process had it.
    m.nanoseconds =
        run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    if (auto counter = run.counters.find("allocs"); counter != run.counters.end())
      m.allocations = counter->second.value;
    // Assignment, not insertion, lets the "min" aggregate replace the single run that was stored
    // first.
    results_[name] = m;
  }
}

// For each level asked for, a line per code page: upper, lower, toggle and
// mixed case over memcpy, each with the level it ran at.
void PrintCodePageTable(const std::map<std::string, Measured>& results,
                        const std::vector<LevelRow>& levels,
                        const std::vector<CodePageRow>& codePages) {
  // One memcpy figure is the yardstick for all code pages; without it no ratio can be formed and
  // the table is dropped.
  auto memcpyTime = Find(results, PeerKey("memcpy", "text", kCodePageBytes));
  if (codePages.empty() || !memcpyTime) return;
  std::printf("\nThe tables that Windows builds for each ANSI code page, on %s with\n"
              "the code page's letters (memcpy %.1f ns): operation / memcpy, and the level\n"
              "the operation ran at\n",
              SizeName("text", kCodePageBytes).c_str(), memcpyTime->nanoseconds);
  for (std::size_t index = 0; index < levels.size(); ++index) {
    // A level without a single figure gets no heading, instead of a block made up of dashes.
    bool any = false;
    for (const CodePageRow& page : codePages) {
      for (int op = 0; op < 4; ++op)
        any = any || Find(results, CodePageKey(kTransforms[op], levels[index].level,
                                               page.codePage));
    }
    if (!any) continue;
    std::printf("\nasked for %-8s", levels[index].level.c_str());
    // The width of 16 matches the cells below: eight for the ratio, a space, and seven for the
    // level's name.
    for (int op = 0; op < 4; ++op) std::printf("%16s", kTransforms[op]);
    std::printf("\n");
    for (const CodePageRow& page : codePages) {
      std::printf("  cp%-15u", page.codePage);
      for (int op = 0; op < 4; ++op) {
        auto r = Ratio(results, CodePageKey(kTransforms[op], levels[index].level, page.codePage),
                       PeerKey("memcpy", "text", kCodePageBytes));
        if (r)
          std::printf("%8.3f %-7s", *r, KernelLevelName(page.used[index][op]));
        else
          std::printf("%16s", "-");
      }
      std::printf("\n");
    }
  }
}

// Prints the ratio tables by kind and size, then ApplyOperation on the sample, the code pages and
// finally the checks, all from the same results. `sizes` must begin with the sample's size, and
// its last entry is the one the checks use as the large text.
void PrintRatioTable(const std::map<std::string, Measured>& results,
                     const std::vector<unsigned>& sizes, const std::vector<LevelRow>& levels,
                     const std::vector<CodePageRow>& codePages, const std::string& localeNote) {
  std::printf("\nThroughput ratios, operation / peer (above 1: the operation is faster), from\n"
              "the fastest run of each benchmark in processor time; \"portable\": the same\n"
              "transform at the portable level. Each row names the level the transform ran\n"
              "at. ctype and toupper: %s.\n",
              localeNote.c_str());
  for (const char* kind : kKinds) {
    for (unsigned bytes : sizes) {
      auto memcpyTime = Find(results, PeerKey("memcpy", kind, bytes));
      if (!memcpyTime) continue;
      std::printf("\n%s (memcpy %.1f ns)\n%-18s", SizeName(kind, bytes).c_str(),
                  memcpyTime->nanoseconds, "");
      for (const Peer& peer : kPeers) std::printf("%9s", peer.heading);
      std::printf("%9s\n", "portable");
      for (const LevelRow& row : levels) {
        for (int t = 0; t < 5; ++t) {
          const char* op = kTransforms[t];
          // The row shows the level the transform ran at, but the figures are looked up by the
          // level asked for, which is the one in the benchmark's name. Two rows can therefore show
          // the same level when a higher one fell back to it.
          std::printf("%-8s %-9s", op, KernelLevelName(row.used[t]));
          std::string raw = Raw(op, row.level, kind, bytes);
          for (const Peer& peer : kPeers) {
            auto r = Ratio(results, raw, PeerKey(peer.name, kind, bytes));
            if (r)
              std::printf("%9.3f", *r);
            else
              std::printf("%9s", "-");
          }
          // In the row asked for at the portable level both keys are the same, so this column
          // reads 1.00 there.
          auto r = Ratio(results, raw, Raw(op, "portable", kind, bytes));
          if (r)
            std::printf("%9.2f\n", *r);
          else
            std::printf("%9s\n", "-");
        }
      }
    }
  }
  // front() and back() below need at least one size. Returning here also leaves out the code page
  // table and the checks.
  if (sizes.empty()) return;
  unsigned sample = sizes.front();
  auto copies = Find(results, Key("copies", "ByteString", "-", "text", sample));
  if (copies) {
    std::printf("\nApplyOperation on the sample: time per repetition, and over its two copies\n"
                "(%.1f ns) plus the bare transform\n%-18s%9s%9s%9s\n",
                copies->nanoseconds, "", "apply", "bare", "ratio");
    for (const LevelRow& row : levels) {
      for (int t = 0; t < 5; ++t) {
        auto apply = Find(results, Key("apply", kTransforms[t], row.level, "text", sample));
        auto raw = Find(results, Raw(kTransforms[t], row.level, "text", sample));
        // Both figures are needed for the ratio, so a transform lacking either gets no row.
        if (!apply || !raw) continue;
        std::printf("%-8s %-9s%9.1f%9.1f%9.2f\n", kTransforms[t], KernelLevelName(row.used[t]),
                    apply->nanoseconds, raw->nanoseconds,
                    apply->nanoseconds / (copies->nanoseconds + raw->nanoseconds));
      }
    }
  }
  PrintCodePageTable(results, levels, codePages);
  RatioChecks(results, sizes.back(), sample, levels, codePages);
}

// Writes one heading line and then one line per size. A benchmark that was not run appears as
// 0.000, which keeps the number of columns the same on each line.
bool WriteChartData(const std::map<std::string, Measured>& results,
                    const std::vector<unsigned>& sizes, const std::vector<LevelRow>& levels,
                    const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  // Gnuplot takes the first line's quoted words as the columns' headings.
  std::fprintf(file, "\"bytes\" \"memcpy\"");
  // Transforms on the outside and levels on the inside, the same nesting as in the data lines
  // below. Changing one loop without the other would put figures under the wrong headings.
  for (const char* op : kTransforms) {
    for (const LevelRow& row : levels)
      std::fprintf(file, " \"%s %s\"", op, KernelLevelName(row.used[TransformIndex(op)]));
  }
  std::fprintf(file, "\n");
  auto throughput = [&](const std::string& key, unsigned bytes) {
    auto m = Find(results, key);
    // Bytes per nanosecond equal GB/s with a GB of 1e9 bytes: 65536 bytes in 2000 ns give 32.768.
    return m && m->nanoseconds > 0 ? bytes / m->nanoseconds : 0.0;
  };
  for (unsigned bytes : sizes) {
    std::fprintf(file, "%u %.3f", bytes, throughput(Key("chart", "memcpy", "-", "text", bytes), bytes));
    for (const char* op : kTransforms) {
      for (const LevelRow& row : levels)
        std::fprintf(file, " %.3f", throughput(Key("chart", op, row.level, "text", bytes), bytes));
    }
    std::fprintf(file, "\n");
  }
  // Output is buffered, so a full disk may not show until the file is closed; the result of fclose
  // is what reports it to the caller.
  return std::fclose(file) == 0;
}
