#!/usr/bin/env bash
# Two builds of one source tree give byte-identical .deb files, though they
# differ in everything a build must not depend on: the folder (and the
# length of its path), the date (the second runs 400 days ahead, under
# faketime), the files' times, the time zone and the umask. Both builds
# skip the tests (nocheck), which must not change the packages either: when
# PACKAGE_DIR holds the packages `make package` built, with its tests, from
# the same tree, they are compared too. A difference is shown by diffoscope.
#
#   reproducible.sh WORK_DIR [PACKAGE_DIR]
#
# The tree is PACKAGE_DIR/source-tree when it is there (the tree `make
# package` built), else the work tree as it stands.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../build-package.sh"
work="$(realpath -m "$1")"
made="${2:-}"

if [ -n "$made" ] && [ -f "$made/source-tree" ]; then
    tree="$(cat "$made/source-tree")"
else
    made=""
    tree="$(git -C "$here" stash create)"
    tree="${tree:-HEAD}"
fi
rm -rf "$work"
mkdir -p "$work"
first="$work/a"
second="$work/second/in/a/folder/of/a/longer/name"

started=$SECONDS
(umask 0022 && export TZ=UTC DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" &&
    bash "$build" --tree "$tree" --touch "2001-02-03 04:05:06 UTC" "$first") > "$work/first.log" 2>&1 ||
    { tail -40 "$work/first.log"; echo "FAIL: the first build failed ($work/first.log)"; exit 1; }
echo "first build: $((SECONDS - started)) s"
started=$SECONDS
(umask 0002 && export TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" &&
    faketime -f "+400d" bash "$build" --tree "$tree" --touch "2019-08-07 06:05:04 UTC" "$second") \
    > "$work/second.log" 2>&1 ||
    { tail -40 "$work/second.log"; echo "FAIL: the second build failed ($work/second.log)"; exit 1; }
echo "second build, 400 days later: $((SECONDS - started)) s"
grep -q "^dpkg-buildpackage: info: full upload" "$work/second.log"
# The faked date reached the build: the .buildinfo records it.
if ! grep -q "^Build-Date: .*$(TZ=Pacific/Kiritimati date -d '+400 days' +%Y)" "$second"/*.buildinfo; then
    echo "FAIL: the second build did not run at the faked date"; exit 1
fi

status=0
compare() {
    local a="$1" b="$2"
    if cmp -s "$a" "$b"; then
        echo "identical: $(sha256sum "$a" | cut -d' ' -f1)  $(basename "$a")"
    else
        echo "FAIL: $a and $b differ:"
        sha256sum "$a" "$b"
        diffoscope --text "$work/diffoscope-$(basename "$a").txt" "$a" "$b" || true
        head -c 20000 "$work/diffoscope-$(basename "$a").txt"
        status=1
    fi
}
debs=$(cd "$first" && ls ./*.deb)
if [ "$(cd "$second" && ls ./*.deb)" != "$debs" ] || [ -z "$debs" ]; then
    echo "FAIL: the builds made different packages: $(ls "$first"/*.deb "$second"/*.deb)"
    exit 1
fi
for deb in $debs; do
    compare "$first/$deb" "$second/$deb"
    if [ -n "$made" ]; then
        compare "$first/$deb" "$made/$deb"
    fi
done
[ $status -eq 0 ] && echo "the .deb files of two builds are byte for byte the same"
exit $status
