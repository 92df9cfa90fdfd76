"""Scenarios as any assistive technology receives the program, over the
accessibility bus: the window a frame that comes back after each dialog,
the error box an alert, the board that describes itself.
"""

import os

import pyatspi

from boards import CIRCUIT, CORNER_CELLS_MAP, CORNER_CELLS_TRACK, LAP, LAP_LINES, OFF_BOARD, WINDOW_TITLE
from harness import check, wait_until

def give_file_name(s, path):
    """Gives path to the open file dialog and waits until it has closed:
    typed by keys on an X desktop, so that the name field's completer opens
    as it does for a person; elsewhere through the field's text interface."""
    if s.desktop.qpa_platform == "xcb":
        s.type_in_dialog(path, name_before=None)
    else:
        s.driver.wait_file_dialog().choose(path)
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


def scenario_window_is_frame_and_comes_back(s):
    """The main window is a frame named by its title, with no hidden text
    field in it. Each time a file dialog or the error box closes it is the
    active window again, with window:activate, its active state and the
    focus event of the button that opened the dialog."""
    top = s.driver.window
    check((top.getRole(), top.name) == (pyatspi.ROLE_FRAME, WINDOW_TITLE),
          f"the window is a {top.getRoleName()!r} named {top.name!r}")
    text_roles = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT)
    fields = s.atspi.find_all(top, lambda a: a.getRole() in text_roles)
    check(not fields, f"the window holds text fields: {[(f.getRoleName(), f.name) for f in fields]}")
    log = s.atspi.EventLog()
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
    log = s.atspi.EventLog()
    mark = log.mark()
    s.driver.press("Načíst mapu")
    s.driver.wait_file_dialog().choose(os.path.join(s.dir, "no-such.map"))
    box = s.driver.wait_message_box()
    check(box.accessible.getRole() == pyatspi.ROLE_ALERT, f"the error box is a {box.accessible.getRoleName()!r}")
    log.wait_for(mark, lambda events: any(e.type == "window:activate" and e.role == pyatspi.ROLE_ALERT
                                          for e in events),
                 "window:activate from the alert")
    images = s.atspi.find_all(box.accessible,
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
    squares it shows: a second lap over the same places adds none, nor does
    a move off the board, and a car whose place is no cell of the map is
    said to be off the board."""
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
    s.expect_lines(LAP_LINES * 2)
    check(board_description(s) == told, f"after the second lap the board says {board_description(s)!r}")
    s.load_track(OFF_BOARD)
    told = told.replace("Auto: 11 , 4, čtverců: 9.", "Auto: 38 , 13 mimo desku, čtverců: 11.")
    try:
        wait_until(lambda: board_description(s) == told, 5, "the board to count the squares it shows")
    except TimeoutError:
        raise AssertionError(f"after the track off the board it says {board_description(s)!r}") from None
