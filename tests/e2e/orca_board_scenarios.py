"""The board read by ear, with Orca's flat review (orca.py): the map's lines,
top strip first, and the cells of a line one by one. Each step must be
spoken within 1.5 s of its key. The keypad without Num Lock: KP_Up (8) reads
the current line, KP_Home (7) the one above, KP_Prior (9) the one below,
KP_Next (3) the next character.
"""

import real_input
from boards import CIRCUIT
from harness import check
from orca_scenarios import FOCUS_CONTROLS, heard_as_board_line, heard_at_start, type_name_and_return

# examples/circuit.map, the README's worked map, top strip first: the file's
# lines from its last.
with open(CIRCUIT, encoding="ascii") as _file:
    CIRCUIT_STRIPS = _file.read().splitlines()[::-1]


def review(s, key, what, predicate=None):
    """Presses key and waits until Orca says something (that satisfies
    predicate, an utterance's, where given); keeps how long that took Orca
    and prints it, for a transcript; returns the utterances since the key."""
    s.orca.wait_idle()
    mark = s.orca.mark()
    real_input.press(key)
    heard = predicate or (lambda utterance: bool(utterance.strip()))
    heard.__doc__ = heard.__doc__ or "something"
    s.orca.wait_for(mark, lambda said: any(heard(u) for u in said), f"Orca to speak after {key} ({what})")
    s.orca.time_reply(mark, heard, what)
    s.orca.wait_idle()
    said = s.orca.spoken_since(mark)
    print(f"FLAT REVIEW {key}: {said}  ({what})", flush=True)
    return said


def character(text):
    """A predicate over an utterance: Orca names the one character text
    (a letter in either case)."""
    def said(utterance):
        return utterance.strip().lower() in (text.lower(), f"capital {text.lower()}")

    said.__doc__ = f"the character {text}"
    return said


def first_cell(line):
    """A predicate over an utterance: a line of flat review that holds a
    strip of the board, line, which starts as line does up to its first run
    of four equal characters (which Orca may say as a count), or whole."""
    start = line
    for i in range(len(line) - 3):
        if len(set(line[i:i + 4])) == 1:
            start = line[:i] if i > 0 else line[:4]
            break

    def said(utterance):
        return any(word.startswith(start) for word in utterance.split())

    said.__doc__ = f"a strip starting {start!r}"
    return said


def scenario_orca_flat_review_finds_start_and_walls(s):
    """A listener who has loaded the README's worked map finds, by flat
    review alone: the summary on the line above the focused button; the
    map's lines below it, top strip first, each on a line of its own or
    beside a control at its height; the wall of the README's first track
    ("7 , 9": column 7 of the ninth strip from the top) and the start that
    the summary gives ("2 , 10")."""
    heard_at_start(s)
    real_input.press("space")
    type_name_and_return(s, CIRCUIT, "Načíst mapu")
    said = review(s, "KP_Up", "the focused line", lambda u: "Načíst mapu" in u)
    check(any(CIRCUIT_STRIPS[0] in u for u in said), f"the focused line holds no top strip: {said}")
    summary = heard_as_board_line("Mapa. Řádků: 12, sloupců: 20, start: 2 , 10.")
    review(s, "KP_Home", "the line above: the summary", summary)
    review(s, "KP_Prior", "back to the focused line, the top strip", lambda u: CIRCUIT_STRIPS[0] in u)
    # Down the strips to the ninth, past the controls' lines between them.
    strip = 1
    while strip < 9:
        said = review(s, "KP_Prior", f"down from strip {strip}")
        if any(first_cell(CIRCUIT_STRIPS[strip])(u) for u in said):
            strip += 1
        else:
            check(any(control in u for u in said for control in FOCUS_CONTROLS),
                  f"below strip {strip} Orca said {said}, neither strip {strip + 1} nor a control")
    # Column 7 of strip 9 is the wall; columns 1 to 6 are "." cells.
    for column in range(1, 7):
        review(s, "KP_Next", f"strip 9, to column {column}")
    review(s, "KP_Next", "strip 9, column 7: the wall", character("X"))
    review(s, "KP_Prior", "down to strip 10", first_cell(CIRCUIT_STRIPS[9]))
    review(s, "KP_Next", "strip 10, column 1")
    review(s, "KP_Next", "strip 10, column 2: the start", character("S"))
