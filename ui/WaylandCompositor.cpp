#include "WaylandCompositor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <qpa/qplatformnativeinterface.h>
#endif

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace ui {

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// GTK's shell protocol, as far as it is used: version 1 of gtk_shell1 and
// gtk_surface1, with the events of version 1 (libwayland must know every
// event the compositor may send on them) and the requests up to the one
// sent.
std::array<const wl_interface*, 6> noTypes{};
const std::array<wl_message, 2> gtkSurfaceRequests{{
    {"set_dbus_properties", "?s?s?s?s?s?s", noTypes.data()},
    {"set_modal", "", noTypes.data()},
}};
const std::array<wl_message, 1> gtkSurfaceEvents{{{"configure", "a", noTypes.data()}}};
const wl_interface gtkSurfaceInterface{
    "gtk_surface1",         1, gtkSurfaceRequests.size(), gtkSurfaceRequests.data(), gtkSurfaceEvents.size(),
    gtkSurfaceEvents.data()};
std::array<const wl_interface*, 2> getGtkSurfaceTypes{&gtkSurfaceInterface, &wl_surface_interface};
const std::array<wl_message, 1> gtkShellRequests{{{"get_gtk_surface", "no", getGtkSurfaceTypes.data()}}};
const std::array<wl_message, 1> gtkShellEvents{{{"capabilities", "u", noTypes.data()}}};
const wl_interface gtkShellInterface{
    "gtk_shell1",         1, gtkShellRequests.size(), gtkShellRequests.data(), gtkShellEvents.size(),
    gtkShellEvents.data()};
constexpr std::uint32_t GetGtkSurface = 0;
constexpr std::uint32_t SetModal = 1;
#endif

// The compositor's globals that matter here, read once, on a queue of the
// program's own so that none of Qt's events is dispatched meanwhile.
struct Globals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    wl_proxy* gtkShell = nullptr;
#endif
    bool decorationManager = false;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (std::strcmp(interface, gtkShellInterface.name) == 0)
        globals->gtkShell = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &gtkShellInterface, 1));
#else
    (void)registry;
    (void)name;
#endif
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        globals->decorationManager = true;
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

wl_display* waylandDisplay()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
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
        auto* surface = static_cast<wl_proxy*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window_));
        if (surface == nullptr)
            return;
        const Globals& found = globals();
        // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): libwayland's requests are variadic.
        gtkSurface_ = wl_proxy_marshal_constructor(found.gtkShell, GetGtkSurface, &gtkSurfaceInterface,
                                                   nullptr, surface);
        wl_proxy_marshal(gtkSurface_, SetModal);
        // NOLINTEND(cppcoreguidelines-pro-type-vararg)
        wl_display_flush(found.display);
        // What the compositor said on the program's queue is of no use.
        wl_display_dispatch_queue_pending(found.display, found.queue);
    }

    void releaseSurface()
    {
        if (gtkSurface_ != nullptr)
            wl_proxy_destroy(gtkSurface_);
        gtkSurface_ = nullptr;
    }

    QWidget* dialog_;
    QWindow* window_ = nullptr;
    // The gtk_surface1 of the window's current Wayland surface, once marked.
    wl_proxy* gtkSurface_ = nullptr;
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
    if (globals().gtkShell != nullptr)
        new ModalMark(dialog);
}
#endif

} // namespace ui
