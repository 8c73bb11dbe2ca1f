# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: run test bench build deps clean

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

bench: deps
	@cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPAGODA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target pagoda_bench
	./build/bench/bench/pagoda_bench $(ARGS)

clean:
	rm -rf build
