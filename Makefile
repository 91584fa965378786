# Set-up, build and test on Debian 12. `make run` and `make test` install
# missing Debian packages first (with sudo when not root).
BUILD     ?= build
BUILD_SAN ?= build-sanitize
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all run test check test-sanitize build build-sanitize bench deps deps-test clean web serve test-web

all: build

deps:
	@tools/install-deps.sh build

deps-test:
	@tools/install-deps.sh test

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/quantamirage $(ARGS)

# Every test, in a normal build and in an AddressSanitizer + UBSan build.
test: check test-sanitize test-web

check: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

build-sanitize: deps-test
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD_SAN) -j$(JOBS)

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_SAN) --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/qm_bench
	bash bench/desktop_cpu.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_SAN)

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
	@[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
	cd tests/web && QM_WEB_SITE=$(abspath $(BUILD_WEB))/site QM_REPLAY=$(abspath $(BUILD))/qm-replay \
	  node --test --test-concurrency=1 page.test.mjs
