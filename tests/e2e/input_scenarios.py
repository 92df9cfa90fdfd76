"""Scenarios as a person at the mouse and keyboard: real clicks at a
control's place on the screen, real keystrokes (X only: XTEST).
"""

import os

import real_input
from boards import CORNER_CELLS_MAP, CORNER_CELLS_TRACK, worked_map_board, worked_track_board
from desktops import SCREEN
from harness import check, wait_until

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
