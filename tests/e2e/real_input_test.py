#!/usr/bin/python3
"""real_input.press as the X server's clients see it: on a private Xvfb with
its default keymap, xev on the root window reads each key pressed, with the
modifiers held then. Keypad keys come with no modifier at all (xkb-data 2.48
lists Alt first for the keypad minus's first level)."""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import real_input  # noqa: E402

SHIFT, CONTROL = 0x1, 0x4  # X.h ShiftMask, ControlMask

# (keys given to press, the keysym that a client reads from the key, the
# modifiers held while it is down)
KEYS = [
    ("KP_Subtract", "KP_Subtract", 0),
    ("KP_Home", "KP_Home", 0),
    ("KP_Up", "KP_Up", 0),
    ("KP_Enter", "KP_Enter", 0),
    ("KP_Add", "KP_Add", 0),
    ("Escape", "Escape", 0),
    ("shift+Tab", "ISO_Left_Tab", SHIFT),
    ("ctrl+a", "a", CONTROL),
    ("space", "space", 0),
]

MODIFIER_KEYS = ("Shift_L", "Control_L", "Alt_L", "Super_L")

_PRESS = re.compile(r"KeyPress event.*?state (0x[0-9a-f]+), keycode \d+ \(keysym 0x[0-9a-f]+, (\w+)\)", re.S)


class PressTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        read, write = os.pipe()
        # -noreset: a server resetting as its last client (xev) leaves refuses the next one.
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "320x240x24",
                                     "-nolisten", "tcp", "-noreset"], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as displayfd:
            number = displayfd.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        cls.saved_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = ":" + number

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.terminate()
        cls.xvfb.wait()
        if cls.saved_display is None:
            os.environ.pop("DISPLAY")
        else:
            os.environ["DISPLAY"] = cls.saved_display

    def pressed(self, key):
        """(keysym, state) of each key press that xev reads while key is pressed."""
        # Appended to whatever this end has just read: xev's writes share the
        # file's offset, which reading moves.
        with tempfile.TemporaryFile(mode="a+") as out:
            xev = subprocess.Popen(["xev", "-root", "-event", "keyboard"], stdout=out, stderr=subprocess.DEVNULL)

            def read():
                out.seek(0)
                return out.read()

            try:
                # xev says nothing until its first event: F12 (by xdotool)
                # until it is heard tells that xev listens.
                deadline = time.monotonic() + 10
                while "KeyRelease" not in read():
                    self.assertIsNone(xev.poll(), "xev ended")
                    self.assertLess(time.monotonic(), deadline, "xev did not start")
                    subprocess.run(["xdotool", "key", "F12"], check=True)
                    time.sleep(0.1)
                time.sleep(0.2)
                start = len(read())
                real_input.press(key)
                deadline = time.monotonic() + 10
                while read()[start:].count("KeyRelease") < key.count("+") + 1:
                    self.assertLess(time.monotonic(), deadline, f"xev did not read {key}'s release")
                    time.sleep(0.05)
            finally:
                xev.terminate()
                xev.wait()
            return [(name, int(state, 16)) for state, name in _PRESS.findall(read()[start:])]

    def test_each_key_pressed_with_only_the_modifiers_named(self):
        for key, keysym, state in KEYS:
            with self.subTest(key=key):
                presses = self.pressed(key)
                self.assertEqual([p for p in presses if p[0] not in MODIFIER_KEYS], [(keysym, state)],
                                 f"{key}: xev read {presses}")

    def test_a_name_no_key_gives_unmodified_is_refused(self):
        # On the default keymap, the keypad's 7 is KP_Home's second level.
        with self.assertRaisesRegex(AssertionError, "KP_7"):
            real_input.press("KP_7")


if __name__ == "__main__":
    unittest.main()
