"""Scenarios of the race model through the window: the worked example map
and track, the errors of a load (a missing file, no map, a bad line), a
cancelled dialog, the track dialog on the map's name, the examples painted
as the race library paints them, a huge track read in bounded memory, and
Konec. Each gets a freshly started program (harness.Scenario).
"""

import os
import time

from boards import (BACKGROUND_SAMPLE, BOARD_SIZE, CIRCUIT, CORNER_CELLS_MAP, CORNER_CELLS_TRACK, LAP, LAP_LINES,
                    OFF_BOARD, OFF_BOARD_LINES, white_board, worked_map_board, worked_track_board)
from harness import check, model_board, wait_until
from picture import AQUA, BLACK, GREEN, LIME, RED, WHITE, YELLOW, Picture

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
