#!/usr/bin/python3
"""End-to-end tests of the built program: each scenario starts the program in
a private desktop (Xvfb with or without a window manager, or a Wayland
compositor; D-Bus, accessibility bus), drives it through its buttons, file
dialog and error box by their accessible names or by real clicks and
keystrokes, reads its move list and compares the board in a capture of its
window pixel for pixel.

  run_e2e.py --program auto --paint-board paint_board [--desktop D] [--scenario NAME ...]
  run_e2e.py --program auto --paint-board paint_board --screenshot docs/screenshot.png
  run_e2e.py --list

Without --scenario, the scenarios that scenario_table.py lists for the
desktop run; --list prints that table for CMake. Every scenario runs in a
child process of its own (harness.py). Exit status 0 when every scenario
passed, 77 when the desktop cannot run on this system.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
import scenario_table  # noqa: E402
from desktops import DESKTOPS  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", help="the built auto program")
    parser.add_argument("--paint-board", help="the paint_board tool (for the scenarios that need it)")
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="none",
                        help="where the program runs: none (no window manager), openbox, weston, mutter, kwin")
    parser.add_argument("--scenario", action="append", choices=sorted(scenario_table.SCENARIOS),
                        help="run only these (on any desktop)")
    parser.add_argument("--screenshot", help="load the examples and write the whole window to this PNG")
    parser.add_argument("--artifacts", help="folder for the pictures of a failing comparison")
    parser.add_argument("--keep", action="store_true", help="keep each run's private folder")
    parser.add_argument("--reply-limit", type=float, default=1.5,
                        help="seconds within which Orca must speak what a key did (default 1.5)")
    parser.add_argument("--list", action="store_true", help="print each scenario with its desktops and flags")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.list:
        sys.stdout.write(scenario_table.listing())
        return 0
    if not args.program:
        parser.error("--program is required")
    for option in ("program", "artifacts", "paint_board", "screenshot"):
        if getattr(args, option):
            setattr(args, option, os.path.abspath(getattr(args, option)))

    if args.child:
        return harness.run_child(args)
    names = ["screenshot"] if args.screenshot else (
        args.scenario or [e.name for e in scenario_table.TABLE if args.desktop in e.desktops])
    return harness.run_children(args, names, os.path.abspath(__file__))


if __name__ == "__main__":
    sys.exit(main())
