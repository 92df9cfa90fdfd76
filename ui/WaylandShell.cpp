#include "WaylandShell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <qpa/qplatformnativeinterface.h>

#include "gtk-shell-client-protocol.h"
#endif

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace ui {

namespace {

// The compositor's globals that matter here, read once, on a queue of the
// program's own so that none of Qt's events is dispatched meanwhile.
struct Globals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    gtk_shell1* gtkShell = nullptr;
#endif
    bool decorationManager = false;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (std::strcmp(interface, gtk_shell1_interface.name) == 0)
        globals->gtkShell =
            static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
#else
    (void)registry;
    (void)name;
#endif
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        globals->decorationManager = true;
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt keeps its platform interface's ABI (qpa/) within one release: it is
// called only on the Qt release the program was built with. On a later Qt
// (6.8 marks dialogs itself), none of it is needed; goes with Qt 6.4.
bool builtQtRuns()
{
    return std::strcmp(qVersion(), QT_VERSION_STR) == 0;
}
#endif

wl_display* waylandDisplay()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (!builtQtRuns())
        return nullptr;
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
#else
    const auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#endif
}

const Globals& globals()
{
    static const Globals found = [] {
        Globals result;
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            return result;
        result.display = waylandDisplay();
        if (result.display == nullptr)
            return result;
        result.queue = wl_display_create_queue(result.display);
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(result.display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), result.queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &registryListener, &result);
        wl_display_roundtrip_queue(result.display, result.queue);
        wl_registry_destroy(registry);
        return result;
    }();
    return found;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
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
        const Globals& found = globals();
        gtkSurface_ = gtk_shell1_get_gtk_surface(found.gtkShell, surface);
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
#endif

} // namespace

bool compositorDrawsFrames()
{
    return globals().decorationManager;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
void markModalDialog(QWidget* dialog)
{
    if (builtQtRuns() && globals().gtkShell != nullptr)
        new ModalMark(dialog);
}
#endif

} // namespace ui
