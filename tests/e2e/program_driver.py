"""Drives the running program from outside: as a screen reader user would,
through the accessibility bus (pyatspi) by the controls' accessible names,
or as a person at the mouse and keyboard would, by real clicks at a
control's place on the screen and real keystrokes (real_input); reads what
the program shows through the same bus and captures its window through its
desktop (desktops.py): from the X server, or from a Wayland compositor's
screenshot.

Import this module only once the environment (DISPLAY,
DBUS_SESSION_BUS_ADDRESS) points at the private desktop: the AT-SPI client
connects to the buses it finds there.
"""

import pyatspi
from gi.repository import Atspi

import real_input
import xwindows
from desktop_session import wait_until

WINDOW_CAPTION = "Auto - automobil"
OPEN_NAMES = ("Open", "Otevřít")
CANCEL_NAMES = ("Cancel", "Zrušit")
FILE_NAME_LABELS = ("File name:", "Název souboru:")

TIMEOUT = 20  # seconds for any single step to show its effect


def _children(accessible):
    try:
        count = accessible.childCount
    except Exception:
        return []
    result = []
    for index in range(count):
        try:
            child = accessible.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            result.append(child)
    return result


def _role(accessible):
    """The control's role, a pyatspi.ROLE_* constant. (Roles are matched by
    their constants: at-spi2-core renames roles, 2.56 calls role 43 "button"
    where 2.46 says "push button".)"""
    try:
        return accessible.getRole()
    except Exception:
        return None


def role_name(role):
    """A role constant as this at-spi2-core names it, for messages."""
    return Atspi.role_get_name(role) if role is not None else "no role"


def _name(accessible):
    try:
        return accessible.name or ""
    except Exception:
        return ""


def _shown_line(heard):
    """A move list line as the screen shows it, from the line as heard: up to
    its move number."""
    return heard.split(", tah ")[0]


def _showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _has_state(accessible, state):
    try:
        return accessible.getState().contains(state)
    except Exception:
        return False


def extents(accessible):
    """(x, y, width, height) of the control on the screen."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def find_all(root, predicate):
    """Every descendant of root (root included) for which predicate holds."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if predicate(node):
            found.append(node)
        stack.extend(reversed(_children(node)))
    return found


def find_one(root, role, names):
    """The first descendant of root with role (a pyatspi.ROLE_* constant)
    and one of names, or None."""
    names = (names,) if isinstance(names, str) else names
    matches = find_all(root, lambda a: _role(a) == role and _name(a) in names)
    return matches[0] if matches else None


class FileDialog:
    """The program's open-file dialog while it is up."""

    def __init__(self, accessible):
        self.accessible = accessible

    def _field(self):
        field = find_one(self.accessible, pyatspi.ROLE_TEXT, FILE_NAME_LABELS)
        if field is None:
            raise AssertionError("the file dialog has no file name field")
        return field

    def file_name(self):
        """The text of the file name field."""
        return self._field().queryText().getText(0, -1)

    def directory(self):
        """The folder the dialog shows (its "Look in" box)."""
        combos = find_all(self.accessible,
                          lambda a: _role(a) == pyatspi.ROLE_COMBO_BOX and _name(a).startswith("/"))
        return _name(combos[0]) if combos else None

    def choose(self, path):
        """Fills the file name field through its editable-text interface, which
        opens no completer popup, and presses Open."""
        field = self._field()
        # As a person waits for the cursor in the field before typing: while
        # the field is not focused the dialog writes the names it selects
        # into it (the one chosen last, once its folder is read, beside the
        # typed one).
        wait_until(self.name_field_focused, TIMEOUT, "the file name field to take the focus")
        field.queryEditableText().setTextContents(path)
        seen = []

        def taken():
            seen[:] = [field.queryText().getText(0, -1)]
            return seen[0] == path

        try:
            wait_until(taken, TIMEOUT, "the file name field to take the path")
        except TimeoutError as error:
            raise TimeoutError(f"{error}: it holds {seen[0]!r}, the dialog shows {self.directory()!r}") from None
        self._press(OPEN_NAMES)

    def cancel(self):
        self._press(CANCEL_NAMES)

    def name_field_focused(self):
        return _has_state(self._field(), pyatspi.STATE_FOCUSED)

    def name_field_selection(self):
        """(start, end) of the selected text in the name field, or None."""
        text = self._field().queryText()
        if text.getNSelections() == 0:
            return None
        return tuple(text.getSelection(0))

    def control_extents(self, role, names):
        """(x, y, width, height) of the dialog's control with role and one
        of names on the screen, or None when it has none showing."""
        found = find_one(self.accessible, role, names)
        return extents(found) if found is not None and _showing(found) else None

    def controls(self):
        """The role and name of each of the dialog's named controls that
        show, for messages."""
        return [f"{role_name(_role(a))} {_name(a)!r}" for a in find_all(self.accessible, _showing)
                if _name(a) and a is not self.accessible]

    def combo_box_extents(self):
        """Where the dialog's showing combo boxes stand on the screen."""
        return [extents(a) for a in find_all(self.accessible, lambda a: _role(a) == pyatspi.ROLE_COMBO_BOX)
                if _showing(a)]

    def click_button(self, names):
        """Clicks a button of the dialog at its place on the screen."""
        button = find_one(self.accessible, pyatspi.ROLE_PUSH_BUTTON, names)
        if button is None:
            raise AssertionError(f"the file dialog has no button {names}")
        real_input.click_at(*centre(button))

    def _press(self, names):
        button = find_one(self.accessible, pyatspi.ROLE_PUSH_BUTTON, names)
        if button is None:
            raise AssertionError(f"the file dialog has no button {names}")
        button.queryAction().doAction(0)


class MessageBox:
    """An error box while it is up: caption, text, and its OK button."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.caption = _name(accessible)
        labels = [_name(a) for a in find_all(accessible, lambda a: _role(a) == pyatspi.ROLE_LABEL)]
        self.text = "\n".join(label for label in labels if label)
        self.buttons = [_name(a) for a in find_all(accessible, lambda a: _role(a) == pyatspi.ROLE_PUSH_BUTTON)]

    def press_ok(self):
        find_one(self.accessible, pyatspi.ROLE_PUSH_BUTTON, "OK").queryAction().doAction(0)

    def text_extents(self):
        """Where the text's label stands on the screen."""
        labels = [a for a in find_all(self.accessible, lambda a: _role(a) == pyatspi.ROLE_LABEL) if _name(a)]
        return extents(labels[0])

    def extents(self):
        return extents(self.accessible)

    def ok_extents(self):
        return extents(find_one(self.accessible, pyatspi.ROLE_PUSH_BUTTON, "OK"))

    def ok_centre(self):
        return centre(find_one(self.accessible, pyatspi.ROLE_PUSH_BUTTON, "OK"))

    def ok_focused(self):
        return _has_state(find_one(self.accessible, pyatspi.ROLE_PUSH_BUTTON, "OK"), pyatspi.STATE_FOCUSED)


class ProgramDriver:
    """The program as seen from outside: its accessible tree and its window."""

    window_caption = WINDOW_CAPTION

    def __init__(self, process, desktop, program_name="auto"):
        self.process = process
        self.desktop = desktop
        self.program_name = program_name
        self.app = wait_until(self._find_app, TIMEOUT, "the program on the accessibility bus")
        self.window = wait_until(self._find_window, TIMEOUT, f"the window {WINDOW_CAPTION!r}")
        wait_until(lambda: find_one(self.window, pyatspi.ROLE_PUSH_BUTTON, "Konec"), TIMEOUT, "the window's buttons")
        self.window_id = wait_until(self._find_window_id, TIMEOUT, "the window mapped on the X screen")

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in _children(desktop):
            try:
                if app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def _top_levels(self):
        return _children(self.app)

    def _find_window(self):
        for top in self._top_levels():
            if _name(top) == WINDOW_CAPTION:
                return top
        return None

    def _find_window_id(self):
        return self.desktop.find_window(self)

    def client_size(self):
        """(width, height) of the main window's client area, as the
        accessibility bus reports it."""
        extents = self.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.width, extents.height

    # Controls of the main window

    def control(self, role, name):
        found = find_one(self.window, role, name)
        if found is None:
            raise AssertionError(f"no {role_name(role)} named {name!r} in the window")
        return found

    def control_place(self, role, name):
        """(x, y, width, height) of a control within the window's client area
        (against the window's own extents, as Qt reports both in the same
        coordinates: the screen's on X, the window's on Wayland)."""
        window = self.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = self.control(role, name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.x - window.x, extents.y - window.y, extents.width, extents.height

    def control_showing(self, role, name):
        """Whether a control is visible and showing on the screen."""
        states = self.control(role, name).getState()
        return states.contains(pyatspi.STATE_VISIBLE) and states.contains(pyatspi.STATE_SHOWING)

    def press(self, caption):
        """Presses a button of the window by its caption. Returns at once,
        also when the button opens a modal dialog."""
        self.control(pyatspi.ROLE_PUSH_BUTTON, caption).queryAction().doAction(0)

    def click(self, caption):
        """Clicks a button of the window at its place on the screen, with the
        real pointer. Returns at once."""
        real_input.click_at(*centre(self.control(pyatspi.ROLE_PUSH_BUTTON, caption)))

    def control_extents(self, role, name):
        return extents(self.control(role, name))

    def focused(self):
        """The accessible name of the control of the window that has the
        keyboard focus, or None. (Qt marks a list's current item focused
        also while the list is not: an item counts only inside a focused
        list.)"""
        def has_focus(a):
            if not _has_state(a, pyatspi.STATE_FOCUSED):
                return False
            return _role(a) != pyatspi.ROLE_LIST_ITEM or _has_state(a.parent, pyatspi.STATE_FOCUSED)

        found = find_all(self.window, has_focus)
        return _name(found[-1]) if found else None

    def window_active(self):
        return _has_state(self.window, pyatspi.STATE_ACTIVE)

    def list_rows_in_view(self):
        """Lines of the move list whose place lies wholly within the list's
        visible area on the screen."""
        moves = self.control(pyatspi.ROLE_LIST, "Seznam tahů")
        left, top, width, height = extents(moves)
        shown = []
        for item in _children(moves):
            if _role(item) != pyatspi.ROLE_LIST_ITEM:
                continue
            x, y, w, h = extents(item)
            if w > 0 and h > 0 and x >= left and y >= top and x + w <= left + width and y + h <= top + height:
                shown.append(_shown_line(_name(item)))
        return shown

    def windows_on_screen(self):
        """The program's windows mapped on the X screen (its main window,
        dialogs, popups), by id."""
        return xwindows.visible_windows_of(self.process.pid)

    def list_lines(self):
        """The move list's lines as the screen shows them, top to bottom."""
        return [_shown_line(line) for line in self.heard_lines()]

    def heard_lines(self):
        """The move list's lines as assistive technology reads them."""
        moves = self.control(pyatspi.ROLE_LIST, "Seznam tahů")
        return [_name(item) for item in _children(moves) if _role(item) == pyatspi.ROLE_LIST_ITEM]

    def dialogs(self):
        """Top-level windows of the program on screen, other than its main
        window. (A hidden dialog stays in the tree, without "showing".)"""
        return [top for top in self._top_levels() if _name(top) != WINDOW_CAPTION and _showing(top)]

    def wait_file_dialog(self, timeout=TIMEOUT):
        def find():
            for top in self.dialogs():
                if find_one(top, pyatspi.ROLE_TEXT, FILE_NAME_LABELS) is not None:
                    return FileDialog(top)
            return None

        return wait_until(find, timeout, "the file dialog")

    def wait_message_box(self):
        def find():
            for top in self.dialogs():
                if find_one(top, pyatspi.ROLE_PUSH_BUTTON, "OK") is not None and \
                        find_one(top, pyatspi.ROLE_TEXT, FILE_NAME_LABELS) is None:
                    box = MessageBox(top)
                    if box.text:
                        return box
            return None

        return wait_until(find, TIMEOUT, "the error box")

    def wait_no_dialogs(self):
        wait_until(lambda: not self.dialogs(), TIMEOUT, "every dialog to close")

    def load(self, caption, path):
        """Presses caption, chooses path in the file dialog and waits until
        the dialog has closed."""
        self.press(caption)
        self.wait_file_dialog().choose(path)
        self.wait_file_dialog_closed()

    def wait_file_dialog_closed(self):
        wait_until(lambda: not any(find_one(top, pyatspi.ROLE_TEXT, FILE_NAME_LABELS) for top in self.dialogs()),
                   TIMEOUT, "the file dialog to close")

    # The window's pixels

    def capture(self, path=None, file_format="ppm"):
        """The main window's client area as the desktop shows it now. With a
        path, also writes it there in file_format (e.g. png)."""
        return self.desktop.capture(self, path, file_format)
