# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: run test bench fuzz build deps clean install deb
PREFIX ?= /usr/local
INSTALL_TARGETS = pagoda pagoda_icons pagoda_packaging_files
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

# Installs the game under PREFIX (bin/pagoda, share/pagoda, the desktop entry, icons, manual page).
install: deps
	@cmake -S . -B build/install $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPAGODA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build build/install -j $(JOBS) --target $(INSTALL_TARGETS)
	cmake --install build/install --strip

# The Debian package, built with Debian's hardening flags: build/deb/pagoda_VERSION_ARCH.deb. Games
# live in /usr/games there; the game still finds /usr/share/pagoda beside its own folder.
deb: deps
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  cmake -S . -B build/deb $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPAGODA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >/dev/null
	@cmake --build build/deb -j $(JOBS) --target $(INSTALL_TARGETS)
	cd build/deb && cpack -G DEB
	@if command -v lintian >/dev/null; then lintian --fail-on error,warning build/deb/pagoda_*.deb; fi
	@ls build/deb/*.deb

clean:
	rm -rf build
