#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for SECONDS seconds (as many
# at once as there are cores, each on one), starting
# from a scratch copy of its committed seed corpus (fuzz/corpus/<target>) and
# the fixture files of tests/data/; the committed folders are never written to.
# Usage: tools/run-fuzzers.sh SECONDS [TARGET ...]
#   FUZZ_BUILD_DIR  build directory (default build/fuzz, the fuzz preset's)
#   FUZZ_MAX_LEN    largest input libFuzzer tries (default: libFuzzer's own)
#   FUZZ_WORKERS    if set (a number of cores, or "all"): a campaign. The
#                   targets run side by side in libFuzzer's fork mode,
#                   fuzz_integer (the fastest by far) on one worker and the
#                   others sharing the rest; a finding does not stop it.
# Crash inputs are kept in <build dir>/fuzz-artifacts/<target>/. Prints each
# target's runs and runs a second; exits non-zero if any target finds a
# crash, a leak or a timeout.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: $0 SECONDS [TARGET ...]}"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_map_load fuzz_replay fuzz_integer)
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"

if [ "$build" = "$root/build/fuzz" ]; then
    (cd "$root" && cmake --preset fuzz >/dev/null)
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        "-DAUTO_SANITIZERS=address;undefined" \
        -DAUTO_BUILD_UI=OFF -DAUTO_BUILD_TESTS=OFF -DAUTO_BUILD_FUZZERS=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Workers of each target in a campaign.
declare -A workers=()
if [ -n "${FUZZ_WORKERS:-}" ]; then
    cores="$FUZZ_WORKERS"
    [ "$cores" != all ] || cores="$(nproc)"
    slow=0
    for target in "${targets[@]}"; do [ "$target" = fuzz_integer ] || slow=$((slow + 1)); done
    for target in "${targets[@]}"; do
        if [ "$target" = fuzz_integer ] && [ "$slow" -gt 0 ]; then
            workers[$target]=1
        else
            share=$(((cores - (${#targets[@]} - slow)) / (slow > 0 ? slow : 1)))
            workers[$target]=$((share > 0 ? share : 1))
        fi
    done
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

touch "$scratch/start" # findings of this run are newer
failed=()
pids=()
for target in "${targets[@]}"; do
    corpus="$scratch/$target"
    mkdir -p "$corpus"
    cp "$root/fuzz/corpus/$target/." "$corpus/" -r
    # The fixture files of tests/data/ seed the map loader, and each map
    # followed by a NUL and the track of the same name seeds the replay.
    for map in "$root"/tests/data/*.map; do
        name="$(basename "$map" .map)"
        case "$target" in
            fuzz_map_load) cp "$map" "$corpus/data-$name" ;;
            fuzz_replay)
                if [ -f "${map%.map}.track" ]; then
                    { cat "$map"; printf '\0'; cat "${map%.map}.track"; } >"$corpus/data-$name"
                fi ;;
        esac
    done
    artifacts="$build/fuzz-artifacts/$target"
    mkdir -p "$artifacts"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$artifacts/")
    [ -z "${FUZZ_MAX_LEN:-}" ] || options+=(-max_len="$FUZZ_MAX_LEN")
    if [ -n "${FUZZ_WORKERS:-}" ]; then
        options+=(-fork="${workers[$target]}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
        echo "== $target: $seconds s, ${workers[$target]} workers"
        "$build/fuzz/$target" "${options[@]}" "$corpus" >"$scratch/$target.log" 2>&1 &
        pids+=($!)
        continue
    fi
    # A target keeps one core busy: as many run at once as there are cores.
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    echo "== $target: $seconds s"
    { status=0
      "$build/fuzz/$target" "${options[@]}" "$corpus" 2>"$scratch/$target.log" || status=$?
      echo "$status" >"$scratch/$target.status"; } &
done
[ -n "${FUZZ_WORKERS:-}" ] || wait

for target in "${targets[@]}"; do
    [ -z "${FUZZ_WORKERS:-}" ] || break
    echo "== $target"
    if [ "$(cat "$scratch/$target.status")" = 0 ]; then
        grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' \
            "$scratch/$target.log" || true
        grep -q '^Done' "$scratch/$target.log" || tail -n 3 "$scratch/$target.log"
    else
        echo "!! $target failed; log follows, crash input in $build/fuzz-artifacts/$target/"
        tail -n 60 "$scratch/$target.log"
        failed+=("$target")
    fi
done

# A campaign's summary: fork mode's last status line counts the runs of all
# workers and the seconds so far ("#<runs>: ... time: <seconds>s ..."); its
# own exec/s is that of the last job only.
if [ -n "${FUZZ_WORKERS:-}" ]; then
    status=0
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    for target in "${targets[@]}"; do
        artifacts="$build/fuzz-artifacts/$target"
        cp "$scratch/$target.log" "$artifacts/campaign.log"
        last="$(grep -E '^#[0-9]+: ' "$scratch/$target.log" | tail -n 1)"
        runs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
        time="$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")"
        rate=$([ -n "$runs" ] && [ "${time:-0}" -gt 0 ] && echo $((runs / time)) || echo "?")
        found="$(find "$artifacts" -maxdepth 1 -type f -newer "$scratch/start" \( -name 'crash-*' -o -name 'leak-*' \
            -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)"
        printf '%-14s %12s runs %8s runs/s (%s workers) %s findings\n' "$target" "${runs:-?}" "${rate:-?}" \
            "${workers[$target]}" "$found"
        if [ "$found" -gt 0 ] || [ -z "$last" ]; then
            echo "!! $target: see $artifacts/ (campaign.log, findings)"
            failed+=("$target")
        fi
    done
    [ "$status" -eq 0 ] || [ ${#failed[@]} -gt 0 ] || failed+=("(a target exited non-zero)")
fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found failures in: ${failed[*]}" >&2
    exit 1
fi
echo "All fuzz targets ran $seconds s without a failure."
