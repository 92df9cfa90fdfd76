#!/usr/bin/env bash
# Builds the Debian source and binary packages out of the tree, with
# dpkg-buildpackage and debian/:
#
#   packaging/build-package.sh [--tree TREE-ISH] [--touch DATE] OUTPUT_DIR
#
# The tracked files, as they stand in the work tree (or as TREE-ISH has
# them), are exported to OUTPUT_DIR/auto-<version>/ and built there, so
# that nothing of the work tree's own build/ folder comes in; the version
# is that of the machine's Debian release (packaging/set-release.sh).
# --touch sets every exported file's time to DATE (touch -d). OUTPUT_DIR is
# emptied first; the .dsc, .tar.xz, .buildinfo, .changes and .deb files
# land in it, source-tree holds the id of the tree built and version the
# package's version.
# DEB_BUILD_OPTIONS is passed on (nocheck, noopt, nostrip, parallel=N);
# parallel defaults to JOBS, else the number of cores. The build's output
# is also kept in OUTPUT_DIR/build.log.
set -euo pipefail

tree=""
touch_date=""
while [ $# -gt 1 ]; do
    case "$1" in
        --tree) tree="$2"; shift 2 ;;
        --touch) touch_date="$2"; shift 2 ;;
        *) break ;;
    esac
done
if [ $# -ne 1 ]; then
    sed -n '2,15s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi

top="$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
out="$(realpath -m "$1")"

# The work tree's tracked files with their changes, as a commit that no
# branch points at (git stash create), or HEAD when nothing changed.
if [ -z "$tree" ]; then
    tree="$(git -C "$top" stash create)"
    tree="${tree:-HEAD}"
fi

rm -rf "$out"
mkdir -p "$out"
# The tree built, by its id, for a later build of the same files.
git -C "$top" rev-parse "$tree^{tree}" > "$out/source-tree"
git -C "$top" archive --format=tar --prefix="auto/" "$tree" | tar -x -C "$out"
version="$(sh "$out/auto/packaging/set-release.sh" "$out/auto")"
source_dir="$out/auto-$version"
mv "$out/auto" "$source_dir"
echo "$version" > "$out/version"
if [ -n "$touch_date" ]; then
    find "$source_dir" -exec touch --no-dereference --date="$touch_date" {} +
fi

case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${JOBS:-$(nproc)}" ;;
esac
cd "$source_dir"
dpkg-buildpackage --unsigned-source --unsigned-changes 2>&1 | tee "$out/build.log"
