#pragma once

#include <QtGlobal>

class QWidget;

namespace ui {

// True when the program runs on Wayland and the compositor draws the
// windows' frames itself (it offers xdg-decoration, as KWin does); Qt then
// knows nothing of a frame's size.
bool compositorDrawsFrames();

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Marks dialog as a modal dialog to the compositor each time it is shown,
// before its first frame is drawn. GNOME's mutter centres a window over its
// parent only when it is marked so; Qt from 6.8 says it (xdg_dialog_v1),
// Qt 6.4 does not, so the program says it through GTK's shell protocol
// (gtk_surface1.set_modal). On X11, and on a compositor without that
// protocol (KWin, weston), nothing is sent.
void markModalDialog(QWidget* dialog);
#endif

} // namespace ui
