#!/bin/sh
# Installs the Debian packages the end-to-end tests (tests/e2e) need, when
# any is missing: apt-get as root, sudo apt-get otherwise.
set -eu

packages="xvfb xauth dbus dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi xdotool imagemagick"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    apt_get="apt-get"
else
    apt_get="sudo apt-get"
fi
echo "Installing:$missing"
$apt_get update
DEBIAN_FRONTEND=noninteractive $apt_get install -y --no-install-recommends $missing
