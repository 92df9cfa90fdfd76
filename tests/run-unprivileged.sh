#!/usr/bin/env bash
# Runs a test program as an ordinary user, so that cases about file
# permissions are not skipped when the suite runs as root (as in CI).
# Exits 77 (skipped) when there is no way to drop to the user nobody.
set -u
program="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
    echo "setpriv is missing: cannot run as nobody" >&2
    exit 77
fi
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
if ! "${as_nobody[@]}" test -x "$program"; then
    echo "the user nobody cannot reach $program" >&2
    exit 77
fi
exec env TMPDIR=/tmp "${as_nobody[@]}" "$program" "$@"
