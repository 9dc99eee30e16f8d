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

# Shows the program on the screen that DISPLAY names. The program times its
# transforms, so it runs optimised, whatever PRESET says; without a screen it
# says so and ends.
run: bootstrap
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target casebench
	@build/release/casebench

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
