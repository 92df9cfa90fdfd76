#pragma once

struct wl_display;
struct wl_event_queue;

namespace ui {

// What the program asks of a Wayland compositor's window shell beyond what
// Qt asks. Off Wayland, and where the compositor lacks a protocol, nothing.

// The compositor's globals that matter here, read once, on a queue of the
// program's own so that none of Qt's events is dispatched meanwhile; all
// null or false off Wayland, or where Qt does not give the display.
struct WaylandGlobals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    bool decorationManager = false;
};
const WaylandGlobals& waylandGlobals();

// True when the compositor draws the windows' frames itself (it offers
// xdg-decoration, as KWin does); Qt then knows nothing of a frame's size.
bool compositorDrawsFrames();

} // namespace ui
