#!/usr/bin/env bash
# The committed PNG icons are what tools/render-icons.sh makes of the SVG
# now, pixel for pixel, each of its own size.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
fresh="$(mktemp -d)"
trap 'rm -rf "$fresh"' EXIT
bash "$here/tools/render-icons.sh" "$fresh"
status=0
for size in 16 22 24 32 48 64 128 256; do
    committed="$here/packaging/icons/${size}x${size}/cz.autoautomobil.auto.png"
    geometry="$(identify -format '%wx%h' "$committed")"
    if [ "$geometry" != "${size}x${size}" ]; then
        echo "FAIL: $committed is $geometry, expected ${size}x${size}"; status=1; continue
    fi
    # compare prints the number of differing pixels on stderr.
    differing="$(compare -metric AE "$committed" "$fresh/${size}x${size}/cz.autoautomobil.auto.png" null: 2>&1 || true)"
    if [ "$differing" != "0" ]; then
        echo "FAIL: ${size}x${size}: $differing pixels differ from the SVG's rendering (run tools/render-icons.sh)"
        status=1
    fi
done
[ $status -eq 0 ] && echo "8 icons match the SVG"
exit $status
