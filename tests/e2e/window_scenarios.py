"""Scenarios of the window on its desktop: its controls in their places,
its place and size, its minimum size, its frame and close box, the dialogs
centred over it, and Qt's own options ignored.
"""

import pyatspi

import real_input
import xwindows
from boards import BOARD_LEFT, BOARD_SIZE, BOARD_TOP, CORNER_CELLS_MAP, worked_map_board
from desktops import SCREEN
from harness import check, wait_until
from picture import WHITE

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


def scenario_qt_options_ignored(s):
    """Qt's own options on the command line change nothing, nor a --help
    after them: the window stands where it always does, with its caption,
    on the X screen that QT_QPA_PLATFORM=xcb (the environment) chose, not
    offscreen."""
    place = s.desktop.outer_geometry(s.driver.window_id)
    check(place == (200, 140, 401, 280), f"window at {place}, expected (200, 140, 401, 280)")
    check(xwindows.window_name(s.driver.window_id) == "Auto - automobil", "the window's caption")
    wx, wy, _, _ = xwindows.geometry(s.driver.window_id)
    x, y, _, _ = s.driver.control_extents(pyatspi.ROLE_PUSH_BUTTON, "Načíst mapu")
    check((x - wx, y - wy) == (24, 8), f"Načíst mapu at {(x - wx, y - wy)} in the window, expected (24, 8)")
    s.driver.click("Načíst mapu")
    s.type_in_dialog(s.file("worked.map", CORNER_CELLS_MAP))
    s.expect_board(worked_map_board(), "the worked example map")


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
