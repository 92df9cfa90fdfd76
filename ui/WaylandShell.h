#pragma once

#include <QtGlobal>

class QWidget;

namespace ui {

// What the program asks of a Wayland compositor's window shell beyond what
// Qt asks. Off Wayland, and where the compositor lacks a protocol, nothing.

// True when the compositor draws the windows' frames itself (it offers
// xdg-decoration, as KWin does); Qt then knows nothing of a frame's size.
// Built with Qt before 6.8 and run on another Qt release, false: the
// display is reached through Qt's private interface only.
bool compositorDrawsFrames();

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Marks dialog as modal to the compositor whenever it is shown, so that
// GNOME's mutter centres it over its parent, through GTK's shell protocol;
// Qt 6.8 and later mark dialogs themselves (xdg_dialog_v1). Run on a Qt
// release other than the one built with, it does nothing.
void markModalDialog(QWidget* dialog);
#endif

} // namespace ui
