"""The accessibility events the program sends, as an assistive technology
receives them: a listener on the AT-SPI registry for the given event types,
recording each event's type, detail and source (role, a pyatspi.ROLE_*
constant, and name). Events are
taken from the bus while a caller waits (wait_for pumps the GLib main
context that libatspi dispatches on).

Import only once the environment points at the private desktop, as for
program_driver.
"""

import time

import pyatspi
from gi.repository import Atspi, GLib


class Event:
    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        try:
            self.role = event.source.getRole()
            self.name = event.source.name or ""
        except Exception:
            self.role, self.name = None, ""

    def __repr__(self):
        role = Atspi.role_get_name(self.role) if self.role is not None else ""
        return f"{self.type}({self.detail1}) [{role} | {self.name}]"


class EventLog:
    def __init__(self, types=("window:activate", "window:deactivate", "object:state-changed:active",
                              "object:state-changed:focused", "object:state-changed:showing",
                              "object:property-change:accessible-description")):
        self.events = []
        self._types = types
        for event_type in types:
            pyatspi.Registry.registerEventListener(self._record, event_type)
        self.pump(0.2)

    def _record(self, event):
        self.events.append(Event(event))

    def close(self):
        for event_type in self._types:
            pyatspi.Registry.deregisterEventListener(self._record, event_type)

    @staticmethod
    def pump(seconds):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def mark(self):
        self.pump(0)
        return len(self.events)

    def since(self, mark):
        return self.events[mark:]

    def wait_for(self, mark, predicate, what, timeout=10):
        """Waits until the events since mark satisfy predicate (given the
        list of events); returns them."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump(0.02)
            events = self.since(mark)
            if predicate(events):
                return events
            if time.monotonic() > deadline:
                raise AssertionError(f"{what}: the events since were {events}")
