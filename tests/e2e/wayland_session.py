"""A Wayland desktop for the end-to-end scenarios: weston, run on its X11
backend inside the session's Xvfb, so that it has a real seat with a
keyboard and a pointer (fed by the X server, XTEST included), and the
program on it with Qt's Wayland platform.

Wayland gives a client no screen coordinates and no window ids, and lets it
place no window. The window's pixels therefore come from weston's own
screenshooter (weston --debug): the whole output, in which the program's
window is found as what stands out from the plain background this desktop
sets, and its client area as what Qt's window decoration (a title bar above,
equal borders on the other three sides) leaves of it, at the client size
that the accessibility bus reports.
"""

import glob
import os
import subprocess
import tempfile
import time

import real_input
from desktops import SCREEN, BareX
from picture import Picture

SOCKET = "wayland-e2e"
CAPTURE_TIMEOUT = 10
# The desktop's background, plain, with no panel: the program's windows are
# all that differs from it.
BACKGROUND = (0x20, 0x40, 0x60)
# weston's pointer, parked at the top-left corner, stays within this square.
POINTER_CORNER = 48
# No on-screen keyboard: weston would show it under every text field.
WESTON_INI = f"""\
[core]
idle-time=0

[input-method]
path=

[shell]
background-color=0xff{BACKGROUND[0]:02x}{BACKGROUND[1]:02x}{BACKGROUND[2]:02x}
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
cursor-size=24
"""


class Weston(BareX):
    """weston on Xvfb (its X11 backend, the pixman renderer, one output the
    size of the X screen at its top-left corner), with the program on Qt's
    Wayland platform."""

    name = "weston"
    window_manager = True
    qpa_platform = "wayland"
    # In a sanitizer build, leaks of Qt's Wayland client and of the EGL
    # driver are not the program's (full stacks, so that they are seen).
    program_env = {"LSAN_OPTIONS": "fast_unwind_on_malloc=0:suppressions="
                   + os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland-leaks.supp")}
    places_windows = False

    def __init__(self):
        self.env = None
        self.root = None

    def start(self, session, env):
        display = super().start(session, env)
        self.root = session.root
        config = os.path.join(session.root, "weston.ini")
        with open(config, "w") as f:
            f.write(WESTON_INI)
        env = dict(env, **display)
        session.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--debug", "--idle-time=0",
                       f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", f"--socket={SOCKET}",
                       f"--config={config}"], env, stdout=subprocess.DEVNULL)
        socket = os.path.join(env["XDG_RUNTIME_DIR"], SOCKET)
        session.wait_until(lambda: os.path.exists(socket), 20, "weston's Wayland socket")
        self.env = dict(env, WAYLAND_DISPLAY=SOCKET)
        # weston's pointer goes to the output's top-left corner, where it
        # stays (no scenario moves the X pointer but to click a close box),
        # and which captures leave out.
        subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True, capture_output=True)
        session.wait_until(self._background_shown, 20, "weston's desktop background")
        return {"DISPLAY": display["DISPLAY"], "WAYLAND_DISPLAY": SOCKET}

    def _background_shown(self):
        try:
            shot = self.screenshot()
        except (subprocess.CalledProcessError, FileNotFoundError):
            return None
        corners = [shot.pixel(x, y) for x in (0, shot.width - 1) for y in (shot.height // 2, shot.height - 1)]
        return all(c == BACKGROUND for c in corners)

    def screenshot(self):
        """The whole output as weston composes it now."""
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.root)
        try:
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=True,
                           capture_output=True, timeout=20)
            shots = glob.glob(os.path.join(folder, "*.png"))
            if len(shots) != 1:
                raise AssertionError(f"weston-screenshooter wrote {shots}")
            target = os.path.join(folder, "output.ppm")
            subprocess.run(["convert", shots[0], "-alpha", "off", "-depth", "8", f"ppm:{target}"],
                           check=True, capture_output=True)
            return Picture.read_ppm(target)
        finally:
            subprocess.run(["rm", "-rf", folder], check=False)

    @staticmethod
    def frame(shot):
        """(left, top, right, bottom), inclusive, of what stands out from the
        background, or None. The pointer's corner (POINTER_CORNER square
        pixels at the top left) is left out: a window, being larger, still
        shows its edges outside it."""
        left, top, right, bottom = shot.width, shot.height, -1, -1
        for y, row in enumerate(shot.pixels):
            start = POINTER_CORNER if y < POINTER_CORNER else 0
            xs = [x for x in range(start, shot.width) if row[x] != BACKGROUND]
            if xs:
                left, right = min(left, xs[0]), max(right, xs[-1])
                top, bottom = min(top, y), y
        return None if right < 0 else (left, top, right, bottom)

    @staticmethod
    def client_area(frame, client_size):
        """The client area's (left, top) in the output: the decoration's
        borders left, right and below are equal, its title bar is above."""
        left, top, right, bottom = frame
        width, height = client_size
        border, odd = divmod(right - left + 1 - width, 2)
        title = bottom - top + 1 - height - border
        if odd or border < 0 or title < 0:
            raise AssertionError(f"a window of {right - left + 1} x {bottom - top + 1} cannot hold a client "
                                 f"area of {width} x {height} between a title bar and equal borders")
        return left + border, top + title

    # What the driver asks of its desktop

    def find_window(self, driver):
        """Wayland has no window ids: the window is ready once it stands on
        the output, and it must not be an X window."""
        if super().find_window(driver):
            raise AssertionError("the program's window is on the X screen: it does not run on Wayland")
        return "wayland" if self.frame(self.screenshot()) else None

    def window_on_output(self, driver):
        """(screenshot, frame, client area as (left, top, width, height))
        once the output shows the program's window alone, at its client
        size: no dialog still standing beside or over it. Waits
        (CAPTURE_TIMEOUT) while it does not."""
        deadline = time.monotonic() + CAPTURE_TIMEOUT
        while True:
            size = driver.client_size()
            shot = self.screenshot()
            frame = self.frame(shot)
            try:
                if frame is None:
                    raise AssertionError("the program's window is not on the output")
                return shot, frame, (*self.client_area(frame, size), *size)
            except AssertionError:
                if time.monotonic() > deadline:
                    shot.write_ppm(os.path.join(self.root, "output.ppm"))
                    raise
                time.sleep(0.1)

    def capture(self, driver, path=None, file_format="ppm"):
        """The window's client area from a screenshot of the output; dialogs
        must be closed."""
        shot, _, area = self.window_on_output(driver)
        client = shot.crop(*area)
        if path:
            ppm = path + ".ppm"
            client.write_ppm(ppm)
            subprocess.run(["convert", ppm, f"{file_format}:{path}"], check=True, capture_output=True)
            os.remove(ppm)
        return client

    def outer_geometry(self, window_id):
        raise AssertionError("Wayland tells a client nothing of its window's place")

    def press_close_box(self, driver):
        """Clicks the close button of Qt's decoration, the rightmost of the
        title bar's buttons: the middle of the dark glyph nearest its right
        end, once the window stands alone on the output (a dialog that has
        just closed may still be there, and its title bar would be the one
        at the top right)."""
        shot, (left, top, right, bottom), _ = self.window_on_output(driver)
        band = [(x, y) for y in range(top, top + 30) for x in range(max(left, right - 30), right + 1)
                if sum(shot.pixel(x, y)) < 200]
        if not band:
            raise AssertionError("no close button at the right of the window's title bar")
        xs = [x for x, _ in band]
        ys = [y for _, y in band]
        x, y = (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2
        print(f"the window stands at {(left, top, right, bottom)} on the output; its close box is clicked at {(x, y)}")
        real_input.click_at(x, y)

