#!/usr/bin/env bash
# The built program's answers in a terminal, with no display at all:
#   command_line_test.sh PROGRAM VERSION
# --help and --version as the first argument answer on standard output and
# exit 0 before Qt starts; with any other arguments Qt starts as always,
# which with no display ends in xcb's "could not connect to display".
set -u
program="$1"
version="$2"
ulimit -c 0

help_first_line="Použití: auto [--help | --version]"

# arguments (one string, split on spaces) | what they ask for
cases=(
    "--help|help"
    "--version|version"
    "--help -platform offscreen|help"
    "--version --help|version"
    "|window"
    "-h|window"
    "--HELP|window"
    "--help=1|window"
    "-version|window"
    "x --version|window"
    "-platform offscreen --help|window"
)

failures=0
fail() {
    echo "FAIL [$1]: $2"
    failures=$((failures + 1))
}

out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT

run() {
    # No display of any kind, and Qt told to use X: the window cannot open.
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@" >"$out" 2>"$err"
}

for row in "${cases[@]}"; do
    arguments="${row%|*}"
    asked="${row#*|}"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    # (the shell's own word on the abort goes nowhere)
    run $arguments 2>/dev/null
    status=$?
    case "$asked" in
        help)
            [ "$status" -eq 0 ] || fail "$arguments" "exit status $status, expected 0"
            [ "$(head -n 1 "$out")" = "$help_first_line" ] || fail "$arguments" "first line $(head -n 1 "$out")"
            grep -q '^  --help  ' "$out" || fail "$arguments" "the help does not list --help"
            grep -q '^  --version  ' "$out" || fail "$arguments" "the help does not list --version"
            [ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\n' ] || fail "$arguments" "no line end at the end"
            [ ! -s "$err" ] || fail "$arguments" "standard error: $(cat "$err")"
            ;;
        version)
            [ "$status" -eq 0 ] || fail "$arguments" "exit status $status, expected 0"
            [ "$(cat "$out")" = "auto (Auto - automobil) $version" ] || fail "$arguments" "printed $(cat "$out")"
            [ "$(wc -l <"$out")" -eq 1 ] || fail "$arguments" "not one line"
            [ ! -s "$err" ] || fail "$arguments" "standard error: $(cat "$err")"
            ;;
        window)
            [ "$status" -ne 0 ] || fail "$arguments" "exit status 0 with no display"
            grep -q 'could not connect to display' "$err" || fail "$arguments" "Qt did not try the display: $(cat "$err")"
            [ ! -s "$out" ] || fail "$arguments" "standard output: $(cat "$out")"
            ;;
    esac
done

# An answer that cannot be written is an error, told on standard error.
for option in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$option" >/dev/full 2>"$err"
    status=$?
    [ "$status" -eq 1 ] || fail "$option >/dev/full" "exit status $status, expected 1"
    grep -q '^auto: ' "$err" || fail "$option >/dev/full" "standard error: $(cat "$err")"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "every case answered as expected"
