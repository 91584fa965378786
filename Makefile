# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build and test on Debian 12. `make run` and `make test` install
# missing Debian packages first (with sudo when not root).
BUILD     ?= build
BUILD_SAN ?= build-sanitize
# Warnings as errors are checked in a build folder of their own, so that
# `make run` and `make test` share $(BUILD) and neither rebuilds what the other
# built.
BUILD_WERROR ?= build-werror
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all pages pot run install deb test-deb test check test-sanitize build build-sanitize build-werror bench soak fuzz quit-anywhere deps deps-test clean web serve test-web golden

all: build

deps:
	@tools/install-deps.sh build

deps-test:
	@tools/install-deps.sh test

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)

# The same build with warnings as errors (in `make test`, and so in CI).
build-werror: deps
	cmake -S . -B $(BUILD_WERROR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD_WERROR) -j$(JOBS)

# The golden hashes of the tour's runs, rewritten after a change of behaviour
# on purpose (the test `golden` compares with them).
golden: build
	$(BUILD)/qm_golden --write tests/golden/hashes.txt

# po/quantamirage.pot, the English texts for translation, from the code; and
# each po/LANG.po merged with it (changed English turns fuzzy there).
pot: build
	$(BUILD)/qm_pages --catalogue > $(BUILD)/pages.catalogue
	/usr/bin/python3 tools/texts.py update $(BUILD)/pages.catalogue .

# docs/pages.md, every page text in order, from the page data; and
# docs/pages.LANG.md, the same in each language.
pages: build
	$(BUILD)/qm_pages > docs/pages.md
	for l in de fr es; do $(BUILD)/qm_pages --language $$l > docs/pages.$$l.md || exit 1; done

run: build
	$(BUILD)/quantamirage $(ARGS)

# Installs the programs, manual pages, desktop entry, icons and AppStream
# metadata under PREFIX (DESTDIR=... stages them elsewhere).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package (source and binary), built by dpkg-buildpackage from a
# copy of the tree in $(BUILD_DEB)/quantamirage-VERSION; the .deb lands in
# $(BUILD_DEB).
BUILD_DEB ?= build-deb
deb:
	@tools/install-deps.sh deb
	rm -rf $(BUILD_DEB) && mkdir -p $(BUILD_DEB)
	src=$(BUILD_DEB)/quantamirage-$$(dpkg-parsechangelog -S Version) && mkdir "$$src" && \
	tar -cf - --exclude='./build*' --exclude=./.git --exclude='./obj-*' --exclude=./debian/.debhelper \
	  --exclude=./tests/web/node_modules . | tar -xf - -C "$$src" && \
	cd "$$src" && DEB_BUILD_OPTIONS="parallel=$(JOBS) $(DEB_BUILD_OPTIONS)" dpkg-buildpackage -us -uc

# Every test, in a normal build and in an AddressSanitizer + UBSan build.
test: check test-sanitize test-web test-deb

check: deps-test build build-werror
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build-sanitize: deps-test
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF -DQM_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(BUILD_SAN) -j$(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_SAN) --output-on-failure -j$(JOBS)

# The Debian package built, extracted, validated and its qm-replay run.
test-deb: deps-test deb
	bash tests/package/deb_test.sh $(BUILD_DEB) $(BUILD)

# The performance figures against their targets, in one table (the drawing
# micro-benchmarks: $(BUILD)/qm_bench).
bench: build
	bash bench/run.sh $(BUILD)

# Hardening. soak: SOAK_COUNT random-key runs of the whole program under
# AddressSanitizer + UBSan, with the C++ library's bounds checks. fuzz: the
# libFuzzer target (clang) for FUZZ_SECONDS, its corpus seeded by the tests'
# key scripts; crashes are saved in $(BUILD_FUZZ)/artifacts (qm_campaign
# --decode FILE shows one as a script).
# quit-anywhere: the desktop program closed at every sampled point of every
# menu path (the test run by `make check` takes a smaller sample).
BUILD_SOAK   ?= build-soak
BUILD_FUZZ   ?= build-fuzz
SOAK_SEED    ?= 1000000
SOAK_COUNT   ?= 100000
SOAK_JOBS    ?= $(JOBS)
FUZZ_SECONDS ?= 60

soak: deps-test
	cmake -S . -B $(BUILD_SOAK) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_SANITIZE=ON -DQM_DESKTOP=OFF -DQM_BENCH=OFF \
	  "-DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS -fsanitize=float-cast-overflow" $(CMAKE_ARGS)
	cmake --build $(BUILD_SOAK) -j$(JOBS) --target qm_campaign
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash tests/campaign/soak.sh $(BUILD_SOAK)/qm_campaign $(SOAK_SEED) $(SOAK_COUNT) $(SOAK_JOBS)

fuzz: build
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (Debian: apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_SANITIZE=ON \
	  -DQM_DESKTOP=OFF -DQM_TESTS=OFF -DQM_BENCH=OFF -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS $(CMAKE_ARGS)
	cmake --build $(BUILD_FUZZ) -j$(JOBS) --target qm_fuzz
	bash fuzz/seed_corpus.sh $(BUILD)/qm_campaign $(BUILD_FUZZ)/corpus
	mkdir -p $(BUILD_FUZZ)/artifacts
	ASAN_OPTIONS=detect_leaks=1 $(BUILD_FUZZ)/qm_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=2048 -timeout=60 \
	  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(BUILD_FUZZ)/artifacts/ $(BUILD_FUZZ)/corpus

quit-anywhere: build
	QM_SOURCE_DIR=$(CURDIR) QM_BUILD_DIR=$(abspath $(BUILD)) QM_QUIT_SAMPLE=all bash tests/scripts/quit_anywhere.sh

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_WERROR) $(BUILD_DEB)

# The web page: the program compiled to WebAssembly by Debian's emscripten,
# with its page, in $(BUILD_WEB)/site (any static web host can serve it).
BUILD_WEB ?= build-web
PORT      ?= 8000
# Debian's emcc runs its JavaScript tools with the machine's Node.js.
WEB_ENV    = NODE_PATH=/usr/share/nodejs

web:
	@command -v emcmake >/dev/null || { echo "make web needs emscripten (Debian: apt-get install emscripten)" >&2; exit 1; }
	$(WEB_ENV) emcmake cmake -S . -B $(BUILD_WEB) -DQM_WEB=ON -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(BUILD_WEB) -j$(JOBS)

serve: web
	@echo "Serving the page at http://127.0.0.1:$(PORT)/ (Ctrl+C stops)"
	cd $(BUILD_WEB)/site && python3 -m http.server --bind 127.0.0.1 $(PORT)

# The page in headless Chromium (Debian's chromium) driven by playwright-core,
# compared with the native build's qm-replay.
test-web: build web
	@command -v chromium >/dev/null || { echo "make test-web needs chromium (Debian: apt-get install chromium)" >&2; exit 1; }
	@[ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/@axe-core/playwright ] || \
	  (cd tests/web && npm ci --no-audit --no-fund)
	cd tests/web && QM_WEB_SITE=$(abspath $(BUILD_WEB))/site QM_REPLAY=$(abspath $(BUILD))/qm-replay \
	  node --test --test-concurrency=1 page.test.mjs offline.test.mjs moments.test.mjs messages.test.mjs language.test.mjs keys.test.mjs reader.test.mjs
