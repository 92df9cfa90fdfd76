#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each one for SECONDS seconds, starting
# from a scratch copy of its committed seed corpus (fuzz/corpus/<target>) and
# the fixture files of tests/data/; the committed folders are never written to.
# Usage: tools/run-fuzzers.sh SECONDS [TARGET ...]
#   FUZZ_BUILD_DIR  build directory (default build/fuzz, the fuzz preset's)
#   FUZZ_MAX_LEN    largest input libFuzzer tries (default: libFuzzer's own)
# Crash inputs are kept in <build dir>/fuzz-artifacts/<target>/. Exits
# non-zero if any target finds a crash, a leak or a timeout.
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

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failed=()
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
    echo "== $target: $seconds s"
    if "$build/fuzz/$target" "${options[@]}" "$corpus" 2>"$scratch/$target.log"; then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/$target.log" || true
        tail -n 1 "$scratch/$target.log" | grep -q '^Done' || tail -n 3 "$scratch/$target.log"
    else
        echo "!! $target failed; log follows, crash input in $artifacts/"
        tail -n 60 "$scratch/$target.log"
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found failures in: ${failed[*]}" >&2
    exit 1
fi
echo "All fuzz targets ran $seconds s without a failure."
