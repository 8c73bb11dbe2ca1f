# The two set-up commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: run test tsan bench idlebench fuzz build deps clean install deb web serve webtest webbench fairness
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
	@# The browser build in headless Chromium, where emscripten is installed (CI installs it); the
	@# art and sounds come from this build.
	@if command -v emcc >/dev/null; then $(MAKE) --no-print-directory webtest WEB_HOST=build/test; \
	  else echo "make test: emscripten is not installed; the browser test is left out"; fi

# The engine, framework, data, board, screens, services, SDL backend and app tests under
# ThreadSanitizer (the SDL backend's: the picture decoders and the sound library's loading).
# tests/tsan.supp names what the sanitizer cannot see into.
TSAN_TESTS = engine_tests framework_tests data_tests board_tests app_tests
TSAN_OPTIONAL_TESTS = screens_tests services_tests sdl_tests
tsan: deps
	@cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DPAGODA_TSAN=ON -DPAGODA_WERROR=ON >/dev/null
	@targets="$(TSAN_TESTS)"; for t in $(TSAN_OPTIONAL_TESTS); do \
	  if [ -d "tests/$${t%_tests}" ]; then targets="$$targets $$t"; fi; done; \
	  cmake --build build/tsan -j $(JOBS) --target $$targets
	cd build/tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -L '^($(subst $() ,|,$(TSAN_TESTS) $(TSAN_OPTIONAL_TESTS)))$$' \
	  -E 'UnderAPrivateSessionBus'  # its bus stand-in runs GLib, which the sanitizer cannot see into

bench: deps
	@cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPAGODA_BENCH=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target pagoda_bench
	./build/bench/bench/pagoda_bench $(ARGS)

# A still game beside an empty SDL window under Xvfb: idle CPU, memory, first frame; and the frame
# rate while the board animates. Needs xvfb-run (scripts/install-deps installs it with PAGODA_TEST_TOOLS=1).
idlebench: deps
	@PAGODA_TEST_TOOLS=1 bash scripts/install-deps
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/release -j $(JOBS) --target pagoda idlebench
	@# Wide enough for the game in the middle and the yardstick windows in a corner, apart.
	xvfb-run -a -s "-screen 0 2560x1080x24" ./build/release/tools/idlebench/idlebench $(ARGS)

# The fairness of the shipped set: every level loaded FAIR_LOADS times on the real board, each deal
# judged by the exact solver; a level proven solvable on fewer than 99 % of its loads fails. Also
# writes the contact sheets, the curve plot and the figures into build/levels/.
FAIR_LOADS ?= 200
FAIR_JOBS ?= 4
fairness: deps
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/release -j $(JOBS) --target levelcheck
	./build/release/tools/levelcheck/levelcheck assets/StreamingAssets --fair $(FAIR_LOADS) --jobs $(FAIR_JOBS) \
	  --sheets build/levels --figures build/levels/figures.jsonl --curve build/levels/curve.png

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

# The browser build: build/web/index.html with pagoda.js, pagoda.wasm and pagoda.data. The art and
# sounds (as Ogg Vorbis) come from a desktop build, WEB_HOST (the release build; make test uses its
# own); SDL for wasm32 from scripts/build-web-deps.
WEB_HOST ?= build/release
web: deps
	@PAGODA_WEB=1 bash scripts/install-deps
	@if [ ! -f $(WEB_HOST)/build.ninja ]; then cmake -S . -B $(WEB_HOST) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; fi
	@cmake --build $(WEB_HOST) -j $(JOBS) --target pagoda_assets pagoda_media_files pagoda_web_sounds
	@prefix=$$(bash scripts/build-web-deps) && \
	  emcmake cmake -S . -B build/web-build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPAGODA_TESTS=OFF \
	    -DPAGODA_WEB_DEPS=$$prefix -DPAGODA_WEB_STAGE=$(CURDIR)/$(WEB_HOST)/share/pagoda \
	    -DPAGODA_WEB_SOUNDS=$(CURDIR)/$(WEB_HOST)/share/web-sound >/dev/null
	@# emcc's tools need Debian's node modules when the node on the PATH is not Debian's own.
	@NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS) --target pagoda
	@mkdir -p build/web
	@cp build/web-build/src/pagoda.html build/web/index.html
	@cp build/web-build/src/pagoda.js build/web-build/src/pagoda.wasm build/web-build/src/pagoda.data build/web/
	@ls -l build/web

# Serves build/web on this machine: open http://127.0.0.1:8080 (see the README for a phone).
BIND ?= 127.0.0.1
PORT ?= 8080
serve: web
	cd build/web && python3 -m http.server --bind $(BIND) $(PORT)

# The browser build played by touch in headless Chromium (screenshots in build/web-shots).
webtest: web
	/usr/bin/python3 tests/web/browser_test.py build/web build/web-shots

# The browser build's sizes (and gzipped) and its first frame over 5 loads in headless Chromium.
webbench: web
	/usr/bin/python3 tools/webbench/webbench.py build/web $(or $(LOADS),5)

clean:
	rm -rf build
