"""GNOME's and KDE's compositors as end-to-end desktops: mutter and KWin,
each run as a Wayland compositor nested in the session's Xvfb (its output
an X window filling the X screen), with the program on Qt's Wayland
platform.

Being nested, the output's pixels are the X screen's: a capture is taken
from the X server, and the program's windows are what differs from the
empty desktop as it stood before the program started. Real input goes in
through the X server (XTEST), which the compositor takes as its seat's
pointer and keyboard. The pointer is parked at the bottom-right corner,
whose few pixels the captures leave out.
"""

import os
import shutil
import subprocess
import time

from desktop_session import wait_until
from desktops import SCREEN, BareX
from picture import Picture
from wayland_session import SOCKET, Weston

# The pointer's image, parked at the bottom-right corner, stays within this
# square there.
POINTER_CORNER = 24
# Seconds for a compositor to show the pointer parked: on two busy cores it
# may be several seconds behind the input, and nothing else shows progress.
PARK_TIMEOUT = 30


# mutter's background gradient is dithered afresh in every frame: a pixel
# of it may differ from one shot to the next by a step or two of a channel.
NOISE = 12


def _apart(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > NOISE


class NestedCompositor(Weston):
    """The common part: the Wayland side is weston's (Qt's decoration or
    the compositor's frame, a client area found at the size the
    accessibility bus reports); the pixels come from the X screen."""

    # Whether the empty desktop is black (no background drawn over it).
    black_background = False
    # Whether the pointer's image is part of the output's pixels.
    draws_pointer = True

    def __init__(self):
        super().__init__()
        self.empty = None
        self.display = None

    def compositor(self, session, env):
        """Starts the compositor on env's X display, its Wayland socket
        named SOCKET."""
        raise NotImplementedError

    def start(self, session, env):
        display = BareX.start(self, session, env)
        self.root = session.root
        self.display = display["DISPLAY"]
        env = dict(env, **display)
        self.compositor(session, env)
        socket = os.path.join(env["XDG_RUNTIME_DIR"], SOCKET)
        session.wait_until(lambda: os.path.exists(socket), 30, f"{self.name}'s Wayland socket")
        session.wait_until(self._output_window, 30, f"{self.name}'s output window")
        self.env = dict(env, WAYLAND_DISPLAY=SOCKET)
        # The empty desktop with the pointer parked, as every later shot has it.
        self.park_pointer()
        self.empty = session.wait_until(self._settled, 30, f"{self.name}'s empty desktop", interval=0.2)
        self.empty.write_ppm(os.path.join(self.root, "empty.ppm"))
        return {"DISPLAY": self.display, "WAYLAND_DISPLAY": SOCKET}

    def _output_window(self):
        """True once the X screen shows a window: the compositor's output."""
        result = subprocess.run(["xwininfo", "-display", self.display, "-root", "-children"],
                                capture_output=True, text=True)
        return result.returncode == 0 and " 0 children" not in result.stdout

    def _settled(self):
        """The output once its background is drawn (unless it is black) and
        two shots in a row are equal. On a black desktop that is all black:
        KWin 6.7 shows a large arrow, which is not the pointer (it does not
        follow it), on its empty output until a window comes up."""
        shot = self.screenshot()
        if self.black_background:
            shot = Picture(shot.width, shot.height, (0, 0, 0))
        drawn = self.black_background or shot.pixel(shot.width // 2, shot.height // 2) != (0, 0, 0)
        settled = self.empty is not None and drawn and self.changes(shot, self.empty) is None
        self.empty = shot
        return shot if settled else None

    def screenshot(self):
        target = os.path.join(self.root, "output.ppm")
        subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", f"ppm:{target}"],
                       check=True, capture_output=True)
        return Picture.read_ppm(target)

    def frame(self, shot):
        """(left, top, right, bottom), inclusive, of what differs from the
        empty desktop, the pointer's corner left out, or None."""
        return self.changes(shot, self.empty)

    @staticmethod
    def changes(shot, before, outside=None):
        """The box (left, top, right, bottom) around the pixels of shot that
        differ from before, leaving out the pointer's corner and, if given,
        the box outside; None where nothing differs."""
        left, top, right, bottom = shot.width, shot.height, -1, -1
        for y, (row, old) in enumerate(zip(shot.pixels, before.pixels)):
            if row == old:
                continue
            end = shot.width - POINTER_CORNER if y >= shot.height - POINTER_CORNER else shot.width
            xs = [x for x in range(end) if row[x] != old[x] and _apart(row[x], old[x])
                  and not (outside and outside[0] <= x <= outside[2] and outside[1] <= y <= outside[3])]
            if xs:
                left, right = min(left, xs[0]), max(right, xs[-1])
                top, bottom = min(top, y), y
        return None if right < 0 else (left, top, right, bottom)

    def park_pointer(self):
        """Moves the pointer to its corner. Where the compositor draws it
        (draws_pointer), waits until a frame shows it there: the compositor
        has then taken every input sent before, a drag's last motion and
        release included, and the frame shows what they did. A motion sent
        before the compositor reads its seat is lost: the pointer is moved
        again, from a pixel away, until it shows."""
        corner = (SCREEN[0] - 1, SCREEN[1] - 1)

        def parked():
            subprocess.run(["xdotool", "mousemove", str(corner[0] - 1), str(corner[1] - 1),
                            "mousemove", str(corner[0]), str(corner[1])], check=True, capture_output=True,
                           env=dict(os.environ, DISPLAY=self.display))
            return not self.draws_pointer or self._pointer_parked(self.screenshot())

        # A busy builder may leave the compositor seconds behind its input.
        wait_until(parked, PARK_TIMEOUT, f"{self.name} to draw the pointer in its corner", interval=0.5)

    @staticmethod
    def _pointer_parked(shot):
        """shot shows the pointer's tip, its hot spot, at the bottom-right
        pixel: that pixel stands out from the background beside the corner."""
        right, bottom = shot.width - 1, shot.height - 1
        return _apart(shot.pixel(right, bottom), shot.pixel(right - POINTER_CORNER, bottom))


class Mutter(NestedCompositor):
    """GNOME's mutter (43 in Debian 12) as a Wayland compositor with no
    Xwayland, its one output 1024 x 768. mutter draws no frames for
    Wayland clients: the window wears Qt's own decoration, as on weston."""

    name = "mutter"

    def unavailable(self):
        """mutter 49 and later have no nested mode: --devkit, its successor,
        shows the output through the mutter-devkit viewer."""
        result = subprocess.run(["mutter", "--help"], capture_output=True, text=True)
        if "--nested" in result.stdout:
            return None
        version = subprocess.run(["mutter", "--version"], capture_output=True, text=True).stdout.strip()
        viewer = "mutter-devkit, " + ("installed" if os.path.exists("/usr/libexec/mutter-devkit") else "not installed")
        return f"{version} has no --nested mode (its --devkit needs the viewer {viewer}; not supported yet)"

    def compositor(self, session, env):
        session.spawn(["mutter", "--nested", "--wayland", "--no-x11", f"--wayland-display={SOCKET}"],
                      dict(env, MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % SCREEN), stdout=subprocess.DEVNULL)


class KWin(NestedCompositor):
    """KDE's KWin (5.27 in Debian 12) as a Wayland compositor on its X11
    backend, drawing with QPainter, its one output 1024 x 768. KWin draws
    the frames itself (xdg-decoration, Breeze). Debian's kwin_wayland
    carries a file capability (cap_sys_resource) that a container may
    refuse to execute; a copy of the binary, which has none, runs alike."""

    name = "kwin"
    black_background = True
    # KWin 5.27 leaves the pointer out of its output's pixels.
    draws_pointer = False

    def compositor(self, session, env):
        binary = os.path.join(session.root, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", binary)
        os.chmod(binary, 0o755)
        session.spawn([binary, f"--x11-display={env['DISPLAY']}", f"--socket={SOCKET}", "--width=%d" % SCREEN[0],
                       "--height=%d" % SCREEN[1], "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"],
                      dict(env, KWIN_COMPOSE="Q"), stdout=subprocess.DEVNULL)
