#!/usr/bin/python3
"""orca_log.py's reading of Orca's debug log, on lines that Orca 43 (Debian 12),
48 (Debian 13) and 51 (Debian testing) wrote in the orca_* scenarios, led by
the time that the scenarios' customizations add to each line."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import orca_log  # noqa: E402

# (Orca, a line of its log, the utterance read from it or None)
UTTERANCES = [
    ("43", "1798238072.171602 22:34:32.171599 - SPEECH OUTPUT: 'alert auto.'{'established': False}",
     "alert auto."),
    ("43", "22:26:05.367211 - SPEECH OUTPUT: 'Auto - automobil frame.'{'established': False}",
     "Auto - automobil frame."),
    ("43", "1798239413.508335 22:56:53.508332 - SPEECH OUTPUT: 'Mapa. Zatím není načtena žádná mapa.'"
     "[{'established': False}]", "Mapa. Zatím není načtena žádná mapa."),
    ("48", "1798237893.779577 22:31:33.779572 - SPEECH OUTPUT: 'Auto - automobil frame' {'established': False, "
     "'family': {'name': None, 'gender': None, 'lang': None, 'dialect': None, 'variant': None}}",
     "Auto - automobil frame"),
    ("48", "1798237900.792335 22:31:40.792322 - SPEECH OUTPUT: 'Trať přehrána. Přidáno tahů: 1, auto skončilo na "
     "5 , 21, zastavení na zdi: 0.' {'established': False, 'family': {'name': None, 'gender': None, 'lang': None, "
     "'dialect': None, 'variant': None}}",
     "Trať přehrána. Přidáno tahů: 1, auto skončilo na 5 , 21, zastavení na zdi: 0."),
    ("51", "1798237893.747238 22:31:33.747232 - SPEECH OUTPUT: 'Screen reader on.'{'established': 'False'}",
     "Screen reader on."),
    ("51", "1798237900.359119 22:31:40.359078 - SPEECH OUTPUT: 'Trať přehrána. Přidáno tahů: 1, auto skončilo na "
     "5, 21, zastavení na zdi: 0.'{'established': 'False', 'voice-type': 'system'}",
     "Trať přehrána. Přidáno tahů: 1, auto skončilo na 5, 21, zastavení na zdi: 0."),
    ("51", "1798237900.779617 22:31:40.779605 - SPEECH OUTPUT: '5, 21'{'established': 'False', "
     "'voice-type': 'default'}", "5, 21"),
    # Flat review's voice, wider than Orca 51 prints on one line.
    ("51", "1798242580.039468 23:49:40.039455 - SPEECH OUTPUT: 'Načíst mapu'{'established': 'False',\n"
     "1798242580.039468                    'family': \"{'dialect': 'None', 'gender': 'None', 'lang': 'None', "
     "'name': 'None', 'variant': 'None'}\",\n"
     "1798242580.039468                    'voice-type': 'default'}", "Načíst mapu"),
    ("51", "1798242580.039468 23:49:40.039455 - SPEECH OUTPUT: 'Načíst mapu'{'established': 'False',\n"
     "1798242580.039531 23:49:40.039523 - SPEECH DISPATCHER: Speaking 'Načíst mapu' as string", None),
    ("48", "1798237894.132984 22:31:34.132977 - GSETTINGS SCHEMA HANDLE: typing-echo/key-echo = False", None),
]

# A key press as each Orca logs it, with the time of its receipt.
KEY_PRESSES = [
    ("43", """\
1798238068.812742
1798238068.812742 KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
1798238068.812742                  id=32
1798238068.812742                  hw_code=65
1798238068.812742                  modifiers=0
1798238068.812742                  event_string=(space)
1798238068.812742                  keyval_name=(space)
1798238068.812742                  timestamp=2941739058
1798238068.812742                  time=1798238068.812731
1798238068.812742                  keyType=space
1798238068.812742                  clickCount=1
1798238068.812742                  shouldEcho=False
1798238068.812768
""", "space", 1798238068.812742),
    ("48", """\
1798237897.079420
1798237897.079420 KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
1798237897.079420                  id=65056
1798237897.079420                  hw_code=23
1798237897.079420                  modifiers=1
1798237897.079420                  text=''
1798237897.079420                  keyval_name='ISO_Left_Tab'
1798237897.079420                  timestamp=1798237897.0732052
1798237897.079420                  clickCount=1
1798237897.079445
""", "ISO_Left_Tab", 1798237897.0732052),
    ("51", """\
1798237894.128901 KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
1798237894.128901                  id=32
1798237894.128901                  hw_code=65
1798237894.128901                  modifiers=0
1798237894.128901                  text=' '
1798237894.128901                  keyval_name='space'
1798237894.128901                  timestamp=1798237894.126969
1798237894.128901                  clickCount=1
1798237894.128968
1798237894.128968 vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT:'space' (65) vvvvv
""", "space", 1798237894.126969),
]

RELEASE = """\
1798237894.228901 KEYBOARD_EVENT:  type=ATSPI_KEY_RELEASED_EVENT
1798237894.228901                  keyval_name='space'
1798237894.228901                  timestamp=1798237894.226969
"""

SPOKEN = "1798237894.551234 22:31:34.551230 - SPEECH OUTPUT: 'Open dialog'{'established': 'False'}\n"


class OrcaLogTest(unittest.TestCase):
    def test_utterances(self):
        for release, line, expected in UTTERANCES:
            with self.subTest(orca=release, line=line[:60]):
                reader = orca_log.LogReader()
                reader.feed(line + "\n")
                said = [r.text for r in reader.records if r.kind == "speech"]
                self.assertEqual(said, [] if expected is None else [expected])

    def test_key_press_then_reply(self):
        for release, block, key, received in KEY_PRESSES:
            with self.subTest(orca=release):
                reader = orca_log.LogReader()
                # Fed in two pieces, the first ending inside a line.
                text = block + RELEASE + SPOKEN
                reader.feed(text[:100])
                reader.feed(text[100:])
                self.assertEqual([(r.kind, r.text) for r in reader.records], [("key", key), ("speech", "Open dialog")])
                self.assertAlmostEqual(reader.records[0].at, received, places=6)
                self.assertAlmostEqual(reader.records[1].at - reader.records[0].at, 1798237894.551234 - received,
                                       places=6)

    def test_reply_logged_before_its_key(self):
        # Orca 48 logged the error box's announcement, then the event of the
        # Return it had received before it.
        reader = orca_log.LogReader()
        reader.feed("""\
1798239089.243063 22:51:29.243061 - SPEECH OUTPUT: 'alert auto.' {'established': False}
1798239089.244866 22:51:29.244859 - SPEECH OUTPUT: 'File not found.' {'established': False}
1798239089.250733 KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
1798239089.250733                  keyval_name='Return'
1798239089.250733                  timestamp=1798239089.1852453
1798239089.398175 22:51:29.398169 - SPEECH OUTPUT: 'OK button.' {'established': False}
""")
        for text, after, seconds in [("alert", None, 0.0578), ("File not found.", "alert", 0.0596),
                                     ("OK", "File not found.", 0.2129), ("Konec", None, None)]:
            with self.subTest(text=text):
                key, delay = orca_log.reply_delay(reader.records, text, after)
                self.assertEqual(key, "Return")
                if seconds is None:
                    self.assertIsNone(delay)
                else:
                    self.assertAlmostEqual(delay, seconds, places=3)

    def test_key_typed_before_the_mark(self):
        # Orca 48 logged the name's last key after the mark taken before
        # Return was sent.
        reader = orca_log.LogReader()
        reader.feed("""\
1798239088.330000 KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
1798239088.330000                  keyval_name='p'
1798239088.330000                  timestamp=1798239088.3211500
1798239088.340000 KEYBOARD_EVENT:  type=ATSPI_KEY_PRESSED_EVENT
1798239088.340000                  keyval_name='Return'
1798239088.340000                  timestamp=1798239088.3350000
1798239088.535000 22:51:28.535000 - SPEECH OUTPUT: 'Načíst mapu button.' {'established': False}
""")
        for sent, key, seconds in [(1798239088.33, "Return", 0.2), (None, "p", 0.21385)]:
            with self.subTest(sent=sent):
                self.assertEqual(orca_log.reply_delay(reader.records, "Načíst mapu", sent=sent)[0], key)
                self.assertAlmostEqual(orca_log.reply_delay(reader.records, "Načíst mapu", sent=sent)[1], seconds,
                                       places=4)

    def test_words_ignore_the_space_orca_51_drops(self):
        said = ["Trať přehrána. Přidáno tahů: 1, auto skončilo na 5, 21, zastavení na zdi: 0."]
        self.assertTrue(orca_log.mentions("auto skončilo na 5 , 21, zastavení")(said))
        self.assertFalse(orca_log.mentions("auto skončilo na 5 , 22")(said))


if __name__ == "__main__":
    unittest.main()
