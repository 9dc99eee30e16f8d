// A small timing harness of its own, without Google Benchmark, so that the
// same figures can be taken from the Linux and the 32-bit Windows build: the
// five transforms at every kernel level the processor supports, beside
// memcpy and the obvious loop over a 256-byte table, on text and on uniformly
// random bytes of 41 bytes and 64 KiB; and on the 41-byte sample,
// ApplyOperation beside its two copies and the bare transform.
//
// Every figure is the fastest of many samples of about a millisecond each,
// the samples of all figures taken in rounds in a shuffled order, so that a
// stretch in which the machine is busier with other work falls on all of
// them alike. Run it pinned to one processor.
//
//   kernel_timing [--kernel-level=portable|sse2|ssse3|avx2|avx512] [--rounds=N]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/operations.h"
#include "core/byte_string.h"
#include "core/case_kernels.h"
#include "core/case_tables.h"
#include "perf/bench_text.h"
#include "perf/peers.h"

#if defined(CASEBENCH_STANDIN)
#include "platform/testing.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the compiler from dropping or merging the work of a repetition.
inline void Barrier(const void* p) { asm volatile("" : : "r"(p) : "memory"); }

// The processor's own copy (rep movsb): the same instruction in both builds,
// where memcpy is each C library's own (glibc's, or msvcrt's under Wine, about
// twice as slow on 64 KiB), so that the two builds' ratios can also be taken
// over one and the same copy. It copies between two blocks of its own that
// start on a 64-byte boundary, since its speed depends on where source and
// destination lie, and where the strings lie differs between the builds.
// Other processors have no such instruction; there the row is memcpy again.
inline void CopyBytes(unsigned char* to, const unsigned char* from, std::size_t count) {
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
#else
  std::memcpy(to, from, count);
#endif
}

struct Item {
  std::string table;  // which table it is shown in
  std::string row, column;
  std::function<void()> setUp;  // before each sample (the level, for instance)
  std::function<void()> once;
  std::uint32_t bytes;
  std::uint64_t iterations = 1;
  double best = 1e300;  // nanoseconds per iteration
};

double Sample(Item& item) {
  if (item.setUp) item.setUp();
  auto start = Clock::now();
  for (std::uint64_t i = 0; i < item.iterations; ++i) item.once();
  std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
  return elapsed.count() / static_cast<double>(item.iterations);
}

// Enough iterations for a sample of about a millisecond.
void Calibrate(Item& item) {
  item.iterations = 1;
  for (;;) {
    if (item.setUp) item.setUp();
    auto start = Clock::now();
    for (std::uint64_t i = 0; i < item.iterations; ++i) item.once();
    std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    if (elapsed.count() >= 1.0 || item.iterations >= (1u << 30)) return;
    item.iterations *= elapsed.count() < 0.05 ? 16 : 2;
  }
}

KernelLevel ParseLevel(const char* name) {
  for (int level = 0; level <= static_cast<int>(kTopKernelLevel); ++level) {
    std::string own = KernelLevelName(static_cast<KernelLevel>(level));
    std::string plain;
    for (char c : own) {
      if (c != '-') plain += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (plain == name) return static_cast<KernelLevel>(level);
  }
  std::fprintf(stderr, "unknown level %s (portable, sse2, ssse3, avx2, avx512)\n", name);
  std::exit(2);
}

struct Operation {
  const char* name;
  std::int32_t id;
  void (*transform)(ByteString&);
};
constexpr Operation kOperations[] = {
    {"mUCASER", kUpperCaseId, mUCASER}, {"mLCASER", kLowerCaseId, mLCASER},
    {"mTCASER", kToggleCaseId, mTCASER}, {"mMCASER", kMixedCaseId, mMCASER},
    {"mROT13", kRot13Id, mROT13},
};

const char* LevelOf(const Operation& op) {
  CaseKernelLevels levels = CaseTransformLevels();
  KernelLevel used = op.id == kUpperCaseId   ? levels.upper
                     : op.id == kLowerCaseId ? levels.lower
                     : op.id == kToggleCaseId ? levels.toggle
                     : op.id == kMixedCaseId ? levels.mixed
                                             : levels.rot13;
  return KernelLevelName(used);
}

}  // namespace

int main(int argc, char** argv) {
  KernelLevel top = SupportedKernelLevel();
  int rounds = 25;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--kernel-level=", 0) == 0) {
      top = std::min(top, ParseLevel(arg.c_str() + 15));
    } else if (arg.rfind("--rounds=", 0) == 0) {
      rounds = std::max(1, std::atoi(arg.c_str() + 9));
    } else {
      std::fprintf(stderr, "usage: %s [--kernel-level=LEVEL] [--rounds=N]\n", argv[0]);
      return 2;
    }
  }
#if defined(CASEBENCH_STANDIN)
  testing_hooks::SetCodePage(1252);
#endif
  BuildCaseTables();
  std::printf("%d-bit build; the processor supports %s; levels up to %s; tables of code page %u\n",
              static_cast<int>(8 * sizeof(void*)), KernelLevelName(SupportedKernelLevel()),
              KernelLevelName(top), static_cast<unsigned>(GetACP()));

  std::vector<Item> items;
  // The strings live as long as the items.
  std::vector<std::unique_ptr<ByteString>> strings;
  auto string = [&strings](const std::string& bytes) {
    strings.push_back(std::make_unique<ByteString>(bytes));
    return strings.back().get();
  };
  // The blocks of the copy by rep movsb.
  struct alignas(64) Block {
    unsigned char bytes[64];
  };
  std::vector<std::unique_ptr<Block[]>> blocks;
  const unsigned char* upper = upperTable.Bytes();

  struct Text {
    std::string name;
    std::string bytes;
  };
  const Text texts[] = {{"41 bytes of text (the sample)", std::string(kSampleText)},
                        {"41 random bytes", RandomBytes(41)},
                        {"64 KiB of text", MixedText(65536)},
                        {"64 KiB of random bytes", RandomBytes(65536)}};
  for (const Text& text : texts) {
    auto bytes = static_cast<std::uint32_t>(text.bytes.size());
    const ByteString* input = string(text.bytes);
    ByteString* copy = string(text.bytes);
    items.push_back({text.name, "memcpy", "", nullptr, [input, copy] {
                       std::memcpy(copy->Bytes(), input->Bytes(), input->Length());
                       Barrier(copy->Bytes());
                     }, bytes});
    blocks.push_back(std::make_unique<Block[]>(2 * (bytes + 63) / 64));
    unsigned char* from = blocks.back()[0].bytes;
    unsigned char* to = from + (bytes + 63) / 64 * 64;
    std::memcpy(from, text.bytes.data(), bytes);
    items.push_back({text.name, "rep movsb", "", nullptr, [from, to, bytes] {
                       CopyBytes(to, from, bytes);
                       Barrier(to);
                     }, bytes});
    ByteString* loop = string(text.bytes);
    items.push_back({text.name, "table loop", "", nullptr, [loop, upper] {
                       TableLoop(loop->Bytes(), loop->Length(), upper);
                       Barrier(loop->Bytes());
                     }, bytes});
    for (int level = 0; level <= static_cast<int>(top); ++level) {
      auto k = static_cast<KernelLevel>(level);
      for (const Operation& op : kOperations) {
        ByteString* s = string(text.bytes);
        items.push_back({text.name, op.name, KernelLevelName(k), [k] { LimitCaseKernels(k); },
                         [s, &op] {
                           op.transform(*s);
                           Barrier(s->Bytes());
                         }, bytes});
      }
    }
  }
  // ApplyOperation on the sample, at the top level, beside its parts.
  const std::string apply = "ApplyOperation on the sample";
  const ByteString* sample = string(std::string(kSampleText));
  ByteString* work = string(std::string(kSampleText));
  ByteString* result = string(std::string(kSampleText));
  auto atTop = [top] { LimitCaseKernels(top); };
  items.push_back({apply, "copies", "", nullptr, [sample, work, result] {
                     *work = *sample;
                     Barrier(work->Bytes());
                     *result = *work;
                     Barrier(result->Bytes());
                   }, 41});
  for (const Operation& op : kOperations) {
    ByteString* bare = string(std::string(kSampleText));
    items.push_back({apply, op.name, "bare", atTop, [bare, &op] {
                       op.transform(*bare);
                       Barrier(bare->Bytes());
                     }, 41});
    items.push_back({apply, op.name, "apply", atTop, [sample, work, result, &op] {
                       ApplyOperation(op.id, *sample, *work, *result);
                       Barrier(result->Bytes());
                     }, 41});
  }

  for (Item& item : items) Calibrate(item);
  std::mt19937 shuffle(1u);
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (std::size_t i : order) items[i].best = std::min(items[i].best, Sample(items[i]));
  }
  LimitCaseKernels(kTopKernelLevel);

  auto find = [&items](const std::string& table, const std::string& row,
                       const std::string& column) -> const Item* {
    for (const Item& item : items) {
      if (item.table == table && item.row == row && item.column == column) return &item;
    }
    return nullptr;
  };
  std::printf("\nThroughput of each transform over that of memcpy (x memcpy), of the obvious\n"
              "table loop (x loop), of the portable kernel (x portable) and of the\n"
              "processor's own copy, rep movsb (x movsb); fastest of %d rounds.\n",
              rounds);
  for (const Text& text : texts) {
    const Item* memcpyItem = find(text.name, "memcpy", "");
    const Item* movsbItem = find(text.name, "rep movsb", "");
    const Item* loopItem = find(text.name, "table loop", "");
    std::printf("\n%s: memcpy %.1f ns, rep movsb %.1f ns, table loop %.1f ns\n",
                text.name.c_str(), memcpyItem->best, movsbItem->best, loopItem->best);
    std::printf("  %-9s %-9s %10s %10s %10s %10s %10s\n", "", "level", "ns", "x memcpy", "x loop",
                "x portable", "x movsb");
    for (int level = 0; level <= static_cast<int>(top); ++level) {
      auto k = static_cast<KernelLevel>(level);
      LimitCaseKernels(k);
      for (const Operation& op : kOperations) {
        const Item* item = find(text.name, op.name, KernelLevelName(k));
        const Item* portable = find(text.name, op.name, "portable");
        std::printf("  %-9s %-9s %10.1f %10.3f %10.2f %10.2f %10.3f\n", op.name, LevelOf(op),
                    item->best, memcpyItem->best / item->best, loopItem->best / item->best,
                    portable->best / item->best, movsbItem->best / item->best);
      }
    }
  }
  LimitCaseKernels(top);
  const Item* copies = find(apply, "copies", "");
  std::printf("\n%s (41 bytes), at the top level: copies %.1f ns\n", apply.c_str(), copies->best);
  std::printf("  %-9s %-9s %10s %10s %14s\n", "", "level", "apply ns", "bare ns",
              "apply/(copies+bare)");
  for (const Operation& op : kOperations) {
    const Item* bare = find(apply, op.name, "bare");
    const Item* whole = find(apply, op.name, "apply");
    std::printf("  %-9s %-9s %10.1f %10.1f %14.2f\n", op.name, LevelOf(op), whole->best,
                bare->best, whole->best / (copies->best + bare->best));
  }
  LimitCaseKernels(kTopKernelLevel);
  ReleaseCaseTables();
  return 0;
}
