# DJ Drive: the two commands a newcomer needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
RUN_ARGS ?=
# WERROR=ON turns compiler warnings into errors (CI does: .ci/run).
WERROR ?= OFF
FUZZ_SECONDS ?= 300

.PHONY: setup run release test bench fuzz screens soak clean

setup:
	@bash scripts/setup.sh

release: setup
	@cmake -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DDJ_TESTS=OFF -DDJ_WERROR=$(WERROR) >/dev/null
	@cmake --build build/release -j $(JOBS) --target djdrive

run: release
	./build/release/app/djdrive $(RUN_ARGS)

test: setup
	@# Line tables only (-g1): sanitizer reports keep file and line, the build is quicker.
	@cmake -S . -B build/test $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDJ_SANITIZE=ON -DDJ_TESTS=ON -DDJ_WERROR=$(WERROR) >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: setup
	@cmake -S . -B build/bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DDJ_TESTS=OFF -DDJ_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bash scripts/run_bench.sh build/bench build/bench-results.json

# Every fuzz target (fuzz/) for FUZZ_SECONDS, all at once, with clang and libFuzzer.
fuzz: setup
	@cmake -S . -B build/fuzz $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDJ_FUZZ=ON -DDJ_TESTS=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target dj_fuzz
	@bash scripts/run_fuzz.sh build/fuzz $(FUZZ_SECONDS)

# An hour of game time on "Free" with full traffic, headless, in a release build with the
# game tests (not part of `make test`): no NaN, no car lost below the map, memory flat.
soak: setup
	@cmake -S . -B build/soak $(GEN) -DCMAKE_BUILD_TYPE=Release -DDJ_TESTS=ON >/dev/null
	@cmake --build build/soak -j $(JOBS) --target dj_game_tests
	@./build/soak/tests/game/dj_game_tests --gtest_also_run_disabled_tests --gtest_filter='FreeMap.DISABLED_SoakOneHour:FreeMap.DISABLED_EveryMapsTaxiRidesArrive'

screens: release
	@bash scripts/screens.sh build/release $(SHOTS)

clean:
	rm -rf build
