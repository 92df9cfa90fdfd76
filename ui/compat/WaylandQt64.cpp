#include "Wayland.h"

#include "WaylandShell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "gtk-shell-client-protocol.h"

#include <wayland-client.h>

#include <cstring>

// Before Qt 6.8 the display and the surfaces are reached through Qt's
// platform interface, whose ABI Qt keeps within one release only: it is
// called only on the Qt release the program was built with. On a later Qt
// (6.8 marks dialogs itself) none of it is needed. Goes with the Debian 12
// builds, as does GTK's shell protocol (protocols/gtk-shell.xml).

namespace ui::compat {

namespace {

gtk_shell1* gtkShell = nullptr;

// Whether the Qt that runs is the very release the program was built with.
bool runsBuiltQt()
{
    return std::strcmp(qVersion(), QT_VERSION_STR) == 0;
}

// The mark of one dialog, made anew for each Wayland surface the dialog's
// window gets.
class ModalMark : public QObject {
public:
    explicit ModalMark(QWidget* dialog) : QObject(dialog), dialog_(dialog)
    {
        dialog->installEventFilter(this);
    }
    ModalMark(const ModalMark&) = delete;
    ModalMark& operator=(const ModalMark&) = delete;
    ModalMark(ModalMark&&) = delete;
    ModalMark& operator=(ModalMark&&) = delete;
    ~ModalMark() override { releaseSurface(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dialog's window exists once the dialog is shown. Qt makes the
        // window's Wayland surface and toplevel as it is shown and draws the
        // first frame on its first expose: the mark goes between the two, as
        // mutter places the window when that frame comes. A hidden window's
        // surface is gone; the next show makes another.
        if (watched == dialog_ && event->type() == QEvent::Show && window_ == nullptr) {
            window_ = dialog_->windowHandle();
            if (window_ != nullptr)
                window_->installEventFilter(this);
        } else if (watched == window_ && window_ != nullptr) {
            if (event->type() == QEvent::Expose && gtkSurface_ == nullptr && window_->isExposed())
                markSurface();
            else if (event->type() == QEvent::Hide)
                releaseSurface();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void markSurface()
    {
        auto* surface = static_cast<wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window_));
        if (surface == nullptr)
            return;
        const WaylandGlobals& found = waylandGlobals();
        gtkSurface_ = gtk_shell1_get_gtk_surface(gtkShell, surface);
        gtk_surface1_set_modal(gtkSurface_);
        wl_display_flush(found.display);
        // What the compositor said on the program's queue is of no use.
        wl_display_dispatch_queue_pending(found.display, found.queue);
    }

    void releaseSurface()
    {
        if (gtkSurface_ != nullptr)
            gtk_surface1_destroy(gtkSurface_);
        gtkSurface_ = nullptr;
    }

    QWidget* dialog_;
    QWindow* window_ = nullptr;
    // The gtk_surface1 of the window's current Wayland surface, once marked.
    gtk_surface1* gtkSurface_ = nullptr;
};

} // namespace

wl_display* waylandDisplay()
{
    if (!runsBuiltQt())
        return nullptr;
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
}

void noteWaylandGlobal(wl_registry* registry, std::uint32_t name, const char* interface)
{
    if (std::strcmp(interface, gtk_shell1_interface.name) == 0)
        gtkShell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
}

void markModalDialog(QWidget* dialog)
{
    // Reading the globals binds GTK's shell, where the compositor has one.
    if (waylandGlobals().display != nullptr && gtkShell != nullptr)
        new ModalMark(dialog);
}

} // namespace ui::compat
