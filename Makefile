# Set-up, build and test on Debian 12. `make run` and `make test` install
# missing Debian packages first (with sudo when not root).
BUILD     ?= build
BUILD_SAN ?= build-sanitize
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all run test check test-sanitize build build-sanitize bench deps deps-test clean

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
test: check test-sanitize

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
