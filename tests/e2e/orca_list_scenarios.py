"""Scenarios of the move list as a blind user hears it, with Orca: each line
with its move number, a new track and a wall stop; the list's size and a
line's place after several tracks and after one that failed part-way. Each
step must be spoken within 1.5 s of its key.
"""

import re

import orca_log
import real_input
from boards import CIRCUIT
from harness import check
from orca_scenarios import caught_up, heard_after, heard_at_start, type_name_and_return

# The README's first track for the circuit: from (2, 2) to (3, 2), (5, 2), and
# onto the wall at (7, 3), which the list writes "3 , 10", "5 , 10", "7 , 9".
FIRST_TRACK = "1, 0\n1, 0\n0, 1\n"
FIRST_HEARD = ["3 , 10, tah 1, nová trať", "5 , 10, tah 2", "7 , 9, tah 3, zastavení na zdi"]
# The same first two moves, then a line that is no move.
BROKEN_TRACK = "1, 0\n1, 0\nx\n"


def heard_all_after(s, key, text, what):
    """Presses key, waits until Orca says something containing text, and
    keeps how long that took; returns all Orca said after the key once it
    has fallen silent."""
    s.orca.wait_idle()
    mark = s.orca.mark()
    real_input.press(key)
    s.orca.wait_for(mark, orca_log.mentions(text), f"Orca to say {text!r} after {key} ({what})")
    s.orca.time_reply(mark, text, what)
    s.orca.wait_idle()
    return s.orca.spoken_since(mark)


def counts_heard(said):
    """The list sizes Orca said in said ("List with 12 items"), and the places
    ("14 of 14")."""
    text = " ".join(said)
    return ([int(n) for n in re.findall(r"List with (\d+) items?", text)],
            [(int(a), int(b)) for a, b in re.findall(r"\b(\d+) of (\d+)\b", text)])


def to_track_button(s, what):
    heard_after(s, "Tab", "Konec", what)
    heard_after(s, "Tab", "Načíst trať", what)


def load_circuit(s):
    real_input.press("space")
    type_name_and_return(s, CIRCUIT, "Načíst mapu")


def enter_list(s, newest, lines, what):
    """Tab from Načíst trať into the list: Orca says the newest line and the
    list's size, lines."""
    said = heard_all_after(s, "Tab", newest, what)
    sizes, _ = counts_heard(said)
    check(sizes[-1:] == [lines], f"{what}: Orca said the list's size as {sizes} of {lines} lines: {said}")


def scenario_orca_list_follows_first_track(s):
    """The README's first track followed through the list from its newest
    line up, move by move: each line's place as the README tables it, its
    move number, the wall stop, and that a track starts."""
    heard_at_start(s)
    track = s.file("first.track", FIRST_TRACK)
    load_circuit(s)
    to_track_button(s, "to the track's button")
    real_input.press("space")
    type_name_and_return(s, track, "Načíst trať")
    s.expect_lines(["3 , 10", "5 , 10", "7 , 9"])
    check(s.driver.heard_lines() == FIRST_HEARD, f"the list's lines read {s.driver.heard_lines()}")
    enter_list(s, FIRST_HEARD[2], 3, "entering the list")
    heard_after(s, "Up", FIRST_HEARD[1], "Up to move 2")
    heard_after(s, "Up", FIRST_HEARD[0], "Up to move 1")


def scenario_orca_list_counts_every_line(s):
    """Entering the list after each of two tracks and after one that failed
    part-way (its box first, then what it did), Orca says the list's size
    counting every line; where-am-I places the newest line among them all,
    where Orca gives a place (Orca 51 gives none)."""
    heard_at_start(s)
    track = s.file("first.track", FIRST_TRACK)
    broken = s.file("broken.track", BROKEN_TRACK)
    load_circuit(s)
    to_track_button(s, "to the track's button")
    for replay in (1, 2):
        real_input.press("space")
        type_name_and_return(s, track, "Načíst trať")
        enter_list(s, FIRST_HEARD[2], 3 * replay, f"entering the list after track {replay}")
        heard_after(s, "shift+Tab", "Načíst trať", f"back to the track's button after track {replay}")
    real_input.press("space")
    mark = s.type_in_dialog(broken, name_before=None, before_return=lambda typed_from: caught_up(s))
    s.orca.wait_for(mark, orca_log.mentions("'x' is not a valid integer value."), "Orca to say the error box's text")
    told = "Trať přehrána jen zčásti. Přidáno tahů: 2, auto skončilo na 5 , 10, zastavení na zdi: 0."
    heard_after(s, "Return", told, "closing the error box")
    s.expect_focus("Načíst trať", "after the error box")
    s.expect_lines(["3 , 10", "5 , 10", "7 , 9"] * 2 + ["3 , 10", "5 , 10"])
    enter_list(s, "5 , 10, tah 2", 8, "entering the list after the failed track")
    said = heard_all_after(s, "KP_Enter", "5 , 10, tah 2", "where am I on the newest line")
    _, places = counts_heard(said)
    check(all(place == (8, 8) for place in places), f"where am I: Orca placed the newest line as {places}: {said}")
