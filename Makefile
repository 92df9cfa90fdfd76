# The two commands of the README:
#   make run   installs what is missing, builds the program and starts it
#   make test  installs what is missing, checks the formatting, builds and
#              runs every test, lints the code: the normal build and
#              clang-tidy, then the AddressSanitizer/UBSan build, then the
#              Debian package, its checks and its install test in a fresh
#              Debian root, then the fuzzers.
#   make package  builds build/package/auto_<version>_<arch>.deb
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 1800

.PHONY: run test test-dev test-asan format-check tidy coverage fuzz fuzz-long bench screenshot format \
        test-package package deps-package \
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

# The Debian package build/package/auto_<version>_<arch>.deb: the release
# build with Debian's hardening flags, packed by CPack.
PACKAGE_DIR = build/package
package: deps-package
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake --preset release -B $(PACKAGE_DIR) -DAUTO_PACKAGE_TESTS=ON \
	    "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	    "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack

# Checks and validates the package, then installs it in a fresh Debian root.
test-package: package deps-test
	ctest --test-dir $(PACKAGE_DIR) --output-on-failure --no-tests=error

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

deps-package:
	bash tools/install-deps.sh package

deps-bench:
	bash tools/install-deps.sh bench

deps-coverage:
	bash tools/install-deps.sh coverage
