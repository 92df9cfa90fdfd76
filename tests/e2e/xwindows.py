"""What the X server holds of the windows on the screen of $DISPLAY: their
places, frames, children and size hints (x11-utils' xwininfo and xprop,
xdotool). Coordinates are the screen's."""

import collections
import re
import subprocess

Window = collections.namedtuple("Window", "id x y width height")


def _run(*argv):
    return subprocess.run(argv, capture_output=True, text=True, check=True).stdout


def _info(window_id):
    return _run("xwininfo", "-id", str(window_id))


def geometry(window_id):
    """(x, y, width, height) of the window, its border excluded."""
    info = _info(window_id)

    def field(name):
        return int(re.search(rf"^\s*{name}:\s*(-?\d+)", info, re.M).group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))


def centre(window_id):
    x, y, width, height = geometry(window_id)
    return x + width // 2, y + height // 2


def viewable(window_id):
    return "Map State: IsViewable" in _info(window_id)


def _tree(window_id):
    return _run("xwininfo", "-id", str(window_id), "-children")


def parent_of(window_id):
    tree = _tree(window_id)
    parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
    root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
    return None if parent == root else int(parent, 16)


def frame_of(window_id):
    """The top-level window that holds the window: a window manager's frame,
    or the window itself when nothing reparented it."""
    window = int(window_id)
    while True:
        parent = parent_of(window)
        if parent is None:
            return window
        window = parent


def viewable_children(window_id):
    """The window's mapped children, as Window tuples with screen coordinates."""
    found = []
    for line in _tree(window_id).splitlines():
        match = re.match(r"\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$", line)
        if match:
            child = Window(int(match.group(1), 16), int(match.group(4)), int(match.group(5)),
                           int(match.group(2)), int(match.group(3)))
            if viewable(child.id):
                found.append(child)
    return found


def visible_windows_of(pid):
    """Ids of the mapped windows that the process with this pid created
    (Qt names its pid on each of them, popups included)."""
    result = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), ""],
                            capture_output=True, text=True)
    return sorted(int(w) for w in result.stdout.split())


def focused_window():
    """The window that has the X keyboard focus, or None."""
    result = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 and result.stdout.strip().isdigit() else None


def window_name(window_id):
    result = subprocess.run(["xdotool", "getwindowname", str(window_id)], capture_output=True, text=True)
    return result.stdout.strip()


def minimum_size_hint(window_id):
    """The minimum size the window asks of a window manager
    (WM_NORMAL_HINTS), or None when it asks none."""
    hints = _run("xprop", "-id", str(window_id), "WM_NORMAL_HINTS")
    match = re.search(r"program specified minimum size: (\d+) by (\d+)", hints)
    return (int(match.group(1)), int(match.group(2))) if match else None


def set_resources(display, resources):
    """Sets the screen's resource database (the root window's
    RESOURCE_MANAGER, as xrdb -load writes it) to resources, a dict, before
    any program reads it."""
    text = "".join(f"{name}:\t{value}\n" for name, value in resources.items())
    _run("xprop", "-display", display, "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", text)


def window_manager_running(display):
    """True once a window manager has announced itself on the root window."""
    result = subprocess.run(["xprop", "-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"],
                            capture_output=True, text=True)
    return result.returncode == 0 and "window id #" in result.stdout
