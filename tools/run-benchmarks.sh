#!/usr/bin/env bash
# Runs the benchmark programs of a build directory (default build/bench):
# the race model's benchmarks, then the program's start-up against a bare Qt
# window (and one that draws a line of text) and the window's latencies,
# under a private Xvfb.
#   REPETITIONS  runs of each race benchmark, interleaved at random with the
#                others; the medians are printed (default 5)
#   STARTS       starts of each program (default 25)
#   WINDOW_RUNS  runs of the window benchmark (default 5)
set -euo pipefail
build="${1:-build/bench}"
"$build/bench/race_bench" --benchmark_counters_tabular=true --benchmark_repetitions="${REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true "${@:2}"
"$build/bench/startup_bench" --program "$build/auto" --bare "$build/bench/bare_window" \
    --text-window "$build/bench/text_window" \
    --window-bench "$build/bench/window_bench" --starts "${STARTS:-25}" --window-runs "${WINDOW_RUNS:-5}"
