#pragma once

#include <QObject>

class QWidget;
class QWindow;
struct wl_proxy;

namespace ui {

// What the program asks of a Wayland compositor beyond what Qt 6.4 asks,
// and what it knows of it. Qt makes a dialog with a parent a child toplevel
// (xdg_toplevel.set_parent), but GNOME's mutter places such a window as it
// places any new window, away from its parent: mutter centres a window
// over its parent only when it is a dialog, which a Wayland client says
// through GTK's shell protocol (gtk_surface1.set_modal), and Qt 6.4 does
// not speak it. On X11, and on a compositor without that protocol (KWin,
// weston), nothing is sent.
class WaylandCompositor : public QObject {
    Q_OBJECT

public:
    // Marks dialog as a modal dialog to the compositor each time it is
    // shown, before its first frame is drawn.
    static void markModalDialog(QWidget* dialog);

    // True when the program runs on Wayland and the compositor draws the
    // windows' frames itself (it offers xdg-decoration, as KWin does); Qt
    // 6.4 then knows nothing of a frame's size.
    static bool drawsFrames();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WaylandCompositor(QWidget* dialog);
    ~WaylandCompositor() override;

    void markSurface();
    void releaseSurface();

    QWidget* dialog_;
    QWindow* window_ = nullptr;
    // The gtk_surface1 of the window's current Wayland surface, once marked.
    wl_proxy* gtkSurface_ = nullptr;
};

} // namespace ui
