"""Orca, Debian's screen reader, in a scenario's private desktop: what a
blind user hears of the program, read from Orca's debug log.

Orca speaks through speech-dispatcher, which runs in the session with the
espeak-ng voice and libao's null driver, so that nothing is played. Orca
logs each utterance as "SPEECH OUTPUT: '...'" before it hands it over, and
that line is what a scenario reads, in the form each Orca writes it (43 on
Debian 12, 48 on 13, 51 on testing). Key echo is off, so that an utterance
after a keystroke is Orca presenting what the keystroke did, never the key's
own name. Each log line carries the time it was written, so that a scenario
times how long Orca took from receiving a key to saying what it did.

Orca starts only where no other Orca of the same user runs, on any display:
the scenarios that use it run one at a time (a CTest resource lock), and a
scenario waits for a previous one's Orca to be gone.

Orca needs the X server's keyboard (XTEST input reaches it through the
accessibility bus's key listeners), so it runs on the X desktops only.
"""

import json
import os
import subprocess
import time

from desktop_session import wait_until
from orca_log import LogReader, reply_delay

# Orca's preferences over its defaults: speech on, every echo of typed keys
# off, no braille, no tutorial texts; English role names whatever the
# session's language, so that the checks can name them. Orca 43 and 48 read
# them from user-settings.conf, Orca 51 from GSettings (here the keyfile
# backend, _GSETTINGS_KEYFILE).
_GENERAL = {
    "enableSpeech": True,
    "speechServerFactory": "speechdispatcherfactory",
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
    "enableBraille": False,
    "enableBrailleMonitor": False,
    "enableTutorialMessages": False,
    "enableMnemonicSpeaking": False,
    "enablePositionSpeaking": False,
}

_GSETTINGS_KEYFILE = """\
[org/gnome/orca/default/speech]
enable=true
speech-server-factory='speechdispatcherfactory'
speak-tutorial-messages=false
speak-widget-mnemonic=false
speak-position-in-set=false

[org/gnome/orca/default/typing-echo]
key-echo=false
character-echo=false
word-echo=false
sentence-echo=false

[org/gnome/orca/default/braille]
enabled=false
"""

# Run by Orca at start: keeps the log to its informational lines
# (utterances, events, keys), which spares Orca most of the writing, and
# has every line written at once and led by the time of its writing, so
# that an utterance can be read as soon as it is spoken and timed against
# the key that brought it.
_CUSTOMIZATIONS = """\
import re
import time
import orca.debug


class _Stamped:
    def __init__(self, file):
        self._file = file
        self._line_start = True

    def write(self, text):
        stamp = "%.6f " % time.time()
        out = []
        for piece in re.findall(r"[^\\n]*\\n|[^\\n]+", text):
            out.append(stamp + piece if self._line_start else piece)
            self._line_start = piece.endswith("\\n")
        self._file.write("".join(out))
        self._file.flush()
        return len(text)

    def writelines(self, lines):
        for line in lines:
            self.write(line)

    def __getattr__(self, name):
        return getattr(self._file, name)


orca.debug.debugLevel = orca.debug.LEVEL_INFO
if orca.debug.debugFile and not isinstance(orca.debug.debugFile, _Stamped):
    orca.debug.debugFile = _Stamped(orca.debug.debugFile)
"""

_SPEECHD_CONF = """\
AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
"""


def _other_orcas():
    result = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return result.stdout.split()


# Seconds for speech-dispatcher, then Orca, to start: on two cores shared
# with other builds Orca has needed more than 30 s; one that ends fails at
# once.
START_TIMEOUT = 60

# Seconds within which Orca must speak what a key did, from its receipt of
# the key to its logging of the utterance (the runner's --reply-limit may
# give a sanitizer build, several times slower, more).
REPLY_LIMIT = 1.5
# The last event listener that Orca 43 to 51 registers with the
# accessibility registry as it starts, as its debug log tells it.
LAST_LISTENER = b"registering listener for: window:destroy"


class Orca:
    """Orca running in session (a desktop_session.DesktopSession), started
    before the program so that it hears the program's window appear."""

    def __init__(self, session, reply_limit=REPLY_LIMIT):
        self.session = session
        self.reply_limit = reply_limit
        home = session.home
        self.log_path = os.path.join(session.root, "orca-debug.out")
        os.makedirs(os.path.join(home, ".config", "speech-dispatcher"), exist_ok=True)
        with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(_SPEECHD_CONF)
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        os.makedirs(os.path.join(home, ".config", "glib-2.0", "settings"), exist_ok=True)
        with open(os.path.join(home, ".config", "glib-2.0", "settings", "keyfile"), "w") as f:
            f.write(_GSETTINGS_KEYFILE)
        prefs = os.path.join(home, ".local", "share", "orca")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write(_CUSTOMIZATIONS)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": _GENERAL, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"]}}}, f)
        try:
            wait_until(lambda: not _other_orcas(), 20, "no other Orca of this user to run")
        except TimeoutError:
            raise AssertionError(f"Orca runs already for this user (processes {_other_orcas()}); "
                                 "Orca starts only as the user's one screen reader") from None
        env = dict(session.env, LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="", GSETTINGS_BACKEND="keyfile")
        # Orca connects to speech-dispatcher's socket as it starts: the socket
        # is there first.
        speech = session.spawn(["speech-dispatcher", "--run-single", "--timeout", "0"], env,
                               stdout=subprocess.DEVNULL)
        socket = os.path.join(session.runtime, "speech-dispatcher", "speechd.sock")
        self._wait_started(speech, lambda: os.path.exists(socket), "speech-dispatcher to listen")
        self.process = session.spawn(["orca", "--debug-file", self.log_path], env, stdout=subprocess.DEVNULL)
        self.replies = []  # (what, key, text, seconds, lag) of each timed step
        self._marked = {}
        self._reader = LogReader()
        self._read = 0
        started = time.monotonic()
        self._wait_started(self.process, lambda: "Screen reader on." in self.spoken(), "Orca to start")
        print(f"ORCA START {time.monotonic() - started:.1f} s from its launch to 'Screen reader on.'", flush=True)
        # Orca says it is on before it has registered its event listeners. Qt's
        # bridge reads the registry's listeners once, then follows their
        # changes: one registered in between is never sent (seen: no focus
        # event all along under Qt 6.8). A person starts the program later.
        self._wait_started(self.process, self._listening, "Orca to register its event listeners")
        print(f"ORCA LISTENING {time.monotonic() - started:.1f} s from its launch", flush=True)

    def _wait_started(self, process, ready, what):
        """Waits until ready() while process runs; fails at once if it ends."""
        def done():
            if process.poll() is not None:
                raise AssertionError(f"{what}: {process.args[0]} ended with status {process.returncode} "
                                     f"(its errors in {process.args[0]}.log)")
            return ready()

        wait_until(done, START_TIMEOUT, what)

    def _listening(self):
        """Orca's debug log tells that its last event listener is registered."""
        try:
            with open(self.log_path, "rb") as f:
                return LAST_LISTENER in f.read()
        except FileNotFoundError:
            return False

    def records(self):
        """Everything the log tells so far (Record), in order."""
        try:
            with open(self.log_path, "rb") as f:
                f.seek(self._read)
                data = f.read()
        except FileNotFoundError:
            return []
        # Whole characters only: a line may be half written.
        end = data.rfind(b"\n") + 1
        self._read += end
        self._reader.feed(data[:end].decode("utf-8", errors="replace"))
        return self._reader.records

    def spoken(self):
        """Every utterance so far, in order."""
        return [r.text for r in self.records() if r.kind == "speech"]

    def mark(self):
        """A place in the log, for spoken_since() and delay(); the time it was
        taken is kept, for the lag of a key pressed right after it."""
        mark = len(self.records())
        self._marked[mark] = time.time()
        return mark

    def spoken_since(self, mark):
        return [r.text for r in self.records()[mark:] if r.kind == "speech"]

    def delay(self, mark, text, after=None):
        """reply_delay() over the log since mark, for a key sent after it."""
        return reply_delay(self.records()[mark:], text, after, self._marked.get(mark))

    def time_reply(self, mark, text, what, after=None):
        """Keeps how long Orca took to say text after the key pressed since
        mark (see delay()), for expect_prompt(). Orca 48 may log the key's
        event only after the utterance: the key is waited for a while."""
        deadline = time.monotonic() + 5
        key, seconds = self.delay(mark, text, after)
        while (key is None or seconds is None) and time.monotonic() < deadline:
            time.sleep(0.05)
            key, seconds = self.delay(mark, text, after)
        # How long the key took to reach Orca from the mark (taken just
        # before the key was sent): not part of the bound, shown beside it.
        sent = self._marked.get(mark)
        pressed = [r for r in self.records()[mark:] if r.kind == "key" and r.text == key and r.at >= (sent or 0)]
        lag = pressed[0].at - sent if pressed and sent else None
        self.replies.append((what, key, text if isinstance(text, str) else text.__doc__, seconds, lag))

    def print_replies(self):
        for what, key, text, seconds, lag in self.replies:
            told = "never" if seconds is None else f"{seconds:.3f} s"
            reached = "" if lag is None else f", the key reached Orca {lag:.3f} s after it was sent"
            print(f"ORCA REPLY {told:>8}  {key} -> {text!r}  ({what}{reached})", flush=True)

    def expect_prompt(self):
        """Every timed step was spoken within the reply limit of its key."""
        slow = [(what, key, text, seconds) for what, key, text, seconds, _ in self.replies
                if seconds is None or seconds > self.reply_limit]
        if slow:
            raise AssertionError(f"{len(slow)} of {len(self.replies)} steps were not spoken within "
                                 f"{self.reply_limit} s of their key: " +
                                 "; ".join(f"{what}: {key} -> {text!r} " +
                                           ("no key in the log" if key is None else
                                            "not said after the key" if seconds is None else f"{seconds:.3f} s")
                                           for what, key, text, seconds in slow))

    def wait_for(self, mark, predicate, what, timeout=10):
        """Waits until the speech since mark satisfies predicate (given the
        list of utterances); returns that speech. On a time-out the error
        says what was spoken."""
        try:
            return wait_until(lambda: predicate(self.spoken_since(mark)) and self.spoken_since(mark), timeout, what)
        except TimeoutError:
            raise AssertionError(f"{what}: Orca said {self.spoken_since(mark)}") from None

    def wait_idle(self, idle=0.15, timeout=10):
        """Waits until Orca has logged nothing for idle seconds: it has dealt
        with every key and event so far, as it has by the time a person who
        typed a name presses Return. Orca handles events well behind fast
        synthetic typing, and meanwhile takes its idea of the active window
        from the screen as it is when it gets there."""
        deadline = time.monotonic() + timeout
        last, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            size = os.path.getsize(self.log_path)
            if size != last:
                last, since = size, time.monotonic()
            elif time.monotonic() - since >= idle:
                return
            time.sleep(0.05)
