# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: run test bench fuzz build deps clean
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_level fuzz_prefs fuzz_template

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/release -j $(JOBS) --target pagoda

run: build
	./build/release/src/pagoda $(ARGS)

test: deps
	@cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPAGODA_SANITIZE=ON -DPAGODA_WERROR=ON >/dev/null
	@cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure -j $(JOBS)
	@# The fuzzers run when clang and its libFuzzer runtime are there.
	@if command -v clang++-14 >/dev/null && [ -f "$$(clang++-14 -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then \
	  $(MAKE) --no-print-directory fuzz FUZZ_SECONDS=30; fi

bench: deps
	@cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPAGODA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target pagoda_bench
	./build/bench/bench/pagoda_bench $(ARGS)

# Each fuzz target for FUZZ_SECONDS on the shipped files; new inputs it finds go to build/fuzz/corpus.
fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAGODA_FUZZ=ON -DPAGODA_TESTS=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@bash scripts/run-fuzzers $(FUZZ_SECONDS)

clean:
	rm -rf build
