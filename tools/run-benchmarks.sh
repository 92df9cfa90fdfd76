#!/usr/bin/env bash
# Runs the benchmark programs of a build directory (default build/bench):
# the race model's benchmarks; then, under a private Xvfb and session bus,
# the program's start-up against a bare Qt window and one that draws a line
# of text (started in turn, the order rotated every round, after one
# unmeasured round), and the window's latencies (window_bench).
#   REPETITIONS  runs of each race benchmark, interleaved at random with the
#                others; the medians are printed (default 5)
#   STARTS       starts of each program (default 25)
#   WINDOW_RUNS  runs of the window benchmark (default 5)
set -euo pipefail
build="$(realpath "${1:-build/bench}")"
"$build/bench/race_bench" --benchmark_counters_tabular=true --benchmark_repetitions="${REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true "${@:2}"

root="$(mktemp -d /tmp/auto-bench-XXXXXX)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait
    rm -rf "$root"
}
trap cleanup EXIT
mkdir -m 700 "$root/home" "$root/runtime" "$root/work"
# Starts a server that writes where it listens on fd 3, and waits for that.
serve() {
    local reported="$root/$1"
    shift
    "$@" 3>"$reported" 2>/dev/null &
    pids+=($!)
    until grep -q . "$reported" 2>/dev/null; do sleep 0.05; done
}
serve display Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset
serve bus dbus-daemon --session --nofork --print-address=3
# What every benchmarked program gets: the private display and folders, the
# caller's PATH and language, nothing else.
run() {
    env -i DISPLAY=":$(cat "$root/display")" DBUS_SESSION_BUS_ADDRESS="$(cat "$root/bus")" \
        HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" TMPDIR="$root" QT_QPA_PLATFORM=xcb \
        PATH="$PATH" ${LANG:+LANG="$LANG"} ${LC_ALL:+LC_ALL="$LC_ALL"} "$@"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The median of column $2 of the start-up lines of contender $1.
figure() { cut -d' ' -f"$2" "$root/$1" | median; }

names=(program bare text)
paths=("$build/auto" "$build/bench/bare_window" "$build/bench/text_window")
starts="${STARTS:-25}"
echo "Private Xvfb and session bus, LANG=${LANG:-(unset)}; $starts starts of each, in turn."
for ((round = 0; round <= starts; round++)); do
    for ((k = 0; k < 3; k++)); do
        c=$(((k + round) % 3))
        line="$(run "$build/bench/startup_bench" "${paths[c]}")"
        ((round > 0)) && echo "$line" >>"$root/${names[c]}"
    done
done
# One row: what, unit, target, column, and whether the program is compared
# by difference (else by ratio).
row() {
    local p b t
    p="$(figure program "$4")" b="$(figure bare "$4")" t="$(figure text "$4")"
    awk -v what="$1" -v unit="$2" -v target="$3" -v by="$5" -v p="$p" -v b="$b" -v t="$t" 'BEGIN {
        versus = by == "difference" ? "%+.1f " unit : "%.2f x"
        printf "| %s | %.1f %s | %.1f %s | " versus " | %s | %.1f %s | " versus " |\n",
            what, p, unit, b, unit, by == "difference" ? p - b : p / b, target, t, unit,
            by == "difference" ? p - t : p / t }'
}
echo
echo "| start-up (median of $starts) | program | bare window | program vs bare | bound | window with text | program vs it |"
echo "|---|---:|---:|---:|---:|---:|---:|"
row "exec to MapNotify" ms "<= 1.4 x" 1 ratio
row "exec to the first frame drawn" ms "-" 2 ratio
row "peak memory (VmHWM)" MiB "<= +5 MiB" 3 difference
row "CPU time of the whole run (user + system)" ms "-" 4 ratio
for name in "${names[@]}"; do
    sort -n "$root/$name" | awk -v name="$name" 'NR == 1 { low = $1 } END { printf "%s %.1f-%.1f ms, ", name, low, $1 }'
done | sed 's/^/(MapNotify ranges: /; s/, $/)\n/'

window_runs="${WINDOW_RUNS:-5}"
: >"$root/window"
for ((i = 0; i < window_runs; i++)); do
    (cd "$root/work" && run "$build/bench/window_bench") >>"$root/window"
done
echo
echo "| window latency ($window_runs runs of the window) | median | samples | bound |"
echo "|---|---:|---:|---:|"
latency() {
    awk -v k="$1" '$1 == k { print $2 }' "$root/window" | median |
        awk -v what="$2" -v n="$(grep -c "^$1 " "$root/window")" -v bound="$3" \
            '{ printf "| %s | %.1f ms | %d | %s |\n", what, $1, n, bound }'
}
latency open_first 'click "Načíst mapu" to the dialog painted, first time' "<= 100 ms"
latency open_later 'click "Načíst mapu" to the dialog painted, later times' "-"
latency ok_256x256 "OK to the board painted, 256 x 256 map" "<= 16 ms"
latency ok_1x256 "OK to the board painted, one row of 256 cells" "<= 16 ms"
