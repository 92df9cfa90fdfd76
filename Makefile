# The two commands of the README:
#   make run   installs what is missing, builds the program and starts it
#   make test  installs what is missing, builds and runs every test
# (the normal build, then the AddressSanitizer/UBSan build, then the fuzzers).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 1800

.PHONY: run test test-dev test-asan fuzz fuzz-long bench screenshot format deps-build deps-test deps-bench

run: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target auto
	./build/release/auto

test: test-dev test-asan fuzz

test-dev: deps-test
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev

test-asan: deps-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

fuzz: deps-test
	bash tools/run-fuzzers.sh $(FUZZ_SECONDS)

fuzz-long: deps-test
	bash tools/run-fuzzers.sh $(FUZZ_LONG_SECONDS)

bench: deps-bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	bash tools/run-benchmarks.sh build/bench

screenshot: deps-test
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target screenshot

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

deps-build:
	bash tools/install-deps.sh build

deps-test:
	bash tools/install-deps.sh test

deps-bench:
	bash tools/install-deps.sh bench
