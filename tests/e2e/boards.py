"""The files the scenarios load and the boards they expect: the worked
example map and track of tests/data/ with their boards worked out by hand,
and the example map and tracks of examples/ with their list lines.
"""

import os

from picture import AQUA, BLACK, GREEN, RED, WHITE, YELLOW, Picture

HERE = os.path.dirname(os.path.abspath(__file__))
# The board's place and size in the window's client area.
BOARD_LEFT, BOARD_TOP, BOARD_SIZE = 136, 7, 240
# A pixel of the window's own background: between the move list (which ends
# at x = 128) and the board (which starts at x = 136).
BACKGROUND_SAMPLE = (132, 100)
EXAMPLES = os.path.normpath(os.path.join(HERE, "..", "..", "examples"))

DATA = os.path.normpath(os.path.join(HERE, "..", "data"))


def data_file(name):
    """A fixture file of tests/data/ as text."""
    with open(os.path.join(DATA, name), encoding="ascii", newline="") as f:
        return f.read()


# The worked example map, tests/data/corner-cells-24x30.map: 24 lines, the
# first and the last 30 cells long, those between empty. Row 0 (the bottom
# strip) holds "X" at column 2, "C" at 3 and "S" at 4; row 23 (the top
# strip) is 30 "." cells.
CORNER_CELLS_MAP = data_file("corner-cells-24x30.map")
# From the start (4, 0) one move of (1, 3) reaches (5, 3).
CORNER_CELLS_TRACK = data_file("corner-cells-24x30.track")


def worked_map_board():
    """The board after loading CORNER_CELLS_MAP, worked out by hand.

    R = 24, L = 30: a cell strip is 240 div 30 + 1 = 9 pixels wide starting
    at 8 i, and 255 div 24 + 1 = 11 pixel rows tall starting at
    ((24 - r - 1) * 240) div 24 = 10 (23 - r). Row 0 thus covers pixel rows
    230..240 (240 clipped) and row 23 rows 0..10. Each cell's ninth column
    is covered by the next cell, painted later. Rows 1..22 are empty and
    paint nothing: pixel rows 11..229 keep the white of the cleared board.
    """
    board = Picture(BOARD_SIZE, BOARD_SIZE, WHITE)
    board.fill_rect(0, 0, 239, 10, GREEN)  # row 23: 30 "." cells, the last one clipped at 239
    board.fill_rect(16, 230, 23, 239, BLACK)  # "X" (2, 0): 16..24, column 24 covered by "C"
    board.fill_rect(24, 230, 31, 239, RED)  # "C" (3, 0): 24..32, column 32 covered by "S"
    board.fill_rect(32, 230, 39, 239, AQUA)  # "S" (4, 0): 32..40, column 40 covered by " " (5, 0)
    return board


def worked_track_board():
    """CORNER_CELLS_MAP, then the car at (5, 3): pixel columns 40..48 (left =
    1200 div 30 = 40, right = 49 excluded), rows 20..30 (top = 2 * 240 div
    24 = 20, 240 div 24 + 1 = 11 rows)."""
    return worked_map_board().fill_rect(40, 20, 48, 30, YELLOW)


def white_board():
    return Picture(BOARD_SIZE, BOARD_SIZE, WHITE)


CIRCUIT = os.path.join(EXAMPLES, "circuit.map")
LAP = os.path.join(EXAMPLES, "lap.track")
OFF_BOARD = os.path.join(EXAMPLES, "off-board.track")
# Worked out by hand from the start (2, 2) of the 12-line circuit: each
# line is the column and 12 minus the row; the car stops on the walls at
# (7, 3) and (10, 8).
LAP_LINES = ["3 , 10", "5 , 10", "7 , 9", "8 , 8", "9 , 7", "10 , 6", "10 , 5", "10 , 4", "11 , 4"]
OFF_BOARD_LINES = ["6 , 10", "14 , 10", "26 , 10", "38 , 13"]

WINDOW_TITLE = "Auto - automobil"
