"""An RGB picture held as rows of (red, green, blue) triples, with what the
end-to-end tests need: reading captures and dumps, cutting out the board,
painting expected rectangles, and describing differences."""

import os
import re

COLOURS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "BoardColours.def")


def _read_colours():
    """The tests' one colour table, shared with the C++ tests: each
    COLOUR(Name, red, green, blue) line, as (red, green, blue) by name."""
    with open(COLOURS_FILE, encoding="ascii") as f:
        rows = re.findall(r"^COLOUR\((\w+), (\d+), (\d+), (\d+)\)$", f.read(), re.MULTILINE)
    return {name.upper(): (int(r), int(g), int(b)) for name, r, g, b in rows}


_COLOURS = _read_colours()
WHITE = _COLOURS["WHITE"]
BLACK = _COLOURS["BLACK"]
AQUA = _COLOURS["AQUA"]
RED = _COLOURS["RED"]
GREEN = _COLOURS["GREEN"]
LIME = _COLOURS["LIME"]
YELLOW = _COLOURS["YELLOW"]


class Picture:
    def __init__(self, width, height, fill=WHITE):
        self.width = width
        self.height = height
        self.pixels = [list([fill] * width) for _ in range(height)]

    @classmethod
    def read_ppm(cls, path):
        """Reads a binary PPM (P6) with 8-bit samples."""
        with open(path, "rb") as f:
            data = f.read()
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError(f"{path}: not an 8-bit binary PPM ({fields[0]!r}, max {fields[3]!r})")
        width, height = int(fields[1]), int(fields[2])
        raw = data[pos:pos + width * height * 3]
        if len(raw) != width * height * 3:
            raise ValueError(f"{path}: short pixel data")
        picture = cls(width, height)
        for y in range(height):
            row = raw[y * width * 3:(y + 1) * width * 3]
            picture.pixels[y] = [tuple(row[x * 3:x * 3 + 3]) for x in range(width)]
        return picture

    def write_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(bytes(v for row in self.pixels for pixel in row for v in pixel))

    def crop(self, left, top, width, height):
        if left + width > self.width or top + height > self.height:
            raise ValueError(f"region {width}x{height}+{left}+{top} outside a {self.width}x{self.height} picture")
        part = Picture(width, height)
        part.pixels = [row[left:left + width] for row in self.pixels[top:top + height]]
        return part

    def fill_rect(self, left, top, right, bottom, color):
        """Paints pixel columns left..right and rows top..bottom, inclusive,
        clipped to the picture."""
        for y in range(max(top, 0), min(bottom, self.height - 1) + 1):
            row = self.pixels[y]
            for x in range(max(left, 0), min(right, self.width - 1) + 1):
                row[x] = color
        return self

    def pixel(self, x, y):
        return self.pixels[y][x]

    def colors(self):
        return {pixel for row in self.pixels for pixel in row}

    def differences(self, other, limit=8):
        """None when both pictures are equal, else a short description of
        where they differ (count, bounding box, first pixels)."""
        if (self.width, self.height) != (other.width, other.height):
            return f"size {self.width}x{self.height}, expected {other.width}x{other.height}"
        diffs = [(x, y) for y in range(self.height) for x in range(self.width)
                 if self.pixels[y][x] != other.pixels[y][x]]
        if not diffs:
            return None
        xs = [x for x, _ in diffs]
        ys = [y for _, y in diffs]
        first = ", ".join(f"({x},{y}) {self.pixels[y][x]} expected {other.pixels[y][x]}"
                          for x, y in diffs[:limit])
        return (f"{len(diffs)} pixels differ within columns {min(xs)}..{max(xs)}, "
                f"rows {min(ys)}..{max(ys)}; first: {first}")
