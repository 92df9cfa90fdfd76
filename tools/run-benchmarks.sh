#!/usr/bin/env bash
# Runs the benchmark programs of a build directory (default build/bench).
set -euo pipefail
build="${1:-build/bench}"
"$build/bench/race_bench" --benchmark_counters_tabular=true "${@:2}"
