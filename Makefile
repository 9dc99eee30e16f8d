# Short commands for the common tasks; CMake presets do the real work.
PRESET ?= debug
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all bootstrap configure build run test bench clean

all: build

bootstrap:
	@bash tools/bootstrap.sh

configure: bootstrap
	@cmake --preset $(PRESET) $(if $(CI),-DCASEBENCH_WERROR=ON) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Shows the program on the screen that DISPLAY names; without a screen it
# would run where nobody can see or end it.
run: build
	@if [ -z "$$DISPLAY" ]; then echo "run: no screen (DISPLAY is not set)" >&2; exit 1; fi
	@$(BUILD)/casebench

test: build
	@ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# Benchmarks want an optimised build, whatever PRESET says.
bench:
	@bash tools/bootstrap.sh bench
	@cmake --preset release -DCASEBENCH_BENCHMARKS=ON >/dev/null
	@cmake --build build/release -j $(JOBS) --target transforms_bench
	@build/release/perf/transforms_bench

clean:
	rm -rf build
