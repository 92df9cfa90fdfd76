# The two commands of the README:
#   make run   installs what is missing, builds the program and starts it
#   make test  installs what is missing, checks the formatting, builds and
#              runs every test, lints the code: the normal build and
#              clang-tidy, then the AddressSanitizer/UBSan build, then the
#              Debian packages, their checks, two more builds that must give
#              the same .deb files, the autopkgtest in a fresh Debian
#              root, the packages built and tested on Debian 12, 13 and
#              testing, then the fuzzers.
#   make package  builds the Debian source and binary packages with
#              dpkg-buildpackage into build/package/
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 1800

.PHONY: run test test-dev test-asan format-check tidy coverage fuzz fuzz-long bench screenshot format \
        test-package package deps-package autopkgtest-control \
        deps-build deps-test deps-bench deps-coverage

run: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target auto
	./build/release/auto

test: format-check test-dev tidy test-asan test-package fuzz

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

# Line and branch coverage of race/ and ui/ from the whole suite: a report,
# not a gate. It fails only if the build does; a test that fails in the
# instrumented build (the limit tests' time bounds may, on a slow machine) is
# named and its coverage still counted.
coverage: deps-coverage
	cmake --preset coverage
	cmake --build --preset coverage -j $(JOBS)
	find build/coverage -name '*.gcda' -delete
	ctest --preset coverage || echo "coverage: the tests above failed in the instrumented build"
	bash tools/coverage-report.sh build/coverage

# The Debian packages (debian/), built by dpkg-buildpackage from an export
# of the tree's tracked files: build/package/auto_<version>.dsc and .tar.xz,
# auto_<version>_<arch>.deb, auto-dbgsym_<version>_<arch>.deb, .buildinfo
# and .changes. DEB_BUILD_OPTIONS (nocheck, noopt, nostrip) is honoured.
PACKAGE_DIR = build/package
package: deps-package
	JOBS=$(JOBS) bash packaging/build-package.sh $(PACKAGE_DIR)

# debian/tests/control's --scenario lines, written from the desktops that
# tests/e2e/scenario_table.py gives each scenario in the autopkgtest.
autopkgtest-control:
	/usr/bin/python3 tests/e2e/autopkgtest_control.py --write

# Checks the packages, builds them twice more to compare, runs the
# autopkgtest in a fresh Debian root, and builds, checks and tests the
# source package on Debian 12, 13 and testing, each in fresh roots of its
# own. The tests run side by side: most of their time is spent waiting on
# apt, dpkg and the desktops of the end-to-end scenarios.
PACKAGE_TEST_JOBS ?= 6
test-package: package deps-test
	cmake -S packaging/tests -B build/package-tests -DAUTO_PACKAGE_DIR=$(abspath $(PACKAGE_DIR))
	ctest --test-dir build/package-tests --output-on-failure --no-tests=error -j $(PACKAGE_TEST_JOBS)

fuzz: deps-test
	bash tools/run-fuzzers.sh $(FUZZ_SECONDS)

# A campaign: every target at once on all cores (FUZZ_WORKERS), 30 min.
FUZZ_WORKERS ?= all
fuzz-long: deps-test
	FUZZ_WORKERS=$(FUZZ_WORKERS) bash tools/run-fuzzers.sh $(FUZZ_LONG_SECONDS)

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

deps-package:
	bash tools/install-deps.sh package

deps-bench:
	bash tools/install-deps.sh bench

deps-coverage:
	bash tools/install-deps.sh coverage
