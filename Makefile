# Short commands for the common tasks; CMake presets do the real work.
PRESET ?= debug
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all bootstrap configure build run test test-sanitize fuzz bench bench-accessibility bench-windows clean

all: build

bootstrap:
	@bash tools/bootstrap.sh

configure: bootstrap
	@cmake --preset $(PRESET) $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Shows the program on the screen that DISPLAY names. The program times its
# transforms, so it runs optimised, whatever PRESET says; without a screen it
# says so and ends.
run: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target casebench
	@build/release/casebench

test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report ends the test that made it. The sanitizers' options (and
# the LeakSanitizer suppressions) are the sanitize test preset's, so that
# `ctest --preset sanitize` is the same run.
test-sanitize: bootstrap
	@cmake --preset sanitize $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build build/sanitize -j $(JOBS)
	@ctest --preset sanitize -j $(JOBS)

# The fuzz targets in fuzz/, each for FUZZ_SECONDS, with FUZZ_JOBS processes
# per target.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz:
	@bash tools/bootstrap.sh fuzz
	@cmake --preset fuzz $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@bash fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The benchmarks: one optimised binary with a build of its own (the bench
# preset), pinned to one processor (BENCH_CPU, the last by default) so that
# its figures do not wander between cores. The C library's toupper and
# std::ctype run in a Latin-1 locale made for the run inside the build tree.
# BENCH_ARGS go to Google Benchmark (for instance --benchmark_filter=raw/).
# The run ends with a chart of its figures, build/bench/chart.svg
# (perf/chart.gp): throughput against text length, every transform at every
# level, with memcpy.
BENCH_CPU ?= $(shell echo $$(( $$(nproc) - 1 )))
BENCH_LOCALES := build/bench/locale
bench:
	@bash tools/bootstrap.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build build/bench -j $(JOBS) --target transforms_bench
	@test -d $(BENCH_LOCALES)/en_US.ISO-8859-1 || { mkdir -p $(BENCH_LOCALES) && \
	  localedef -i en_US -f ISO-8859-1 $(BENCH_LOCALES)/en_US.ISO-8859-1 >/dev/null 2>&1; } || true
	@LOCPATH=$(CURDIR)/$(BENCH_LOCALES) taskset -c $(BENCH_CPU) build/bench/perf/transforms_bench \
	  --chart=build/bench/chart.tsv $(BENCH_ARGS)
	@gnuplot -e "data='build/bench/chart.tsv'; out='build/bench/chart.svg'; \
	  machine='$$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n1)'" perf/chart.gp
	@echo "chart: build/bench/chart.svg"

# What assistive technology waits for on the optimised program: one request
# over the accessibility bus, Tab to its focus event, and the start-up with
# and without the bus (perf/accessibility_bench.sh).
bench-accessibility: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target casebench
	@bash perf/accessibility_bench.sh build/release/casebench

# The timing harness of perf/kernel_timing.cpp, the same source built for
# Linux (the bench preset) and for 32-bit Windows (the windows-bench preset,
# run under Wine), one after the other on the same processor. TIMING_ARGS go
# to both (for instance --kernel-level=avx2 or --rounds=50).
bench-windows:
	@bash tools/bootstrap.sh bench
	@bash tools/bootstrap.sh windows
	@cmake --preset bench >/dev/null
	@cmake --build build/bench -j $(JOBS) --target kernel_timing
	@cmake --preset windows-bench >/dev/null
	@cmake --build build/windows-bench -j $(JOBS) --target kernel_timing
	@echo "--- Linux, x86-64"
	@taskset -c $(BENCH_CPU) build/bench/perf/kernel_timing $(TIMING_ARGS)
	@echo "--- Windows, i686, under Wine"
	@bash tools/with_wine.sh build/windows-bench/wineprefix \
	  taskset -c $(BENCH_CPU) wine build/windows-bench/perf/kernel_timing.exe $(TIMING_ARGS)

# Line and branch coverage of the unit tests and of the end-to-end tests,
# which run the instrumented program itself on a virtual screen (so the FLTK
# display counts too), as an HTML report, build/coverage/report/index.html,
# and a summary per folder. It shows what no test runs; it sets no threshold.
coverage:
	@bash tools/bootstrap.sh coverage
	@cmake --preset coverage >/dev/null
	@cmake --build build/coverage -j $(JOBS)
	@find build/coverage -name '*.gcda' -delete
	@ctest --test-dir build/coverage -j $(JOBS) --output-on-failure \
	  >build/coverage/tests.log || { cat build/coverage/tests.log; exit 1; }
	@mkdir -p build/coverage/report
	@gcovr --root $(CURDIR) --object-directory build/coverage -j $(JOBS) \
	  --filter '$(CURDIR)/(app|bench|core|dialog|platform|ui)/' \
	  --exclude-directories '.*/CMakeFiles/[0-9.]+' \
	  --exclude-unreachable-branches --exclude-throw-branches \
	  --html-details build/coverage/report/index.html \
	  --json-summary build/coverage/summary.json --print-summary
	@python3 tools/coverage_by_folder.py build/coverage/summary.json
	@echo "coverage: build/coverage/report/index.html"

# The mutation run (tools/mutate.py): one small change at a time to the
# sources, each built and put to the unit tests in build/mutate, on a copy of
# the checkout in build/mutate/src (never the checkout itself); the changes
# that no test notices are listed. A full run is long: MUTATE_ARGS choose a
# part, for instance MUTATE_ARGS='--file edit.cpp --sample 50'.
MUTATE_JOBS ?= 6
mutate: bootstrap
	@python3 tools/mutate.py -j $(MUTATE_JOBS) $(MUTATE_ARGS)

.PHONY: coverage mutate windows test-windows run-windows

# The 32-bit Windows program, optimised: build/windows-release/casebench.exe.
windows:
	@bash tools/bootstrap.sh windows
	@cmake --preset windows-release $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build build/windows-release -j $(JOBS) --target casebench

# The Windows tests, run under Wine in a prefix and on a virtual screen of
# their own. One at a time: they share Wine's one desktop (focus, capture).
test-windows:
	@bash tools/bootstrap.sh windows
	@cmake --preset windows $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build build/windows -j $(JOBS)
	@bash tools/with_wine.sh build/windows/wineprefix \
	  ctest --test-dir build/windows --output-on-failure

# The Windows program under Wine on the screen that DISPLAY names, its window
# left to the window manager.
run-windows: windows
	@bash tools/wine_prefix.sh build/windows-release/wineprefix managed
	@WINEPREFIX=$(CURDIR)/build/windows-release/wineprefix WINEDEBUG=-all \
	  wine build/windows-release/casebench.exe

.PHONY: test-arm64 test-arm64-sanitize test-i686 bench-arm64 package-arm64

# The Linux program for 64-bit ARM (arm64), cross-built, with its unit and
# end-to-end tests under qemu's user mode emulation (qemu-aarch64-static, run
# by CMake: no binfmt registration needed).
test-arm64:
	@bash tools/bootstrap.sh arm64
	@cmake --preset arm64 $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build --preset arm64 -j $(JOBS)
	@ctest --preset arm64 -j $(JOBS)

# The arm64 unit tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# under qemu. LeakSanitizer cannot stop the threads of a program under qemu,
# so the leak check is off here (make test-sanitize has it).
test-arm64-sanitize:
	@bash tools/bootstrap.sh arm64
	@cmake --preset arm64-sanitize $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build --preset arm64-sanitize -j $(JOBS)
	@ctest --preset arm64-sanitize -j $(JOBS)

# The unit tests of the 32-bit x86 Linux build (i686), which run on this
# machine itself with the i386 runtimes. The tests alone: no FLTK for i386.
test-i686:
	@bash tools/bootstrap.sh i686
	@cmake --preset i686 $(if $(CI),-DCMAKE_COMPILE_WARNING_AS_ERROR=ON) >/dev/null
	@cmake --build --preset i686 -j $(JOBS)
	@ctest --preset i686 -j $(JOBS)

# The arm64 Debian packages, cross-built by the same packaging as make
# package's (dpkg-buildpackage -a arm64), in build/packages-arm64 with their
# SHA256SUMS.
package-arm64:
	@bash tools/bootstrap.sh package-arm64
	@bash packaging/make_packages.sh build/packages-arm64 arm64

# The benchmarks built for arm64 and run once under qemu, briefly: a check
# that they build and run there. qemu's figures say nothing of an arm64
# processor's speed.
bench-arm64:
	@bash tools/bootstrap.sh bench-arm64
	@cmake --preset arm64-bench >/dev/null
	@cmake --build --preset arm64-bench -j $(JOBS) --target transforms_bench
	@qemu-aarch64-static build/arm64-bench/perf/transforms_bench --benchmark_repetitions=1 \
	  --benchmark_min_time=0.001 $(BENCH_ARGS)

.PHONY: package

# The Debian package and the Windows zip, with their SHA256SUMS, in
# build/packages; built from the last commit's time, so a commit gives the
# same bytes wherever and whenever it is built.
package:
	@bash tools/bootstrap.sh package
	@bash packaging/make_packages.sh build/packages

clean:
	rm -rf build
