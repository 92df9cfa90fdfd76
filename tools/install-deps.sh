#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: tools/install-deps.sh [build|test|package|bench|coverage|all]   (default: all)
set -euo pipefail

build=(cmake make g++ qt6-base-dev qt6-base-private-dev libwayland-dev pkgconf
       qt6-translations-l10n libgl-dev fonts-dejavu-core)
# The tests' own build dependencies, which the package build needs too.
test_build=(libgtest-dev libgmock-dev)
test=("${test_build[@]}" clang libclang-rt-14-dev clang-format clang-tidy
      xvfb xauth dbus dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi xdotool libxtst6 x11-utils openbox imagemagick
      orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libao4)
bench=(libbenchmark-dev xvfb dbus-daemon libxcb1-dev libxcb-damage0-dev pkgconf)
coverage=(gcovr)
# make package: dpkg-buildpackage with debhelper; the package's build
# dependencies are those of debian/control (build and test above, and
# appstream, whose version says whether the package overrides a lintian tag).
package=(dpkg-dev debhelper git appstream)
# The packages' checks (lintian, readelf), the reproducibility builds
# (faketime, diffoscope), the autopkgtest and the builds on Debian 12, 13
# and testing in fresh roots of each (debootstrap, which makes testing's
# root with its sid script, and debian-archive-keyring, which checks them;
# unshare of util-linux; dpkg-source of dpkg-dev), and the end-to-end runs with Qt's Wayland platform under weston, GNOME's mutter
# and KDE's KWin (kwin-wayland, with Breeze for the frames it draws); the
# other architectures' build-time tests through qemu-user-static, which
# binfmt-support's update-binfmts registers (the cross compilers are
# installed in the build roots, not here).
package_test=(lintian binutils desktop-file-utils appstream man-db librsvg2-bin debootstrap debian-archive-keyring util-linux
              faketime diffoscope autopkgtest weston qt6-wayland mutter kwin-wayland kwin-style-breeze
              qemu-user-static binfmt-support)

case "${1:-all}" in
    build) wanted=("${build[@]}") ;;
    test) wanted=("${build[@]}" "${test[@]}" "${package[@]}" "${package_test[@]}") ;;
    package) wanted=("${build[@]}" "${test_build[@]}" "${package[@]}") ;;
    bench) wanted=("${build[@]}" "${bench[@]}") ;;
    coverage) wanted=("${build[@]}" "${test[@]}" "${coverage[@]}") ;;
    all) wanted=("${build[@]}" "${test[@]}" "${package[@]}" "${package_test[@]}" "${bench[@]}" "${coverage[@]}") ;;
    *) echo "usage: $0 [build|test|package|bench|coverage|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
