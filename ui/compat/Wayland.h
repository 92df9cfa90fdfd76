#pragma once

#include <cstdint>

class QWidget;
struct wl_display;
struct wl_registry;

namespace ui::compat {

// The program's Wayland display, where the Qt that runs lets it be reached
// (before Qt 6.8 only through Qt's private interface, and so only on the Qt
// release the program was built with); null off Wayland.
wl_display* waylandDisplay();

// Told of each global the compositor offers, as the globals are read once.
void noteWaylandGlobal(wl_registry* registry, std::uint32_t name, const char* interface);

// Marks dialog as modal to the compositor whenever it is shown, so that
// GNOME's mutter centres it over its parent, where Qt does not: Qt 6.8 and
// later mark dialogs themselves (xdg_dialog_v1).
void markModalDialog(QWidget* dialog);

} // namespace ui::compat
