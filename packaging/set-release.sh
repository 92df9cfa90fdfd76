#!/bin/sh
# Makes the unpacked source tree SOURCE_DIR the package of the Debian
# release that OS_RELEASE (by default /etc/os-release) names:
#
#   packaging/set-release.sh SOURCE_DIR [OS_RELEASE]
#
# A stable release NN gets a changelog entry of version <base>~debNNu1 on
# top, so that the builds of all releases sort by release, and testing's
# plain <base> the newest; testing and unstable get none. An entry made
# for another release is dropped first. The new entry has the maintainer
# of the one below it, and its date a second later (an entry must be newer
# than the last), so SOURCE_DATE_EPOCH still comes from the tree. The control
# file's Standards-Version becomes the one the release's lintian knows as
# current (a newer one is a warning there).
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    sed -n '2,5s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
tree=$1
os_release=${2:-/etc/os-release}
changelog=$tree/debian/changelog
control=$tree/debian/control

# VERSION_ID is the stable release's number; testing and unstable have none.
# shellcheck source=/dev/null
release=$(. "$os_release" && echo "${VERSION_ID:-}")
# shellcheck source=/dev/null
codename=$(. "$os_release" && echo "${VERSION_CODENAME:-}")
case "$release" in
    ""|*[!0-9]*) release="" ;;
esac
case "$release" in
    12) standards=4.6.2 ;;
    13) standards=4.7.2 ;;
    "") standards=4.7.4 ;;
    *) echo "set-release.sh: no Standards-Version known for Debian $release" >&2; exit 1 ;;
esac

top=$(dpkg-parsechangelog --file "$changelog" --show-field Version)
case "$top" in
    *~deb[0-9]*u[0-9]*)
        # The first entry, up to the line before the second one's heading.
        awk 'NR > 1 && /^[a-z0-9]/ { keep = 1 } keep' "$changelog" > "$changelog.new"
        mv "$changelog.new" "$changelog" ;;
esac
base=$(dpkg-parsechangelog --file "$changelog" --show-field Version)
case "$base" in
    *~deb[0-9]*u[0-9]*) echo "set-release.sh: two release entries on top of $changelog" >&2; exit 1 ;;
esac

if [ -n "$release" ]; then
    source=$(dpkg-parsechangelog --file "$changelog" --show-field Source)
    maintainer=$(dpkg-parsechangelog --file "$changelog" --show-field Maintainer)
    date=$(LC_ALL=C date --utc --rfc-email --date="@$(($(dpkg-parsechangelog --file "$changelog" --show-field Timestamp) + 1))")
    {
        printf '%s (%s~deb%su1) %s; urgency=medium\n\n' "$source" "$base" "$release" "$codename"
        printf '  * Built for Debian %s (%s).\n\n' "$release" "$codename"
        printf ' -- %s  %s\n\n' "$maintainer" "$date"
        cat "$changelog"
    } > "$changelog.new"
    mv "$changelog.new" "$changelog"
fi
sed -i "s/^Standards-Version: .*/Standards-Version: $standards/" "$control"
dpkg-parsechangelog --file "$changelog" --show-field Version
