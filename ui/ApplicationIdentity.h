#pragma once

#include <QIcon>

namespace ui {

// The program's application id: the base name of its desktop entry, its
// icon and its AppStream component.
inline constexpr const char* ApplicationId = "cz.autoautomobil.auto";

// The program's icon, the same pictures as the installed hicolor icons, in
// every size from 16 × 16 to 256 × 256.
QIcon applicationIcon();

// Tells the platform the program's desktop entry (so that a Wayland
// desktop shows its icon and name for the window) and gives every window
// the program's icon. Call it once the application object exists. Changes
// neither the application's name nor the window titles.
void identifyApplication();

} // namespace ui
