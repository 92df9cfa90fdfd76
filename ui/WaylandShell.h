#pragma once

#include <QtGlobal>

class QWidget;

namespace ui {

// What the program asks of a Wayland compositor's window shell beyond what
// Qt asks. Off Wayland, and where the compositor lacks a protocol, nothing.

// True when the compositor draws the windows' frames itself (it offers
// xdg-decoration, as KWin does); Qt then knows nothing of a frame's size.
bool compositorDrawsFrames();

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Marks dialog as modal to the compositor whenever it is shown, so that
// GNOME's mutter centres it over its parent, through GTK's shell protocol;
// Qt 6.8 and later mark dialogs themselves (xdg_dialog_v1).
void markModalDialog(QWidget* dialog);
#endif

} // namespace ui
