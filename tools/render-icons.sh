#!/usr/bin/env bash
# Renders the program's icon, packaging/icons/cz.autoautomobil.auto.svg, as
# the PNGs committed beside it, one per hicolor size:
#   packaging/icons/<N>x<N>/cz.autoautomobil.auto.png
# Run it after changing the SVG (needs rsvg-convert, package librsvg2-bin).
# Usage: tools/render-icons.sh [OUTPUT_FOLDER]   (default: packaging/icons)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
svg="$here/packaging/icons/cz.autoautomobil.auto.svg"
out="${1:-$here/packaging/icons}"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$out/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$out/${size}x${size}/cz.autoautomobil.auto.png" "$svg"
done
