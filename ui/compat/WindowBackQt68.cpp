/*
 * Leaves the activation to Qt, which passes the request to the window system.
 */
#include "WindowBack.h"

#include <QWidget>

namespace ui::compat {

void giveWindowBack(QWidget* window)
{
    window->activateWindow();
}

} // namespace ui::compat
