"""Scenarios as a blind user hears the program, with Orca (orca.py): each
step must be spoken within 1.5 s of its key. Orca runs in the scenario's
desktop before the program starts (harness.run_child).
"""

import os
import time

import orca_log
import real_input
from boards import CIRCUIT, CORNER_CELLS_MAP, CORNER_CELLS_TRACK, LAP, LAP_LINES, WINDOW_TITLE
from harness import check, wait_until

# The name Orca says for the file dialog each button opens.
DIALOG_NAMES = {"Načíst mapu": "Otevřít mapu", "Načíst trať": "Otevřít trať"}


def mentions(text):
    """A predicate over utterances: one of them contains text."""
    return orca_log.mentions(text)


def heard_after(s, key, text, what):
    """Presses key and waits until Orca says something containing text;
    keeps how long that took Orca."""
    s.orca.wait_idle()
    mark = s.orca.mark()
    real_input.press(key)
    said = s.orca.wait_for(mark, mentions(text), f"Orca to say {text!r} after {key} ({what})")
    s.orca.time_reply(mark, text, what)
    return said


def caught_up(s):
    """Waits until Orca has dealt with every key and event so far, as a
    listener does before Return; the mark to time Return's replies from."""
    s.orca.wait_idle()
    return s.orca.mark()


def type_name_and_return(s, path, opener, then=()):
    """With the file dialog opening: types path over the name field's text
    and presses Return; waits until Orca says the name of opener, to which
    the focus must come back, and each text of then. Keeps how long each
    took Orca after Return. Returns what Orca said after Return."""
    mark = s.type_in_dialog(path, name_before=None, before_return=lambda typed_from: caught_up(s))
    for text, what in [(opener, "the window back after the file dialog"), *then]:
        s.orca.wait_for(mark, mentions(text), f"Orca to say {text!r} once the dialog closed ({what})")
        s.orca.time_reply(mark, text, what)
    said = s.orca.spoken_since(mark)
    expect_window_named_with_focus(said, f"back from the dialog to {opener}")
    return said


# The controls of the window that take the focus.
FOCUS_CONTROLS = ("Načíst mapu", "Načíst trať", "Konec", "Seznam tahů")


def scenario_orca_hears_focus_when_bus_found_late(s):
    """The window has the keyboard before the program has reached the
    accessibility bus (harness.Scenario, bus_late): Orca still says where
    the focus is at start, and names the window, before the first key."""
    heard_at_start(s)
    expect_window_heard(s)
    heard_after(s, "Tab", "Konec", "the first key")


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


def expect_window_heard(s, reviewed=()):
    """Orca named the window at start, and each naming of it since, at start
    or as it came back after a dialog, is one a listener can place (see
    expect_window_named_with_focus). (Whether Orca names the window again
    as it comes back depends on how far behind the program Orca is by
    then.) Lines that flat review read (reviewed) are the screen's, not
    namings of where the focus is."""
    said = [u for u in s.orca.spoken() if u not in reviewed]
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


def scenario_orca_error_is_alert(s):
    """An error box is heard as an alert with its message; closing it with
    Return brings Orca back to the button that asked."""
    heard_at_start(s)
    real_input.press("space")
    mark = s.type_in_dialog(os.path.join(s.dir, "no-such.map"), before_return=lambda typed_from: caught_up(s))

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


def load_circuit_then_lap(s):
    """From "Načíst mapu": the circuit map, Tab on to "Načíst trať", then
    the lap, each heard on its way."""
    real_input.press("space")
    type_name_and_return(s, CIRCUIT, "Načíst mapu")
    heard_after(s, "Tab", "Konec", "to the track's button")
    heard_after(s, "Tab", "Načíst trať", "to the track's button")
    real_input.press("space")
    type_name_and_return(s, LAP, "Načíst trať")
    s.expect_lines(LAP_LINES)


def scenario_orca_list_reads_newest_line(s):
    """Entering the list after a replay reads its newest line; Up reads the
    line before it."""
    heard_at_start(s)
    load_circuit_then_lap(s)
    heard_after(s, "Tab", LAP_LINES[-1], "entering the list")
    heard_after(s, "Up", LAP_LINES[-2], "Up in the list")
    expect_window_heard(s)


def took_keys(s, typed_from, count):
    """Waits until Orca has taken count keys since typed_from, without
    waiting for it to catch up with what they did: Orca takes keys at once
    however far behind it is with the dialog's events, so Return is the
    first key after the name's last one. The mark to time Return from."""
    wait_until(lambda: len([r for r in s.orca.records()[typed_from:]
                            if r.kind == "key" and not r.text.endswith(("_L", "_R"))]) >= count, 5,
               "Orca to take the name's last key")
    return s.orca.mark()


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
        opened = s.orca.mark()
        real_input.press("space")
        mark = s.type_in_dialog(path, name_before=None,
                                before_return=lambda typed_from: took_keys(s, typed_from, len(path)))
        if load % 2 == 0:
            time.sleep(0.2)
            real_input.press("Tab")
        for text, part in [(told, "the outcome"), (onward if load % 2 == 0 else opener, "the focus")]:
            if text == opener and not mentions(DIALOG_NAMES[opener])(s.orca.spoken_since(opened)):
                # A dialog that came and went before Orca caught up never took
                # Orca's focus from the button, so Orca has no return to tell.
                print(f"ORCA NOTE  {what}: the dialog was never said, nor the button back", flush=True)
                continue
            s.orca.wait_for(mark, mentions(text), f"Orca to say {text!r} ({what})")
            s.orca.time_reply(mark, text, f"{what}: {part}")
        heard_after(s, "shift+Tab", "Načíst mapu" if load % 2 == 0 else "Konec", what)
        if opener == "Načíst trať":
            heard_after(s, "shift+Tab", "Načíst mapu", what)


def heard_exactly(text):
    """A predicate over an utterance: it is text, as a listener hears it."""
    def said(utterance):
        return orca_log.words(utterance).rstrip(".") == orca_log.words(text).rstrip(".")

    said.__doc__ = text
    return said


def heard_as_board_line(text):
    """A predicate over an utterance: flat review's line of the board, text
    alone, or after the window's name: Orca 51 makes the window a zone of
    its own, on the line of the zone whose middle is within 5 pixels of the
    window's, and on openbox (whose title bar leaves 255 pixels of the
    window's 280) that is the board's."""
    def said(utterance):
        return heard_exactly(text)(utterance) or heard_exactly(WINDOW_TITLE + " " + text)(utterance)

    said.__doc__ = f"{text}, alone or after {WINDOW_TITLE}"
    return said


def dialog_named(name):
    """A predicate over an utterance: Orca names the dialog that opened as
    name, with its role."""
    def said(utterance):
        return utterance.startswith(name + " ") and "dialog" in utterance.rstrip(".").split()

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


LIST_DESCRIPTION = "Místo auta po každém tahu: sloupec , řádek na desce počítaný shora."


def heard_in_order(*texts):
    """A predicate over utterances: each text is spoken whole, in order,
    after the one before, in a later utterance or later in the same one
    (Orca 48 and later say a list's name and description as one)."""
    def said(utterances):
        at, start = 0, 0
        for text in texts:
            for i, u in enumerate(utterances[at:], at):
                found = orca_log.words(u).find(orca_log.words(text), start if i == at else 0)
                if found >= 0:
                    at, start = i, found + len(orca_log.words(text))
                    break
            else:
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
    load_circuit_then_lap(s)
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


def scenario_orca_flat_review_reads_board(s):
    """Orca's flat review reads the board's name and what it shows, on the
    line above the map's button: no map yet, then the map's rows, columns
    and start, then also the car; Tab and Shift+Tab still say only the
    controls. (orca_board_scenarios reads the map's lines.)"""
    heard_at_start(s)
    board = "Mapa. Zatím není načtena žádná mapa."
    mapped = "Mapa. Řádků: 12, sloupců: 20, start: 2 , 10."
    raced = mapped + " Auto: 11 , 4, čtverců: 9."
    reviewed = []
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
        # Once a map is shown, its top strip stands at the button's height.
        focused = heard_exactly("Načíst mapu" + (" " + "X" * 20 if step > 0 else ""))
        heard_after(s, "KP_Up", focused, f"flat review, step {step + 1}: the focused line")
        line = heard_as_board_line(told)
        said = heard_after(s, "KP_Home", line, f"flat review, step {step + 1}: the line above")
        reviewed += [u for u in said if line(u)]
        heard_after(s, "KP_Subtract", "Leaving flat review", f"flat review, step {step + 1}: left")
        s.expect_focus("Načíst mapu", f"after flat review, step {step + 1}")
    expect_window_heard(s, reviewed)
