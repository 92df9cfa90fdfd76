"""The harness every scenario runs in: the private desktop and the program
started in it, this process connected to the desktop's buses, the checks a
scenario makes of the window (its board, its list, its error box, its
focus), and the runner that starts each scenario in a process of its own
and ends it in time.
"""

import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

import real_input
import scenario_table
import xwindows
from boards import BOARD_LEFT, BOARD_SIZE, BOARD_TOP, CIRCUIT, LAP, LAP_LINES
from desktop_session import DesktopSession, wait_until
from desktops import DESKTOPS
from picture import Picture

# Seconds for one scenario, its desktop's start and Orca's included (up to
# 60 s on a busy builder, orca.START_TIMEOUT), within CTest's 180 s.
SCENARIO_TIMEOUT = 150
# Seconds for a program just started to take the keyboard focus, as long as
# the driver gives any step.
FOCUS_TIMEOUT = 20
# The exit status of a scenario whose desktop cannot run on this system
# (CTest's SKIP_RETURN_CODE).
SKIPPED = 77


class Skip(Exception):
    """A scenario that cannot be run as it stands here, with the reason."""

__all__ = ["Scenario", "check", "model_board", "wait_until"]


def connect_to_session(session):
    """Makes this process a client of session: its environment becomes the
    session's (DISPLAY, DBUS_SESSION_BUS_ADDRESS, ...), and only then are
    the modules imported whose AT-SPI client connects to the buses named
    there. Called once a process, as soon as the session is up; scenarios
    reach those modules through what it returns (Scenario.atspi)."""
    os.environ.clear()
    os.environ.update(session.env)
    import atspi_events
    import program_driver

    class Atspi:
        ProgramDriver = program_driver.ProgramDriver
        find_all = staticmethod(program_driver.find_all)
        EventLog = atspi_events.EventLog

    return Atspi


class Scenario:
    """What one scenario needs: the private desktop, the running program and
    its driver, and a folder for its files."""

    def __init__(self, args, session, atspi, arguments=(), lang=None, bus_late=False):
        self.args = args
        self.atspi = atspi
        self.session = session
        self.desktop = session.desktop
        self.dir = os.path.join(session.root, "files")
        os.makedirs(self.dir, exist_ok=True)
        if bus_late:
            self.process = self._start_with_bus_late(arguments, lang)
        else:
            self.process = session.start_program([args.program, *arguments], lang=lang)
        self.driver = atspi.ProgramDriver(self.process, self.desktop)
        self.orca = None  # what Orca says, for a scenario that listens (run_child)

    def _start_with_bus_late(self, arguments, lang):
        """Starts the program while the accessibility bus launcher, which
        tells a program where the bus is, is stopped; lets it go on once the
        program's window has the X keyboard focus. So the window is active
        before the program reaches the bus, as on a busy machine."""
        launcher = self.session.process_named("at-spi-bus-launcher")
        os.kill(launcher.pid, signal.SIGSTOP)
        try:
            process = self.session.start_program([self.args.program, *arguments], lang=lang)
            wait_until(lambda: xwindows.focused_window() in xwindows.visible_windows_of(process.pid),
                       FOCUS_TIMEOUT, "the window to take the keyboard focus")
        finally:
            os.kill(launcher.pid, signal.SIGCONT)
        return process

    def file(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return path

    def board(self):
        return self.driver.capture().crop(BOARD_LEFT, BOARD_TOP, BOARD_SIZE, BOARD_SIZE)

    def expect_board(self, expected, what):
        """Polls the window's board until it equals expected. Dialogs must be
        closed: without a window manager they open over the window."""
        self.driver.wait_no_dialogs()
        self.driver.list_lines()  # a round trip through the program's event loop
        last = [None]

        def matches():
            last[0] = self.board()
            return last[0].differences(expected) is None

        try:
            wait_until(matches, 10, what, interval=0.1)
        except TimeoutError:
            self.save(last[0], expected, what)
            raise AssertionError(f"{what}: {last[0].differences(expected)}") from None

    def save(self, actual, expected, what):
        out = self.args.artifacts
        if out and actual is not None:
            os.makedirs(out, exist_ok=True)
            stem = os.path.join(out, self.args.child + "-" + "".join(c if c.isalnum() else "_" for c in what))
            actual.write_ppm(stem + "-actual.ppm")
            expected.write_ppm(stem + "-expected.ppm")

    def expect_lines(self, expected):
        try:
            wait_until(lambda: self.driver.list_lines() == expected, 10, "the move list")
        except TimeoutError:
            raise AssertionError(f"the move list reads {self.driver.list_lines()}, expected {expected}") from None

    def expect_error(self, text):
        box = self.driver.wait_message_box()
        check(box.caption == "auto", f"error box caption {box.caption!r}, expected 'auto'")
        check(box.text == text, f"error box text {box.text!r}, expected {text!r}")
        check(box.buttons == ["OK"], f"error box buttons {box.buttons}, expected ['OK']")
        box.press_ok()
        self.driver.wait_no_dialogs()

    def load_map(self, path):
        self.driver.load("Načíst mapu", path)

    def load_track(self, path):
        self.driver.load("Načíst trať", path)

    # As a person at the mouse and keyboard

    def expect_only_window(self, what):
        """The program's main window is the only one of its windows on the
        screen: no dialog and no popup is left. The driver never closes one:
        a window left over fails the scenario."""
        window = int(self.driver.window_id)
        try:
            wait_until(lambda: self.driver.windows_on_screen() == [window], 5, what)
        except TimeoutError:
            left = [f"{w:#x} {xwindows.window_name(w)!r} at {xwindows.geometry(w)}"
                    for w in self.driver.windows_on_screen() if w != window]
            raise AssertionError(f"{what}: left on the screen: {'; '.join(left)}") from None

    def expect_focus(self, caption, what):
        try:
            wait_until(lambda: self.driver.window_active() and self.driver.focused() == caption, 5, what)
        except TimeoutError:
            raise AssertionError(f"{what}: the focus is on {self.driver.focused()!r} "
                                 f"(window active: {self.driver.window_active()}), expected {caption!r}") from None

    def type_in_dialog(self, path, name_before="", before_return=None):
        """Types path into the file dialog as a person does, and Return: waits
        for the dialog and for the focus in its name field; checks that the
        field holds name_before, selected so that typing replaces it, or
        with name_before None selects whatever it holds (ctrl+a). Then types
        path, calls before_return(typed_from) if given (a listener waits on
        Orca there; typed_from is Orca's log mark from just before the
        name's first key), presses Return and waits until the dialog has
        closed. Returns what before_return returned."""
        dialog = self.driver.wait_file_dialog()
        wait_until(dialog.name_field_focused, 5, "the file dialog's name field to have the focus")
        if name_before is None:
            real_input.press("ctrl+a")
        else:
            check(dialog.file_name() == name_before,
                  f"the name field holds {dialog.file_name()!r}, expected {name_before!r}")
            if name_before:
                selection = dialog.name_field_selection()
                check(selection == (0, len(name_before)), f"the name field's selection is {selection}")
        typed_from = self.orca.mark() if self.orca else None
        real_input.type_text(path)
        caught_up = before_return(typed_from) if before_return else None
        real_input.press("Return")
        self.driver.wait_file_dialog_closed()
        return caught_up


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def model_board(s, map_path, *tracks):
    """The board and list lines the race library paints for the same files."""
    dump = os.path.join(s.dir, "model.rgb")
    result = subprocess.run([s.args.paint_board, map_path, *tracks, dump], capture_output=True, text=True)
    check(result.returncode == 0, f"paint_board failed ({result.returncode}): {result.stderr}")
    with open(dump, "rb") as f:
        raw = f.read()
    board = Picture(BOARD_SIZE, BOARD_SIZE)
    for y in range(BOARD_SIZE):
        board.pixels[y] = [tuple(raw[(y * BOARD_SIZE + x) * 3:(y * BOARD_SIZE + x) * 3 + 3])
                           for x in range(BOARD_SIZE)]
    return board, result.stdout.splitlines()


def take_screenshot(s):
    """The whole window after loading the example map and lap."""
    s.load_map(CIRCUIT)
    s.load_track(LAP)
    s.expect_lines(LAP_LINES)
    s.expect_board(model_board(s, CIRCUIT, LAP)[0], "the example map and lap")
    s.driver.capture(s.args.screenshot, "png")


def _end_on_sigterm(signum, frame):
    raise SystemExit(f"stopped by signal {signum}")


def keep_orca_log(session, args):
    """Orca's debug log of a scenario, kept with the artifacts: what Orca
    said and when, behind the figures the scenario prints."""
    log = os.path.join(session.root, "orca-debug.out")
    if os.path.exists(log):
        os.makedirs(args.artifacts, exist_ok=True)
        shutil.copy(log, os.path.join(args.artifacts, args.child + "-orca-debug.out"))


def run_child(args):
    """Runs one scenario (or the screenshot) in this process. SIGTERM ends
    it through the same clean-up as a failure."""
    signal.signal(signal.SIGTERM, _end_on_sigterm)
    why_not = DESKTOPS[args.desktop].unavailable()
    if why_not:
        print(f"SKIP: the desktop {args.desktop} cannot run here: {why_not}")
        return SKIPPED
    entry = scenario_table.SCENARIOS.get(args.child)
    listens = entry is not None and entry.orca
    screen, scale = (entry.screen, entry.scale) if entry else (scenario_table.SCREEN, scenario_table.SCALE)
    usual = (screen, scale) == (scenario_table.SCREEN, scenario_table.SCALE)
    if not usual and DESKTOPS[args.desktop].qpa_platform != "xcb":
        # The Wayland desktops make their outputs at the usual size alone.
        print(f"FAIL: {args.child} needs a {screen[0]} x {screen[1]} X screen at scale {scale}, "
              f"which {args.desktop} does not make")
        return 1
    with DesktopSession(DESKTOPS[args.desktop], keep_dir=args.keep, screen=screen, scale=scale) as session:
        try:
            atspi = connect_to_session(session)
            scenario = scenario_table.function(entry) if entry else None
            heard = None
            if listens:
                import orca

                heard = orca.Orca(session, args.reply_limit)  # before the program, to hear its window appear
            s = Scenario(args, session, atspi, entry.arguments if entry else (), entry.lang if entry else None,
                         entry.bus_late if entry else False)
            s.orca = heard
            if args.child == "screenshot":
                take_screenshot(s)
            else:
                try:
                    scenario(s)
                except Skip as why:
                    print(f"SKIP: {args.child}: {why}")
                    return SKIPPED
                finally:
                    if heard:
                        heard.print_replies()
                        if args.artifacts:
                            keep_orca_log(session, args)
                if heard:
                    heard.expect_prompt()
        except BaseException:
            traceback.print_exc()
            log = session.program_log()
            if log:
                print("--- program output ---\n" + log, file=sys.stderr)
            if listens and args.artifacts:
                keep_orca_log(session, args)
            return 1
    return 0


def run_children(args, names, runner):
    """Runs each of names (or the screenshot) in a child process of runner
    of its own, so that each one's AT-SPI client talks to its own buses;
    ends one that outlasts SCENARIO_TIMEOUT. Returns the exit status: 0
    when all passed, SKIPPED when the desktop cannot run here."""
    signal.signal(signal.SIGTERM, _end_on_sigterm)
    missing = scenario_table.unlisted()
    if missing:
        print(f"FAIL: scenarios missing from scenario_table.py: {' '.join(missing)}", flush=True)
        return 1
    failed, skipped = [], []
    for name in names:
        command = [sys.executable, runner, "--child", name, "--program", args.program, "--desktop", args.desktop]
        for option, value in (("--paint-board", args.paint_board), ("--screenshot", args.screenshot),
                              ("--artifacts", args.artifacts), ("--reply-limit", str(args.reply_limit))):
            if value:
                command += [option, value]
        if args.keep:
            command.append("--keep")
        started = time.monotonic()
        child = subprocess.Popen(command)
        try:
            status = child.wait(timeout=SCENARIO_TIMEOUT)
        except subprocess.TimeoutExpired:
            status = "timeout"
        finally:
            if child.poll() is None:
                # SIGTERM lets the child end its desktop; SIGKILL if it does not.
                child.terminate()
                try:
                    child.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        verdict = "PASS" if status == 0 else "SKIP" if status == SKIPPED else "FAIL"
        print(f"{verdict} {name} on {args.desktop} ({time.monotonic() - started:.1f} s)", flush=True)
        if status == SKIPPED:
            skipped.append(name)
        elif status != 0:
            failed.append(name)
    print(f"{len(names) - len(failed) - len(skipped)} of {len(names)} passed" +
          (f"; skipped: {' '.join(skipped)}" if skipped else "") + (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else SKIPPED if len(skipped) == len(names) else 0
