#pragma once

#include <QIcon>

namespace ui {

// The program's application id: the base name of its desktop entry, its
// icon and its AppStream component.
inline constexpr const char* ApplicationId = "cz.autoautomobil.auto";

// The program's window icon: the same pictures as the installed hicolor
// icons, in the sizes from 16 × 16 to 64 × 64. On X the window carries every
// size in a property that is built and sent to the server as the window is
// made, and the 128 and 256 pictures were nine tenths of its pixels; what
// shows icons larger than that (launchers, docks, software centres) takes
// them from the installed theme icon of the desktop entry.
QIcon applicationIcon();

// Tells the platform the program's desktop entry (so that a Wayland
// desktop shows its icon and name for the window) and gives every window
// the program's icon. Call it once the application object exists. Changes
// neither the application's name nor the window titles.
void identifyApplication();

} // namespace ui
