#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the sources of race/, ui/
# and main.cpp, several files at once, with the compile commands of a build
# directory. Exits non-zero on any finding.
# Usage: tools/run-clang-tidy.sh [BUILD_DIR]   (default: build/dev)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/dev}"
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build/compile_commands.json is missing: configure that build first" >&2
    exit 2
fi

cd "$root"
# Each file's report without clang-tidy's "N warnings generated." count of
# the (suppressed) warnings in Qt's and the standard library's headers.
tidy_one='clang-tidy -p "$0" --quiet --use-color=false "$1" 2>&1 | grep -v "^[0-9]* warnings\? generated\.$"; exit "${PIPESTATUS[0]}"'
# Only the files this build compiles: of ui/compat/, one side of Qt 6.8.
compiled() {
    while read -r file; do
        if grep -qF "\"$root/$file\"" "$build/compile_commands.json"; then echo "$file"; fi
    done
}
if git ls-files 'race/*.cpp' 'ui/*.cpp' main.cpp | compiled | xargs -P "$(nproc)" -I{} bash -c "$tidy_one" "$build" {}; then
    echo "clang-tidy: no findings in race/, ui/ and main.cpp."
else
    echo "clang-tidy found problems (above)." >&2
    exit 1
fi
