"""A private desktop for one run of the program: its own display server
(and window manager, by the desktop chosen; see desktops.py), D-Bus session
bus, accessibility bus, HOME and XDG_RUNTIME_DIR. Everything it starts runs
in a process group of its own and is ended by close(), also after a failure.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

from scenario_table import SCALE, SCREEN

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    """Child set-up: own process group, killed when the runner dies."""
    os.setsid()
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def wait_until(condition, timeout, what, interval=0.05):
    """Polls condition() until it returns a true value, which is returned.
    Raises TimeoutError naming what after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


class DesktopSession:
    """Starts the desktop (a desktops.Desktop), a D-Bus session bus and the
    accessibility bus on enter; env is the environment a program (and this
    process's AT-SPI client) must run with. Leaving the context ends all of
    it. screen (width, height) and scale are what the desktop's screen is
    made with."""

    def __init__(self, desktop, keep_dir=False, screen=SCREEN, scale=SCALE):
        self.desktop = desktop
        self.keep_dir = keep_dir
        self.screen = screen
        self.scale = scale
        self.root = tempfile.mkdtemp(prefix="auto-e2e-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        os.mkdir(self.home, 0o700)
        os.mkdir(self.runtime, 0o700)
        self._processes = []
        self.display = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    wait_until = staticmethod(wait_until)

    def spawn(self, argv, env, **kwargs):
        """Starts a helper of the desktop, logging its errors to the private
        folder; it is ended with the session."""
        log = open(os.path.join(self.root, os.path.basename(argv[0]) + ".log"), "ab")
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stderr=log,
                                   preexec_fn=_die_with_parent, **kwargs)
        log.close()
        self._processes.append(process)
        return process

    def process_named(self, name):
        """The helper started here whose program is name (e.g.
        at-spi-bus-launcher)."""
        found = [p for p in self._processes if os.path.basename(p.args[0]) == name]
        if len(found) != 1:
            raise AssertionError(f"{len(found)} processes {name} in the session")
        return found[0]

    def _start(self):
        base = {k: v for k, v in os.environ.items()
                if k in ("PATH", "LANG", "LC_ALL", "TERM")}
        base.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                    XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                    XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
                    XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                    TMPDIR=self.root)
        base.setdefault("PATH", "/usr/bin:/bin")

        # The session bus first: a desktop such as mutter or KWin takes its
        # names on it.
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--print-address=1"], base, stdout=subprocess.PIPE)
        address = self.read_line(bus.stdout.fileno(), "the D-Bus session address")
        base["DBUS_SESSION_BUS_ADDRESS"] = address

        display = self.desktop.start(self, dict(base))
        base.update(display)
        self.display = display.get("DISPLAY")

        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], base,
                    stdout=subprocess.DEVNULL)
        wait_until(lambda: self._name_has_owner(base, "org.a11y.Bus"), 20,
                   "the accessibility bus launcher")
        self.env = base

    def read_line(self, fd, what, timeout=20):
        data = b""
        deadline = time.monotonic() + timeout
        os.set_blocking(fd, False)
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise TimeoutError(f"timed out waiting for {what}")
            try:
                chunk = os.read(fd, 256)
            except BlockingIOError:
                time.sleep(0.02)
                continue
            if not chunk:
                raise RuntimeError(f"no {what}: the process ended (logs in {self.root})")
            data += chunk
        return data.decode().strip()

    @staticmethod
    def _name_has_owner(env, name):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            env=env, capture_output=True, text=True, timeout=10)
        return result.returncode == 0 and "boolean true" in result.stdout

    def start_program(self, argv, cwd=None, lang=None):
        """Starts the program under test with Qt's accessibility bridge on;
        with lang, in that LANG."""
        env = dict(self.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM=self.desktop.qpa_platform,
                   **self.desktop.program_env)
        if lang:
            env.pop("LC_ALL", None)
            env["LANG"] = lang
        log = open(os.path.join(self.root, "program.log"), "ab")
        process = subprocess.Popen(argv, env=env, cwd=cwd or self.root, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=log, preexec_fn=_die_with_parent)
        log.close()
        self._processes.append(process)
        return process

    def program_log(self):
        try:
            with open(os.path.join(self.root, "program.log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def close(self):
        """Ends every process group started here, newest first, then removes
        the private directories."""
        for process in reversed(self._processes):
            self._end_group(process)
        self._processes.clear()
        if not self.keep_dir:
            shutil.rmtree(self.root, ignore_errors=True)

    @staticmethod
    def _end_group(process):
        for sig, grace in ((signal.SIGTERM, 3), (signal.SIGKILL, 3)):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue
        # Whatever else is left in the group (helpers it spawned) goes too.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if process.stdout:
            process.stdout.close()
