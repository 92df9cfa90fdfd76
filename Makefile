# The two commands of the README:
#   make run   installs what is missing, builds the program and starts it
#   make test  installs what is missing, checks the formatting, builds and
#              runs every test, lints the code: the normal build and
#              clang-tidy, then the AddressSanitizer/UBSan build, then the
#              fuzzers.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 1800

.PHONY: run test test-dev test-asan format-check tidy coverage fuzz fuzz-long bench screenshot format \
        deps-build deps-test deps-bench deps-coverage

run: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target auto
	./build/release/auto

test: format-check test-dev tidy test-asan fuzz

test-dev: deps-test
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev

test-asan: deps-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Every C++ file of the tree as clang-format (.clang-format) would write it.
format-check: deps-test
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# clang-tidy (.clang-tidy) over race/, ui/ and main.cpp, with the dev build's
# compile commands.
tidy: deps-test
	cmake --preset dev
	bash tools/run-clang-tidy.sh build/dev

# Line and branch coverage of race/ and ui/ from the whole suite (a report:
# it fails only if the build or a test does).
coverage: deps-coverage
	cmake --preset coverage
	cmake --build --preset coverage -j $(JOBS)
	find build/coverage -name '*.gcda' -delete
	ctest --preset coverage
	bash tools/coverage-report.sh build/coverage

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

deps-coverage:
	bash tools/install-deps.sh coverage
