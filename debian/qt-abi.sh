#!/bin/sh
# Prints the Depends entry that binds PROGRAM to the Qt release it was built
# with, when it uses Qt's private API, whose ABI holds within one release
# only; prints nothing when it does not. Private API is used when the
# program's dynamic symbols reference the Qt_6_PRIVATE_API version, or when
# an object of it (OBJDIR, its tests aside) included a private Qt header
# (a class of qpa/ used through its virtual functions leaves no symbol).
#   debian/qt-abi.sh PROGRAM OBJDIR
set -eu
program=$1
objdir=$2

why=""
if readelf --dyn-syms --wide "$program" | grep -q '@Qt_6_PRIVATE_API'; then
    why="its dynamic symbols reference Qt_6_PRIVATE_API"
else
    header=$(find "$objdir" -path "$objdir/tests" -prune -o -name '*.o.d' -print \
             | xargs -r grep -h -o -E '/qt6/Qt[A-Za-z]+/[0-9.]+/Qt[A-Za-z]+/(private|qpa)/[^ ]+' \
             | sort -u | head -n 1)
    if [ -n "$header" ]; then
        why="it was compiled with the private header $header"
    fi
fi
if [ -z "$why" ]; then
    echo "qt-abi.sh: $program uses no private Qt API: no Qt release pinned" >&2
    exit 0
fi

# Debian 12's libqt6core6 provides qt6-base-abi (= <release>); Debian 13's
# libqt6core6t64 provides qt6-base-private-abi (= <release>).
abi=$(dpkg-query --show --showformat='${db:Status-Abbrev}|${Provides}\n' 'libqt6core6*' \
      | sed -n 's/^ii *|//p' | tr ',' '\n' | sed 's/^ *//; s/ *$//' \
      | grep -E '^qt6-base(-private)?-abi \(= [^)]+\)$' | sort -u)
if [ "$(printf '%s\n' "$abi" | grep -c .)" -ne 1 ]; then
    echo "qt-abi.sh: $program uses Qt's private API ($why)," \
         "but the installed libqt6core6* provides no single qt6-base-abi or qt6-base-private-abi: '$abi'" >&2
    exit 1
fi
echo "qt-abi.sh: $program uses Qt's private API ($why): Depends on $abi" >&2
echo "$abi"
