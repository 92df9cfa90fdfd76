#include "WaylandCompositor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace ui {

namespace {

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

// The compositor's globals that matter here, read once, on a queue of the
// program's own so that none of Qt's events is dispatched meanwhile.
struct Globals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_proxy* gtkShell = nullptr;
    bool decorationManager = false;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, gtkShellInterface.name) == 0)
        globals->gtkShell = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &gtkShellInterface, 1));
    else if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        globals->decorationManager = true;
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

const Globals& globals()
{
    static const Globals found = [] {
        Globals result;
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            return result;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        result.display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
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

} // namespace

WaylandCompositor::WaylandCompositor(QWidget* dialog) : QObject(dialog), dialog_(dialog)
{
    dialog->installEventFilter(this);
}

WaylandCompositor::~WaylandCompositor()
{
    releaseSurface();
}

void WaylandCompositor::markModalDialog(QWidget* dialog)
{
    if (globals().gtkShell != nullptr)
        new WaylandCompositor(dialog);
}

bool WaylandCompositor::drawsFrames()
{
    return globals().decorationManager;
}

bool WaylandCompositor::eventFilter(QObject* watched, QEvent* event)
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

void WaylandCompositor::markSurface()
{
    auto* surface = static_cast<wl_proxy*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", window_));
    if (surface == nullptr)
        return;
    const Globals& found = globals();
    // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): libwayland's requests are variadic.
    gtkSurface_ =
        wl_proxy_marshal_constructor(found.gtkShell, GetGtkSurface, &gtkSurfaceInterface, nullptr, surface);
    wl_proxy_marshal(gtkSurface_, SetModal);
    // NOLINTEND(cppcoreguidelines-pro-type-vararg)
    wl_display_flush(found.display);
    // What the compositor said on the program's queue is of no use.
    wl_display_dispatch_queue_pending(found.display, found.queue);
}

void WaylandCompositor::releaseSurface()
{
    if (gtkSurface_ != nullptr)
        wl_proxy_destroy(gtkSurface_);
    gtkSurface_ = nullptr;
}

} // namespace ui
