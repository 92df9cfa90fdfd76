/*
 * Takes the display from Qt's public native interface, which is null on another platform; the
 * other two functions have nothing to do here.
 */
#include "Wayland.h"

#include <QGuiApplication>

namespace ui::compat {

wl_display* waylandDisplay()
{
    const auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
}

void noteWaylandGlobal(wl_registry* /*registry*/, std::uint32_t /*name*/, const char* /*interface*/) {}

void markModalDialog(QWidget* /*dialog*/) {}

} // namespace ui::compat
