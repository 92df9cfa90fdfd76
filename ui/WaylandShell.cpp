/*
 * Asks the Wayland compositor once which globals it offers and keeps the answer for the rest of
 * the run. The first call of waylandGlobals() listens to the registry on a queue of its own and
 * waits for one roundtrip, during which onGlobal fills the result and passes each global on to
 * compat.
 */
#include "WaylandShell.h"

#include "compat/Wayland.h"

#include <QGuiApplication>

#include <wayland-client.h>

#include <cstring>

namespace ui {

namespace {

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t /*version*/)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        static_cast<WaylandGlobals*>(data)->decorationManager = true;
    compat::noteWaylandGlobal(registry, name, interface);
}

void onGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

} // namespace

const WaylandGlobals& waylandGlobals()
{
    static const WaylandGlobals found = [] {
        WaylandGlobals result;
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            return result;
        result.display = compat::waylandDisplay();
        if (result.display == nullptr)
            return result;
        result.queue = wl_display_create_queue(result.display);
        // Through the wrapper the registry is on the private queue from its creation; moved there
        // afterwards, its first events could already be on Qt's queue.
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(result.display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), result.queue);
        wl_registry* registry = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        wl_registry_add_listener(registry, &registryListener, &result);
        wl_display_roundtrip_queue(result.display, result.queue);
        // The listener holds the address of the local result, so the registry goes before the
        // lambda returns.
        wl_registry_destroy(registry);
        return result;
    }();
    return found;
}

bool compositorDrawsFrames()
{
    return waylandGlobals().decorationManager;
}

} // namespace ui
