#include "WindowBack.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace ui::compat {

// Qt 6.4 drops a window activation that arrives while a popup is open, such
// as the file dialog's name completer, which closes only after the dialog:
// the window keeps the platform's focus but is not active. Qt 6.5 activates
// it; goes with the Debian 12 builds.
void giveWindowBack(QWidget* window)
{
    if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window) {
        QApplication::setActiveWindow(window);
        return;
    }
    window->activateWindow();
}

} // namespace ui::compat
