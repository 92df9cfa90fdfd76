"""Every scenario, in one table: the module (by theme) that holds it, the
desktops CTest runs it on, those the package's autopkgtest runs it on,
whether it listens with Orca, the program's command-line arguments, and
why it runs where it runs. CMake reads this table through `run_e2e.py
--list`; the runner, without --scenario, runs a desktop's scenarios from
it; autopkgtest_control.py writes the autopkgtest's --scenario lines in
debian/tests/control from it. Named explicitly, a scenario runs on any
desktop.

This module imports the standard library alone: CMake reads it at
configure time, where no accessibility bus (nor pyatspi) need exist.
"""

import collections
import importlib

EVERY = ("none", "openbox", "weston", "mutter", "kwin")
X = ("none", "openbox")
MODEL = ("openbox",)
# The autopkgtest proves the installed program's reading of the race model
# on X and on Wayland with a few model scenarios (PACKAGED_MODEL); the
# others run in `make test` alone.
PACKAGED_MODEL = ("openbox", "weston")

# Why a scenario runs on the desktops it does.
WHY_MODEL = "checks the race model and the program's reading, which are the same on every desktop"
WHY_EVERY = "checks what each desktop gives the window"
# Wayland lets no program place its window and tells a client no screen
# coordinates and no window ids; its desktops run the scenarios through
# the accessibility bus and the output's pixels only.
WHY_X = ("places the window, clicks at a control's place on the screen, reads X window properties or sends "
         "real keys through XTEST: X only")
# Orca gets the keyboard from the X server (real keys through XTEST), which
# a Wayland desktop does not have; one Orca per user, so one at a time.
WHY_ORCA = "heard through Orca, which takes the X server's keyboard: X only, one at a time"
WHY_ORCA_LIST = WHY_ORCA + "; the list's lines read alike on either X desktop: openbox alone"

# The X screen a scenario runs on unless its row names another: its size
# in pixels and the scale its desktop asks programs to draw at.
SCREEN = (1024, 768)
SCALE = 1

# The file dialog and the error box on a laptop's screen at twice the
# usual scale, where Qt's own dialog runs off the screen.
WHY_SMALL_SCREEN = ("a 1280 x 800 X screen at scale 2 (Xft.dpi), clicks at the dialogs' places: X only; with "
                    "and without a window manager's frame around the dialog")

Row = collections.namedtuple("Row", "name module desktops autopkgtest orca arguments why screen scale lang bus_late")


def row(name, module, desktops, why, orca=False, arguments=(), screen=SCREEN, scale=SCALE, lang=None,
        bus_late=False, autopkgtest=None):
    """autopkgtest, when given, is the desktops the package's autopkgtest
    runs the scenario on (else those of CTest). lang, when given, is the
    program's LANG (else the runner's). With bus_late, the program finds
    the accessibility bus only once its window has the keyboard focus
    (harness.Scenario)."""
    return Row(name, module, desktops, desktops if autopkgtest is None else autopkgtest, orca, arguments, why,
               screen, scale, lang, bus_late)


TABLE = [
    # The race model through the window: one desktop.
    row("board_before_drawing_and_worked_map", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=PACKAGED_MODEL),
    row("worked_track", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=PACKAGED_MODEL),
    row("missing_file_then_map", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=PACKAGED_MODEL),
    row("missing_track", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=()),
    row("replay_before_map", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=()),
    row("bad_track_line", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=()),
    row("cancel_changes_nothing", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=()),
    row("track_dialog_opens_on_map_name", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=()),
    row("konec_exits", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=PACKAGED_MODEL),
    row("examples_match_model", "model_scenarios", MODEL, WHY_MODEL, autopkgtest=()),
    row("huge_track_bounded_memory", "model_scenarios", MODEL,
        "checks the track reader's time and memory, which no desktop changes", autopkgtest=()),
    # The window, its place and its frame.
    row("every_control_visible", "window_scenarios", EVERY, WHY_EVERY),
    row("close_box_exits", "window_scenarios", EVERY, "each desktop's own close box"),
    row("window_place_and_size", "window_scenarios", X, WHY_X),
    row("qt_options_ignored", "window_scenarios", X, WHY_X,
        arguments=("-platform", "offscreen", "-display", ":99", "-geometry", "300x200+600+500",
                   "-qwindowtitle", "Jiné", "-reverse", "-style", "windows", "--help")),
    row("minimum_size", "window_scenarios", X, WHY_X),
    # The dialogs' places are looked for in the pixels of a nested
    # compositor's output; where a window manager places them on X they
    # stand as it puts them.
    row("dialogs_centred_over_window", "window_scenarios", ("mutter", "kwin"),
        "the dialogs' places as a nested compositor's output shows them (mutter, KWin)"),
    # The client area that the frame leaves matters where someone draws a
    # frame: not on the bare X server; on weston and mutter Qt draws it and
    # knows its size.
    row("no_blank_band", "window_scenarios", ("openbox", "kwin"),
        "where someone else draws the frame: openbox, and KWin, which tells Qt nothing of its size"),
    # As a person at the mouse and keyboard.
    row("typed_name_then_next_click", "input_scenarios", X, WHY_X),
    row("keyboard_only", "input_scenarios", X, WHY_X),
    row("long_replay_shows_newest_line", "input_scenarios", X, WHY_X),
    row("long_bad_field", "input_scenarios", X, WHY_X),
    # On a small screen at scale 2, in Czech (whose captions are longer).
    row("dialogs_fit_screen_at_2x", "small_screen_scenarios", X, WHY_SMALL_SCREEN, screen=(1280, 800), scale=2,
        lang="cs_CZ.UTF-8"),
    # As any assistive technology receives it, over the accessibility bus.
    row("window_is_frame_and_comes_back", "a11y_scenarios", EVERY, WHY_EVERY),
    row("error_box_is_alert", "a11y_scenarios", EVERY, WHY_EVERY),
    row("board_describes_itself", "a11y_scenarios", EVERY, WHY_EVERY),
    # As a blind user hears it, with Orca.
    row("orca_eight_loads_keep_speaking", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_load_confirmations", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_error_is_alert", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_list_reads_newest_line", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_quick_typist_hears_outcomes", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_dialog_heard_as_what_it_asks", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_list_description_heard", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_flat_review_reads_board", "orca_scenarios", X, WHY_ORCA, orca=True),
    row("orca_hears_focus_when_bus_found_late", "orca_scenarios", X, WHY_ORCA, orca=True, bus_late=True),
    row("orca_flat_review_finds_start_and_walls", "orca_board_scenarios", ("openbox",),
        WHY_ORCA + "; flat review groups the same lines with a frame or without, so openbox alone", orca=True),
    # The move list, as a blind user hears it, with Orca: the list reads the
    # same with and without a window manager, so under openbox alone.
    row("orca_list_follows_first_track", "orca_list_scenarios", MODEL, WHY_ORCA_LIST, orca=True),
    row("orca_list_counts_every_line", "orca_list_scenarios", MODEL, WHY_ORCA_LIST, orca=True),
]

SCENARIOS = {entry.name: entry for entry in TABLE}


def function(entry):
    """The scenario's function, scenario_<name> of its module. Imported
    only here, in the process that runs it: the scenario modules import
    pyatspi."""
    return getattr(importlib.import_module(entry.module), "scenario_" + entry.name)


def listing():
    """One line a scenario for CMake: its name, its desktops (separated by
    commas) and "orca" or "-"."""
    return "".join(f"{e.name} {','.join(e.desktops)} {'orca' if e.orca else '-'}\n" for e in TABLE)


def unlisted():
    """The scenario_* functions of the scenario modules that the table does
    not list (which no test would run)."""
    listed = {("scenario_" + e.name, e.module) for e in TABLE}
    found = set()
    for module in sorted({e.module for e in TABLE}):
        found |= {(name, module) for name in vars(importlib.import_module(module)) if name.startswith("scenario_")}
    return sorted(f"{module}.{name}" for name, module in found - listed)
