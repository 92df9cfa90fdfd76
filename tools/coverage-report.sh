#!/usr/bin/env bash
# Line and branch coverage of race/ and ui/ from the .gcda files a test run
# of a coverage build left (gcovr over gcov). Prints the summary and a table
# per file; writes an HTML report to <build dir>/coverage/index.html.
# Branches that only unwind an exception, and those gcov puts on lines with
# no code, are not counted.
# Usage: tools/coverage-report.sh [BUILD_DIR]   (default: build/coverage)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/coverage}"
out="$build/coverage"
mkdir -p "$out"
# gcov runs once, into a tracefile; the reports are made from it.
gcovr --root "$root" --object-directory "$build" -j "$(nproc)" \
    --filter "$root/race/" --filter "$root/ui/" \
    --exclude-throw-branches --exclude-unreachable-branches \
    --json "$out/coverage.json" "$build"
report=(gcovr --root "$root" --add-tracefile "$out/coverage.json")
echo "== Lines"
"${report[@]}" --txt
echo "== Branches"
"${report[@]}" --txt --branches
for library in race ui; do
    echo "== $library/"
    "${report[@]}" --filter "$root/$library/" --print-summary --txt "$out/$library.txt"
done
echo "== race/ and ui/"
"${report[@]}" --html-details "$out/index.html" --print-summary
echo "HTML report: $out/index.html"
