# DJ Drive: the two commands a newcomer needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
RUN_ARGS ?=

.PHONY: setup run release test bench screens clean

setup:
	@bash scripts/setup.sh

release: setup
	@cmake -S . -B build/release $(GEN) -DCMAKE_BUILD_TYPE=Release -DDJ_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target djdrive

run: release
	./build/release/app/djdrive $(RUN_ARGS)

test: setup
	@# Line tables only (-g1): sanitizer reports keep file and line, the build is quicker.
	@cmake -S . -B build/test $(GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDJ_SANITIZE=ON -DDJ_TESTS=ON >/dev/null
	@cmake --build build/test -j $(JOBS)
	@cd build/test && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: setup
	@cmake -S . -B build/bench $(GEN) -DCMAKE_BUILD_TYPE=Release -DDJ_TESTS=OFF -DDJ_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@bash scripts/run_bench.sh build/bench build/bench-results.json

screens: release
	@bash scripts/screens.sh build/release $(SHOTS)

clean:
	rm -rf build
