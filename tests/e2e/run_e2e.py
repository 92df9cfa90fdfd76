#!/usr/bin/python3
"""End-to-end tests of the built program: each scenario starts the program in
a private desktop (Xvfb with or without a window manager, D-Bus,
accessibility bus), drives it through its buttons, file dialog and error box
by their accessible names or by real clicks and keystrokes, reads its move
list and compares the board in a capture of its window pixel for pixel.

  run_e2e.py --program auto --paint-board paint_board [--desktop none|openbox] [--scenario NAME ...]
  run_e2e.py --program auto --screenshot docs/screenshot.png

Every scenario runs in a child process of its own, so that each one's AT-SPI
client talks to its own buses. Exit status 0 when every scenario passed.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from desktop_session import DesktopSession, wait_until  # noqa: E402
from desktops import DESKTOPS, SCREEN  # noqa: E402
import real_input  # noqa: E402
import xwindows  # noqa: E402
# Role constants only: the accessibility bus is reached on the first call.
import pyatspi  # noqa: E402
from picture import AQUA, BLACK, GREEN, LIME, RED, WHITE, YELLOW, Picture  # noqa: E402

EXAMPLES = os.path.normpath(os.path.join(HERE, "..", "..", "examples"))
BOARD_LEFT, BOARD_TOP, BOARD_SIZE = 136, 7, 240
# A pixel of the window's own background: between the move list (which ends
# at x = 128) and the board (which starts at x = 136).
BACKGROUND_SAMPLE = (132, 100)
SCENARIO_TIMEOUT = 120
# The exit status of a scenario whose desktop cannot run on this system
# (CTest's SKIP_RETURN_CODE).
SKIPPED = 77

DATA = os.path.normpath(os.path.join(HERE, "..", "data"))


def data_file(name):
    """A fixture file of tests/data/ as text."""
    with open(os.path.join(DATA, name), encoding="ascii", newline="") as f:
        return f.read()


# The worked example map, tests/data/corner-cells-24x30.map: 24 lines, the
# first and the last 30 cells long, those between empty. Row 0 (the bottom
# strip) holds "X" at column 2, "C" at 3 and "S" at 4; row 23 (the top
# strip) is 30 "." cells.
CORNER_CELLS_MAP = data_file("corner-cells-24x30.map")
# From the start (4, 0) one move of (1, 3) reaches (5, 3).
CORNER_CELLS_TRACK = data_file("corner-cells-24x30.track")


def worked_map_board():
    """The board after loading CORNER_CELLS_MAP, worked out by hand.

    R = 24, L = 30: a cell strip is 240 div 30 + 1 = 9 pixels wide starting
    at 8 i, and 255 div 24 + 1 = 11 pixel rows tall starting at
    ((24 - r - 1) * 240) div 24 = 10 (23 - r). Row 0 thus covers pixel rows
    230..240 (240 clipped) and row 23 rows 0..10. Each cell's ninth column
    is covered by the next cell, painted later. Rows 1..22 are empty and
    paint nothing: pixel rows 11..229 keep the white of the cleared board.
    """
    board = Picture(BOARD_SIZE, BOARD_SIZE, WHITE)
    board.fill_rect(0, 0, 239, 10, GREEN)  # row 23: 30 "." cells, the last one clipped at 239
    board.fill_rect(16, 230, 23, 239, BLACK)  # "X" (2, 0): 16..24, column 24 covered by "C"
    board.fill_rect(24, 230, 31, 239, RED)  # "C" (3, 0): 24..32, column 32 covered by "S"
    board.fill_rect(32, 230, 39, 239, AQUA)  # "S" (4, 0): 32..40, column 40 covered by " " (5, 0)
    return board


def worked_track_board():
    """CORNER_CELLS_MAP, then the car at (5, 3): pixel columns 40..48 (left =
    1200 div 30 = 40, right = 49 excluded), rows 20..30 (top = 2 * 240 div
    24 = 20, 240 div 24 + 1 = 11 rows)."""
    return worked_map_board().fill_rect(40, 20, 48, 30, YELLOW)


class Scenario:
    """What one scenario needs: the private desktop, the running program and
    its driver, and a folder for its files."""

    def __init__(self, args, session, arguments=()):
        self.args = args
        self.session = session
        self.desktop = session.desktop
        self.dir = os.path.join(session.root, "files")
        os.makedirs(self.dir, exist_ok=True)
        self.process = session.start_program([args.program, *arguments])
        import program_driver  # connects to this session's buses

        self.driver = program_driver.ProgramDriver(self.process, self.desktop)

    def file(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return path

    def board(self):
        return self.driver.capture().crop(BOARD_LEFT, BOARD_TOP, BOARD_SIZE, BOARD_SIZE)

    def expect_board(self, expected, what):
        """Polls the window's board until it equals expected. Dialogs must be
        closed: without a window manager they open over the window."""
        self.driver.wait_no_dialogs()
        self.driver.list_lines()  # a round trip through the program's event loop
        last = [None]

        def matches():
            last[0] = self.board()
            return last[0].differences(expected) is None

        try:
            wait_until(matches, 10, what, interval=0.1)
        except TimeoutError:
            self.save(last[0], expected, what)
            raise AssertionError(f"{what}: {last[0].differences(expected)}") from None

    def save(self, actual, expected, what):
        out = self.args.artifacts
        if out and actual is not None:
            os.makedirs(out, exist_ok=True)
            stem = os.path.join(out, self.args.child + "-" + "".join(c if c.isalnum() else "_" for c in what))
            actual.write_ppm(stem + "-actual.ppm")
            expected.write_ppm(stem + "-expected.ppm")

    def expect_lines(self, expected):
        try:
            wait_until(lambda: self.driver.list_lines() == expected, 10, "the move list")
        except TimeoutError:
            raise AssertionError(f"the move list reads {self.driver.list_lines()}, expected {expected}") from None

    def expect_error(self, text):
        box = self.driver.wait_message_box()
        check(box.caption == "auto", f"error box caption {box.caption!r}, expected 'auto'")
        check(box.text == text, f"error box text {box.text!r}, expected {text!r}")
        check(box.buttons == ["OK"], f"error box buttons {box.buttons}, expected ['OK']")
        box.press_ok()
        self.driver.wait_no_dialogs()

    def load_map(self, path):
        self.driver.load("Načíst mapu", path)

    def load_track(self, path):
        self.driver.load("Načíst trať", path)

    # As a person at the mouse and keyboard

    def expect_only_window(self, what):
        """The program's main window is the only one of its windows on the
        screen: no dialog and no popup is left. The driver never closes one:
        a window left over fails the scenario."""
        window = int(self.driver.window_id)
        try:
            wait_until(lambda: self.driver.windows_on_screen() == [window], 5, what)
        except TimeoutError:
            left = [f"{w:#x} {xwindows.window_name(w)!r} at {xwindows.geometry(w)}"
                    for w in self.driver.windows_on_screen() if w != window]
            raise AssertionError(f"{what}: left on the screen: {'; '.join(left)}") from None

    def expect_focus(self, caption, what):
        try:
            wait_until(lambda: self.driver.window_active() and self.driver.focused() == caption, 5, what)
        except TimeoutError:
            raise AssertionError(f"{what}: the focus is on {self.driver.focused()!r} "
                                 f"(window active: {self.driver.window_active()}), expected {caption!r}") from None

    def type_in_dialog(self, path, name_before=""):
        """Waits for the file dialog, checks that its name field has the focus
        and holds name_before (selected, so that typing replaces it), types
        path and presses Return; waits until the dialog has closed."""
        dialog = self.driver.wait_file_dialog(timeout=5)
        wait_until(dialog.name_field_focused, 5, "the file dialog's name field to have the focus")
        check(dialog.file_name() == name_before,
              f"the name field holds {dialog.file_name()!r}, expected {name_before!r}")
        if name_before:
            selection = dialog.name_field_selection()
            check(selection == (0, len(name_before)), f"the name field's selection is {selection}")
        real_input.type_text(path)
        real_input.press("Return")
        self.driver.wait_file_dialog_closed()


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def white_board():
    return Picture(BOARD_SIZE, BOARD_SIZE, WHITE)


# Scenarios: each gets a freshly started program.

def scenario_board_before_drawing_and_worked_map(s):
    """Window background until the first drawing; then the worked example
    map, white where no cell is painted."""
    window = s.driver.capture()
    background = window.pixel(*BACKGROUND_SAMPLE)
    check(background != WHITE, f"window background {background} is white")
    s.expect_board(Picture(BOARD_SIZE, BOARD_SIZE, background), "the board to show the window background")
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map")
    s.expect_lines([])


def scenario_worked_track(s):
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.load_track(s.file("worked.track", CORNER_CELLS_TRACK))
    s.expect_board(worked_track_board(), "the worked example track")
    s.expect_lines(["5 , 21"])


def scenario_missing_file_then_map(s):
    """A missing map file is reported; the board was whitened first; the
    program goes on and loads a map."""
    s.load_map(os.path.join(s.dir, "no-such.map"))
    s.expect_error("File not found.")
    s.expect_board(white_board(), "the whitened board after the failed load")
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map after the error")


def scenario_missing_track(s):
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.load_track(os.path.join(s.dir, "no-such.track"))
    s.expect_error("File not found.")
    s.expect_board(worked_map_board(), "the map untouched by the failed replay")
    s.expect_lines([])
    s.load_track(s.file("worked.track", CORNER_CELLS_TRACK))
    s.expect_board(worked_track_board(), "the worked example track after the error")
    s.expect_lines(["5 , 21"])


def scenario_replay_before_map(s):
    """No map: the first move's square has no size. The pen was set first,
    so the board turned white; nothing is listed."""
    s.load_track(s.file("worked.track", CORNER_CELLS_TRACK))
    s.expect_error("Division by zero.")
    s.expect_board(white_board(), "the white board after the failed replay")
    s.expect_lines([])


def scenario_bad_track_line(s):
    """Two good moves, then a line whose first field is no integer: the good
    moves stay painted and listed, nothing after them."""
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    # (4, 0) + (1, 3) = (5, 3); velocity stays (1, 3): (6, 6); then "abc" fails.
    s.load_track(s.file("bad.track", "1, 3\n0, 0\nabc, 1\n1, 1\n"))
    s.expect_error("'abc' is not a valid integer value.")
    # (6, 6): left = 6 * 8 = 48, columns 48..56; top = 5 * 10 = 50, rows 50..60.
    expected = worked_track_board().fill_rect(48, 50, 56, 60, YELLOW)
    s.expect_board(expected, "the two good moves")
    s.expect_lines(["5 , 21", "6 , 18"])


def scenario_cancel_changes_nothing(s):
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.load_track(s.file("worked.track", CORNER_CELLS_TRACK))
    s.expect_board(worked_track_board(), "the worked example track")
    for caption in ("Načíst mapu", "Načíst trať"):
        s.driver.press(caption)
        s.driver.wait_file_dialog().cancel()
        s.expect_board(worked_track_board(), f"the board unchanged after cancelling {caption}")
        s.expect_lines(["5 , 21"])


def scenario_track_dialog_opens_on_map_name(s):
    path = s.file("worked.map", CORNER_CELLS_MAP)
    s.load_map(path)
    s.driver.press("Načíst trať")
    dialog = s.driver.wait_file_dialog()
    name = dialog.file_name()
    shown = name if os.path.isabs(name) else os.path.join(dialog.directory() or "", name)
    check(os.path.realpath(shown) == os.path.realpath(path),
          f"the track dialog opens on {name!r} in {dialog.directory()!r}, expected {path!r}")
    dialog.cancel()
    s.driver.wait_no_dialogs()
    s.expect_lines([])


def scenario_konec_exits(s):
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map")
    s.driver.press("Konec")
    wait_until(lambda: s.process.poll() is not None, 10, "the program to end")
    check(s.process.returncode == 0, f"exit status {s.process.returncode}, expected 0")


# The window's controls by role and accessible name, with their place and
# size in the client area.
CONTROLS = [(pyatspi.ROLE_PUSH_BUTTON, "Načíst mapu", (24, 8, 75, 25)),
            (pyatspi.ROLE_PUSH_BUTTON, "Načíst trať", (24, 40, 75, 25)),
            (pyatspi.ROLE_PUSH_BUTTON, "Konec", (24, 72, 75, 25)),
            (pyatspi.ROLE_LIST, "Seznam tahů", (8, 104, 121, 145)),
            (pyatspi.ROLE_FILLER, "Mapa", (BOARD_LEFT, BOARD_TOP, BOARD_SIZE, BOARD_SIZE))]


def scenario_every_control_visible(s):
    """Every control is shown in its place, wholly inside the window's client
    area, and drawn there: a button shows its caption, the move list its
    white field, the board the map."""
    width, height = s.driver.client_size()
    for role, name, place in CONTROLS:
        got = s.driver.control_place(role, name)
        check(got == place, f"{name}: at {got} in the window, expected {place}")
        check(got[0] >= 0 and got[1] >= 0 and got[0] + got[2] <= width and got[1] + got[3] <= height,
              f"{name}: {got} is not wholly inside the client area of {width} x {height}")
        check(s.driver.control_showing(role, name), f"{name} is not showing")
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map")
    window = s.driver.capture()
    for role, name, (x, y, w, h) in CONTROLS:
        if role == pyatspi.ROLE_PUSH_BUTTON:
            dark = sum(1 for row in window.crop(x, y, w, h).pixels for pixel in row if sum(pixel) < 3 * 96)
            check(dark >= 20, f"the button {name} shows no caption ({dark} dark pixels)")
    field = window.crop(8 + 4, 104 + 4, 121 - 8, 145 - 8)
    check(field.colors() == {WHITE}, f"the move list's field is not plain white: {sorted(field.colors())[:4]}")


def scenario_window_place_and_size(s):
    """The window stands at (200, 140) with an outer size of 401 x 280 (on a
    desktop that lets a program place its window: not on Wayland): with
    no window manager it places itself and has no frame; under a window
    manager the frame is what stands there."""
    place = s.desktop.outer_geometry(s.driver.window_id)
    check(place == (200, 140, 401, 280), f"window at {place}, expected (200, 140, 401, 280)")


def scenario_close_box_exits(s):
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map")
    s.desktop.press_close_box(s.driver)
    wait_until(lambda: s.process.poll() is not None, 10, "the program to end")
    check(s.process.returncode == 0, f"exit status {s.process.returncode}, expected 0")


def scenario_huge_track_bounded_memory(s):
    """Any file as a track, in bounded memory. A 1 GiB file (1000 "x", then
    NUL bytes) gives its error box as quickly as a one-line bad track; a
    valid line of 256 MiB ("1,", NUL bytes, " 0") is read to its end and
    listed. Each command's peak resident size (VmHWM) stays within 16 MiB of
    the program at rest, and its resident size (VmRSS) afterwards within
    1 MiB. Under AddressSanitizer, whose quarantine keeps freed memory (the
    file dialog's and the error box's too), only the peak is checked, and
    against what the same command with a one-line track takes."""
    pid = s.process.pid

    def kib(key):
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        raise AssertionError(f"no {key} for the program")

    def sparse_file(name, head, size, tail=b""):
        path = os.path.join(s.dir, name)
        with open(path, "wb") as f:
            f.write(head)
            f.seek(size - len(tail))
            f.write(tail)
        return path

    def replay(path, answer):
        """Replays path through the dialog, waiting for answer() after Open.
        Returns the seconds from Open to the answer, and the peak and the
        resident size afterwards in KiB above the program at rest."""
        rest = kib("VmRSS")
        with open(f"/proc/{pid}/clear_refs", "w") as f:
            f.write("5")  # VmHWM down to VmRSS
        s.driver.press("Načíst trať")
        s.driver.wait_file_dialog().choose(path)
        opened = time.monotonic()
        answer()
        seconds = time.monotonic() - opened
        s.driver.wait_no_dialogs()
        return seconds, kib("VmHWM") - rest, kib("VmRSS") - rest

    def error_box(text):
        return lambda: s.expect_error(text)

    with open(f"/proc/{pid}/maps") as f:
        sanitized = "libasan" in f.read()
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    small = s.file("bad.track", "x\n")
    replay(small, error_box("'x' is not a valid integer value."))  # the dialog and box once, to warm them
    base = replay(small, error_box("'x' is not a valid integer value."))
    bad = sparse_file("huge-bad.track", b"x" * 1000, 1 << 30)
    huge = replay(bad, error_box("'" + "x" * 200 + "\u2026' is not a valid integer value."))
    good = sparse_file("huge-good.track", b"1,", 256 << 20, b" 0\n")
    valid = replay(good, lambda: s.expect_lines(["5 , 24"]))  # from the start (4, 0) by (1, 0)
    for what, (seconds, peak, after) in (("one-line bad track", base), ("1 GiB bad line", huge),
                                         ("256 MiB valid line", valid)):
        print(f"{what}: answered {seconds:.3f} s after Open, peak {peak} KiB above rest, {after} KiB after",
              flush=True)

    check(huge[0] < base[0] + 0.5, f"the 1 GiB line's error box came {huge[0]:.3f} s after Open, "
                                   f"a one-line track's {base[0]:.3f} s")
    for what, (_, peak, after) in (("1 GiB bad line", huge), ("256 MiB valid line", valid)):
        check(peak <= base[1] + 16 * 1024, f"{what}: peak {peak} KiB above rest, one line's {base[1]} KiB")
        if not sanitized:
            check(peak <= 16 * 1024, f"{what}: peak {peak} KiB above the program at rest")
            check(after <= 1024, f"{what}: {after} KiB more held after the replay")
    # (5, 0): columns 40..48; top = -10, so of rows -10..0 only row 0 shows.
    s.expect_board(worked_map_board().fill_rect(40, 0, 48, 0, YELLOW), "the square of the 256 MiB line's move")
# Scenarios as a person at the mouse and keyboard: real clicks at a
# control's place on the screen, real keystrokes.

def scenario_typed_name_then_next_click(s):
    """A name typed into the dialog and Enter: the dialog closes with
    nothing of it left on the screen (its completer's popup included), the
    focus is back on the button, and the very next click on the other
    button opens the dialog, on the name chosen last."""
    map_path = s.file("worked.map", CORNER_CELLS_MAP)
    s.driver.click("Načíst mapu")
    s.type_in_dialog(map_path)
    s.expect_only_window("after the map's dialog closed")
    s.expect_focus("Načíst mapu", "after the map's dialog closed")
    s.driver.click("Načíst trať")  # straight away: a left-over popup would eat this click
    s.type_in_dialog(s.file("worked.track", CORNER_CELLS_TRACK), name_before="worked.map")
    s.expect_only_window("after the track's dialog closed")
    s.expect_focus("Načíst trať", "after the track's dialog closed")
    s.expect_board(worked_track_board(), "the worked example track, loaded by typed names")
    s.expect_lines(["5 , 21"])


def scenario_keyboard_only(s):
    """The window used with the keyboard alone: it has the focus at start,
    Tab and Shift+Tab walk the buttons and the list in their order, Space
    and Enter press the focused button, Escape cancels the dialog, Enter
    closes the error box, Space on Konec ends the program."""
    s.expect_focus("Načíst mapu", "at start")
    real_input.press("space")
    s.type_in_dialog(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_focus("Načíst mapu", "after the map's dialog closed")
    s.expect_board(worked_map_board(), "the worked example map")
    for key, caption in (("Tab", "Konec"), ("Tab", "Načíst trať"), ("Tab", "Seznam tahů"),
                         ("Tab", "Načíst mapu"), ("shift+Tab", "Seznam tahů"), ("shift+Tab", "Načíst trať")):
        real_input.press(key)
        s.expect_focus(caption, f"after {key}")
    real_input.press("Return")
    s.type_in_dialog(s.file("worked.track", CORNER_CELLS_TRACK), name_before="worked.map")
    s.expect_focus("Načíst trať", "after the track's dialog closed")
    s.expect_board(worked_track_board(), "the worked example track")
    s.expect_lines(["5 , 21"])
    real_input.press("Return")
    s.driver.wait_file_dialog(timeout=5)
    real_input.press("Escape")
    s.driver.wait_file_dialog_closed()
    s.expect_only_window("after Escape in the dialog")
    s.expect_focus("Načíst trať", "after Escape in the dialog")
    s.expect_board(worked_track_board(), "the board unchanged after Escape")
    s.expect_lines(["5 , 21"])
    real_input.press("Return")
    s.type_in_dialog(os.path.join(s.dir, "no-such.track"), name_before="worked.track")
    box = s.driver.wait_message_box()
    check(box.text == "File not found.", f"error box text {box.text!r}")
    wait_until(box.ok_focused, 5, "the error box's OK button to have the focus")
    real_input.press("Return")
    s.driver.wait_no_dialogs()
    s.expect_only_window("after the error box closed")
    s.expect_focus("Načíst trať", "after the error box closed")
    real_input.press("shift+Tab")
    s.expect_focus("Konec", "after shift+Tab")
    real_input.press("space")
    wait_until(lambda: s.process.poll() is not None, 10, "the program to end")
    check(s.process.returncode == 0, f"exit status {s.process.returncode}, expected 0")


def back_and_forth(count):
    """count moves from the start (4, 0) of CORNER_CELLS_MAP: (1, 1) to (5, 1),
    then down to row 0 and up to row 1 in turn, never on a wall: listed
    "5 , 23" and "5 , 24" in turn."""
    return "1, 1\n-1, -2\n" + "".join("0, 2\n" if i % 2 == 0 else "0, -2\n" for i in range(count - 2))


def scenario_long_replay_shows_newest_line(s):
    """A replay longer than the list's ten visible lines, chosen by typed
    names: afterwards the newest line is in view and the first is not; so
    again after a second replay."""
    s.driver.click("Načíst mapu")
    s.type_in_dialog(s.file("worked.map", CORNER_CELLS_MAP))
    track = s.file("long.track", back_and_forth(30))
    for replay in (1, 2):
        s.driver.click("Načíst trať")
        s.type_in_dialog(track, name_before="worked.map" if replay == 1 else "long.track")
        wait_until(lambda: len(s.driver.list_lines()) == 30 * replay, 10, f"30 more lines after replay {replay}")
        lines = s.driver.list_lines()
        check(lines == ["5 , 23", "5 , 24"] * 15 * replay, f"the list reads {lines}")
        try:
            wait_until(lambda: lines[-1] in s.driver.list_rows_in_view()[-1:], 5, "the newest line in view")
        except TimeoutError:
            raise AssertionError(f"after replay {replay} the list shows {s.driver.list_rows_in_view()}") from None
        shown = s.driver.list_rows_in_view()
        check(8 <= len(shown) <= 11, f"the list shows {len(shown)} whole lines")
    s.expect_only_window("after the replays")


LONG_FIELD_TEXT = "'" + "7" * 200 + "…' is not a valid integer value."


def scenario_long_bad_field(s):
    """A track line whose field has 300 characters: the error box shows the
    field's first 200 and "…", every character of the text on the screen
    in a box no wider than 600 pixels (half the 1024-pixel screen); its OK
    button, clicked, closes it and the program goes on."""
    s.driver.click("Načíst mapu")
    s.type_in_dialog(s.file("worked.map", CORNER_CELLS_MAP))
    s.driver.click("Načíst trať")
    s.type_in_dialog(s.file("long-field.track", "7" * 300 + ", 1\n"), name_before="worked.map")
    box = s.driver.wait_message_box()
    check(box.text == LONG_FIELD_TEXT, f"error box text {box.text!r}, expected {LONG_FIELD_TEXT!r}")
    bx, by, bw, bh = box.extents()
    tx, ty, tw, th = box.text_extents()
    width, height = SCREEN
    check(bw <= 600, f"the error box is {bw} pixels wide")
    check(0 <= bx and bx + bw <= width and 0 <= by and by + bh <= height, f"the error box at {(bx, by, bw, bh)}")
    check(bx <= tx and tx + tw <= bx + bw and by <= ty and ty + th <= by + bh,
          f"the text at {(tx, ty, tw, th)} outside the box at {(bx, by, bw, bh)}")
    check(th >= 3 * 12, f"the text takes {th} pixel rows, too few for its lines")
    boxes = [w for w in s.driver.windows_on_screen() if w != int(s.driver.window_id)]
    check(len(boxes) == 1, f"{len(boxes)} windows besides the main one")
    outer = s.desktop.outer_geometry(boxes[0])
    check(outer[2] <= 600, f"the error box stands {outer[2]} pixels wide on the screen")
    real_input.click_at(*box.ok_centre())
    s.driver.wait_no_dialogs()
    s.expect_only_window("after the error box closed")
    s.expect_board(worked_map_board(), "the map after the failed replay")
    s.expect_lines([])


def scenario_qt_options_ignored(s):
    """Qt's own options on the command line change nothing: the window
    stands where it always does, with its caption, on the X screen that
    QT_QPA_PLATFORM=xcb (the environment) chose, not offscreen."""
    place = s.desktop.outer_geometry(s.driver.window_id)
    check(place == (200, 140, 401, 280), f"window at {place}, expected (200, 140, 401, 280)")
    check(xwindows.window_name(s.driver.window_id) == "Auto - automobil", "the window's caption")
    wx, wy, _, _ = xwindows.geometry(s.driver.window_id)
    x, y, _, _ = s.driver.control_extents(pyatspi.ROLE_PUSH_BUTTON, "Načíst mapu")
    check((x - wx, y - wy) == (24, 8), f"Načíst mapu at {(x - wx, y - wy)} in the window, expected (24, 8)")
    s.driver.click("Načíst mapu")
    s.type_in_dialog(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map")


scenario_qt_options_ignored.arguments = ("-platform", "offscreen", "-display", ":99", "-geometry",
                                         "300x200+600+500", "-qwindowtitle", "Jiné", "-reverse",
                                         "-style", "windows")


def scenario_minimum_size(s):
    """The window asks for a client area of at least 377 x 250. Under a
    window manager, dragging the frame's corner inward stops there; dragging
    it outward makes the window larger with the controls in their places."""
    window = s.driver.window_id
    check(xwindows.minimum_size_hint(window) == (377, 250),
          f"the window's minimum size hint is {xwindows.minimum_size_hint(window)}")
    if not s.desktop.window_manager:
        return  # no one to drag a frame
    places = {caption: s.driver.control_extents(pyatspi.ROLE_PUSH_BUTTON, caption)
              for caption in ("Načíst mapu", "Načíst trať", "Konec")}
    corner = s.desktop.resize_grip(window)
    real_input.drag(corner, (250, 200))
    wait_until(lambda: xwindows.geometry(window)[2:] == (377, 250), 5, "the client area to stop at 377 x 250")
    corner = s.desktop.resize_grip(window)
    real_input.drag(corner, (corner[0] + 200, corner[1] + 150))
    wait_until(lambda: xwindows.geometry(window)[2] > 500, 5, "the window to grow")
    for caption, place in places.items():
        check(s.driver.control_extents(pyatspi.ROLE_PUSH_BUTTON, caption) == place,
              f"{caption} moved to {s.driver.control_extents(pyatspi.ROLE_PUSH_BUTTON, caption)} from {place}")
    s.driver.click("Načíst mapu")
    s.type_in_dialog(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map in the larger window")


def scenario_dialogs_centred_over_window(s):
    """A person drags the window to the middle of the screen; then the file
    dialog and the error box (a long message: the box is wider than the
    window) each open centred over it, as a dialog with a parent does.
    From the output's pixels (Wayland gives a client no coordinates): the
    dialog is what changed beside the window, and its middle is the
    window's to within 2 pixels."""
    s.load_map(s.file("worked.map", CORNER_CELLS_MAP))
    _, window, _ = s.desktop.window_on_output(s.driver)
    # The compositor takes the window only once the program has seen the
    # press and asked it to move the window, so on a busy machine the first
    # steps of a drag can be lost: a person then drags again, up to three
    # times in all.
    for _ in range(3):
        left, top, right, _ = window
        grip = (left + (right - left) // 4, top + 10)
        real_input.drag(grip, (grip[0] + SCREEN[0] // 2 - (left + right + 1) // 2, grip[1]))
        s.desktop.park_pointer()
        alone, window, _ = s.desktop.window_on_output(s.driver)
        middle = (window[0] + window[2] + 1) // 2
        print(f"the window stands at {window} after the drag")
        if abs(middle - SCREEN[0] // 2) <= 2:
            break
    check(abs(middle - SCREEN[0] // 2) <= 2, f"the window's middle is at x = {middle} after the drag")

    def dialog_beside(what):
        last = [None]

        def settled():
            box = s.desktop.changes(s.desktop.screenshot(), alone, outside=window)
            done = box is not None and box == last[0]
            last[0] = box
            return box if done else None

        box = wait_until(settled, 10, f"the {what} to stand still", interval=0.2)
        print(f"the {what} stands at {box}")
        return box

    s.driver.press("Načíst trať")
    dialog = s.driver.wait_file_dialog()
    box = dialog_beside("file dialog")
    check(abs((box[0] + box[2] + 1) // 2 - middle) <= 2 and box[1] < window[3] and box[3] > window[1],
          f"the file dialog stands at {box}, not centred over the window at {window}")
    dialog.choose(s.file("long-field.track", "7" * 300 + ", 1\n"))
    s.driver.wait_file_dialog_closed()
    error = s.driver.wait_message_box()
    box = dialog_beside("error box")
    check(abs((box[0] + box[2] + 1) // 2 - middle) <= 2 and box[1] < window[3] and box[3] > window[1],
          f"the error box stands at {box}, not centred over the window at {window}")
    error.press_ok()
    s.driver.wait_no_dialogs()


def scenario_no_blank_band(s):
    """The window's client area is what it is under openbox, 399 x 255: the
    401 x 280 that the window takes on the screen less openbox's frame.
    Where the compositor draws the frame and Qt is told nothing of its
    size (KWin), the client area is the same, not 401 x 280 with a blank
    band under the list and the board."""
    size = s.driver.client_size()
    print(f"the client area is {size[0]} x {size[1]}")
    if s.desktop.qpa_platform == "wayland":
        _, (left, top, right, bottom), _ = s.desktop.window_on_output(s.driver)
        print(f"the window, its frame included, is {right - left + 1} x {bottom - top + 1} on the output")
    check(size == (399, 255), f"the client area is {size[0]} x {size[1]}, expected 399 x 255")


def model_board(s, map_path, *tracks):
    """The board and list lines the race library paints for the same files."""
    dump = os.path.join(s.dir, "model.rgb")
    result = subprocess.run([s.args.paint_board, map_path, *tracks, dump], capture_output=True, text=True)
    check(result.returncode == 0, f"paint_board failed ({result.returncode}): {result.stderr}")
    with open(dump, "rb") as f:
        raw = f.read()
    board = Picture(BOARD_SIZE, BOARD_SIZE)
    for y in range(BOARD_SIZE):
        board.pixels[y] = [tuple(raw[(y * BOARD_SIZE + x) * 3:(y * BOARD_SIZE + x) * 3 + 3])
                           for x in range(BOARD_SIZE)]
    return board, result.stdout.splitlines()


CIRCUIT = os.path.join(EXAMPLES, "circuit.map")
LAP = os.path.join(EXAMPLES, "lap.track")
OFF_BOARD = os.path.join(EXAMPLES, "off-board.track")
# Worked out by hand from the start (2, 2) of the 12-line circuit: each
# line is the column and 12 minus the row; the car stops on the walls at
# (7, 3) and (10, 8).
LAP_LINES = ["3 , 10", "5 , 10", "7 , 9", "8 , 8", "9 , 7", "10 , 6", "10 , 5", "10 , 4", "11 , 4"]
OFF_BOARD_LINES = ["6 , 10", "14 , 10", "26 , 10", "38 , 13"]


def scenario_examples_match_model(s):
    """The example map and both example tracks: the window shows exactly the
    picture that the race library paints for them, and the lines worked out
    by hand."""
    s.load_map(CIRCUIT)
    board, _ = model_board(s, CIRCUIT)
    s.expect_board(board, "the example map as the model paints it")
    s.load_track(LAP)
    s.load_track(OFF_BOARD)
    board, lines = model_board(s, CIRCUIT, LAP, OFF_BOARD)
    check(board.colors() == {BLACK, AQUA, RED, GREEN, LIME, YELLOW},
          f"the examples should show every cell colour and the car, not {sorted(board.colors())}")
    s.expect_board(board, "the example tracks as the model paints them")
    s.expect_lines(LAP_LINES + OFF_BOARD_LINES)
    check(lines == LAP_LINES + OFF_BOARD_LINES, f"the model lists {lines}")


# As a blind user hears it, with Orca (orca.py), and as any assistive
# technology receives it, over the accessibility bus (atspi_events.py).

def mentions(text):
    """A predicate over utterances: one of them contains text."""
    import orca

    return orca.mentions(text)


def heard_after(s, key, text, what):
    """Presses key and waits until Orca says something containing text;
    keeps how long that took Orca."""
    s.orca.wait_idle()
    mark = s.orca.mark()
    real_input.press(key)
    said = s.orca.wait_for(mark, mentions(text), f"Orca to say {text!r} after {key} ({what})")
    s.orca.time_reply(mark, text, what)
    return said


def type_name_and_return(s, path, opener, then=()):
    """With the file dialog opening: types path over the name field's text
    and presses Return; waits until Orca says the name of opener, to which
    the focus must come back, and each text of then. Keeps how long each
    took Orca after Return. Returns what Orca said after Return."""
    dialog = s.driver.wait_file_dialog(timeout=5)
    wait_until(dialog.name_field_focused, 5, "the file dialog's name field to have the focus")
    real_input.press("ctrl+a")
    real_input.type_text(path)
    s.orca.wait_idle()
    mark = s.orca.mark()
    real_input.press("Return")
    s.driver.wait_file_dialog_closed()
    for text, what in [(opener, "the window back after the file dialog"), *then]:
        s.orca.wait_for(mark, mentions(text), f"Orca to say {text!r} once the dialog closed ({what})")
        s.orca.time_reply(mark, text, what)
    said = s.orca.spoken_since(mark)
    expect_window_named_with_focus(said, f"back from the dialog to {opener}")
    return said


# The controls of the window that take the focus.
FOCUS_CONTROLS = ("Načíst mapu", "Načíst trať", "Konec", "Seznam tahů")


def heard_at_start(s):
    """The focus is on Načíst mapu at start, and Orca has said so: a listener
    waits to hear where they are before the first key."""
    s.expect_focus("Načíst mapu", "at start")
    s.orca.wait_for(0, mentions("Načíst mapu"), "Orca to say the focused button at start")


# The program's announcements of a load's outcome.
OUTCOMES = ("Mapa načtena.", "Trať přehrána.")


def expect_window_named_with_focus(said, what):
    """Every naming of the window in said tells a listener where they are:
    the window as a frame (Orca 43 always, Orca 48 at start), or, where
    Orca gives the window only as the context of the focus and without its
    role (Orca 48 on the return from a dialog, Orca 51 always), its name
    alone, then the focused control, with at most the load's outcome
    (which the program announces as the dialog closes) between them."""
    for index, utterance in enumerate(said):
        if not utterance.startswith(WINDOW_TITLE) or utterance.startswith(WINDOW_TITLE + " frame"):
            continue
        rest = said[index + 1:]
        if rest and rest[0].startswith(OUTCOMES):
            rest = rest[1:]
        following = rest[0] if rest else None
        check(utterance.rstrip(".") == WINDOW_TITLE and following is not None and
              following.startswith(FOCUS_CONTROLS),
              f"{what}: Orca named the window as {utterance!r}, then said {following!r}")


def expect_window_heard(s):
    """Orca named the window at start, and each naming of it since, at start
    or as it came back after a dialog, is one a listener can place (see
    expect_window_named_with_focus). (Whether Orca names the window again
    as it comes back depends on how far behind the program Orca is by
    then.)"""
    said = s.orca.spoken()
    named = [u for u in said if u.startswith(WINDOW_TITLE)]
    check(named, "Orca never named the window")
    expect_window_named_with_focus(said, "in the whole run")


MAP_CONFIRMATION = "Mapa načtena. Řádků: {rows}, sloupců: {cols}."
REPLAY_CONFIRMATION = "Trať přehrána. Přidáno tahů: {moves}, auto skončilo na {end}, zastavení na zdi: {stops}."


def scenario_orca_eight_loads_keep_speaking(s):
    """Eight loads in a row, maps and tracks in turn, all by the keyboard:
    Orca speaks after every keystroke that moves the focus or opens or
    closes the dialog, and the window keeps the keyboard throughout."""
    map_path = s.file("worked.map", CORNER_CELLS_MAP)
    track_path = s.file("worked.track", CORNER_CELLS_TRACK)
    heard_at_start(s)
    for load in range(8):
        track = load % 2 == 1
        what = f"load {load + 1}"
        if track:
            heard_after(s, "Tab", "Konec", what)
            heard_after(s, "Tab", "Načíst trať", what)
        opener = "Načíst trať" if track else "Načíst mapu"
        heard_after(s, "space", "dialog", what)
        type_name_and_return(s, track_path if track else map_path, opener)
        heard_after(s, "Tab", "Seznam tahů" if track else "Konec", what)
        heard_after(s, "shift+Tab", opener, what)
        if track:
            heard_after(s, "shift+Tab", "Konec", what)
            heard_after(s, "shift+Tab", "Načíst mapu", what)
    s.expect_focus("Načíst mapu", "after the eight loads")
    s.expect_lines(["5 , 21"] * 4)
    expect_window_heard(s)


scenario_orca_eight_loads_keep_speaking.orca = True


def scenario_orca_load_confirmations(s):
    """After a map load Orca says its rows and columns; after each replay
    the moves it added, the car's last position as the list writes it and
    its stops on a wall. The focus stays on the command's button."""
    heard_at_start(s)
    real_input.press("space")
    type_name_and_return(s, CIRCUIT, "Načíst mapu",
                         then=[(MAP_CONFIRMATION.format(rows=12, cols=20), "the map's confirmation")])
    s.expect_focus("Načíst mapu", "after the map's confirmation")
    heard_after(s, "Tab", "Konec", "to the track's button")
    heard_after(s, "Tab", "Načíst trať", "to the track's button")
    # The lap from (2, 2): stops on the walls at (7, 3) and (10, 8), ends at
    # (11, 8), which the list writes "11 , 4".
    lap_told = REPLAY_CONFIRMATION.format(moves=9, end="11 , 4", stops=2)
    for replay in (1, 2):
        real_input.press("Return")
        type_name_and_return(s, LAP, "Načíst trať", then=[(lap_told, f"replay {replay}'s confirmation")])
        s.expect_focus("Načíst trať", f"after replay {replay}'s confirmation")
    s.expect_lines(LAP_LINES * 2)
    expect_window_heard(s)


scenario_orca_load_confirmations.orca = True


def scenario_orca_error_is_alert(s):
    """An error box is heard as an alert with its message; closing it with
    Return brings Orca back to the button that asked."""
    heard_at_start(s)
    real_input.press("space")
    dialog = s.driver.wait_file_dialog(timeout=5)
    wait_until(dialog.name_field_focused, 5, "the file dialog's name field to have the focus")
    real_input.type_text(os.path.join(s.dir, "no-such.map"))
    s.orca.wait_idle()
    mark = s.orca.mark()
    real_input.press("Return")

    def box(utterance):
        """the error box's caption"""
        return utterance.rstrip(".") in ("alert auto", "auto")

    def alert_then_message(said):
        # Orca 43 and 48 say the role and the caption, then after a pause the
        # text. Orca 51 presents the box it activates as any window it
        # activates, without the role: there the caption alone, at once the
        # text and the OK button that has the focus.
        for i, u in enumerate(said):
            if u.startswith("alert") and "File not found." in " ".join(said[i:i + 2]):
                return True
            if u.rstrip(".") == "auto" and said[i + 1:i + 3] and said[i + 1] == "File not found." and \
                    said[i + 2:i + 3] and said[i + 2].startswith("OK"):
                return True
        return False

    s.orca.wait_for(mark, alert_then_message, "Orca to say the error box is an alert, with its message")
    s.orca.time_reply(mark, box, "the error box")
    s.orca.time_reply(mark, "File not found.", "the error box's text", after=box)
    heard_after(s, "Return", "Načíst mapu", "closing the error box")
    s.expect_focus("Načíst mapu", "after the error box")
    expect_window_heard(s)


scenario_orca_error_is_alert.orca = True


def scenario_orca_list_reads_newest_line(s):
    """Entering the list after a replay reads its newest line; Up reads the
    line before it."""
    heard_at_start(s)
    real_input.press("space")
    type_name_and_return(s, CIRCUIT, "Načíst mapu")
    heard_after(s, "Tab", "Konec", "to the track's button")
    heard_after(s, "Tab", "Načíst trať", "to the track's button")
    real_input.press("space")
    type_name_and_return(s, LAP, "Načíst trať")
    s.expect_lines(LAP_LINES)
    heard_after(s, "Tab", LAP_LINES[-1], "entering the list")
    heard_after(s, "Up", LAP_LINES[-2], "Up in the list")
    expect_window_heard(s)


scenario_orca_list_reads_newest_line.orca = True


def scenario_orca_quick_typist_hears_outcomes(s):
    """A listener who types a name and presses Return at once, without
    waiting for Orca to catch up with the typing, and Tab right after the
    map's Return: Orca says the button back and each load's outcome within
    1.5 s of Return, though the focus has moved on."""
    map_path = s.file("worked.map", CORNER_CELLS_MAP)
    track_path = s.file("worked.track", CORNER_CELLS_TRACK)
    s.expect_focus("Načíst mapu", "at start")
    for load, (path, opener, told, onward) in enumerate(
            [(map_path, "Načíst mapu", MAP_CONFIRMATION.format(rows=24, cols=30), "Konec"),
             (track_path, "Načíst trať",
              REPLAY_CONFIRMATION.format(moves=1, end="5 , 21", stops=0), "Seznam tahů")] * 2):
        what = f"load {load + 1}"
        if opener == "Načíst trať":
            heard_after(s, "Tab", "Konec", what)
            heard_after(s, "Tab", "Načíst trať", what)
        s.orca.wait_idle()
        real_input.press("space")
        dialog = s.driver.wait_file_dialog(timeout=5)
        wait_until(dialog.name_field_focused, 5, "the file dialog's name field to have the focus")
        real_input.press("ctrl+a")
        typing = s.orca.mark()
        real_input.type_text(path)
        # Orca takes keys at once however far behind it is with the dialog's
        # events: Return is the first key after the name's last one.
        wait_until(lambda: len([r for r in s.orca.records()[typing:]
                                if r.kind == "key" and not r.text.endswith(("_L", "_R"))]) >= len(path), 5,
                   "Orca to take the name's last key")
        mark = s.orca.mark()
        real_input.press("Return")
        s.driver.wait_file_dialog_closed()
        if load % 2 == 0:
            time.sleep(0.2)
            real_input.press("Tab")
        for text, part in [(told, "the outcome"), (onward if load % 2 == 0 else opener, "the focus")]:
            s.orca.wait_for(mark, mentions(text), f"Orca to say {text!r} ({what})")
            s.orca.time_reply(mark, text, f"{what}: {part}")
        heard_after(s, "shift+Tab", "Načíst mapu" if load % 2 == 0 else "Konec", what)
        if opener == "Načíst trať":
            heard_after(s, "shift+Tab", "Načíst mapu", what)


scenario_orca_quick_typist_hears_outcomes.orca = True


def heard_exactly(text):
    """A predicate over an utterance: it is text, as a listener hears it."""
    import orca

    def said(utterance):
        return orca.words(utterance).rstrip(".") == orca.words(text).rstrip(".")

    said.__doc__ = text
    return said


def dialog_named(name):
    """A predicate over an utterance: Orca names the dialog that opened as
    name, with its role."""
    def said(utterance):
        return utterance.startswith(name + " ") and "dialog" in utterance.split()

    said.__doc__ = f"{name} dialog"
    return said


def scenario_orca_dialog_heard_as_what_it_asks(s):
    """The file dialog is heard as what it asks for as it opens: a map from
    Načíst mapu, a track from Načíst trať, never the other."""
    heard_at_start(s)
    for opener, asking, other in [("Načíst mapu", "Otevřít mapu", "Otevřít trať"),
                                  ("Načíst trať", "Otevřít trať", "Otevřít mapu")]:
        if opener == "Načíst trať":
            heard_after(s, "Tab", "Konec", "to the track's button")
            heard_after(s, "Tab", "Načíst trať", "to the track's button")
        s.orca.wait_idle()
        mark = s.orca.mark()
        real_input.press("space")
        s.orca.wait_for(mark, lambda said: any(dialog_named(asking)(u) for u in said),
                        f"Orca to name the dialog of {opener} {asking!r}")
        s.orca.time_reply(mark, dialog_named(asking), f"the dialog of {opener}")
        s.orca.wait_idle()
        check(not any(other in u for u in s.orca.spoken_since(mark)),
              f"the dialog of {opener} was heard as {other!r}: {s.orca.spoken_since(mark)}")
        heard_after(s, "Escape", opener, f"cancelling the dialog of {opener}")
        s.expect_focus(opener, f"after cancelling the dialog of {opener}")
    expect_window_heard(s)


scenario_orca_dialog_heard_as_what_it_asks.orca = True

LIST_DESCRIPTION = "Místo auta po každém tahu: sloupec , řádek na desce počítaný shora."


def heard_in_order(*texts):
    """A predicate over utterances: each text is spoken whole, in order, one
    utterance after the other."""
    import orca

    def said(utterances):
        at = 0
        for text in texts:
            at = next((i + 1 for i, u in enumerate(utterances[at:], at) if orca.words(text) in orca.words(u)), None)
            if at is None:
                return False
        return True

    return said


def scenario_orca_list_description_heard(s):
    """The move list tells what its lines are: entering it, empty or after
    a replay (then after its newest line), and on Orca's where-am-I; not
    again on each line walked to."""
    heard_at_start(s)
    heard_after(s, "Tab", "Konec", "to the list")
    heard_after(s, "Tab", "Načíst trať", "to the list")
    said = heard_after(s, "Tab", LIST_DESCRIPTION, "entering the empty list")
    check(heard_in_order("Seznam tahů", LIST_DESCRIPTION)(said), f"entering the empty list Orca said {said}")
    heard_after(s, "shift+Tab", "Načíst trať", "back to the track's button")
    heard_after(s, "shift+Tab", "Konec", "to the map's button")
    heard_after(s, "shift+Tab", "Načíst mapu", "to the map's button")
    real_input.press("space")
    type_name_and_return(s, CIRCUIT, "Načíst mapu")
    heard_after(s, "Tab", "Konec", "to the track's button")
    heard_after(s, "Tab", "Načíst trať", "to the track's button")
    real_input.press("space")
    type_name_and_return(s, LAP, "Načíst trať")
    s.expect_lines(LAP_LINES)
    # A replay's outcome goes along with a focus moved within two seconds.
    time.sleep(2.1)
    said = heard_after(s, "Tab", LIST_DESCRIPTION, "entering the list after a replay")
    check(heard_in_order("Seznam tahů", LAP_LINES[-1], LIST_DESCRIPTION)(said),
          f"entering the list after the replay Orca said {said}")
    said = heard_after(s, "KP_Enter", LIST_DESCRIPTION, "where am I on the newest line")
    check(heard_in_order(LAP_LINES[-1], LIST_DESCRIPTION)(said), f"where am I: Orca said {said}")
    s.orca.wait_idle()
    mark = s.orca.mark()
    heard_after(s, "Up", LAP_LINES[-2], "Up in the list")
    s.orca.wait_idle()
    said = s.orca.spoken_since(mark)
    check(not any(LIST_DESCRIPTION in u for u in said), f"Orca told the list's description again on Up: {said}")
    expect_window_heard(s)


scenario_orca_list_description_heard.orca = True


def scenario_orca_flat_review_reads_board(s):
    """Orca's flat review reads the board's name and what it shows, on the
    line above the map's button: no map yet, then the map's rows, columns
    and start, then also the car; Tab and Shift+Tab still say only the
    controls."""
    heard_at_start(s)
    board = "Mapa. Zatím není načtena žádná mapa."
    mapped = "Mapa. Řádků: 12, sloupců: 20, start: 2 , 10."
    raced = mapped + " Auto: 11 , 4, čtverců: 9."
    for step, told in enumerate([board, mapped, raced]):
        if step == 1:
            real_input.press("space")
            type_name_and_return(s, CIRCUIT, "Načíst mapu")
            said = heard_after(s, "Tab", "Konec", "Tab after the map")
            said += heard_after(s, "shift+Tab", "Načíst mapu", "Shift+Tab after the map")
            check(not any("Řádků: 12, sloupců: 20, start" in u for u in said),
                  f"Tab and Shift+Tab read the board's text: {said}")
        if step == 2:
            heard_after(s, "Tab", "Konec", "to the track's button")
            heard_after(s, "Tab", "Načíst trať", "to the track's button")
            real_input.press("space")
            type_name_and_return(s, LAP, "Načíst trať")
            heard_after(s, "shift+Tab", "Konec", "back to the map's button")
            heard_after(s, "shift+Tab", "Načíst mapu", "back to the map's button")
        heard_after(s, "KP_Up", heard_exactly("Načíst mapu"), f"flat review, step {step + 1}: the focused line")
        heard_after(s, "KP_Home", heard_exactly(told), f"flat review, step {step + 1}: the line above")
        heard_after(s, "KP_Subtract", "Leaving flat review", f"flat review, step {step + 1}: left")
        s.expect_focus("Načíst mapu", f"after flat review, step {step + 1}")
    expect_window_heard(s)


scenario_orca_flat_review_reads_board.orca = True


def _events():
    import atspi_events  # connects to this session's buses

    return atspi_events.EventLog()


def give_file_name(s, path):
    """Gives path to the open file dialog and waits until it has closed:
    typed by keys on an X desktop, so that the name field's completer opens
    as it does for a person; elsewhere through the field's text interface."""
    dialog = s.driver.wait_file_dialog()
    if s.desktop.qpa_platform == "xcb":
        wait_until(dialog.name_field_focused, 5, "the file dialog's name field to have the focus")
        real_input.press("ctrl+a")
        real_input.type_text(path)
        real_input.press("Return")
    else:
        dialog.choose(path)
    s.driver.wait_file_dialog_closed()


def expect_window_back(s, log, mark, opener, what):
    """Since mark: the main window sent window:activate and its active
    state, and the opener its focus event (in whatever order the platform
    gives them); the window is active with the focus on opener now."""
    def back(events):
        seen = {(e.type, e.detail1, e.role, e.name) for e in events}
        return {("window:activate", 0, pyatspi.ROLE_FRAME, WINDOW_TITLE),
                ("object:state-changed:active", 1, pyatspi.ROLE_FRAME, WINDOW_TITLE),
                ("object:state-changed:focused", 1, pyatspi.ROLE_PUSH_BUTTON, opener)} <= seen

    log.wait_for(mark, back, f"{what}: the window activated and the focus on {opener!r}")
    s.expect_focus(opener, what)


WINDOW_TITLE = "Auto - automobil"


def scenario_window_is_frame_and_comes_back(s):
    """The main window is a frame named by its title, with no hidden text
    field in it. Each time a file dialog or the error box closes it is the
    active window again, with window:activate, its active state and the
    focus event of the button that opened the dialog."""
    top = s.driver.window
    check((top.getRole(), top.name) == (pyatspi.ROLE_FRAME, WINDOW_TITLE),
          f"the window is a {top.getRoleName()!r} named {top.name!r}")
    import program_driver

    text_roles = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)
    fields = program_driver.find_all(top, lambda a: a.getRole() in text_roles)
    check(not fields, f"the window holds text fields: {[(f.getRoleName(), f.name) for f in fields]}")
    log = _events()
    map_path = s.file("worked.map", CORNER_CELLS_MAP)
    track_path = s.file("worked.track", CORNER_CELLS_TRACK)
    for step, (opener, path) in enumerate([("Načíst mapu", map_path), ("Načíst trať", track_path),
                                           ("Načíst mapu", map_path), ("Načíst trať", track_path),
                                           ("Načíst trať", None), ("Načíst trať", os.path.join(s.dir, "none"))]):
        what = f"step {step + 1}, {opener}"
        mark = log.mark()
        s.driver.press(opener)
        if path is None:
            s.driver.wait_file_dialog().cancel()
            s.driver.wait_file_dialog_closed()
        else:
            give_file_name(s, path)
        if path and not os.path.exists(path):
            box = s.driver.wait_message_box()
            box.press_ok()
            s.driver.wait_no_dialogs()
        expect_window_back(s, log, mark, opener, what)
    s.expect_lines(["5 , 21"] * 2)


def scenario_error_box_is_alert(s):
    """The error box is an alert: role alert, window:activate and showing as
    it appears, its icon an image named "Chyba"; its caption, text and OK
    button are those of any error box."""
    log = _events()
    mark = log.mark()
    s.driver.press("Načíst mapu")
    s.driver.wait_file_dialog().choose(os.path.join(s.dir, "no-such.map"))
    box = s.driver.wait_message_box()
    check(box.accessible.getRole() == pyatspi.ROLE_ALERT, f"the error box is a {box.accessible.getRoleName()!r}")
    log.wait_for(mark, lambda events: any(e.type == "window:activate" and e.role == pyatspi.ROLE_ALERT
                                          for e in events),
                 "window:activate from the alert")
    import program_driver

    images = program_driver.find_all(box.accessible,
                                     lambda a: a.getRole() in (pyatspi.ROLE_IMAGE, pyatspi.ROLE_ICON))
    check([(a.getRole(), a.name) for a in images] == [(pyatspi.ROLE_IMAGE, "Chyba")],
          f"the error box's images: {[(a.getRoleName(), a.name) for a in images]}")
    check((box.caption, box.text, box.buttons) == ("auto", "File not found.", ["OK"]),
          f"the error box reads {(box.caption, box.text, box.buttons)}")
    mark = log.mark()
    box.press_ok()
    s.driver.wait_no_dialogs()
    expect_window_back(s, log, mark, "Načíst mapu", "after the error box")


def board_description(s):
    return s.driver.control(pyatspi.ROLE_FILLER, "Mapa").description


def scenario_board_describes_itself(s):
    """The board, named "Mapa", says what it shows: nothing before a map;
    the map's rows and columns and its start cell (as the list writes a
    position); after a replay also the car's last position and how many
    squares are painted."""
    check(board_description(s) == "Zatím není načtena žádná mapa.",
          f"before any map the board says {board_description(s)!r}")
    s.load_map(CIRCUIT)
    told = "Řádků: 12, sloupců: 20, start: 2 , 10."
    wait_until(lambda: board_description(s) == told, 5, "the board to describe the map")
    s.load_track(LAP)
    s.expect_lines(LAP_LINES)
    told += " Auto: 11 , 4, čtverců: 9."
    try:
        wait_until(lambda: board_description(s) == told, 5, "the board to describe the car")
    except TimeoutError:
        raise AssertionError(f"after the lap the board says {board_description(s)!r}") from None
    s.load_track(LAP)
    wait_until(lambda: board_description(s) == told.replace("čtverců: 9", "čtverců: 18"), 5,
               "the board to count the second lap's squares")

def take_screenshot(s):
    """The whole window after loading the example map and lap."""
    s.load_map(CIRCUIT)
    s.load_track(LAP)
    s.expect_lines(LAP_LINES)
    s.expect_board(model_board(s, CIRCUIT, LAP)[0], "the example map and lap")
    s.driver.capture(s.args.screenshot, "png")


SCENARIOS = {name[len("scenario_"):]: fn for name, fn in globals().items() if name.startswith("scenario_")}


def _end_on_sigterm(signum, frame):
    raise SystemExit(f"stopped by signal {signum}")


def keep_orca_log(session, args):
    """Orca's debug log of a scenario, kept with the artifacts: what Orca
    said and when, behind the figures the scenario prints."""
    log = os.path.join(session.root, "orca-debug.out")
    if os.path.exists(log):
        os.makedirs(args.artifacts, exist_ok=True)
        shutil.copy(log, os.path.join(args.artifacts, args.child + "-orca-debug.out"))


def run_child(args):
    """Runs one scenario (or the screenshot) in this process. SIGTERM ends
    it through the same clean-up as a failure."""
    signal.signal(signal.SIGTERM, _end_on_sigterm)
    why_not = DESKTOPS[args.desktop].unavailable()
    if why_not:
        print(f"SKIP: the desktop {args.desktop} cannot run here: {why_not}")
        return SKIPPED
    with DesktopSession(DESKTOPS[args.desktop], keep_dir=args.keep) as session:
        os.environ.clear()
        os.environ.update(session.env)
        try:
            scenario = SCENARIOS.get(args.child)
            heard = None
            if getattr(scenario, "orca", False):
                import orca

                heard = orca.Orca(session)  # before the program, to hear its window appear
            s = Scenario(args, session, getattr(scenario, "arguments", ()))
            s.orca = heard
            if args.child == "screenshot":
                take_screenshot(s)
            else:
                try:
                    scenario(s)
                finally:
                    if heard:
                        heard.print_replies()
                        if args.artifacts:
                            keep_orca_log(session, args)
                if heard:
                    heard.expect_prompt()
        except BaseException:
            traceback.print_exc()
            log = session.program_log()
            if log:
                print("--- program output ---\n" + log, file=sys.stderr)
            if getattr(scenario, "orca", False) and args.artifacts:
                keep_orca_log(session, args)
            return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the built auto program")
    parser.add_argument("--paint-board", help="the paint_board tool (for the scenarios that need it)")
    parser.add_argument("--desktop", choices=sorted(DESKTOPS), default="none",
                        help="where the program runs: none (no window manager) or openbox")
    parser.add_argument("--scenario", action="append", choices=sorted(SCENARIOS), help="run only these")
    parser.add_argument("--screenshot", help="load the examples and write the whole window to this PNG")
    parser.add_argument("--artifacts", help="folder for the pictures of a failing comparison")
    parser.add_argument("--keep", action="store_true", help="keep each run's private folder")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if args.artifacts:
        args.artifacts = os.path.abspath(args.artifacts)
    if args.paint_board:
        args.paint_board = os.path.abspath(args.paint_board)
    if args.screenshot:
        args.screenshot = os.path.abspath(args.screenshot)
    if args.child:
        return run_child(args)

    signal.signal(signal.SIGTERM, _end_on_sigterm)
    names = ["screenshot"] if args.screenshot else (args.scenario or sorted(SCENARIOS))
    failed, skipped = [], []
    for name in names:
        command = [sys.executable, os.path.abspath(__file__), "--child", name, "--program", args.program,
                   "--desktop", args.desktop]
        for option, value in (("--paint-board", args.paint_board), ("--screenshot", args.screenshot),
                              ("--artifacts", args.artifacts)):
            if value:
                command += [option, value]
        if args.keep:
            command.append("--keep")
        started = time.monotonic()
        child = subprocess.Popen(command)
        try:
            status = child.wait(timeout=SCENARIO_TIMEOUT)
        except subprocess.TimeoutExpired:
            status = "timeout"
        finally:
            if child.poll() is None:
                # SIGTERM lets the child end its desktop; SIGKILL if it does not.
                child.terminate()
                try:
                    child.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        verdict = "PASS" if status == 0 else "SKIP" if status == SKIPPED else "FAIL"
        print(f"{verdict} {name} on {args.desktop} ({time.monotonic() - started:.1f} s)", flush=True)
        if status == SKIPPED:
            skipped.append(name)
        elif status != 0:
            failed.append(name)
    print(f"{len(names) - len(failed) - len(skipped)} of {len(names)} passed" +
          (f"; skipped: {' '.join(skipped)}" if skipped else "") + (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else SKIPPED if len(skipped) == len(names) else 0


if __name__ == "__main__":
    sys.exit(main())
