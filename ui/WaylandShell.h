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
// Marks dialog as modal each time it is shown, before its first frame, so
// that GNOME's mutter centres it over its parent. Qt 6.8 and later say so
// themselves (xdg_dialog_v1); for Qt 6.4 it goes through GTK's shell
// protocol (gtk_surface1.set_modal).
void markModalDialog(QWidget* dialog);
#endif

} // namespace ui
