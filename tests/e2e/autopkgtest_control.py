#!/usr/bin/python3
"""The --scenario lines of debian/tests/control, written from
scenario_table.py: each desktop's Test-Command runs the scenarios whose row
names that desktop among its autopkgtest desktops, in the table's order.
Everything else in the file (comments, the other fields, the command's
other lines) stays as it is. The file is committed as written: autopkgtest
reads it from the source package.

  autopkgtest_control.py [--control FILE]          exit 1, with a diff, if FILE differs
  autopkgtest_control.py [--control FILE] --write  rewrite FILE (make autopkgtest-control)
"""

import argparse
import difflib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import scenario_table  # noqa: E402

CONTROL = os.path.join(HERE, "..", "..", "debian", "tests", "control")
SCENARIO_LINE = re.compile(r"^ --scenario \S+$")
DESKTOP = re.compile(r"^Test-Command: .*\brun_e2e\.py .*--desktop (\S+)")


def scenarios_on(desktop):
    return [e.name for e in scenario_table.TABLE if desktop in e.autopkgtest]


def generate(text):
    """text with each e2e Test-Command's --scenario lines replaced by the
    table's, placed after the command's other lines. Raises ValueError
    when a desktop of the table has no Test-Command, or one has none of
    the table's scenarios."""
    out, seen = [], []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        match = DESKTOP.match(lines[i])
        if not match:
            out.append(lines[i])
            i += 1
            continue
        end = i + 1
        while end < len(lines) and lines[end].startswith((" ", "\t")):
            end += 1
        desktop = match.group(1)
        seen.append(desktop)
        names = scenarios_on(desktop)
        if not names:
            raise ValueError(f"the table names no autopkgtest scenario for {desktop}'s Test-Command")
        out += [line for line in lines[i:end] if not SCENARIO_LINE.match(line)]
        out += [f" --scenario {name}" for name in names]
        i = end
    missing = sorted({d for e in scenario_table.TABLE for d in e.autopkgtest} - set(seen))
    if missing:
        raise ValueError(f"debian/tests/control has no Test-Command for {', '.join(missing)}")
    duplicated = sorted({d for d in seen if seen.count(d) > 1})
    if duplicated:
        raise ValueError(f"debian/tests/control has more than one Test-Command for {', '.join(duplicated)}")
    return "\n".join(out)


def difference(text, path):
    """A unified diff from text to what the table gives, or "" if none."""
    return "".join(difflib.unified_diff(text.splitlines(True), generate(text).splitlines(True),
                                        path, "from scenario_table.py"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--control", default=os.path.normpath(CONTROL), help="the control file")
    parser.add_argument("--write", action="store_true", help="rewrite the file from the table")
    args = parser.parse_args()
    with open(args.control, encoding="utf-8") as f:
        text = f.read()
    try:
        if args.write:
            written = generate(text)
            if written != text:
                with open(args.control, "w", encoding="utf-8") as f:
                    f.write(written)
                print(f"wrote {args.control}")
            return 0
        diff = difference(text, args.control)
    except ValueError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    if diff:
        sys.stdout.write(diff)
        print(f"FAIL: {args.control} differs from scenario_table.py: run `make autopkgtest-control`",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
