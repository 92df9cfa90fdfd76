"""The desktops a scenario can run on, chosen with the runner's --desktop.

A desktop starts the display server (and whatever runs on it, such as a
window manager) inside a DesktopSession, and knows what a person at that
desktop sees of the window and how they press its close box:

  start(session, env)        starts it; returns the variables (DISPLAY, ...)
                             that programs on it need
  outer_geometry(window_id)  (x, y, width, height) of the window as it stands
                             on the screen, its frame included
  press_close_box(driver)    asks the program's main window to close as the
                             desktop's close box does
  find_window(driver)        the program's main window once it is on the
                             screen (an X window id), else None
  capture(driver, path, fmt) the pixels of the window's client area, a
                             Picture; with a path, also written there in fmt

qpa_platform is the Qt platform programs run with on it, program_env what
else their environment holds there; places_windows tells whether a program
may place its own window there. unavailable() says why the desktop cannot
run on this system (its scenarios are then skipped), or None.

To add a desktop, subclass Desktop and list it in DESKTOPS.
"""

import os
import subprocess

import real_input
import scenario_table
import xwindows
from close_request import request_close
from picture import Picture

# The usual screen (the scenarios' and the Wayland desktops' outputs).
SCREEN = scenario_table.SCREEN
# The dots per inch a desktop at scale 1 gives its fonts (Xft.dpi).
BASE_DPI = 96


class Desktop:
    name = None
    window_manager = False
    qpa_platform = "xcb"
    program_env = {}
    places_windows = True

    def start(self, session, env):
        raise NotImplementedError

    def unavailable(self):
        return None

    def outer_geometry(self, window_id):
        raise NotImplementedError

    def press_close_box(self, driver):
        raise NotImplementedError

    def find_window(self, driver):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{driver.window_caption}$"],
                                capture_output=True, text=True)
        ids = result.stdout.split()
        return ids[0] if result.returncode == 0 and len(ids) == 1 else None

    def capture(self, driver, path=None, file_format="ppm"):
        """The window's pixels as the X server holds them now."""
        target = path or os.path.join(os.environ.get("TMPDIR", "/tmp"), f"capture-{os.getpid()}.ppm")
        subprocess.run(["import", "-window", driver.window_id, "-depth", "8", f"{file_format}:{target}"],
                       check=True, capture_output=True)
        if file_format != "ppm":
            return None
        return Picture.read_ppm(target)


class BareX(Desktop):
    """Xvfb with no window manager: a window places and sizes itself, has no
    frame, and its close box is the WM_DELETE_WINDOW request that any
    window manager's close box sends. Its screen is the session's size;
    at a scale other than 1 the screen's resources say Xft.dpi at that
    multiple of 96, as a desktop's display settings write them (Qt on X
    draws at Xft.dpi / 96)."""

    name = "none"

    def start(self, session, env):
        # Xvfb writes the display number it picked to the pipe.
        read_end, write_end = os.pipe()
        session.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % session.screen,
                       "-nolisten", "tcp", "-noreset"], env, pass_fds=(write_end,),
                      stdout=subprocess.DEVNULL)
        os.close(write_end)
        try:
            number = session.read_line(read_end, "Xvfb's display number")
        finally:
            os.close(read_end)
        display = ":" + number
        if session.scale != 1:
            xwindows.set_resources(display, {"Xft.dpi": round(BASE_DPI * session.scale)})
        return {"DISPLAY": display}

    def outer_geometry(self, window_id):
        return xwindows.geometry(window_id)

    def press_close_box(self, driver):
        request_close(driver.window_id)


class Openbox(BareX):
    """Xvfb with openbox, Debian's openbox package with its default settings:
    the window gets a frame, and its close box is the frame's close button,
    pressed with a real click."""

    name = "openbox"
    window_manager = True

    def start(self, session, env):
        display = super().start(session, env)
        session.spawn(["openbox", "--sm-disable"], dict(env, **display), stdout=subprocess.DEVNULL)
        session.wait_until(lambda: xwindows.window_manager_running(display["DISPLAY"]), 20,
                           "openbox to manage the screen")
        return display

    def outer_geometry(self, window_id):
        return xwindows.geometry(xwindows.frame_of(window_id))

    def press_close_box(self, driver):
        real_input.click_at(*xwindows.centre(self.close_button(driver.window_id)))

    @staticmethod
    def resize_grip(window_id):
        """The centre of the frame's bottom-right grip: the rightmost part of
        the handle below the window."""
        frame = xwindows.frame_of(window_id)
        _, client_top, _, client_height = xwindows.geometry(window_id)
        below = [child for child in xwindows.viewable_children(frame) if child.y >= client_top + client_height]
        handle = max(below, key=lambda child: child.width * child.height)
        grips = xwindows.viewable_children(handle.id)
        grip = max(grips, key=lambda child: child.x + child.width)
        return grip.x + grip.width // 2, grip.y + grip.height // 2

    @staticmethod
    def close_button(window_id):
        """The frame's close button: openbox's default title layout ends with
        it, so it is the rightmost button window of the title bar (the
        largest part of the frame above the window)."""
        frame = xwindows.frame_of(window_id)
        client_top = xwindows.geometry(window_id)[1]
        above = [child for child in xwindows.viewable_children(frame)
                 if child.y + child.height <= client_top]
        if not above:
            raise AssertionError("the window's frame has no title bar")
        title = max(above, key=lambda child: child.width * child.height)
        buttons = [child for child in xwindows.viewable_children(title.id)
                   if child.width == child.height and child.width >= 6]
        if not buttons:
            raise AssertionError("the window's title bar has no buttons")
        return max(buttons, key=lambda child: child.x).id


from wayland_session import Weston  # noqa: E402  (builds on BareX)
from nested_wayland import KWin, Mutter  # noqa: E402  (build on Weston)

DESKTOPS = {desktop.name: desktop for desktop in (BareX(), Openbox(), Weston(), Mutter(), KWin())}
