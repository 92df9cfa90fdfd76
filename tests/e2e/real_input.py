"""Input as a person gives it: the pointer moved to a place on the screen and
clicked, keys pressed and text typed, all sent to the X server of $DISPLAY
through its XTEST extension (xdotool), so that it reaches whatever window is
at that place or holds the keyboard focus, as a person's input would."""

import subprocess


# The X server handles one client's requests in order, so a button press
# sent after a motion happens at the motion's end. (mousemove --sync is not
# used: it waits for a motion, which never comes when the pointer is there.)

def _xdotool(*argv):
    subprocess.run(["xdotool", *argv], check=True, capture_output=True)


def click_at(x, y):
    """Moves the pointer to (x, y) and clicks the left button there."""
    _xdotool("mousemove", str(x), str(y), "click", "1")


def drag(start, end, steps=8):
    """Presses the left button at start, moves to end in steps, releases."""
    _xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step // steps
        y = start[1] + (end[1] - start[1]) * step // steps
        _xdotool("mousemove", str(x), str(y))
    _xdotool("mouseup", "1")


def press(*keys):
    """Presses and releases each key in turn (X key names: Return, Tab,
    shift+Tab, space, Escape, ctrl+a)."""
    _xdotool("key", "--delay", "40", *keys)


def type_text(text):
    """Types text one key at a time, as on a keyboard."""
    _xdotool("type", "--delay", "15", "--", text)
