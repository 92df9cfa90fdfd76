"""Orca, Debian's screen reader, in a scenario's private desktop: what a
blind user hears of the program, read from Orca's debug log.

Orca speaks through speech-dispatcher, which runs in the session with the
espeak-ng voice and libao's null driver, so that nothing is played. Orca
logs each utterance as "SPEECH OUTPUT: '...'" before it hands it over, and
that line is what a scenario reads. Key echo is off, so that an utterance
after a keystroke is Orca presenting what the keystroke did, never the key's
own name.

Orca starts only where no other Orca of the same user runs, on any display:
the scenarios that use it run one at a time (a CTest resource lock), and a
scenario waits for a previous one's Orca to be gone.

Orca needs the X server's keyboard (XTEST input reaches it through the
accessibility bus's key listeners), so it runs on the X desktops only.
"""

import json
import os
import re
import subprocess
import time

from desktop_session import wait_until

# "SPEECH OUTPUT: 'text'", then the voice's name where it is not the default
# one and the voice's settings as a dictionary.
_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{[^{}]*\}\s*$")

# Orca's preferences over its defaults: speech on, every echo of typed keys
# off, no braille, no tutorial texts; English role names whatever the
# session's language, so that the checks can name them.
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

_SPEECHD_CONF = """\
AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
"""


def _other_orcas():
    result = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return result.stdout.split()


class Orca:
    """Orca running in session (a desktop_session.DesktopSession), started
    before the program so that it hears the program's window appear."""

    def __init__(self, session):
        self.session = session
        home = session.home
        self.log_path = os.path.join(session.root, "orca-debug.out")
        os.makedirs(os.path.join(home, ".config", "speech-dispatcher"), exist_ok=True)
        with open(os.path.join(home, ".config", "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(_SPEECHD_CONF)
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        prefs = os.path.join(home, ".local", "share", "orca")
        os.makedirs(prefs, exist_ok=True)
        # Orca writes its debug log through a buffer, everything it does; the
        # user customizations it runs at start make that log line-buffered,
        # so that an utterance can be read as soon as it is spoken, and keep
        # to its informational lines (utterances, events, keys), which spares
        # Orca most of the writing.
        with open(os.path.join(prefs, "orca-customizations.py"), "w") as f:
            f.write("import orca.debug\n"
                    "orca.debug.debugLevel = orca.debug.LEVEL_INFO\n"
                    "if orca.debug.debugFile:\n"
                    "    orca.debug.debugFile.reconfigure(line_buffering=True)\n")
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": _GENERAL, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"]}}}, f)
        try:
            wait_until(lambda: not _other_orcas(), 20, "no other Orca of this user to run")
        except TimeoutError:
            raise AssertionError(f"Orca runs already for this user (processes {_other_orcas()}); "
                                 "Orca starts only as the user's one screen reader") from None
        env = dict(session.env, LANG="C.UTF-8", LC_ALL="C.UTF-8", LANGUAGE="")
        session.spawn(["speech-dispatcher", "--run-single", "--timeout", "0"], env, stdout=subprocess.DEVNULL)
        session.spawn(["orca", "--debug-file", self.log_path], env, stdout=subprocess.DEVNULL)
        wait_until(lambda: "Screen reader on." in self.spoken(), 30, "Orca to start")

    def spoken(self):
        """Every utterance so far, in order."""
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(_SPEECH.search, f) if m]
        except FileNotFoundError:
            return []

    def mark(self):
        """A place in the speech, for spoken_since()."""
        return len(self.spoken())

    def spoken_since(self, mark):
        return self.spoken()[mark:]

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
