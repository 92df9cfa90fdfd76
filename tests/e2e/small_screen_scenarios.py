"""Scenarios on a small screen at a desktop's scale of 2 (scenario_table.py
names the screen): the file dialog and the error box stand wholly on the
screen with their controls in view, and are used there by real clicks and
keys (X only: XTEST).

Qt tells the accessibility bus places in its own device-independent pixels
(on X, the screen's pixels divided by the scale); the X server and xdotool
count the screen's. The scenarios check which one Qt uses by the main
window, and turn every place into the screen's pixels.
"""

import os

import pyatspi

import real_input
import xwindows
from harness import check, wait_until

# The file dialog's controls a person needs in view to choose a file and
# to leave: by role and accessible names, in Czech (the scenario's LANG);
# Qt 6.11's Czech leaves the file-type row's label in English.
FILE_DIALOG_CONTROLS = [(pyatspi.ROLE_TEXT, ("Název souboru:",)),
                        (pyatspi.ROLE_LABEL, ("Soubory typu:", "Files of type:")),
                        (pyatspi.ROLE_PUSH_BUTTON, ("Otevřít",)), (pyatspi.ROLE_PUSH_BUTTON, ("Zrušit",))]


def bus_to_screen(s):
    """The factor from places on the accessibility bus to the screen's
    pixels: the main window's width on the X server over its width on the
    bus, which must be 1 or the screen's scale."""
    width_on_bus = s.driver.client_size()[0]
    width = xwindows.geometry(s.driver.window_id)[2]
    factor = width / width_on_bus
    check(factor in (1, s.session.scale),
          f"the window is {width} pixels wide on the X screen and {width_on_bus} on the accessibility bus: "
          f"neither the same nor {s.session.scale} times as many")
    return factor


def expect_drawn_at_scale(s, factor):
    """The window's button stands on the screen at the scale times its
    usual 75 x 25 pixels: the program draws at the desktop's scale."""
    button = on_screen(s.driver.control_extents(pyatspi.ROLE_PUSH_BUTTON, "Načíst mapu"), factor)
    usual = (75 * s.session.scale, 25 * s.session.scale)
    check(button[2:] == usual, f"Načíst mapu is {button[2]} x {button[3]} pixels on the screen, expected "
          f"{usual[0]} x {usual[1]}: the program does not draw at scale {s.session.scale}")
    return button


def on_screen(extents, factor):
    return tuple(round(value * factor) for value in extents)


def centre_of(box):
    x, y, width, height = box
    return x + width // 2, y + height // 2


def inside(box, area):
    x, y, width, height = box
    left, top, area_width, area_height = area
    return width > 0 and height > 0 and left <= x and top <= y and x + width <= left + area_width and \
        y + height <= top + area_height


def screen_named(s):
    return f"on the {s.session.screen[0]} x {s.session.screen[1]} screen at scale {s.session.scale}"


def dialog_window(s, what):
    """The X window of the one dialog on the screen beside the main window
    (mapped once a window manager lets it, maybe after Qt says it shows)."""
    others = []

    def the_one():
        others[:] = [w for w in s.driver.windows_on_screen() if w != int(s.driver.window_id)]
        return others[0] if len(others) == 1 else None

    try:
        return wait_until(the_one, 5, f"{what} on the X screen")
    except TimeoutError:
        raise AssertionError(f"{what}: {len(others)} windows on the screen beside the main one") from None


def fit_problems(s, window, controls, what):
    """What keeps a dialog from fitting the screen: its frame (where there
    is one) running off the screen, a control missing or not wholly within
    both the dialog and the screen. controls maps a control's name to its
    place in the screen's pixels, or None when the dialog lacks it. (No
    panel takes a part of these screens: all of it is available.)"""
    screen = (0, 0, *s.session.screen)
    outer = s.desktop.outer_geometry(window)
    client = xwindows.geometry(window)
    problems = []
    if not inside(outer, screen):
        framed = ", its frame included" if s.desktop.window_manager else ""
        problems.append(f"the {what} stands at {outer}{framed}: off the screen")
    for name, box in controls.items():
        if box is None:
            problems.append(f"the {what} has no {name!r}")
            continue
        where = []
        if not inside(box, client):
            where.append(f"outside the {what}'s {client}")
        if not inside(box, screen):
            where.append("off the screen")
        if where:
            problems.append(f"{name!r} at {box}, " + " and ".join(where))
    return problems


def file_dialog_controls(dialog, factor):
    """The places on the screen of the controls of FILE_DIALOG_CONTROLS
    and of the file-type box (the combo box on the row of its label)."""
    places = {}
    for role, names in FILE_DIALOG_CONTROLS:
        found = dialog.control_extents(role, names)
        places[names[0]] = on_screen(found, factor) if found is not None else None
    label = places["Soubory typu:"]
    places["the file-type box"] = None
    if label is not None:
        row = label[1] + label[3] // 2
        for box in dialog.combo_box_extents():
            box = on_screen(box, factor)
            if box[1] <= row < box[1] + box[3]:
                places["the file-type box"] = box
    return places


def expect_file_dialog_fits(s, factor, what):
    dialog = s.driver.wait_file_dialog(timeout=5)
    window = dialog_window(s, what)
    controls = {}

    def laid_out():
        controls.update(file_dialog_controls(dialog, factor))
        return all(controls.values())

    try:
        wait_until(laid_out, 5, "the file dialog's controls")
    except TimeoutError:
        pass  # named below among the problems
    problems = fit_problems(s, window, controls, "file dialog")
    if not all(controls.values()):
        problems.append(f"its controls: {dialog.controls()}")
    check(not problems, f"{what}, {screen_named(s)}: " + "; ".join(problems))
    return controls


def scenario_dialogs_fit_screen_at_2x(s):
    """On a 1280 x 800 screen at scale 2 (Xft.dpi 192), the window stands
    wholly on the screen. The map's file
    dialog, opened by a click on its button, stands on the screen with its
    name field, its file-type row, Otevřít and Zrušit in view. A click on
    Zrušit closes it and gives the focus back to the button; opened again,
    a typed name of no file and Return bring the error box, which also
    stands on the screen with its text and OK in view, and a click on OK
    closes it."""
    factor = bus_to_screen(s)
    opener = expect_drawn_at_scale(s, factor)
    outer = s.desktop.outer_geometry(s.driver.window_id)
    check(inside(outer, (0, 0, *s.session.screen)),
          f"the window stands at {outer}, {screen_named(s)}: off the screen")
    real_input.click_at(*centre_of(opener))
    controls = expect_file_dialog_fits(s, factor, "the map's file dialog, opened first")
    real_input.click_at(*centre_of(controls["Zrušit"]))
    s.driver.wait_file_dialog_closed()
    s.expect_only_window("after Zrušit in the file dialog")
    s.expect_focus("Načíst mapu", "after Zrušit in the file dialog")

    real_input.click_at(*centre_of(opener))
    expect_file_dialog_fits(s, factor, "the map's file dialog, opened again")
    s.type_in_dialog(os.path.join(s.dir, "no-such.map"))
    box = s.driver.wait_message_box()
    check(box.text == "File not found.", f"error box text {box.text!r}, expected 'File not found.'")
    window = dialog_window(s, "the error box")
    ok = on_screen(box.ok_extents(), factor)
    problems = fit_problems(s, window, {"the text": on_screen(box.text_extents(), factor), "OK": ok}, "error box")
    check(not problems, f"the error box, {screen_named(s)}: " + "; ".join(problems))
    real_input.click_at(*centre_of(ok))
    s.driver.wait_no_dialogs()
    s.expect_only_window("after OK in the error box")
    s.expect_focus("Načíst mapu", "after OK in the error box")
