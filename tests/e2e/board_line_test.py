#!/usr/bin/python3
"""What orca_flat_review_reads_board takes for flat review's line of the
board: the board's text whole, alone or after the window's name (Orca 51 on
openbox), and nothing else, on utterances as Orca's debug log gives them."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orca_scenarios import heard_as_board_line  # noqa: E402

EMPTY = "Mapa. Zatím není načtena žádná mapa."
MAPPED = "Mapa. Řádků: 12, sloupců: 20, start: 2 , 10."

# (the board's text, an utterance, whether it is the board's line)
CASES = [
    (EMPTY, "Mapa. Zatím není načtena žádná mapa.", True),
    (EMPTY, "Mapa. Zatím není načtena žádná mapa", True),
    (EMPTY, "Auto - automobil Mapa. Zatím není načtena žádná mapa.", True),
    # Orca 51's log drops the space before a comma.
    (MAPPED, "Auto - automobil Mapa. Řádků: 12, sloupců: 20, start: 2, 10.", True),
    (MAPPED, "Mapa. Řádků: 12, sloupců: 20, start: 2, 10.", True),
    (EMPTY, "Auto - automobil", False),
    (EMPTY, "Auto - automobil Mapa.", False),
    (EMPTY, "Mapa. Zatím není načtena žádná mapa. Auto - automobil", False),
    (EMPTY, "Auto - automobil frame Mapa. Zatím není načtena žádná mapa.", False),
    (EMPTY, "Načíst mapu Mapa. Zatím není načtena žádná mapa.", False),
    (MAPPED, "Auto - automobil Mapa. Zatím není načtena žádná mapa.", False),
    (MAPPED, "Mapa. Řádků: 12, sloupců: 20.", False),
]


class BoardLineTest(unittest.TestCase):
    def test_cases(self):
        for text, utterance, expected in CASES:
            with self.subTest(utterance=utterance):
                self.assertIs(heard_as_board_line(text)(utterance), expected)


if __name__ == "__main__":
    unittest.main()
