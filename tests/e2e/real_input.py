"""Input as a person gives it: the pointer moved to a place on the screen and
clicked, keys pressed and text typed, all sent to the X server of $DISPLAY
through its XTEST extension (xdotool; keys pressed by their keycodes through
libXtst, loaded with ctypes), so that it reaches whatever window is at that
place or holds the keyboard focus, as a person's input would."""

import ctypes
import ctypes.util
import os
import subprocess
import time


# The X server handles one client's requests in order, so a button press
# sent after a motion happens at the motion's end. (mousemove --sync is not
# used: it waits for a motion, which never comes when the pointer is there.)

def _xdotool(*argv):
    subprocess.run(["xdotool", *argv], check=True, capture_output=True)


def click_at(x, y):
    """Moves the pointer to (x, y) and clicks the left button there."""
    _xdotool("mousemove", str(x), str(y), "click", "1")


def button_down(x, y):
    """Moves the pointer to (x, y) and presses the left button there."""
    _xdotool("mousemove", str(x), str(y), "mousedown", "1")


def move_pointer(x, y):
    _xdotool("mousemove", str(x), str(y))


def button_up():
    _xdotool("mouseup", "1")


def move_in_steps(start, end, steps=8):
    """Moves the pointer from start to end in steps (the last one at end)."""
    for step in range(1, steps + 1):
        move_pointer(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps)


def drag(start, end, steps=8):
    """Presses the left button at start, moves to end in steps, releases."""
    button_down(*start)
    move_in_steps(start, end, steps)
    button_up()


def _library(name, soname):
    return ctypes.CDLL(ctypes.util.find_library(name) or soname)


class _Keyboard:
    """The keyboard of the X server of $DISPLAY, as XTEST presses its keys."""

    def __init__(self):
        self.xlib = _library("X11", "libX11.so.6")
        self.xtst = _library("Xtst", "libXtst.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XStringToKeysym.restype = ctypes.c_ulong
        self.xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xlib.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                               ctypes.POINTER(ctypes.c_int)]
        self.xlib.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        self.xlib.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self.display:
            raise AssertionError("cannot open the X display " + os.environ["DISPLAY"])

    def close(self):
        self.xlib.XCloseDisplay(self.display)

    def keycode(self, name):
        """The key that gives the X key name with no modifier held (group 1,
        level 1): the key a person presses for it."""
        keysym = self.xlib.XStringToKeysym(name.encode())
        low, high = ctypes.c_int(), ctypes.c_int()
        self.xlib.XDisplayKeycodes(self.display, ctypes.byref(low), ctypes.byref(high))
        for code in range(low.value, high.value + 1):
            if keysym and self.xlib.XkbKeycodeToKeysym(self.display, code, 0, 0) == keysym:
                return code
        raise AssertionError(f"no key of the keymap gives {name!r} without a modifier")

    def send(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.display, code, int(down), 0)
        self.xlib.XSync(self.display, 0)


_MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L"}


def press(*keys):
    """Presses and releases each key in turn (X key names: Return, Tab,
    shift+Tab, space, Escape, ctrl+a, KP_Subtract), as a keyboard does: the
    key that gives the name unmodified, while only the modifiers named are
    held. (xdotool, given a name, also holds what the key type lists first
    for that level: Alt for the keypad's minus under xkb-data 2.48.)"""
    keyboard = _Keyboard()
    try:
        for key in keys:
            *modifiers, name = key.split("+")
            held = [keyboard.keycode(_MODIFIERS.get(modifier.lower(), modifier)) for modifier in modifiers]
            code = keyboard.keycode(name)
            for modifier in held:
                keyboard.send(modifier, True)
            keyboard.send(code, True)
            time.sleep(0.02)
            keyboard.send(code, False)
            for modifier in reversed(held):
                keyboard.send(modifier, False)
            time.sleep(0.02)
    finally:
        keyboard.close()


def type_text(text):
    """Types text one key at a time, as on a keyboard."""
    _xdotool("type", "--delay", "15", "--", text)
