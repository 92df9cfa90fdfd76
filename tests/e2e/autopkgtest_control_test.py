#!/usr/bin/python3
"""debian/tests/control runs, on each desktop, the scenarios that
scenario_table.py gives it (autopkgtest_control.py), and the writing of its
--scenario lines changes nothing else in the file."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import autopkgtest_control  # noqa: E402

with open(autopkgtest_control.CONTROL, encoding="utf-8") as f:
    COMMITTED = f.read()
# The file as the table writes it: the ground of the edits below, so that a
# stale committed file fails the first test alone.
WRITTEN = autopkgtest_control.generate(COMMITTED)

# Edits of the file that the writing undoes: its scenario lists.
UNDONE = [
    ("a scenario dropped", " --scenario orca_error_is_alert\n", ""),
    ("a scenario the table runs elsewhere added", '"$AUTOPKGTEST_ARTIFACTS/mutter"\n',
     '"$AUTOPKGTEST_ARTIFACTS/mutter"\n --scenario minimum_size\n'),
    ("a model scenario of make test added", " --scenario konec_exits\n",
     " --scenario konec_exits\n --scenario huge_track_bounded_memory\n"),
    ("two scenarios swapped", " --scenario every_control_visible\n --scenario close_box_exits\n",
     " --scenario close_box_exits\n --scenario every_control_visible\n"),
]
# Edits that it keeps: the rest of the file.
KEPT = [
    ("a comment", "# On X, under the openbox window manager.", "# On X, under openbox."),
    ("a dependency", "         openbox,\n", "         openbox,\n         xterm,\n"),
    ("a restriction", "Restrictions: allow-stderr, skippable", "Restrictions: allow-stderr, skippable, flaky"),
    ("the command's other lines", '--artifacts "$AUTOPKGTEST_ARTIFACTS/weston"',
     '--artifacts "$AUTOPKGTEST_ARTIFACTS/weston" --keep'),
]


def edited(old, new):
    """The written file with its first old replaced by new."""
    if old not in WRITTEN:
        raise AssertionError(f"the control file holds no {old!r}")
    return WRITTEN.replace(old, new, 1)


class ControlTest(unittest.TestCase):
    def test_committed_file_is_the_tables(self):
        diff = autopkgtest_control.difference(COMMITTED, "debian/tests/control")
        self.assertEqual(diff, "", "debian/tests/control differs from scenario_table.py "
                                   "(run `make autopkgtest-control`):\n" + diff)

    def test_scenario_lists_are_written_again(self):
        for what, old, new in UNDONE:
            with self.subTest(what):
                text = edited(old, new)
                self.assertNotEqual(text, WRITTEN)
                self.assertEqual(autopkgtest_control.generate(text), WRITTEN)

    def test_every_scenario_line_removed_is_written_again(self):
        text = "".join(line for line in WRITTEN.splitlines(True) if not line.startswith(" --scenario "))
        self.assertEqual(autopkgtest_control.generate(text), WRITTEN)

    def test_the_rest_of_the_file_is_kept(self):
        for what, old, new in KEPT:
            with self.subTest(what):
                text = edited(old, new)
                self.assertNotEqual(text, WRITTEN)
                self.assertEqual(autopkgtest_control.generate(text), text)

    def test_a_desktop_without_its_test_is_refused(self):
        start = WRITTEN.index("# KDE's KWin")
        with self.assertRaisesRegex(ValueError, "no Test-Command for kwin"):
            autopkgtest_control.generate(WRITTEN[:start])


if __name__ == "__main__":
    unittest.main()
