/*
 * True from Qt 6.8 up to but not including 6.11, while accessibility is active.
 */
#include "ClosedDialog.h"

#include "RunningQt.h"

#include <QAccessible>

namespace ui::compat {

bool keepsClosedDialog()
{
    return runsQtFrom(6, 8) && !runsQtFrom(6, 11) && QAccessible::isActive();
}

} // namespace ui::compat
