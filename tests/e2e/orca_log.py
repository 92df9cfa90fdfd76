"""Orca's debug log as orca.py has Orca write it: each utterance ("SPEECH
OUTPUT: '...'") and each key Orca received, with the time of each, in the
forms that Orca 43 (Debian 12), 48 (13) and 51 (testing) write them; and
the predicates and timing that the scenarios apply to what was said.
"""

import re

# Each line of the debug log starts with the time it was written (seconds
# since the epoch), which orca.py's customizations add: Orca stamps only
# some of its lines, with the time of day.
_STAMP = re.compile(r"^(\d+\.\d+) (.*)$")
_SPEECH_START = "SPEECH OUTPUT: '"
# The voice after an utterance, as each Orca writes it: Orca 43
# "'text'{'established': False}" (or "'text' voice=uppercase{...}"), Orca 48
# "'text' {'family': {...}, ...}" with the family a dictionary inside, Orca
# 51 "'text'{...}" again. The voice is a dictionary to the end of the line.
_VOICE_NAME = re.compile(r"\s*voice=\S+?\s*$")
# "KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT" (Orca 43, 48) or
# "type=KEY_PRESSED_EVENT"; then, on a line of its own, the key as
# "keyval_name=(Tab)" (Orca 43) or "keyval_name='Tab'" (Orca 48, 51).
_KEY_EVENT = re.compile(r"KEYBOARD_EVENT:\s+type=(?:ATSPI_)?KEY_(PRESSED|RELEASED)_EVENT")
_KEYVAL = re.compile(r"^\s*keyval_name=[(']([^)']*)[)']\s*$")
# Orca 48 and 51 give the time they received the key (seconds since the
# epoch) as "timestamp=1798237894.0596852"; Orca 43's "timestamp=" is the X
# server's, in milliseconds, and there the time the event was logged, at
# once on its receipt, stands for it.
_RECEIVED = re.compile(r"^\s*timestamp=(\d+\.\d+)\s*$")
_EVENT_DETAIL = re.compile(r"^\s+\w+=")
_MODIFIERS = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R", "Meta_L", "Meta_R",
              "Super_L", "Super_R", "ISO_Level3_Shift", "Caps_Lock", "Num_Lock"}


def _trailing_voice(rest):
    """Where the voice dictionary at the end of rest starts, or None: the
    brace that matches the last one, quotes inside it skipped."""
    if not rest.endswith("}"):
        return None
    depth, quote = 0, None
    for index in range(len(rest) - 1, -1, -1):
        char = rest[index]
        if quote:
            if char == quote and rest[index - 1] != "\\":
                quote = None
        elif char in "'\"":
            quote = char
        elif char == "}":
            depth += 1
        elif char == "{":
            depth -= 1
            if depth == 0:
                return index
    return None


def utterance(line):
    """The text of a "SPEECH OUTPUT:" line of any of these Orcas' logs, or
    None for any other line."""
    start = line.find(_SPEECH_START)
    if start < 0:
        return None
    rest = line[start + len(_SPEECH_START):].rstrip("\n")
    # Orca 43's flat review gives a list of voices: "'text'[{...}]".
    listed = rest.endswith("}]")
    voice = _trailing_voice(rest[:-1] if listed else rest)
    if listed and voice is not None:
        voice = voice - 1 if rest[voice - 1] == "[" else None
    if voice is not None:
        rest = _VOICE_NAME.sub("", rest[:voice].rstrip())
    rest = rest.rstrip()
    if not rest.endswith("'"):
        return None
    return rest[:-1]


class Record:
    """What the log tells, in order: "speech" with the utterance, or "key"
    with the key's name as Orca received its press; at the time written."""

    def __init__(self, kind, at, text):
        self.kind, self.at, self.text = kind, at, text

    def __repr__(self):
        return f"{self.kind} {self.at:.3f} {self.text!r}"


class LogReader:
    """Reads the records of a debug log as it grows, whole lines only."""

    def __init__(self):
        self.records = []
        self._pending = ""
        self._event = None  # (time logged, pressed) of the keyboard event being read
        self._key = None  # its Record, once its key's name is read
        self._speech = None  # (time logged, text so far) of an utterance whose voice goes on

    def feed(self, text):
        lines = (self._pending + text).split("\n")
        self._pending = lines.pop()
        for line in lines:
            self._line(line)

    def _line(self, line):
        stamped = _STAMP.match(line)
        at, rest = (float(stamped.group(1)), stamped.group(2)) if stamped else (None, line)
        if self._speech is not None:
            begun_at, begun = self._speech
            self._speech = None
            if rest[:1].isspace():
                self._speech_line(begun_at, begun + "\n" + rest)
                return
        if self._event and _EVENT_DETAIL.match(rest):
            self._event_detail(rest)
            return
        self._event = self._key = None
        if _SPEECH_START in rest:
            self._speech_line(at, rest)
            return
        event = _KEY_EVENT.search(rest)
        if event:
            self._event = (at, event.group(1) == "PRESSED")

    def _speech_line(self, at, rest):
        """An utterance's line; one whose voice is not closed yet is kept for
        the next line: Orca 51 wraps a voice wider than 150 characters (as in
        flat review) onto lines of their own, indented."""
        said = utterance(rest)
        if said is not None:
            self.records.append(Record("speech", at, said))
        else:
            self._speech = (at, rest)

    def _event_detail(self, rest):
        """A line of the keyboard event being read."""
        keyval = _KEYVAL.match(rest)
        if keyval and self._event[1] and self._key is None:
            self._key = Record("key", self._event[0], keyval.group(1))
            self.records.append(self._key)
        received = _RECEIVED.match(rest)
        if received:
            self._event = (float(received.group(1)), self._event[1])
            if self._key is not None:
                self._key.at = self._event[0]


def words(text):
    """text as compared with what Orca said: Orca 51's log drops a space
    before ",", ".", ":", ")" and "]" (its tokens' joining), which no
    listener hears."""
    return re.sub(r"\s+(?=[,.:)\]])", "", text)


def _matcher(text):
    """A predicate over an utterance: text itself if it is one, else that
    the utterance contains text."""
    return text if callable(text) else lambda utterance: words(text) in words(utterance)


def mentions(text):
    """A predicate over utterances: one of them contains text (or, text a
    predicate over an utterance, satisfies it)."""
    matches = _matcher(text)
    return lambda said: any(matches(u) for u in said)


def reply_delay(records, text, after=None, sent=None):
    """(key, seconds) from Orca's receipt of the first key pressed in
    records (other than a modifier, and received no sooner than sent where
    given) to its logging of the first utterance since then that contains
    text (and comes no sooner than one that contains after); either may
    also be a predicate over an utterance. Keys and utterances are taken by
    their times, not by their places in the log: Orca 48 may log a key's
    event only after what it said since it got the key, or after a mark
    taken later. key is None where no key is in records, seconds where no
    such utterance is."""
    if any(r.at is None for r in records):
        raise AssertionError("Orca's log lines carry no times (its customizations did not run)")
    keys = [r for r in records if r.kind == "key" and r.text not in _MODIFIERS and (sent is None or r.at >= sent)]
    if not keys:
        return None, None
    key = keys[0]
    text, waiting = _matcher(text), after and _matcher(after)
    for r in sorted((r for r in records if r.kind == "speech" and r.at >= key.at), key=lambda r: r.at):
        if waiting and waiting(r.text):
            waiting = None
        if not waiting and text(r.text):
            return key.text, r.at - key.at
    return key.text, None
